/*
 * Takes the player from a chosen room to a sent join request, and tells which rooms and sides are
 * open to them. Given a room, join() copies its counts, asks for a missing password, and RunChecks
 * picks the lobby or web path; each tests version, seats and block, then starts a routine that
 * reaches the lobby and calls EnterRoom. Given an id, JoinById goes to the garage scene and
 * fetches a list, and OnRoomsUpdate passes the match to join(). Destroying the object drops a list
 * listener that is still registered.
 */
#include "multiplayer/RoomJoiner.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "garage/CarInformations.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomExt.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "social/DriftClubManager.h"
#include "ui/GuiManager.h"

namespace {

constexpr const char* kObjectName = "RoomJoiner";
constexpr const char* kGarage = "MainmenuGarage";

const PropertyTable* PropsOf(const platform::RoomListing* room, const WebRoomInfo* webRoom) {
    if (room) return &room->customProperties;
    if (webRoom) return &webRoom->CreateOptions.CustomProperties;
    return nullptr;
}

bool SameVersion(const PropertyTable& props) {
    // Only a double counts: a missing version or one of another kind reads as different. The
    // comparison is exact.
    const PropertyValue* v = props.Find("version");
    const double* d = v ? std::get_if<double>(v) : nullptr;
    return d && *d == NetworkLobby::version;
}

double VersionOf(const PropertyTable& props) { return PropertyOr<double>(props, "version", 0.0); }

bool Blocked(PropertyTable& props) {
    // Writes a missing flag into the table as false, which is why the tests take rooms as
    // non-const.
    if (!props.Contains("sessionIsBlocked")) props.Append(std::string("sessionIsBlocked"), false);
    return PropertyOr(props, "sessionIsBlocked", false);
}

std::string PlayerName() {
    // The guest number is drawn anew at each call, and nothing is saved here.
    return PlayerPrefsWrapper::GetString("playerName", "guest" + std::to_string(engine::Random::Range(0, 999)));
}

// The club of the player, as the team name of club rooms.
std::string JoinedClubId() {
    DriftClubManager* clubs = DriftClubManager::instance();
    // A missing link anywhere gives "", the same as for a player without a club.
    if (!clubs || !clubs->joinedClub || !clubs->joinedClub->club_info) return "";
    return std::to_string(clubs->joinedClub->club_info->ID);
}

// The object's name matters, because Current() finds the joiner by it.
RoomJoiner* NewJoiner() {
    auto* go = engine::GameObject::Create(kObjectName);
    return go->AddComponent<RoomJoiner>();
}

} // namespace

// ---- starting a join

RoomJoiner* RoomJoiner::Join(ListingPtr listing, WebRoomPtr record, bool asWatcher) {
    // Tested before NewJoiner, so a refusal leaves no object behind.
    CarInformations* car = CarInformations::GetSelectedCar();
    if (!car || !car->carInstance) {
        GuiManager::ShowNotValidCar();
        return nullptr;
    }
    RoomJoiner* joiner = NewJoiner();
    joiner->join(std::move(listing), std::move(record), asWatcher);
    return joiner;
}

void RoomJoiner::Join(const std::string& roomId, const std::string& roomPassword) {
    RoomJoiner* joiner = NewJoiner();
    // Both are stored before the routine starts: OnRoomsUpdate searches by the id, and join()
    // skips the dialog when a password is already there.
    joiner->selectedRoomId = roomId;
    joiner->selectedRoomPassword = roomPassword;
    joiner->joining_ = joiner->StartRoutine(joiner->JoinById());
}

RoomJoiner* RoomJoiner::Current() {
    engine::GameObject* go = engine::GameObject::Find(kObjectName);
    return go ? go->GetComponent<RoomJoiner>() : nullptr;
}

