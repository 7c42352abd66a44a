// The stand-in's chat service: any text, one frame per line, from a connected player with a
// second player beside it, is handled or dropped; nothing crashes, every frame sent back is
// one the game reads, and no frame carries a sender the service did not stamp.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ChatFrames.h"
#include "fuzz/support/DevserverStand.h"
#include "tools/devserver/ChatService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_support::DevserverStand stand = fuzz_support::OpenDevserverStand("devserver_chat_fuzz");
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
    devserver::ChatService service(stand.db, check, [](int) {});
    service.OnText(1, R"({"op":"connect","user":"a","app":"x","version":"1"})");
    service.OnText(2, R"({"op":"connect","user":"b","app":"x","version":"1"})");
    service.OnText(2, R"({"op":"subscribe","channels":["Global"],"history":-1})");
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz_support::ForEachLine(text, [&](const std::string& line) { service.OnText(1, line); });
    service.OnBinary(1);
    service.OnClosed(1);
    service.OnClosed(2);
    return 0;
}
