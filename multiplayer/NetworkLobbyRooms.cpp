// NetworkLobby: creating a room, joining one, and the master's derived room properties.
#include <cfloat>
#include <cmath>
#include <limits>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "garage/CarInformations.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "ui/GuiManager.h"

namespace {

using platform::ClientState;

// Toward zero; beyond the integer range it saturates, an infinite value gives the smallest.
std::int32_t ToInt32(float value) {
    if (std::isinf(value) || std::isnan(value)) return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Player seats by mode: 0 gives 2, 1 gives 4, and any other value gives 6. Watcher seats are added
// later, in the room options.
std::int32_t MaxPlayersOf(int mode) { return mode == 0 ? 2 : mode == 1 ? 4 : 6; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// If both rooms are given, the web room wins. Null means neither was given, and callers must test
// for that.
const PropertyTable* PropsOf(const platform::RoomListing* room, const WebRoomInfo* webRoom) {
    if (webRoom) return &webRoom->CreateOptions.CustomProperties;
    if (room) return &room->customProperties;
    return nullptr;
}

} // namespace

// Names the properties offered to the lobby through the room options. A key that code reads from a
// listing, such as RoomType or version, has to be named here as well as set on the room.
// Difficulty, for instance, is set on the room but not listed.
const std::vector<std::string>& NetworkLobby::LobbyKeys() {
    static const std::vector<std::string> keys = {
        "playerName", "gameTrack",     "Ping",           "pingClass",   "gameIsPlaying",   "sessionTime",
        "sessionIsBlocked", "version", "photonVersion",  "Country",     "platform",        "bundle",
        "rank1",      "rank2",         "rank3",          "RoomType",    "Full",            "PlayersCount",
        "MaxPlayers", "room_password", "room_cycle_maps", "gameMode",   "RedTeamName",     "BlueTeamName",
        "RedPlayersCount", "BluePlayersCount", "withAI"};
    return keys;
}

std::string NetworkLobby::NewRoomName() {
    // A newRoomId function, when set, replaces the GUID. The name is cut to 16 characters, and a
    // shorter id is kept whole.
    const std::string id = newRoomId ? newRoomId() : ConfigFile::NewGuid();
    return id.substr(0, 16);
}

// The track is taken by value so that the coroutine owns it: a reference could outlive its string
// across the waits. The routine leaves the current room first, then goes through connection and
// lobby before it creates the new one.
engine::Routine NetworkLobby::Create_Room(std::string track) {
    auto& client = Client();
    if (client.InRoom()) client.LeaveRoom(true);
    while (FindingBestRegion) co_await engine::NextFrame();
    Connect();
    while (!client.IsConnected()) {
        Debug::Log(platform::StateName(client.State()));
        co_await engine::WaitForSeconds(0.2f);
    }
    // The client may already be in the lobby when this is reached, so either state ends the wait
    // and JoinLobby is skipped if not needed.
    while (client.State() != ClientState::ConnectedToMasterServer && !client.InLobby()) {
        Debug::Log(platform::StateName(client.State()));
        co_await engine::WaitForSeconds(0.2f);
    }
    if (!client.InLobby()) client.JoinLobby();
    while (!client.InLobby()) {
        Debug::Log(platform::StateName(client.State()));
        co_await engine::WaitForSeconds(0.2f);
    }
    GuiManager::DestroyLastProgress();
    // CreateRoomWithProperties takes the track from this field, so it must be set before the call.
    track_name_to_load = track;
    CreateRoomWithProperties();
}

void NetworkLobby::CreateRoomWithProperties() {
    // A version of -1 stops room creation with the offline notice, before anything is changed.
    if (version == -1) {
        GuiManager::ShowDriftClubIsNotAvailableInOffline();
        return;
    }
    if (track_name_to_load.empty()) {
        Debug::LogError("Track name is not assigned");
        return;
    }
    auto& client = Client();
    const int ping = client.RoundTripTime();
    const std::int32_t pingClass = PingClass(ping);
    Debug::Log("Create room, ping: " + std::to_string(ping) + "; pingClass: " + std::to_string(pingClass));
    PropertyTable mine{{std::string("CarID"), CarInformations::GetSelectedCarID().value_or("")}};
    // Without a team the key is left out instead of being sent as empty text.
    if (!PlayerTeam.empty()) mine.Set(std::string("TeamName"), PlayerTeam);
    client.SetPlayerProperties(client.LocalPlayer().actor, mine);

    // The track name decides about mode 3, whatever the case of its letters: "City_CTF" sets it. A
    // later track without "ctf" turns a leftover 3 into 2, while modes such as 0 and 1 stay as
    // chosen.
    if (Lower(track_name_to_load).find("ctf") != std::string::npos)
        mode = 3;
    else if (mode == 3)
        mode = 2;
    const std::string gameMode = mode == 3 ? "captureTheField" : "multiplayer";
    GameManager::SetMode(gameMode);

    const float rank = playerRank ? playerRank() : 0.0f;
    PropertyTable props;
    // The stored type matters as much as the key: SameGame, for example, accepts version only as a
    // double, so a value changed to another type would no longer match.
    auto put = [&props](const char* key, PropertyValue value) { props.Set(std::string(key), std::move(value)); };
    put("gameTrack", track_name_to_load);
    put("Difficulty", PlayerPrefsWrapper::GetString("gameDifficulty", ""));
    put("gameMode", gameMode);
    put("Full", false);
    // The creator is counted as the first player. OnRoomJoined replaces this with a real count
    // when the master enters.
    put("PlayersCount", std::int32_t{1});
    put("RedPlayersCount", std::int32_t{0});
    put("BluePlayersCount", std::int32_t{0});
    put("Ping", std::to_string(client.RoundTripTime()));
    put("pingClass", pingClass);
    put("playerName", PlayerPrefsWrapper::GetString("playerName", ""));
    put("gameIsPlaying", false);
    put("sessionIsBlocked", false);
    // The division is in whole numbers before the conversion, so 1999 ms becomes 1.0 second.
    put("sessionTime", static_cast<double>(ServerTime() / 1000));
    put("Country", EncryptedPlayerPrefs::GetString("Country", ConfigFile::defaultFlag));
    put("photonVersion", photonVersion());
    put("version", version);
    put("platform", DevicePlatform);
    put("bundle", GameConfig::bundleIdentifier());
    put("withAI", withAI);
    // The MaxPlayers property counts player seats only, while the room's capacity is two larger.
    // In mode 1 the property is 4 and the capacity 6.
    const std::int32_t maxPlayers = MaxPlayersOf(mode);
    put("MaxPlayers", maxPlayers);
    // These start from the creator's own rank. calculateRoomProperties later recomputes them from
    // the lowest rank in the room.
    put("rank1", ToInt32(rank / Range1));
    put("rank2", ToInt32(rank / Range2));
    put("rank3", ToInt32(rank / Range3));

    auto& local = client.LocalPlayer().customProperties;
    local.Set(std::string("ID"), ConfigFile::UserId());
    // Stored as a float, the only type calculateRoomProperties accepts for a rank.
    local.Set(std::string("rank"), rank);
    local.Set(std::string("bundle"), GameConfig::bundleIdentifier());
    WebRoom.reset();
    // A missing team name leaves its key out of the room altogether.
    if (RedTeamName) put("RedTeamName", *RedTeamName);
    if (BlueTeamName) put("BlueTeamName", *BlueTeamName);
    Debug::Log("Create room with red team " + RedTeamName.value_or("") + " and blue team " + BlueTeamName.value_or(""));
    put("room_password", password);
    // Cleared once it is in the table, so the next room does not inherit it. The order of these
    // two lines matters.
    password.clear();
    // What the quick-match entries' random joins expect.
    put("RoomType", PlayerPrefsWrapper::GetString("RoomType", ""));

    platform::RoomOptions options;
    options.isVisible = true;
    options.isOpen = true;
    options.maxPlayers = maxPlayers + 2;   // two seats for watchers
    // The table is moved away here, so each put has to come before this line.
    options.customRoomProperties = std::move(props);
    options.customRoomPropertiesForLobby = LobbyKeys();
    client.CreateRoom(NewRoomName(), options);
}

void NetworkLobby::OnRoomJoined() {
    auto& client = Client();
    if (!client.InRoom()) {
        Debug::LogError("room is null ");
        return;
    }
    // A joined room with no capacity is treated as broken, and the whole connection is dropped,
    // not just the room.
    if (client.RoomCapacity() == 0) {
        Debug::LogError("room capacity is " + std::to_string(client.RoomCapacity()));
        Disconnect();
        return;
    }
    const PropertyTable& props = client.RoomProperties();
    // The room's own gameMode takes over from whatever mode was set locally. Without one, the mode
    // is "multiplayer".
    GameManager::SetMode(PropertyOr<std::string>(props, "gameMode", "multiplayer"));
    UpdateMyRoom();
    // Removed before the derived properties are written, since those count players by this key and
    // a team from an earlier room must not carry over.
    client.LocalPlayer().customProperties.Remove(std::string("FootballTeam"));
    // Only the master writes the shared counts; other clients leave them alone.
    if (client.IsMasterClient()) WriteDerivedProperties();
}

// Builds a fresh snapshot of the room and assigns it at the end. Outside a room it returns early
// and the previous MyRoom stays.
void NetworkLobby::UpdateMyRoom() {
    auto& client = Client();
    if (!client.InRoom()) return;
    const PropertyTable& props = client.RoomProperties();
    Room room;
    room.Name = client.RoomName();
    room.SessionIsBlocked = PropertyOr<bool>(props, "sessionIsBlocked", false);
    room.GameIsPlaying = PropertyOr<bool>(props, "gameIsPlaying", false);
    room.PlayersCount = static_cast<std::int32_t>(client.Players().size());
    room.MaxPlayers = client.RoomCapacity();
    // This is the local version, not the one stored in the room's properties.
    room.Version = version;
    if (const auto* type = props.Find("RoomType"); type && std::holds_alternative<std::string>(*type))
        room.RoomType = std::get<std::string>(*type);
    // The client's numbers include watchers and their seats, so the properties are preferred, but
    // only if both are there. With a capacity of 6 and a MaxPlayers of 4, the snapshot says 4. A
    // value that cannot be read leaves the client's number.
    if (props.Contains("PlayersCount") && props.Contains("MaxPlayers")) {
        room.PlayersCount = PropertyOr<std::int32_t>(props, "PlayersCount", room.PlayersCount);
        room.MaxPlayers = PropertyOr<std::int32_t>(props, "MaxPlayers", room.MaxPlayers);
    }
    MyRoom = room;
}

void NetworkLobby::calculateRoomProperties(PropertyTable& table) {
    auto& client = Client();
    // Starts at the largest float so that any real rank is lower. If no player has a float rank it
    // stays there, and ToInt32 clamps a quotient that is beyond the integer range.
    float lowest = FLT_MAX;
    std::int32_t players = 0, red = 0, blue = 0;
    for (const platform::RoomPlayer* p : client.Players()) {
        const auto& t = p->customProperties;
        if (const auto* r = t.Find("rank"); r && std::holds_alternative<float>(*r)) lowest = std::min(lowest, std::get<float>(*r));
        // A player without the watcher key counts as playing.
        if (!PropertyOr<bool>(t, "watcher", false)) ++players;
        // A missing team reads as 0, which adds to neither side.
        const std::int32_t team = PropertyOr<std::int32_t>(t, "FootballTeam", 0);
        if (team == 1) ++red;
        if (team == 2) ++blue;
    }
    table.Set(std::string("rank1"), ToInt32(lowest / Range1));
    table.Set(std::string("rank2"), ToInt32(lowest / Range2));
    table.Set(std::string("rank3"), ToInt32(lowest / Range3));
    table.Set(std::string("PlayersCount"), players);
    const std::int32_t max = PropertyOr<std::int32_t>(client.RoomProperties(), "MaxPlayers", client.RoomCapacity());
    // Watchers do not fill a room: with a MaxPlayers of 4, three players and two watchers leave
    // Full false, and a fourth player makes it true.
    table.Set(std::string("Full"), players >= max);
    table.Set(std::string("RedPlayersCount"), red);
    table.Set(std::string("BluePlayersCount"), blue);
}

// Recounts from the current player list instead of adjusting old numbers, so a missed event does
// not leave a lasting error. Callers check first that this client is the master.
void NetworkLobby::WriteDerivedProperties() {
    PropertyTable table;
    calculateRoomProperties(table);
    Client().SetRoomProperties(table, wf);
}

void NetworkLobby::OnPlayerEnteredRoomEvent(const platform::RoomPlayer& player) {
    auto& client = Client();
    if (!client.IsMasterClient()) return;
    // The event's player is read-only, so the client's own entry is fetched to be filled in. Null
    // means the player is no longer known, and nothing is done.
    platform::RoomPlayer* copy = client.Player(player.actor);
    if (!copy) return;
    // A player who sent no version is given 0.1, which fails the comparison below unless our own
    // version is 0.1.
    if (!copy->customProperties.Contains("version")) copy->customProperties.Set(std::string("version"), 0.1);
    const double theirs = PropertyOr<double>(copy->customProperties, "version", 0.1);
    // The versions must be exactly equal. On a mismatch the player is disconnected and the method
    // returns before the counts are written.
    if (theirs != version) {
        Debug::LogError("different version of player " + std::to_string(theirs) + "  -> " + std::to_string(version));
        client.CloseConnection(player.actor);
        return;
    }
    WriteDerivedProperties();
}

void NetworkLobby::OnPlayerLeftRoomEvent(const platform::RoomPlayer&) {
    // The recount can turn Full back to false and raise the lowest rank when a player leaves.
    if (Client().IsMasterClient()) WriteDerivedProperties();
}

// The properties that describe the host rather than the match. They must follow the master,
// because the room lists filter by version, platform, bundle and playerName.
PropertyTable NetworkLobby::NewMasterKeys() const {
    return {{std::string("playerName"), PlayerPrefsWrapper::GetString("playerName", "")},
            {std::string("Country"), EncryptedPlayerPrefs::GetString("Country", ConfigFile::defaultFlag)},
            {std::string("version"), version},
            {std::string("platform"), DevicePlatform},
            {std::string("bundle"), GameConfig::bundleIdentifier()}};
}

void NetworkLobby::OnMasterSwitched(const platform::RoomPlayer& newMaster) {
    auto& client = Client();
    // Compares actor numbers so that only the client that has just become master writes its
    // details.
    if (newMaster.actor != client.LocalPlayer().actor) return;
    client.SetRoomProperties(NewMasterKeys(), wf);
}

bool NetworkLobby::IsRoomPasswordProtected(const platform::RoomListing* room, const WebRoomInfo* webRoom) {
    return !GetRoomPasword(room, webRoom).empty();
}

// With neither room given this logs an error and returns empty text, which IsRoomPasswordProtected
// reads as no password.
std::string NetworkLobby::GetRoomPasword(const platform::RoomListing* room, const WebRoomInfo* webRoom) {
    const PropertyTable* props = PropsOf(room, webRoom);
    if (!props) {
        Debug::LogError("null room");
        return "";
    }
    return PropertyOr<std::string>(*props, "room_password", "");
}

bool NetworkLobby::IsRoomPasswordEquals(const platform::RoomListing* room, const WebRoomInfo* webRoom,
                                        const std::string& text) {
    const PropertyTable* props = PropsOf(room, webRoom);
    if (!props) {
        Debug::LogError("null room");
        return false;
    }
    const auto* v = props->Find("room_password");
    // A room without the key matches no text, not even an empty one. A stored empty password does
    // match empty text.
    return v && std::holds_alternative<std::string>(*v) && std::get<std::string>(*v) == text;
}

bool NetworkLobby::IsRoomSoccer(const platform::RoomListing* room, const WebRoomInfo* webRoom) {
    const PropertyTable* props = PropsOf(room, webRoom);
    if (!props) {
        Debug::LogError("null room");
        return false;
    }
    return PropertyOr<std::string>(*props, "RoomType", "") == "Soccer";
}
