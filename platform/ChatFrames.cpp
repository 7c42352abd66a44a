/*
 * Translates chat frames between JSON text and ChatFrame, with the op string choosing which fields
 * belong to a frame. Read checks the size, parses without exceptions and lets ReadOp fill a fresh
 * frame through small helpers that test type, length and range; one failed check rejects the whole
 * frame. Write emits the fields of the op but does not check them. A new op therefore needs a
 * branch in both ReadOp and Write. Payloads pass through as text, and their Base64 form is handled
 * by separate functions.
 */
#include "platform/ChatFrames.h"

#include <nlohmann/json.hpp>

#include "core/Base64Bytes.h"

namespace platform {

// Named, not anonymous: the folder builds in unity batches.
namespace chat_frames {

using json = nlohmann::ordered_json;

bool ValidUtf8NoControls(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 6, so
        // one follows, and 0xA9 >> 6 is 2, which marks it as a continuation. A stray continuation
        // byte in the lead place gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Tested before the loop below, which would otherwise read past a sequence cut off at the
        // end.
        if (extra < 0 || i + extra >= s.size()) return false;
        if (extra == 0 && (c < 0x20 || c == 0x7F)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

bool Text(const json& j, const char* key, std::string& out, std::size_t maxBytes, bool required = true) {
    auto it = j.find(key);
    // A missing optional key succeeds and leaves out as it was; a present one must still be a
    // string within the limit.
    if (it == j.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return out.size() <= maxBytes;
}

bool Int(const json& j, const char* key, int& out, int least, int most) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // Compared as long long first, so a number too large for int, such as 5000000000, is refused
    // instead of being cut down.
    const auto n = it->get<long long>();
    if (n < least || n > most) return false;
    out = static_cast<int>(n);
    return true;
}

bool Names(const json& j, const char* key, std::vector<std::string>& out, bool (*valid)(const std::string&)) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() > ChatLimits::kListEntries) return false;
    for (const auto& e : *it) {
        if (!e.is_string() || !valid(e.get<std::string>())) return false;
        // Names are appended, so out has to start empty; an empty array is accepted.
        out.push_back(e.get<std::string>());
    }
    return true;
}

bool Payload(const json& j, ChatFrame& f) {
    // Length alone is checked for the payload; whether the text is Base64 shows when
    // ChatPayloadBytes decodes it.
    return Int(j, "code", f.code, 1, 255) && Text(j, "payload", f.payload, ChatLimits::kPayloadBytes);
}

bool StatusMessage(const json& j, ChatFrame& f) {
    auto it = j.find("message");
    // Null counts as absent, and message stays unset.
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string() || it->get<std::string>().size() > ChatLimits::kStatusBytes) return false;
    f.message = it->get<std::string>();
    return true;
}

bool ReadOp(const json& j, ChatFrame& f) {
    const std::string& op = f.op;
    if (op == "connect")
        return Text(j, "user", f.user, ChatLimits::kIdBytes) && IsChatId(f.user) && Text(j, "app", f.app, ChatLimits::kIdBytes, false) &&
               Text(j, "version", f.version, ChatLimits::kIdBytes, false);
    if (op == "subscribe") return Names(j, "channels", f.channels, IsChatChannel) && Int(j, "history", f.history, -1, 100);
    if (op == "unsubscribe") return Names(j, "channels", f.channels, IsChatChannel);
    if (op == "publish") return Text(j, "channel", f.channel, ChatLimits::kChannelBytes) && IsChatChannel(f.channel) && Payload(j, f);
    if (op == "private") {
        // The frame names one side: to when it is present, else from. Write makes the same choice
        // by testing whether to is empty.
        const bool toSet = j.contains("to");
        if (toSet) return Text(j, "to", f.to, ChatLimits::kIdBytes) && IsChatId(f.to) && Payload(j, f);
        return Text(j, "from", f.from, ChatLimits::kIdBytes) && IsChatId(f.from) && Payload(j, f);
    }
    if (op == "status") {
        if (!Int(j, "status", f.status, 0, 6) || !StatusMessage(j, f)) return false;
        return !j.contains("user") || (Text(j, "user", f.user, ChatLimits::kIdBytes) && IsChatId(f.user));
    }
    if (op == "add_friends" || op == "remove_friends") return Names(j, "users", f.users, IsChatId);
    if (op == "connected") return Text(j, "user", f.user, ChatLimits::kIdBytes) && IsChatId(f.user);
    if (op == "subscribed") {
        auto it = j.find("results");
        // results answers channels by index, so 3 channels with 2 results are refused.
        if (!Names(j, "channels", f.channels, IsChatChannel) || it == j.end() || !it->is_array() || it->size() != f.channels.size())
            return false;
        for (const auto& r : *it) {
            if (!r.is_boolean()) return false;
            f.results.push_back(r.get<bool>());
        }
        return true;
    }
    if (op == "unsubscribed") return Names(j, "channels", f.channels, IsChatChannel);
    if (op == "messages") {
        auto it = j.find("items");
        if (!Text(j, "channel", f.channel, ChatLimits::kChannelBytes) || !IsChatChannel(f.channel) || it == j.end() || !it->is_array())
            return false;
        for (const auto& e : *it) {
            // A scratch frame lets Payload be reused; its sender, code and payload are then copied
            // into the item.
            ChatFrame item;
            if (!e.is_object() || !Text(e, "sender", item.from, ChatLimits::kIdBytes) || !IsChatId(item.from) || !Payload(e, item))
                return false;
            f.items.push_back({item.from, item.code, item.payload});
        }
        return true;
    }
    if (op == "error") return Text(j, "text", f.text, ChatLimits::kFrameBytes);
    return false;
}

} // namespace chat_frames

