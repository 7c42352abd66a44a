/*
 * Keeps one state folder and one open database in function statics, so the cost of opening them is
 * paid once and what one input stores is still there for the next. A failed setup aborts the run.
 */
#include "fuzz/support/DevserverStand.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/StateStore.h"

namespace fuzz_support {

DevserverStand OpenDevserverStand(const std::string& name) {
    // Only the first call's name counts; later calls get the same stand whatever they pass.
    static const std::string dir = (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string();
    static devserver::StateStore files(dir);
    static devserver::Database db;
    static const bool once = [] {
        devserver::SetLogSink([](const std::string&) {});
        std::string error;
        if (!files.Prepare() || !db.Open(files.PathOf(devserver::Database::FileName()), error)) std::abort();
        db.Exec("PRAGMA synchronous = OFF");   // nothing here needs to survive a crash
        // Registered after dir, files and db are constructed, so it runs before their destructors
        // and closes the database before its folder goes.
        std::atexit([] {
            db.Close();
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        return true;
    }();
    (void)once;
    return {files, db};
}

void ForEachLine(const std::string& text, const std::function<void(const std::string&)>& frame) {
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further line feed find gives npos, which min cuts to the text's size. "a\nb\n"
        // gives "a", "b" and "", and an empty text gives one empty frame.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        frame(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace fuzz_support
