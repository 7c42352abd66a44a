/*
 * Keeps a snapshot of a room's shared properties and moves it between three forms: a binary
 * record, a room listing and a property table. Write and Read depend on an identical field order,
 * since the record has no tags; its leading version number tells Read whether the final byte
 * exists. FillFrom replaces the listed state wholesale, while SetPoperties changes just the keys
 * it is given and hands back the old values, so a change can be played backwards. Read
 * deliberately does not restore scores and goal owners, which begin anew.
 */
#include "replay/GameSessionRoom.h"

#include "core/Debug.h"
#include "core/BinaryIO.h"
#include "replay/GameSessionUtil.h"
#include "replay/HashtableExt.h"

void GameSessionRoom::Write(BinaryWriter& writer) const {
    // Read compares this number with 0.1f to decide whether WithAI follows at the end, so it must
    // stay above 0.1f as long as that byte is written.
    writer.WriteSingle(0.2f);
    writer.WriteString(name);
    writer.WriteInt32(playerCount);
    writer.WriteByte(maxPlayers);
    writer.WriteBool(open);
    writer.WriteBool(isLocalClientInside);
    writer.WriteBool(visible);
    writer.WriteBool(Full);
    writer.WriteDouble(version);
    writer.WriteBool(sessionIsBlocked);
    writer.WriteString(RoomType);
    writer.WriteInt32(PlayersCount);
    writer.WriteInt32(MaxPlayers);
    writer.WriteString(gameTrack);
    // Eight values of four bytes each, in car and team pairs. Read skips exactly this many, so
    // adding a goal here means changing the loop count there too.
    for (std::int32_t v : {goal0_lastCarId, goal0_team, goal1_lastCarId, goal1_team, goal2_lastCarId, goal2_team,
                           goal3_lastCarId, goal3_team}) {
        writer.WriteInt32(v);
    }
    writer.WriteInt32(GameTime);
    writer.WriteInt32(BlueTeamScore);
    writer.WriteInt32(RedTeamScore);
    writer.WriteInt32(extraTimeAdded);
    writer.WriteString(gameMode);
    writer.WriteBool(gameIsPlaying);
    writer.WriteString("");   // the password is never stored
    writer.WriteString(RedTeamName);
    writer.WriteString(BlueTeamName);
    writer.WriteString(Country);
    // Stays last: a record without this byte then has the same layout up to Country, and Read can
    // leave it out with a single test.
    writer.WriteBool(WithAI);
}

void GameSessionRoom::Read(BinaryReader& reader) {
    // Kept, unlike the version in a player's record, because the end of this method depends on it.
    const float recordVersion = reader.ReadSingle();
    name = reader.ReadString();
    playerCount = reader.ReadInt32();
    maxPlayers = reader.ReadByte();
    open = reader.ReadBool();
    isLocalClientInside = reader.ReadBool();
    visible = reader.ReadBool();
    Full = reader.ReadBool();
    version = reader.ReadDouble();
    sessionIsBlocked = reader.ReadBool();
    RoomType = reader.ReadString();
    PlayersCount = reader.ReadInt32();
    MaxPlayers = reader.ReadInt32();
    gameTrack = reader.ReadString();
    // The 32 bytes still have to be consumed so that GameTime is read from its own position.
    for (int i = 0; i < 8; ++i) reader.ReadInt32();   // goal owners start afresh
    // -1 marks the owners as unset here, whereas FillFrom falls back to 0 for a missing goal
    // property.
    goal0_lastCarId = goal0_team = goal1_lastCarId = goal1_team = -1;
    goal2_lastCarId = goal2_team = goal3_lastCarId = goal3_team = -1;
    GameTime = reader.ReadInt32();
    // These two reads step over the stored blue and red scores; without them extraTimeAdded would
    // receive the blue score.
    reader.ReadInt32();
    reader.ReadInt32();
    BlueTeamScore = 0;
    RedTeamScore = 0;
    extraTimeAdded = reader.ReadInt32();
    gameMode = reader.ReadString();
    gameIsPlaying = reader.ReadBool();
    room_password = reader.ReadString();
    RedTeamName = reader.ReadString();
    BlueTeamName = reader.ReadString();
    Country = reader.ReadString();
    // Compared in single precision: 0.1 as a float is the version without the byte.
    if (recordVersion > 0.1f) WithAI = reader.ReadBool();
}

// Relies on the implicit copy constructor, so a member added to the class is copied without a
// change here. The members are plain values and strings, which makes the copy independent of the
// original.
std::shared_ptr<GameSessionRoom> GameSessionRoom::Copy() const { return std::make_shared<GameSessionRoom>(*this); }