using namespace chat_frames;

bool IsChatId(const std::string& id) { return !id.empty() && id.size() <= ChatLimits::kIdBytes && ValidUtf8NoControls(id); }

bool IsChatChannel(const std::string& channel) {
    return !channel.empty() && channel.size() <= ChatLimits::kChannelBytes && ValidUtf8NoControls(channel);
}

std::optional<std::vector<std::uint8_t>> ChatPayloadBytes(const std::string& payload) { return Base64Bytes::Decode(payload); }

std::string ChatPayloadText(const std::vector<std::uint8_t>& bytes) { return Base64Bytes::Encode(bytes); }

std::optional<ChatFrame> ChatFrame::Read(const std::string& text) {
    if (text.size() > ChatLimits::kFrameBytes) return std::nullopt;
    // The false argument turns off exceptions: bad JSON gives a discarded value, which is not an
    // object and fails the next test.
    const auto j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto op = j.find("op");
    if (op == j.end() || !op->is_string()) return std::nullopt;
    ChatFrame f;
    f.op = op->get<std::string>();
    if (!ReadOp(j, f)) return std::nullopt;
    return f;
}

std::string ChatFrame::Write() const {
    json j;
    // The ordered json type keeps insertion order, so op comes first in the text.
    j["op"] = op;
    auto withPayload = [&](json& o) { o["code"] = code; o["payload"] = payload; };
    if (op == "connect") { j["user"] = user; j["app"] = app; j["version"] = version; }
    else if (op == "subscribe") { j["channels"] = channels; j["history"] = history; }
    else if (op == "unsubscribe" || op == "unsubscribed") j["channels"] = channels;
    else if (op == "publish") { j["channel"] = channel; withPayload(j); }
    else if (op == "private") { if (!to.empty()) j["to"] = to; else j["from"] = from; withPayload(j); }
    else if (op == "status") {
        if (!user.empty()) j["user"] = user;
        j["status"] = status;
        if (message) j["message"] = *message;
    }
    else if (op == "add_friends" || op == "remove_friends") j["users"] = users;
    else if (op == "connected") j["user"] = user;
    else if (op == "subscribed") { j["channels"] = channels; j["results"] = results; }
    else if (op == "messages") {
        j["channel"] = channel;
        j["items"] = json::array();
        for (const auto& item : items) j["items"].push_back({{"sender", item.sender}, {"code", item.code}, {"payload", item.payload}});
    }
    else if (op == "error") j["text"] = text;
    // Invalid UTF-8 is written as the replacement character; the default handler would throw here.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace platform
