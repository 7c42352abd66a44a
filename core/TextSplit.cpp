/*
 * Cuts a text at a separator, so "a,,b" at "," gives "a", "" and "b".
 */
#include "core/TextSplit.h"

std::vector<std::string> SplitText(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator would match at start without moving it on, and the loop would not end.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + separator.size();
    }
}
