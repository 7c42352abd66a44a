#pragma once
// Base64 of UTF-8 text, so that any text fits on one line of a file. No key is involved.
#include <optional>
#include <string>

class Encrypt {
public:
    static std::string EncryptString(const std::string& text);
    // "" when the text is not Base64.
    static std::string DecryptString(const std::string& text);
    static std::optional<std::string> TryDecryptString(const std::string& text);
};
