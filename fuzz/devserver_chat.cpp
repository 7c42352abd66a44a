// The stand-in's chat service: any text, one frame per line, from a connected player with a
// second player beside it, is handled or dropped; nothing crashes, every frame sent back is
// one the game reads, and no frame carries a sender the service did not stamp.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ChatFrames.h"
#include "tools/devserver/ChatService.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/StateStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir =
        (std::filesystem::temp_directory_path() / ("devserver_chat_fuzz_" + std::to_string(getpid()))).string();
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
        const auto read = platform::ChatFrame::Read(frame);
        if (!read) std::abort();
        // Lines and statuses name only the two connected users.
        const auto known = [](const std::string& user) { return user == "a" || user == "b"; };
        for (const auto& item : read->items)
            if (!known(item.sender)) std::abort();
        if (read->op == "private" && !known(read->from)) std::abort();
        if (read->op == "status" && !known(read->user)) std::abort();
    };
    devserver::ChatService service(db, check, [](int) {});
    service.OnText(1, R"({"op":"connect","user":"a","app":"x","version":"1"})");
    service.OnText(2, R"({"op":"connect","user":"b","app":"x","version":"1"})");
    service.OnText(2, R"({"op":"subscribe","channels":["Global"],"history":-1})");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        service.OnText(1, text.substr(start, end - start));
        start = end + 1;
    }
    service.OnBinary(1);
    service.OnClosed(1);
    service.OnClosed(2);
    return 0;
}
