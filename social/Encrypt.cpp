/*
 * Passes a string's raw bytes through Base64Bytes in either direction, with a failed decode
 * carried as nullopt.
 */
#include "social/Encrypt.h"

#include "core/Base64Bytes.h"

std::string Encrypt::EncryptString(const std::string& text) {
    return Base64Bytes::Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> Encrypt::TryDecryptString(const std::string& text) {
    auto bytes = Base64Bytes::Decode(text);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Gives "" both for a failed decode and for one that yields no bytes; TryDecryptString tells them
// apart.
std::string Encrypt::DecryptString(const std::string& text) { return TryDecryptString(text).value_or(""); }