// The first five arguments come from the listing itself, the rest from its properties. A property
// that is absent resets its field to the fallback, so nothing from an earlier fill lingers in
// these fields. isLocalClientInside, RedPlayersCount and BluePlayersCount are not assigned and
// keep their values.
void GameSessionRoom::FillFrom(const std::string& roomName, int listedPlayerCount, std::uint8_t listedMaxPlayers,
                               bool isOpen, bool isVisible, const PropertyTable& p) {
    name = roomName;
    playerCount = listedPlayerCount;
    maxPlayers = listedMaxPlayers;
    open = isOpen;
    visible = isVisible;
    Full = PropertyOr<bool>(p, "Full", false);
    version = PropertyOr<double>(p, "version", 0.0);
    sessionIsBlocked = PropertyOr<bool>(p, "sessionIsBlocked", false);
    RoomType = PropertyOr<std::string>(p, "RoomType", "");
    PlayersCount = PropertyOr<std::int32_t>(p, "PlayersCount", 0);
    MaxPlayers = PropertyOr<std::int32_t>(p, "MaxPlayers", 0);
    gameTrack = PropertyOr<std::string>(p, "gameTrack", "");
    goal0_lastCarId = PropertyOr<std::int32_t>(p, "goal0_lastCarId", 0);
    goal0_team = PropertyOr<std::int32_t>(p, "goal0_team", 0);
    goal1_lastCarId = PropertyOr<std::int32_t>(p, "goal1_lastCarId", 0);
    goal1_team = PropertyOr<std::int32_t>(p, "goal1_team", 0);
    goal2_lastCarId = PropertyOr<std::int32_t>(p, "goal2_lastCarId", 0);
    goal2_team = PropertyOr<std::int32_t>(p, "goal2_team", 0);
    goal3_lastCarId = PropertyOr<std::int32_t>(p, "goal3_lastCarId", 0);
    goal3_team = PropertyOr<std::int32_t>(p, "goal3_team", 0);
    // The fallback is -1, the same as the class default, so a room without the property differs
    // from one whose time has reached 0.
    GameTime = PropertyOr<std::int32_t>(p, "GameTime", -1);
    BlueTeamScore = PropertyOr<std::int32_t>(p, "BlueTeamScore", 0);
    RedTeamScore = PropertyOr<std::int32_t>(p, "RedTeamScore", 0);
    extraTimeAdded = PropertyOr<std::int32_t>(p, "extraTimeAdded", 0);
    gameMode = PropertyOr<std::string>(p, "gameMode", "");
    gameIsPlaying = PropertyOr<bool>(p, "gameIsPlaying", false);
    room_password = PropertyOr<std::string>(p, "room_password", "");
    RedTeamName = PropertyOr<std::string>(p, "RedTeamName", "");
    BlueTeamName = PropertyOr<std::string>(p, "BlueTeamName", "");
    Country = PropertyOr<std::string>(p, "Country", "");
    // The property is spelled "withAI" with a small w, unlike the field; SetPoperties uses the
    // same spelling.
    WithAI = PropertyOr<bool>(p, "withAI", false);
}

namespace {

// Swaps a field with the table's value when the kinds match; the old value goes to `previous`.
template <class T>
void Exchange(T& field, const std::string& key, const PropertyValue& value, PropertyTable& previous) {
    // get_if matches the exact type and converts nothing: an int32 offered for the double version
    // is refused. A refused value is logged and leaves both the field and `previous` untouched.
    const T* incoming = std::get_if<T>(&value);
    if (!incoming) {
        Debug::LogError("value of key " + key + " is a " + HashtableExt::KindName(value));
        return;
    }
    // The old value must be saved before the assignment overwrites it. If GameTime is 90 and 60
    // comes in, `previous` receives 90 and the field becomes 60; applying `previous` later brings
    // back 90.
    previous.Set(key, field);
    field = *incoming;
}

} // namespace

