/*
 * Copies a picture's bytes unchanged into an album folder. A save passes the fault switch, the
 * album name check and the read before any folder is made, so a refused save leaves nothing
 * behind. The fault switch and the count are shared by the whole process.
 */
#include "platform/Gallery.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace platform {
namespace {

bool g_failing = false;
int g_saved = 0;

// The next free numbered name in the album.
std::string NextName(const std::filesystem::path& album) {
    char name[32];
    // Takes the first gap, not the number after the highest: with 0001.png and 0003.png present
    // the answer is 0002.png. Past 9999 the name just gets longer.
    for (int n = 1;; ++n) {
        std::snprintf(name, sizeof name, "%04d.png", n);
        std::error_code ec;
        if (!std::filesystem::exists(album / name, ec)) return name;
    }
}

// An album must be a single folder name, since a separator or ".." would lead the joined path out
// of the gallery.
bool SafeAlbum(const std::string& album) {
    return !album.empty() && album.find('/') == std::string::npos && album.find('\\') == std::string::npos &&
           album != "." && album != "..";
}

} // namespace

std::string Gallery::Folder() { return (std::filesystem::path(engine::Application::persistentDataPath()) / "gallery").string(); }

bool Gallery::SaveImageToAlbum(const std::string& path, const std::string& album) {
    if (g_failing) {
        engine::Logger::LogWarning("Gallery : saving is switched off");
        return false;
    }
    if (!SafeAlbum(album)) {
        engine::Logger::LogError("Gallery : bad album name \"" + album + "\"");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!engine::AtomicFile::ReadAll(path, bytes)) {
        engine::Logger::LogError("Gallery : cannot read " + path);
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(Folder()) / album;
    std::error_code ec;
    // A folder that exists already is not an error here.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Logger::LogError("Gallery : cannot make " + folder.string() + ": " + ec.message());
        return false;
    }
    // Only a finished write reaches the count below.
    if (!engine::AtomicFile::Write((folder / NextName(folder)).string(), bytes)) return false;
    ++g_saved;
    return true;
}

int Gallery::SavedCount() { return g_saved; }

void Gallery::SetFailing(bool failing) { g_failing = failing; }

void Gallery::ResetForTests() {
    g_failing = false;
    g_saved = 0;
}

} // namespace platform
