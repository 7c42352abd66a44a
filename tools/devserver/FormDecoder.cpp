/*
 * Splits URL-encoded text into name and value pairs and undoes their escapes. DecodeForm cuts at
 * "&" and the first "=" before DecodeComponent runs on each part, so an escaped "%26" or "%3D"
 * stays inside its value.
 */
#include "tools/devserver/FormDecoder.h"

namespace devserver {

namespace {
// -1 marks a character that is no hexadecimal digit; DecodeComponent tests for it before using the
// value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool Form::Has(const std::string& name) const {
    for (const auto& f : fields)
        if (f.first == name) return true;
    return false;
}

std::string Form::Get(const std::string& name) const {
    for (const auto& f : fields)
        if (f.first == name) return f.second;
    return "";
}

std::string DecodeComponent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter "A"; the two digits are then skipped.
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Form DecodeForm(const std::string& text) {
    Form form;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            const std::string item = text.substr(start, end - start);
            // Only the first "=" splits, so "a=b=c" gives "a" the value "b=c".
            const std::size_t eq = item.find('=');
            if (eq == std::string::npos) form.fields.emplace_back(DecodeComponent(item), "");
            else form.fields.emplace_back(DecodeComponent(item.substr(0, eq)), DecodeComponent(item.substr(eq + 1)));
        }
        start = end + 1;
    }
    return form;
}

} // namespace devserver
