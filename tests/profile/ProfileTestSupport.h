/*
 * Gives the profile tests their shared tools: conversion between bytes and hex text, whole-file
 * reads and writes, and two scope guards. The guards do their work in the constructor and undo it
 * in the destructor, so a test only has to keep the object alive for as long as it needs the log
 * or the folder.
 */
#pragma once
// Small helpers of the profile tests (header-only, shared by the plain and threaded tests):
// hex bytes, a log capture, a fresh data folder.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "engine/Log.h"
#include "support/LogCapture.h"

namespace profiletest {

// "19 00 ab" (spaces ignored) -> bytes.
inline std::vector<std::uint8_t> Hex(const std::string& text) {
    std::vector<std::uint8_t> out;
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != ',') digits += c;
    // Counted after spaces and commas are dropped, so "1 9" is one whole byte and "190" throws.
    if (digits.size() % 2) throw std::invalid_argument("odd hex");
    // "19 00 ab" has become "1900ab" here and is read at offsets 0, 2 and 4, giving 25, 0 and 171.
    for (std::size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ' ';
        // High half first: 171 gives index 10, 'a', then 11, 'b'. Hex reads the result back to the
        // same bytes.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// A file that can't be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Truncates, so a shorter write leaves no tail of the old content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Turns Debug on and collects every log entry while alive.
class LogCapture {
public:
    // The old flag is saved and the capture built before Debug is turned on, so nothing logged
    // through it is missed.
    LogCapture() : wasEnabled_(Debug::Enable.load()) { Debug::Enable = true; }
    ~LogCapture() { Debug::Enable = wasEnabled_; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<engine::LogEntry> Entries() const { return capture_.Entries(); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : Entries())
            if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) out.push_back(e.message);
        return out;
    }
    std::size_t CountContaining(const std::string& part) const {
        return static_cast<std::size_t>(capture_.CountContaining(part));
    }

private:
    bool wasEnabled_;
    ::LogCapture capture_;
};

// A fresh folder under the system's temporary folder, removed again at the end.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("brimhalt-profile-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With the error code remove_all reports a failure instead of throwing; a throw out of a
        // destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace profiletest
