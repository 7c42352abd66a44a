// The news strip's reply reader: any body reads as none or as a record, and the lines of a
// record's News are its pieces between line feeds, none of them holding one.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "menus/UILabelNews.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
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
