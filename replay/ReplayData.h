#pragma once
// A shared replay of the server's top list, as "get_top_replays.jsp" answers it, and the reply
// itself. The reply is outside input: a field of another kind reads as its default, the
// thumbnail is checked before it is decoded.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine { class Texture2D; }

struct ReplayData {
    static constexpr std::size_t kMaxThumbnailText = 1024u * 1024u;
    static constexpr int kMaxThumbnailWidth = 640, kMaxThumbnailHeight = 480;

    std::string name;
    std::string userName;
    std::string userId;
    int likes = 0;
    std::string replay_thumbnail;   // the JPEG as Base64
    int replay_hash = 0;            // the replay's CRC-32
    int replay_like = 0;            // 0 while this player has not liked it
    std::string replayName;
    std::string arenaName;
    std::string mode;
    double date = 0.0;              // OLE-automation date of the session start
    int period = 0;                 // seconds
    int fileSize = 0;               // bytes

    std::shared_ptr<engine::Texture2D> thumbnailTexture;   // decoded once
    bool thumbnailRefused = false;                         // the text did not decode (logged once)

    // The decoded thumbnail; none without one or when it is not a JPEG within the limits.
    std::shared_ptr<engine::Texture2D> GetTexture();
};

struct ReplaiesData {
    std::vector<std::optional<ReplayData>> replaies;
    std::string error;
};

// None when the body is not a JSON object.
std::optional<ReplaiesData> ReadReplaiesData(std::string_view body);
