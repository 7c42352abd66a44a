#pragma once
// The chat service's frames on its WebSocket: one JSON object a text, naming its "op".
//   client: connect {user, app, version}, subscribe {channels, history}, unsubscribe {channels},
//           publish {channel, code, payload}, private {to, code, payload}, status {status, message?},
//           add_friends {users}, remove_friends {users}
//   service: connected {user}, subscribed {channels, results}, unsubscribed {channels},
//           messages {channel, items: [{sender, code, payload}]}, private {from, code, payload},
//           status {user, status, message?}, error {text}
// Payloads travel as Base64 with their one-byte code. Reading checks every limit: a frame
// that breaks one is refused whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ChatLimits {
    static constexpr std::size_t kIdBytes = 128;
    static constexpr std::size_t kChannelBytes = 64;
    static constexpr std::size_t kPayloadBytes = 4 * 1024;   // the Base64 text
    static constexpr std::size_t kFrameBytes = 64 * 1024;
    static constexpr std::size_t kStatusBytes = 256;
    static constexpr std::size_t kListEntries = 500;
};

struct ChatItem {
    std::string sender;
    int code = 0;
    std::string payload;   // Base64
};

struct ChatFrame {
    std::string op;
    std::string user, app, version, channel, to, from, text;
    std::vector<std::string> channels, users;
    std::vector<bool> results;
    std::vector<ChatItem> items;
    int history = 0;
    int status = 0;
    int code = 0;
    std::string payload;
    std::optional<std::string> message;

    // The frame's JSON text with only the members its op carries.
    std::string Write() const;
    // None for text that is not a frame of a known op within the limits.
    static std::optional<ChatFrame> Read(const std::string& text);
};

// 1 to 128 bytes of UTF-8 without control characters.
bool IsChatId(const std::string& id);
bool IsChatChannel(const std::string& channel);
// Base64 of bytes: none when the text does not decode.
std::optional<std::vector<std::uint8_t>> ChatPayloadBytes(const std::string& payload);
std::string ChatPayloadText(const std::vector<std::uint8_t>& bytes);

} // namespace platform