void RoomJoiner::OnCreate() {
    // The password dialog is given only the game object, so its answer arrives as one of these
    // named messages.
    RegisterMessage("OnPasswordSubmit", &RoomJoiner::OnPasswordSubmit);
    RegisterMessage("OnPasswordCancel", &RoomJoiner::OnPasswordCancel);
}

void RoomJoiner::OnDestroyed() {
    // fetchingWeb_ remembers which list was registered with, so the right one is left even if
    // UseWebRooms has changed since.
    if (!fetching_) return;
    if (fetchingWeb_) NetworkLobby::StopFetchingWebRooms(this);
    else NetworkLobby::StopFetchingRooms(this);
    fetching_ = false;
}

void RoomJoiner::End() { engine::Destroy(gameObject()); }

// ---- joinable tests

bool RoomJoiner::IsJoinable(platform::RoomListing* listing, WebRoomInfo* record, const std::string& playerTeam) {
    // Only the argument for the list in use is read; the other may be null.
    return NetworkLobby::UseWebRooms ? WebRoomIsJoinable(record, playerTeam) : RoomIsJoinable(listing, playerTeam);
}

bool RoomJoiner::IsJoinable(const std::string& roomId, const std::string& playerTeam) {
    WebRoomInfo* record = nullptr;
    platform::RoomListing* listing = nullptr;
    // The last match in each list is kept. A room found only in the list that is not in use
    // reaches the final test as null and reads as not joinable.
    for (const auto& r : NetworkLobby::WebRooms)
        if (r && r->GameId == roomId) record = r.get();
    for (const auto& l : NetworkLobby::LobbyRooms)
        if (l && l->name == roomId) listing = l.get();
    if (!record && !listing) {
        Debug::LogError("null room");
        return false;
    }
    return IsJoinable(listing, record, playerTeam);
}

bool RoomJoiner::RoomIsJoinable(platform::RoomListing* listing, const std::string& playerTeam) {
    if (!listing || !SameVersion(listing->customProperties)) return false;
    // These counts come from the properties first, not from the listing's raw playerCount.
    // "PlayersCount" 8 with "MaxPlayers" 8 is full even when the raw numbers show a free seat.
    if (RoomInfoExt::PlayersCount(*listing) >= RoomInfoExt::MaxPlayersCount(*listing)) return false;
    if (Blocked(listing->customProperties)) return false;
    return IsRoomJoinableForTeam(listing, nullptr, playerTeam);
}

bool RoomJoiner::WebRoomIsJoinable(WebRoomInfo* record, const std::string& playerTeam) {
    // The same tests in the same order as RoomIsJoinable, using the record's own count methods.
    if (!record || !SameVersion(record->CreateOptions.CustomProperties)) return false;
    if (record->PlayersCount() >= record->MaxPlayersCount()) return false;
    if (Blocked(record->CreateOptions.CustomProperties)) return false;
    return IsRoomJoinableForTeam(nullptr, record, playerTeam);
}

bool RoomJoiner::IsRoomJoinableForTeam(const platform::RoomListing* listing, const WebRoomInfo* record,
                                       const std::string& playerTeam) {
    std::string red, blue;
    std::int32_t redCount = 0, blueCount = 0, max = 0;
    if (listing) {
        red = RoomInfoExt::RedTeamName(*listing);
        blue = RoomInfoExt::BlueTeamName(*listing);
        redCount = RoomInfoExt::RedTeamCount(*listing);
        blueCount = RoomInfoExt::BlueTeamCount(*listing);
        max = RoomInfoExt::MaxTeamCount(*listing);
    } else if (record) {
        red = record->RedTeamName();
        blue = record->BlueTeamName();
        redCount = record->RedTeamCount();
        blueCount = record->BlueTeamCount();
        max = record->MaxTeamCount();
    } else {
        return false;
    }
    // One open side is enough. The names swap places in the second call because each side is
    // judged against the other one.
    return IsTeamJoinable(playerTeam, red, blue, redCount, max) || IsTeamJoinable(playerTeam, blue, red, blueCount, max);
}

