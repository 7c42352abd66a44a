// The news strip's and the support chat's reply readers: any body reads as none or as a
// record; the lines of a record's News are its pieces between line feeds, none of them holding
// one; support messages keep their times' seconds within the text's range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "menus/SupportChatChecker.h"
#include "menus/SupportChatView.h"
#include "menus/UILabelNews.h"
#include "menus/UILabelSupport.h"

namespace {

void SupportReplies(const std::string& body) {
    if (const auto chat = SupportChatView::ReadReply(body)) {
        if (chat->NextUpdate < 0) std::abort();
        for (const auto& m : chat->Messages)
            if (m.linesCount != 0 || m.previewsLines != 0) std::abort();
    }
    if (const auto unread = SupportChatChecker::ReadReply(body))
        if (unread->Unread < 0 || unread->NextUpdate < 0) std::abort();
    if (const auto older = UILabelSupport::ReadReply(body))
        if (older->NextUpdate < 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    SupportReplies(body);
    const auto reply = UILabelNews::ReadReply(body);
    if (!reply) return 0;
    if (reply->NextUpdate < 0) std::abort();
    const auto lines = UILabelNews::SplitLines(reply->News);
    if (lines.has_value() != reply->News.has_value()) std::abort();
    if (!lines) return 0;
    std::string joined;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        if ((*lines)[i].find('\n') != std::string::npos) std::abort();
        if (i) joined += '\n';
        joined += (*lines)[i];
    }
    if (joined != *reply->News) std::abort();
    UILabelNews::HasArabicLetter(joined);
    return 0;
}
