// The stand-in's inbox: any text, one frame per line, from a logged-in player to another is
// handled or dropped; nothing crashes, and every reply is a frame the game can split.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "social/IMRecords.h"
#include "fuzz/support/DevserverStand.h"
#include "tools/devserver/InboxService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_support::DevserverStand stand = fuzz_support::OpenDevserverStand("devserver_inbox_fuzz");
    auto check = [](int, const std::string& frame) {
        if (!IMFrame::Split(frame)) std::abort();
    };
    devserver::InboxService service(stand.files, stand.db, check, [] { return std::int64_t{1700000000000}; });
    service.OnText(1, R"(IMLogin:{"userID":"a","name":"A","token":"t","version":1})");
    service.OnText(2, R"(IMLogin:{"userID":"b","name":"B","token":"t","version":1})");
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz_support::ForEachLine(text, [&](const std::string& line) { service.OnText(1, line); });
    service.OnBinary(2, size);
    service.OnClosed(1);
    service.OnClosed(2);
    return 0;
}