bool RoomJoiner::IsTeamJoinable(const std::string& playerTeam, const std::string& teamName,
                                const std::string& otherTeamName, std::int32_t teamCount, std::int32_t maxTeamCount) {
    // The seat limit comes first, so even the player's own club cannot enter a full side.
    if (teamCount >= maxTeamCount) return false;
    // An unnamed side takes players without a club, and club players unless their club holds the
    // other side. With red "12" and blue "", and seats on both, club "12" fits only red, while
    // club "15" and a player with "" fit only blue.
    if (teamName.empty()) return playerTeam.empty() || playerTeam != otherTeamName;
    return teamName == playerTeam;
}

bool RoomJoiner::IsTeamJoinable(const std::string& playerTeam, std::int32_t team) {
    if (!NetworkLobby::Client().InRoom()) {
        Debug::LogError("Room is null");
        return false;
    }
    const std::string red = RoomInfoExt::RedTeamName(), blue = RoomInfoExt::BlueTeamName();
    const std::int32_t max = RoomInfoExt::MaxTeamCount();
    if (team == 1) return IsTeamJoinable(playerTeam, red, blue, RoomInfoExt::RedTeamCount(), max);
    return IsTeamJoinable(playerTeam, blue, red, RoomInfoExt::BlueTeamCount(), max);
}

bool RoomJoiner::IsRoomBlocked(platform::RoomListing& listing) { return Blocked(listing.customProperties); }

bool RoomJoiner::IsWebRoomBlocked(WebRoomInfo& record) { return Blocked(record.CreateOptions.CustomProperties); }

// ---- a chosen room

void RoomJoiner::join(ListingPtr listing, WebRoomPtr record, bool asWatcher) {
    room = std::move(listing);
    webRoom = std::move(record);
    joinAsWatcher = asWatcher;
    const PropertyTable* props = PropsOf(room.get(), webRoom.get());
    if (props) {
        const std::string type = PropertyOr<std::string>(*props, "RoomType", "");
        isHangout = props->Contains("RoomType") && type == "Free";
        isSoccer = props->Contains("RoomType") && type == "Soccer";
        playerCount = room ? room->playerCount : webRoom->ActorNr;
        maxPlayers = room ? room->maxPlayers : webRoom->CreateOptions.MaxPlayers;
        // Other room types take their counts from the properties where present, while hangout and
        // soccer rooms keep the raw ones. A listing at 9 of 12 with properties 8 and 8 becomes 8
        // of 8 here: RunLobbyChecks still passes it on 9 of 12, and EnterRoom then makes the
        // player a watcher.
        if (!isHangout && !isSoccer) {
            playerCount = PropertyOr<std::int32_t>(*props, "PlayersCount", playerCount);
            maxPlayers = PropertyOr<std::int32_t>(*props, "MaxPlayers", maxPlayers);
        }
    }
    Debug::Log("======================== Join Room ========================== max player : " + std::to_string(maxPlayers) +
               " playerCount : " + std::to_string(playerCount));
    // A listing tells only that there is a password; the service checks the one given.
    if (props && selectedRoomPassword.empty() && NetworkLobby::IsRoomPasswordProtected(room.get(), webRoom.get())) {
        // The join pauses here with the object alive. OnPasswordSubmit takes it up again and
        // OnPasswordCancel ends it.
        GuiManager::ShowEnterPasswordMessage(gameObject());
        return;
    }
    RunChecks();
}

void RoomJoiner::OnPasswordSubmit(const std::string& text) {
    // Goes on to RunChecks and not back to join(), so the dialog is not shown a second time, even
    // for an empty text.
    selectedRoomPassword = text;
    RunChecks();
}

void RoomJoiner::OnPasswordCancel(const std::string&) { End(); }

