// The stand-in's inbox: any text, one frame per line, from a logged-in player to another is
// handled or dropped; nothing crashes, and every reply is a frame the game can split.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "social/IMRecords.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/InboxService.h"
#include "tools/devserver/StateStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir =
        (std::filesystem::temp_directory_path() / ("devserver_inbox_fuzz_" + std::to_string(getpid()))).string();
    static devserver::StateStore files(dir);
    static devserver::Database db;
    static const bool once = [] {
        devserver::SetLogSink([](const std::string&) {});
        std::string error;
        if (!files.Prepare() || !db.Open(files.PathOf(devserver::Database::FileName()), error)) std::abort();
        db.Exec("PRAGMA synchronous = OFF");   // nothing here needs to survive a crash
        std::atexit([] {
            db.Close();
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        return true;
    }();
    (void)once;
    auto check = [](int, const std::string& frame) {
        if (!IMFrame::Split(frame)) std::abort();
    };
    devserver::InboxService service(files, db, check, [] { return std::int64_t{1700000000000}; });
    service.OnText(1, R"(IMLogin:{"userID":"a","name":"A","token":"t","version":1})");
    service.OnText(2, R"(IMLogin:{"userID":"b","name":"B","token":"t","version":1})");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        service.OnText(1, text.substr(start, end - start));
        start = end + 1;
    }
    service.OnBinary(2, size);
    service.OnClosed(1);
    service.OnClosed(2);
    return 0;
}