// Walks the table once and sends each known key to Exchange, whose type parameter follows from the
// field. Fields that come from the listing rather than from properties, such as name, open and
// visible, have no key here and cannot be changed this way.
PropertyTable GameSessionRoom::SetPoperties(const PropertyTable& table) {
    PropertyTable previous;
    for (const auto& e : table) {
        const auto* keyText = std::get_if<std::string>(&e.key);
        // A key that is not text is turned into text only so that the message below can name it.
        const std::string key = keyText ? *keyText : HashtableExt::ValueText(e.key);
        // Nulls are handled before the key's kind is checked, so a null under a non-text key is
        // reported too. The entry is skipped and the field keeps its value; a null does not clear
        // it.
        if (std::holds_alternative<std::monostate>(e.value)) {
            Debug::LogError("object of key " + key + " is null");
            continue;
        }
        // Entries with non-text keys are passed over silently, and so are text keys that match no
        // branch below.
        if (!keyText) continue;
        const std::string& k = *keyText;
        if (k == "Full") Exchange(Full, k, e.value, previous);
        else if (k == "sessionIsBlocked") Exchange(sessionIsBlocked, k, e.value, previous);
        else if (k == "gameIsPlaying") Exchange(gameIsPlaying, k, e.value, previous);
        else if (k == "withAI") Exchange(WithAI, k, e.value, previous);
        else if (k == "version") Exchange(version, k, e.value, previous);
        else if (k == "PlayersCount") Exchange(PlayersCount, k, e.value, previous);
        else if (k == "MaxPlayers") Exchange(MaxPlayers, k, e.value, previous);
        else if (k == "goal0_lastCarId") Exchange(goal0_lastCarId, k, e.value, previous);
        else if (k == "goal0_team") Exchange(goal0_team, k, e.value, previous);
        else if (k == "goal1_lastCarId") Exchange(goal1_lastCarId, k, e.value, previous);
        else if (k == "goal1_team") Exchange(goal1_team, k, e.value, previous);
        else if (k == "goal2_lastCarId") Exchange(goal2_lastCarId, k, e.value, previous);
        else if (k == "goal2_team") Exchange(goal2_team, k, e.value, previous);
        else if (k == "goal3_lastCarId") Exchange(goal3_lastCarId, k, e.value, previous);
        else if (k == "goal3_team") Exchange(goal3_team, k, e.value, previous);
        else if (k == "GameTime") Exchange(GameTime, k, e.value, previous);
        else if (k == "BlueTeamScore") Exchange(BlueTeamScore, k, e.value, previous);
        else if (k == "RedTeamScore") Exchange(RedTeamScore, k, e.value, previous);
        else if (k == "extraTimeAdded") Exchange(extraTimeAdded, k, e.value, previous);
        else if (k == "RedPlayersCount") Exchange(RedPlayersCount, k, e.value, previous);
        else if (k == "BluePlayersCount") Exchange(BluePlayersCount, k, e.value, previous);
        else if (k == "RoomType") Exchange(RoomType, k, e.value, previous);
        else if (k == "gameTrack") Exchange(gameTrack, k, e.value, previous);
        else if (k == "gameMode") Exchange(gameMode, k, e.value, previous);
        else if (k == "room_password") Exchange(room_password, k, e.value, previous);
        else if (k == "RedTeamName") Exchange(RedTeamName, k, e.value, previous);
        else if (k == "BlueTeamName") Exchange(BlueTeamName, k, e.value, previous);
        else if (k == "Country") Exchange(Country, k, e.value, previous);
    }
    // Holds only the keys that were really exchanged, so it may be smaller than the input. A key
    // whose new value equals the old one is still included.
    return previous;
}

int GameSessionRoom::GetMemSize() const {
    using U = GameSessionUtil;
    // The eight texts add one plus their length each: with empty texts the result is 81 + 8 = 89,
    // and a room named "Cup" gives 92.
    return 81 + U::GetMemSize(name) + U::GetMemSize(RoomType) + U::GetMemSize(gameTrack) + U::GetMemSize(gameMode) +
           U::GetMemSize(room_password) + U::GetMemSize(RedTeamName) + U::GetMemSize(BlueTeamName) +
           U::GetMemSize(Country);
}

std::string GameSessionRoom::WriteDebug() const {
    using U = GameSessionUtil;
    // The three helpers build one "label == value, " pair each. The int32 parameter also takes
    // maxPlayers, which is a byte, so it prints as a number.
    auto i = [](const char* label, std::int32_t v) { return std::string(label) + " == " + std::to_string(v) + ", "; };
    auto b = [](const char* label, bool v) { return std::string(label) + " == " + U::FormatBool(v) + ", "; };
    auto s = [](const char* label, const std::string& v) { return std::string(label) + " == " + v + ", "; };
    std::string t;
    // The order follows the record's. room_password and the per-team player counts are not part of
    // the text.
    t += s("name", name) + i("playerCount", playerCount) + i("maxPlayers", maxPlayers) + b("open", open);
    t += b("isLocalClientInside", isLocalClientInside) + b("visible", visible) + b("Full", Full);
    t += "version == " + U::FormatDouble(version) + ", ";
    t += b("sessionIsBlocked", sessionIsBlocked) + s("RoomType", RoomType) + i("PlayersCount", PlayersCount);
    t += i("MaxPlayers", MaxPlayers) + s("gameTrack", gameTrack);
    t += i("goal0_lastCarId", goal0_lastCarId) + i("goal0_team", goal0_team);
    t += i("goal1_lastCarId", goal1_lastCarId) + i("goal1_team", goal1_team);
    t += i("goal2_lastCarId", goal2_lastCarId) + i("goal2_team", goal2_team);
    t += i("goal3_lastCarId", goal3_lastCarId) + i("goal3_team", goal3_team);
    t += i("GameTime", GameTime) + i("BlueTeamScore", BlueTeamScore) + i("RedTeamScore", RedTeamScore);
    t += i("extraTimeAdded", extraTimeAdded) + s("gameMode", gameMode) + b("gameIsPlaying", gameIsPlaying);
    t += s("RedTeamName", RedTeamName) + s("BlueTeamName", BlueTeamName) + s("Country", Country);
    t += b("WithAI", WithAI);
    return t;
}
