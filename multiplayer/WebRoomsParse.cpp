/*
 * Turns the JSON text of a room list into room records. Run checks the reply as a whole, then
 * hands each array item to one Reader, which fills the fixed fields and converts the custom
 * properties by key. Failure is graded: a bad reply sets error, a bad record is dropped, and a bad
 * property is omitted from a record that stays. The notes record the last two.
 */
#include "multiplayer/WebRoomsParse.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using Json = nlohmann::json;

enum class Kind { Double, Int, Bool, Text };

// The keys rooms are read by, with the kind their readers expect.
std::optional<Kind> TypedKey(std::string_view key) {
    if (key == "version") return Kind::Double;
    if (key == "PlayersCount" || key == "MaxPlayers" || key == "RedPlayersCount" || key == "BluePlayersCount")
        return Kind::Int;
    if (key == "withAI" || key == "sessionIsBlocked" || key == "Full") return Kind::Bool;
    if (key == "RedTeamName" || key == "BlueTeamName" || key == "room_password" || key == "RoomType")
        return Kind::Text;
    // A key not listed is no error: it goes through Untyped instead.
    return std::nullopt;
}

// Accepts a whole number that fits 32 bits, however it is written: 8 and 8.0 both give 8, while
// 8.5 and 3000000000 give none.
std::optional<std::int32_t> Int32Of(const Json& v) {
    if (v.is_number_integer()) {
        // The library also reports unsigned values as integers, so these are read as 64-bit
        // unsigned first; read as signed, a huge one could turn negative and slip past the upper
        // limit.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
            return static_cast<std::int32_t>(u);
        }
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range must be tested before the cast, since converting a double that does not fit is
        // undefined behaviour.
        if (std::trunc(d) != d || d < std::numeric_limits<std::int32_t>::min() ||
            d > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(d);
    }
    return std::nullopt;
}

// Converts strictly, without reading text as numbers or numbers as bools: "withAI": 1 gives none.
// A Double key does take a whole number, so 2 becomes 2.0.
std::optional<PropertyValue> Typed(Kind kind, const Json& v) {
    switch (kind) {
    case Kind::Double:
        if (v.is_number()) return PropertyValue(v.get<double>());
        return std::nullopt;
    case Kind::Int:
        if (auto i = Int32Of(v)) return PropertyValue(*i);
        return std::nullopt;
    case Kind::Bool:
        if (v.is_boolean()) return PropertyValue(v.get<bool>());
        return std::nullopt;
    case Kind::Text:
        if (v.is_string()) return PropertyValue(v.get<std::string>());
        return std::nullopt;
    }
    return std::nullopt;
}

