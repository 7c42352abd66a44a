/*
 * Stands in for a picture chooser: it takes a preset answer or the newest picture in the gallery,
 * decodes it and stores a PNG copy in the data folder. The other calls work on such a stored file
 * by path, measuring it, resizing it in place or loading it as a texture. Each one reads the file
 * again, as no picture is kept between calls.
 */
#include "platform/GalleryPicker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "engine/Log.h"
#include "engine/render/Texture2D.h"
#include "platform/Gallery.h"

namespace platform {
namespace {

// Unset means the newest gallery picture is taken. An empty string is an answer too and makes Pick
// return "", as when the player chooses nothing.
std::optional<std::string> g_answer;

bool IsPictureFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// The newest picture file under the gallery folder, or "".
std::string NewestInGallery() {
    std::error_code ec;
    const std::filesystem::path folder = Gallery::Folder();
    if (!std::filesystem::is_directory(folder, ec)) return "";
    std::filesystem::path best;
    std::filesystem::file_time_type bestTime{};
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsPictureFile(it->path())) continue;
        const auto time = it->last_write_time(ec);
        // A file whose time cannot be read is skipped. The increment sets the error code afresh,
        // so this error does not end the loop.
        if (ec) continue;
        // On equal times the greater path wins, 0002.png over 0001.png in one album, so the result
        // does not depend on the order the folder is listed in.
        if (best.empty() || time > bestTime || (time == bestTime && it->path() > best)) {
            best = it->path();
            bestTime = time;
        }
    }
    return best.string();
}

std::optional<engine::Picture> ReadPicture(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!engine::AtomicFile::ReadAll(path, bytes)) return std::nullopt;
    return engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
}

// The content is PNG whatever extension the path has.
bool WritePicture(const std::string& path, const engine::Picture& picture) {
    return engine::AtomicFile::Write(path, engine::ImageCodec::EncodePNG(picture));
}

} // namespace

std::string GalleryPicker::Pick(const std::string& fileName) {
    const std::string source = g_answer ? *g_answer : NewestInGallery();
    if (source.empty()) return "";
    const auto picture = ReadPicture(source);
    if (!picture) {
        engine::Logger::LogError("GalleryPicker : the picture cannot be read: " + source);
        return "";
    }
    // Only the last part of the name is used, so "a/b.png" is stored as "b.png" directly in the
    // data folder.
    const std::string target = (std::filesystem::path(engine::Application::persistentDataPath()) /
                                std::filesystem::path(fileName).filename()).string();
    if (!WritePicture(target, *picture)) {
        engine::Logger::LogError("GalleryPicker : the picture cannot be stored: " + target);
        return "";
    }
    return target;
}

// Decodes the whole picture to learn its size. On failure width and height keep their old values.
bool GalleryPicker::PixelSize(const std::string& path, int& width, int& height) {
    const auto picture = ReadPicture(path);
    if (!picture) return false;
    width = picture->width;
    height = picture->height;
    return true;
}

bool GalleryPicker::Scale(const std::string& path, float factor) {
    const auto picture = ReadPicture(path);
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!picture || !(factor > 0.0f)) return false;
    engine::Picture out;
    // A side never falls below one pixel: 100 * 0.004 rounds to 0 and becomes 1.
    out.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(picture->width) * factor)));
    out.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(picture->height) * factor)));
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u);
    for (int y = 0; y < out.height; ++y) {
        // Picks the nearest source row without blending. Going from 4 rows to 2, y = 1 reads row 1
        // * 4 / 2 = 2; from 2 to 4, y = 3 reads row 3 * 2 / 4 = 1.
        const int sy = std::min(picture->height - 1, y * picture->height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int sx = std::min(picture->width - 1, x * picture->width / out.width);
            const auto* from = &picture->rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(picture->width) +
                                               static_cast<std::size_t>(sx)) * 4u];
            std::copy(from, from + 4, &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                                 static_cast<std::size_t>(x)) * 4u]);
        }
    }
    // Replaces the source file, so repeated calls multiply: 0.5 twice leaves about a quarter of
    // each side.
    return WritePicture(path, out);
}

// Null covers both a file that cannot be read and bytes the texture does not accept.
std::shared_ptr<engine::Texture2D> GalleryPicker::Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!engine::AtomicFile::ReadAll(path, bytes)) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

// Passing nullopt goes back to the gallery search.
void GalleryPicker::SetAnswer(std::optional<std::string> source) { g_answer = std::move(source); }

void GalleryPicker::ResetForTests() { g_answer.reset(); }

} // namespace platform
