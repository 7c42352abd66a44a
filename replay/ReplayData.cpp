/*
 * Reads the server's list of shared replays from JSON and turns a replay's thumbnail text into a
 * texture. ReadReplaiesData parses the body and builds one entry per list element with ReadOne,
 * which fetches each field through Text, Int or Double. Pictures are not decoded at that point;
 * GetTexture does it on first use and remembers success or refusal in the entry, so a long list
 * costs nothing for thumbnails that are not shown.
 */
#include "replay/ReplayData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Base64Bytes.h"
#include "core/Debug.h"
#include "engine/ImageCodec.h"
#include "engine/render/Texture2D.h"

namespace {

using nlohmann::json;

// Uses find because operator[] on a const json must not be given an absent key. The kind is
// checked before get, which would throw on a mismatch.
std::string Text(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Numbers that do not fit 32 bits give 0 instead of being cut down.
int Int(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return 0;
    if (it->is_number_integer()) {
        // Hashes come as signed or unsigned 32-bit numbers; both keep their bits.
        if (it->is_number_unsigned()) {
            // A hash of 4294967295 becomes -1, the same bits as when the server sends -1, so both
            // forms compare equal. 4294967296 needs a 33rd bit and gives 0.
            const auto v = it->get<std::uint64_t>();
            return v <= 0xFFFFFFFFull ? static_cast<int>(static_cast<std::uint32_t>(v)) : 0;
        }
        const auto v = it->get<std::int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : 0;
    }
    // Fractions are dropped toward zero, 3.7 giving 3. The range is tested before the cast because
    // converting a double outside the range of int is undefined.
    const double d = it->get<double>();
    return std::isfinite(d) && d > -2147483648.0 && d < 2147483648.0 ? static_cast<int>(d) : 0;
}

double Double(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return 0.0;
    const double d = it->get<double>();
    return std::isfinite(d) ? d : 0.0;
}

// Rejects nothing: an entry with no usable field still yields a ReplayData full of defaults.
ReplayData ReadOne(const json& j) {
    ReplayData r;
    r.name = Text(j, "name");
    r.userName = Text(j, "userName");
    r.userId = Text(j, "userId");
    r.likes = Int(j, "likes");
    r.replay_thumbnail = Text(j, "replay_thumbnail");
    r.replay_hash = Int(j, "replay_hash");
    r.replay_like = Int(j, "replay_like");
    r.replayName = Text(j, "replayName");
    r.arenaName = Text(j, "arenaName");
    r.mode = Text(j, "mode");
    r.date = Double(j, "date");
    r.period = Int(j, "period");
    r.fileSize = Int(j, "fileSize");
    return r;
}

// Returns null and fills `why` on failure. The checks run from cheap to costly: text length,
// Base64, picture, dimensions.
std::shared_ptr<engine::Texture2D> Decode(const std::string& text, std::string& why) {
    if (text.size() > ReplayData::kMaxThumbnailText) {
        why = "over " + std::to_string(ReplayData::kMaxThumbnailText) + " characters";
        return nullptr;
    }
    const auto bytes = Base64Bytes::Decode(text);
    if (!bytes) {
        why = "not Base64";
        return nullptr;
    }
    // Widened to size_t before multiplying. The decoder receives the bound of 640 * 480 = 307200
    // pixels along with the bytes.
    constexpr std::size_t kMaxPixels = static_cast<std::size_t>(ReplayData::kMaxThumbnailWidth) * ReplayData::kMaxThumbnailHeight;
    const auto picture = engine::ImageCodec::Decode(std::span<const std::uint8_t>(*bytes), kMaxPixels);
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        why = "not a picture";
        return nullptr;
    }
    // The pixel bound alone does not limit the sides: 1000 x 300 is 300000 pixels and passes it,
    // yet is too wide.
    if (picture->width > ReplayData::kMaxThumbnailWidth || picture->height > ReplayData::kMaxThumbnailHeight) {
        why = std::to_string(picture->width) + " x " + std::to_string(picture->height) + " is too large";
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>(picture->width, picture->height, engine::TextureFormat::RGB24);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height));
    for (int y = 0; y < picture->height; ++y) {
        // Rows are turned upside down: output row 0 takes the picture's last row. For a height of
        // 480, y = 0 reads row 479 and y = 479 reads row 0. Four source bytes make one pixel, and
        // the fourth, alpha, is replaced by 255.
        const std::uint8_t* row = picture->rgba.data() + static_cast<std::size_t>(picture->height - 1 - y) * picture->width * 4;
        engine::Color32* out = pixels.data() + static_cast<std::size_t>(y) * picture->width;
        for (int x = 0; x < picture->width; ++x) out[x] = engine::Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255);
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

} // namespace

std::shared_ptr<engine::Texture2D> ReplayData::GetTexture() {
    // One return serves three cases: the texture already made, or null after a refusal or for an
    // empty text. An empty text is not logged.
    if (thumbnailTexture || thumbnailRefused || replay_thumbnail.empty()) return thumbnailTexture;
    std::string why;
    thumbnailTexture = Decode(replay_thumbnail, why);
    if (!thumbnailTexture) {
        // Remembered so that later calls neither decode nor log the same text again.
        thumbnailRefused = true;
        Debug::LogError("thumbnail of replay " + std::to_string(replay_hash) + " not shown: " + why);
    }
    return thumbnailTexture;
}

std::optional<ReplaiesData> ReadReplaiesData(std::string_view body) {
    // The last argument turns exceptions off; a body that cannot be parsed comes back as a
    // discarded value.
    json j = json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    ReplaiesData data;
    data.error = Text(j, "error");
    auto list = j.find("replaies");
    // A missing list is no failure: the result then has no replays, and its error text can still
    // tell why.
    if (list != j.end() && list->is_array()) {
        data.replaies.reserve(list->size());
        for (const auto& entry : *list) {
            // An element that is not an object keeps its place as an empty optional, so positions
            // match those in the reply.
            if (entry.is_object()) data.replaies.emplace_back(ReadOne(entry));
            else data.replaies.emplace_back(std::nullopt);
        }
    }
    return data;
}
