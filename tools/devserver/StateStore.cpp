/*
 * Keeps small text files in one folder and serves them with a fallback. A load returns the file if
 * it can be read and passes the caller's check, and the supplied default otherwise, so callers get
 * usable text in either case. Only an absent file is written; a broken one stays for its editor to
 * repair.
 */
#include "tools/devserver/StateStore.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/AtomicFile.h"
#include "tools/devserver/DevLog.h"

namespace devserver {

StateStore::StateStore(std::string dir) : dir_(std::move(dir)) {}

// Reports failure through the error code and the log, not by an exception; a folder that already
// exists counts as success.
bool StateStore::Prepare() const {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        Log("cannot create the data folder " + dir_ + ": " + ec.message());
        return false;
    }
    return true;
}

std::string StateStore::PathOf(const std::string& name) const { return (std::filesystem::path(dir_) / name).string(); }

std::string StateStore::Load(const std::string& name, const std::string& defaultText, const Check& check) const {
    const std::string path = PathOf(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // A failed write is only logged, since the default can still be served from memory.
        if (!Save(name, defaultText)) Log("cannot write the default state " + path);
        return defaultText;
    }
    std::string text;
    if (!engine::AtomicFile::ReadAll(path, text)) {
        Log("state file " + path + " cannot be read; serving the default");
        return defaultText;
    }
    // An empty check accepts whatever was read.
    if (check && !check(text)) {
        Log("state file " + path + " is broken; kept as it is, serving the default");
        return defaultText;
    }
    return text;
}

bool StateStore::Save(const std::string& name, const std::string& text) const {
    std::error_code ec;
    // Makes the folder again if it was removed while running. The error code is not examined,
    // because the write that follows reports the failure.
    std::filesystem::create_directories(dir_, ec);
    return engine::AtomicFile::Write(PathOf(name), text);
}

void StateStore::EnsureDefault(const std::string& name, const std::string& defaultText) const {
    std::error_code ec;
    if (std::filesystem::exists(PathOf(name), ec)) return;
    if (!Save(name, defaultText)) Log("cannot write the default state " + PathOf(name));
}

bool StateStore::IsJsonObject(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    return !j.is_discarded() && j.is_object();
}

bool StateStore::IsUtf8Text(const std::string& text) {
    return text.find('\0') == std::string::npos && IsUtf8(text);
}

bool StateStore::IsUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits tell how many bytes follow: 0xC3 >> 5 is 6, so one follows. A
        // stray continuation byte such as 0x82 matches no form and gives -1.
        int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (more < 0) return false;
        // Refuses a sequence cut off by the end: for the two bytes E2 82, more is 2 and 0 + 2 >=
        // 2. This also keeps the loop below inside the text.
        if (more > 0 && i + static_cast<std::size_t>(more) >= text.size()) return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) >> 6) != 0x2) return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

} // namespace devserver