void RoomJoiner::RunChecks() {
    // With web rooms on, a listing without a record still takes the lobby path; with neither, the
    // web path logs and ends.
    if (NetworkLobby::UseWebRooms && webRoom) RunWebChecks();
    else if (NetworkLobby::UseWebRooms && !room) RunWebChecks();
    else RunLobbyChecks();
}

void RoomJoiner::RunLobbyChecks() {
    if (!room) {
        Debug::LogError("null room");
        return End();
    }
    PropertyTable& props = room->customProperties;
    // Any difference ends the join, and the comparison below only picks the message. A room
    // without a version reads as 0.0 there.
    if (!SameVersion(props)) {
        if (VersionOf(props) < NetworkLobby::version) GuiManager::ShowGameIsOldVersion();
        else GuiManager::ShowUpdateToJoin();
        return End();
    }
    if (room->playerCount >= room->maxPlayers) {
        GuiManager::ShowRoomIsFull();
        return End();
    }
    if (Blocked(props)) {
        GuiManager::ShowLessThanTwoMinutesLeft();
        return End();
    }
    // The checks can run again, for instance after another password submit, so an earlier routine
    // is stopped before its handle is replaced.
    StopRoutine(joining_);
    joining_ = StartRoutine(JoinLobbyRoom());
}

void RoomJoiner::RunWebChecks() {
    if (!webRoom) {
        Debug::LogError("null custom_room");
        return End();
    }
    PropertyTable& props = webRoom->CreateOptions.CustomProperties;
    if (!SameVersion(props)) {
        if (VersionOf(props) < NetworkLobby::version) GuiManager::ShowGameIsOldVersion();
        else GuiManager::ShowUpdateToJoin();
        return End();
    }
    // For a web record ActorNr is compared as the number of players, as in join().
    if (webRoom->ActorNr >= webRoom->CreateOptions.MaxPlayers) {
        GuiManager::ShowRoomIsFull();
        return End();
    }
    if (Blocked(props)) {
        GuiManager::ShowLessThanTwoMinutesLeft();
        return End();
    }
    StopRoutine(joining_);
    joining_ = StartRoutine(JoinWebRoom());
}

engine::Routine RoomJoiner::JoinLobbyRoom() {
    auto& client = NetworkLobby::Client();
    while (NetworkLobby::FindingBestRegion) co_await engine::NextFrame();
    // Leaving waits until the region search is over, and the search is waited for once more before
    // Connect.
    if (client.InRoom()) client.LeaveRoom();
    while (NetworkLobby::FindingBestRegion) co_await engine::NextFrame();
    NetworkLobby::Connect();
    while (!client.IsConnected()) co_await engine::WaitForSeconds(0.2f);
    // Being connected is not enough: the client must have reached the master server before
    // JoinLobby. One already in a lobby passes at once.
    while (client.State() != platform::ClientState::ConnectedToMasterServer && !client.InLobby())
        co_await engine::WaitForSeconds(0.2f);
    if (!client.InLobby()) client.JoinLobby();
    while (!client.InLobby()) co_await engine::WaitForSeconds(0.2f);
    GuiManager::DestroyLastProgress();
    // The listing as the lobby shows it now: a room that filled meanwhile is not joined.
    const auto& now = client.RoomList();
    // Matched by name, since the chosen listing may be older than this list. No co_await stands
    // between taking the list and the last use of the iterator, so the routine is not suspended
    // while it holds them.
    const auto it = std::find_if(now.begin(), now.end(), [&](const platform::RoomListing& l) { return l.name == room->name; });
    if (it == now.end() || it->playerCount >= it->maxPlayers) {
        End();
        co_return;
    }
    if (NetworkLobby* lobby = NetworkLobby::Get()) lobby->state = "DoConnect";
    EnterRoom();
}

