/*
 * Fetches and shows pictures in an endless cycle shared by a routine and the frame update.
 * getRandomImage asks for a picture path, checks it with AdboardPicturePath, downloads and decodes
 * the picture, and raises isAdDisplaying at the end. OnFrame counts only while that flag is up,
 * then lowers it and starts the routine again, so fetches do not overlap and download time is not
 * part of displayTime.
 */
#include "world/CustomAdboard.h"

#include <cctype>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/RequestManager.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace {
constexpr std::size_t kLongestPicturePath = 512;

bool PathByte(unsigned char c) { return std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.'; }
} // namespace

// Leaves path untouched on failure. " ads/a.png" with a line end is accepted as "ads/a.png", while
// "ads/../a.png" is refused; "a..b.png" passes because only a whole segment of two dots counts.
bool AdboardPicturePath(const std::string& reply, std::string& path) {
    std::size_t from = 0, to = reply.size();
    while (from < to && std::isspace(static_cast<unsigned char>(reply[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(reply[to - 1]))) --to;
    const std::string p = reply.substr(from, to - from);
    if (p.empty() || p.size() > kLongestPicturePath || p[0] == '/') return false;
    for (unsigned char c : p)
        if (!PathByte(c)) return false;
    std::size_t start = 0;
    // After a trailing slash start equals the size; the last segment is then empty and the loop
    // ends.
    while (start <= p.size()) {
        const std::size_t slash = p.find('/', start);
        const std::string segment = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    path = p;
    return true;
}

std::string CustomAdboard::BaseAddress() { return "http://" + ConfigFile::Field("adboard_server"); }

std::string CustomAdboard::ListAddress() const {
    // %7C is the URL form of "|", separating the two extensions.
    return BaseAddress() + "/random_file.php?folder=adboard_images/&extensions=jpg%7Cpng&board_id=" + std::to_string(boardID);
}

engine::Renderer* CustomAdboard::renderer() {
    if (!_renderer) _renderer = GetComponent<engine::Renderer>();
    return _renderer.get();
}

void CustomAdboard::OnStart() { StartRoutine(getRandomImage()); }

void CustomAdboard::OnFrame() {
    if (!isAdDisplaying) return;
    currentDisplayTime += engine::Time::deltaTime();
    if (currentDisplayTime <= displayTime) return;
    currentDisplayTime = 0.0f;
    // Lowered before the routine starts, because the routine raises it again when it finishes.
    isAdDisplaying = false;
    StartRoutine(getRandomImage());
}

void CustomAdboard::Show(std::shared_ptr<engine::Texture2D> picture) {
    engine::Renderer* r = renderer();
    if (!r || !picture) return;
    if (auto material = r->material()) material->SetMainTexture(std::move(picture));
}

engine::Routine CustomAdboard::getRandomImage() {
    const std::string base = BaseAddress();
    auto list = RequestManager::GetTexture(ListAddress());
    co_await list->Send();
    std::string error = list->error();
    std::string path;
    // An unusable reply is treated like a failed request, so it also leads to a built-in picture.
    if (error.empty() && !AdboardPicturePath(list->text(), path)) error = "the picture server named no usable picture";
    if (error.empty()) {
        auto picture = RequestManager::GetTexture(base + "/" + path);
        co_await picture->Send();
        std::shared_ptr<engine::Texture2D> shown = picture->error().empty() ? DecodeDownloadedPicture(picture->bytes()) : nullptr;
        if (shown) Show(shown);
        else Debug::Log("Error : picture " + path + " : " + (picture->error().empty() ? "not a picture" : picture->error()), this);
    } else {
        Debug::Log("Error : " + error, this);
        if (!defaultImages.empty()) {
            const int i = engine::Random::Range(0, static_cast<int>(defaultImages.size()));
            if (const auto& builtIn = defaultImages[static_cast<std::size_t>(i)]) Show(builtIn);
        }
    }
    // Reached after success and failure alike, so a failed fetch is tried again after displayTime.
    isAdDisplaying = true;
}
