/*
 * Turns an id into a file name by percent-encoding, byte by byte.
 */
#include "core/SafeFileName.h"

namespace {

bool PlainNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '@' || c == '+';
}

} // namespace

std::string SafeFileName(const std::string& id) {
    static const char* hex = "0123456789ABCDEF";
    // One ".." anywhere encodes all dots: "a..b.c" becomes "a%2E%2Eb%2Ec", while "b.c" stays.
    const bool dots = id.find("..") != std::string::npos;
    std::string name;
    for (const char c : id) {
        if (PlainNameCharacter(c) && !(dots && c == '.')) {
            name += c;
        } else {
            // char may be signed; a negative value would index outside hex.
            const auto b = static_cast<unsigned char>(c);
            name += '%';
            name += hex[b >> 4];
            name += hex[b & 15];
        }
    }
    return name;
}