engine::Routine RoomJoiner::JoinWebRoom() {
    auto& client = NetworkLobby::Client();
    for (;;) {
        // Each round starts from whatever state the client is in, so a retry after a lost
        // connection needs no cleanup of its own.
        if (client.InRoom()) client.LeaveRoom();
        // A client in another region or halfway through connecting is dropped first, so that
        // Connect can aim at the record's region. The wait below lets the disconnect finish before
        // that.
        if (NetworkLobby::inDifferentRegion(webRoom->Region) ||
            client.State() == platform::ClientState::ConnectingToMasterServer ||
            client.State() == platform::ClientState::ConnectedToNameServer)
            client.Disconnect();
        while (client.State() == platform::ClientState::Disconnecting) co_await engine::NextFrame();
        NetworkLobby::Connect(webRoom->Region);
        client.SetNickname(PlayerName());
        client.LocalPlayer().customProperties.Set(std::string("version"), NetworkLobby::version);
        while (!client.IsConnected()) co_await engine::WaitForSeconds(0.2f);
        // This wait and the next also test IsConnected, so a dropped connection ends them and
        // leads to a new round instead of an endless wait.
        while (client.IsConnected() && client.State() != platform::ClientState::ConnectedToMasterServer &&
               !client.InLobby())
            co_await engine::WaitForSeconds(0.2f);
        if (client.IsConnected() && !client.InLobby()) client.JoinLobby();
        while (client.IsConnected() && !client.InLobby()) co_await engine::WaitForSeconds(0.2f);
        if (!client.InLobby()) continue;   // the connection was lost: start over
        GuiManager::DestroyLastProgress();
        // Tests the record already held, whereas JoinLobbyRoom looks the room up in the current
        // list.
        if (webRoom->ActorNr < webRoom->CreateOptions.MaxPlayers) {
            if (NetworkLobby* lobby = NetworkLobby::Get()) lobby->state = "DoConnect";
            EnterRoom();
        } else {
            Debug::LogError("Room is full");
            End();
        }
        co_return;
    }
}

void RoomJoiner::EnterRoom() {
    // One joiner sends one join, even if this is reached twice.
    if (entered_) return;
    entered_ = true;
    auto& client = NetworkLobby::Client();
    client.SetNickname(PlayerName());
    PropertyTable& local = client.LocalPlayer().customProperties;
    local.Set(std::string("version"), NetworkLobby::version);
    const PropertyTable written{{std::string("CarID"), CarInformations::GetSelectedCarID().value_or("")},
                                {std::string("platform"), NetworkLobby::DevicePlatform}};
    // If the client does not take the properties, they go into the local table directly, so the
    // car and platform are not lost.
    if (!client.SetPlayerProperties(client.LocalPlayer().actor, written))
        for (const auto& e : written) local.Set(e.key, e.value);
    local.Set(std::string("ID"), ConfigFile::UserId());
    const GameData* data = GameData::Current();
    local.Set(std::string("rank"), static_cast<float>(data ? data->rank : 0));
    local.Set(std::string("bundle"), GameConfig::bundleIdentifier());
    if (!NetworkLobby::PlayerTeam.empty()) local.Set(std::string("TeamName"), NetworkLobby::PlayerTeam);
    // A full room makes the player a watcher unasked: 8 of 8 does, 7 of 8 does not. A hangout
    // skips this count test, so there only joinAsWatcher decides.
    if (!isHangout && playerCount >= maxPlayers) {
        local.Set(std::string("watcher"), true);
        Debug::LogError("join as watcher : player count is " + std::to_string(playerCount) + " maxplayers is " +
                        std::to_string(maxPlayers));
    } else if (joinAsWatcher) {
        local.Set(std::string("watcher"), true);
        Debug::LogError("join as watcher : player count is " + std::to_string(playerCount) + " maxplayers is " +
                        std::to_string(maxPlayers));
    }
    // Kept outside the joiner, which is destroyed at the end of this method. For a lobby listing
    // this stores null and so clears an earlier record.
    NetworkLobby::WebRoom = webRoom;
    // room is read only when there is no record, so one of the two must be set by now.
    NetworkLobby::roomJoinerJoin = client.JoinRoom(webRoom ? webRoom->GameId : room->name, selectedRoomPassword);
    const bool menu = engine::GameObject::Find("photon_multiplayer_menu") != nullptr;
    GuiManager::PushGui("photon_multiplayer_players", menu ? "photon_multiplayer_menu" : "");
    End();
}