// Other keys take JSON's own kind: text, bool, int32, int64 beyond it, a fraction as double.
std::optional<PropertyValue> Untyped(const Json& v) {
    if (v.is_string()) return PropertyValue(v.get<std::string>());
    if (v.is_boolean()) return PropertyValue(v.get<bool>());
    if (v.is_number_float()) return PropertyValue(v.get<double>());
    if (v.is_number_integer()) {
        if (auto i = Int32Of(v)) return PropertyValue(*i);
        // 3000000000 is past 32 bits and is kept as int64; a value above the int64 maximum has no
        // kind to hold it and is left out.
        if (v.is_number_unsigned() &&
            v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return PropertyValue(v.get<std::int64_t>());
    }
    // Null, arrays and objects end up here and give none.
    return std::nullopt;
}

// Reads a record's field into out; absent and null keep the default. False: another kind.
bool Field(const Json& record, const char* name, std::string& out) {
    const auto it = record.find(name);
    if (it == record.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool Field(const Json& record, const char* name, std::int32_t& out) {
    const auto it = record.find(name);
    if (it == record.end() || it->is_null()) return true;
    const auto v = Int32Of(*it);
    if (!v) return false;
    // Written only after the conversion succeeded, so a refused value leaves the default in place.
    out = *v;
    return true;
}

bool Field(const Json& record, const char* name, bool& out) {
    const auto it = record.find(name);
    if (it == record.end() || it->is_null()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// Lives for one Run: its two flags limit the notes to one line of each kind per reply, and it
// writes into the caller's list, which must outlive it.
class Reader {
public:
    explicit Reader(std::vector<std::string>& notes) : notes_(notes) {}

    // Gives the filled room, or null when the record is to be left out. A half-filled room is
    // released on the early returns.
    std::shared_ptr<WebRoomInfo> Record(const Json& j) {
        if (!j.is_object()) return Drop("a web room record is not an object");
        auto room = std::make_shared<WebRoomInfo>();
        const bool fields = Field(j, "ActorNr", room->ActorNr) && Field(j, "AppVersion", room->AppVersion) &&
                            Field(j, "AppId", room->AppId) && Field(j, "GameId", room->GameId) &&
                            Field(j, "Region", room->Region) && Field(j, "Type", room->Type) &&
                            Field(j, "UserId", room->UserId) && Field(j, "Nickname", room->Nickname);
        if (!fields) return Drop("a web room record has a field of another kind");
        // Lengths count bytes, not characters: 256 passes and 257 drops the record.
        if (room->GameId.size() > WebRoomsParse::kMaxNameBytes || room->Region.size() > WebRoomsParse::kMaxNameBytes)
            return Drop("a web room record's GameId or Region is too long");
        // Absent or null options are accepted and leave the room with default ones.
        if (const auto it = j.find("CreateOptions"); it != j.end() && !it->is_null()) {
            if (!it->is_object() || !Options(*it, room->CreateOptions))
                return Drop("a web room record has a field of another kind");
        }
        return room;
    }

private:
    // False refuses the whole record, which happens for a fixed field of another kind or a
    // property table that is not an object. A single unusable property does not cause it.
    bool Options(const Json& j, CreateOptions& o) {
        if (!(Field(j, "MaxPlayers", o.MaxPlayers) && Field(j, "LobbyId", o.LobbyId) &&
              Field(j, "LobbyType", o.LobbyType) && Field(j, "EmptyRoomTTL", o.EmptyRoomTTL) &&
              Field(j, "PlayerTTL", o.PlayerTTL) && Field(j, "CheckUserOnJoin", o.CheckUserOnJoin) &&
              Field(j, "DeleteCacheOnLeave", o.DeleteCacheOnLeave) &&
              Field(j, "SuppressRoomEvents", o.SuppressRoomEvents)))
            return false;
        const auto it = j.find("CustomProperties");
        if (it == j.end() || it->is_null()) return true;
        if (!it->is_object()) return false;
        for (const auto& [key, value] : it->items()) {
            const auto kind = TypedKey(key);
            // "MaxPlayers": "8" is an Int key holding text, so it is omitted and later reads as
            // absent, which makes the room fall back to its capacity.
            auto converted = kind ? Typed(*kind, value) : Untyped(value);
            if (converted) o.CustomProperties.Append(key, std::move(*converted));
            else Note(valueNoted_, "a web room property was left out: " + key);
        }
        return true;
    }

    std::shared_ptr<WebRoomInfo> Drop(const std::string& why) {
        Note(dropNoted_, why + "; the record was left out");
        return nullptr;
    }

    void Note(bool& noted, const std::string& line) {
        // Later cases of the same kind are still left out, but without a line of their own.
        if (noted) return;
        noted = true;
        notes_.push_back(line);
    }

    std::vector<std::string>& notes_;
    bool valueNoted_ = false;
    bool dropNoted_ = false;
};

} // namespace

void WebRoomsParse::Run(std::string_view text) {
    // Clearing first lets the same object be run again without mixing two replies.
    rooms.clear();
    error.clear();
    notes.clear();
    // Tested before parsing, so an oversized text costs no parse. The limit is 4 << 20, or 4194304
    // bytes.
    if (text.size() > kMaxReplyBytes) {
        error = "failed the reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes";
        return;
    }
    // The last argument turns parse exceptions off; bad JSON comes back as a discarded value
    // instead.
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "failed the reply is not valid JSON";
        return;
    }
    if (!j.is_array()) {
        error = "failed the reply is not a JSON array";
        return;
    }
    Reader reader(notes);
    for (const auto& item : j) {
        // Counts accepted rooms, so dropped records do not use up the limit. An array of exactly
        // 1000 good records ends the loop without this note.
        if (rooms.size() == kMaxRooms) {
            notes.push_back("the web room list holds more than " + std::to_string(kMaxRooms) + " rooms; the rest were left out");
            break;
        }
        if (auto room = reader.Record(item)) rooms.push_back(std::move(room));
    }
}