// ---- a room by id

engine::Routine RoomJoiner::JoinById() {
    // Keeps the joiner and its routine alive through the scene load below.
    engine::DontDestroyOnLoad(gameObject());
    if (engine::SceneManager::GetActiveScene().name() != kGarage) {
        if (NetworkLobby::Client().IsConnected()) NetworkLobby::Client().Disconnect();
        engine::SceneManager::LoadScene(kGarage);
        while (engine::SceneManager::GetActiveScene().name() != kGarage) co_await engine::WaitForSeconds(0.5f);
    }
    while (!NetworkLobby::Get() || NetworkLobby::version == -1) co_await engine::NextFrame();
    while (!ConfigFile::HasProperId()) co_await engine::WaitForSeconds(1.0f);
    // Comes after the waits because the checks compare rooms with NetworkLobby::version, which
    // must have left -1, and EnterRoom puts the user id into the player's properties.
    StartFetching();
}

void RoomJoiner::StartFetching() {
    // The listener can outlast this object, so it holds a Ref and tests it before the call.
    engine::Ref<RoomJoiner> self = this;
    std::function<void()> listener = [self] {
        if (self) self->OnRoomsUpdate();
    };
    // Both flags are set before registering, because OnRoomsUpdate needs them even if the listener
    // is called during registration.
    fetching_ = true;
    fetchingWeb_ = NetworkLobby::UseWebRooms;
    // Without the web list the lobby's listings name the rooms.
    if (fetchingWeb_) NetworkLobby::DoFetchingWebRooms(this, listener);
    else NetworkLobby::DoFetchingRooms(this, listener);
}

void RoomJoiner::OnRoomsUpdate() {
    if (!fetching_) return;
    auto stop = [this] {
        if (fetchingWeb_) NetworkLobby::StopFetchingWebRooms(this);
        else NetworkLobby::StopFetchingRooms(this);
        fetching_ = false;
    };
    if (fetchingWeb_) {
        std::vector<WebRoomPtr> rooms;
        NetworkLobby::getSortedRoomsList(rooms, "");
        const auto it = std::find_if(rooms.begin(), rooms.end(), [&](const WebRoomPtr& r) { return r->GameId == selectedRoomId; });
        if (it != rooms.end()) {
            // Stopped before join(), so a later update finds fetching_ false and cannot start a
            // second join.
            stop();
            const WebRoomInfo& found = **it;
            // If either side is named, the player comes as their club. Otherwise the team is
            // cleared, so one left from an earlier club room is not carried along.
            NetworkLobby::PlayerTeam = found.RedTeamName().empty() && found.BlueTeamName().empty() ? "" : JoinedClubId();
            join(nullptr, *it, false);
            return;
        }
    } else {
        std::vector<NetworkLobby::ListingPtr> rooms;
        NetworkLobby::getSortedRoomsList(rooms, "");
        const auto it = std::find_if(rooms.begin(), rooms.end(),
                                     [&](const NetworkLobby::ListingPtr& r) { return r->name == selectedRoomId; });
        if (it != rooms.end()) {
            stop();
            const auto& found = **it;
            NetworkLobby::PlayerTeam =
                RoomInfoExt::RedTeamName(found).empty() && RoomInfoExt::BlueTeamName(found).empty() ? "" : JoinedClubId();
            join(*it, nullptr, false);
            return;
        }
    }
    // The first update decides: an id that is not in it ends the join rather than waiting for
    // another.
    Debug::LogError("No room found with id " + selectedRoomId);
    stop();
    End();
}
