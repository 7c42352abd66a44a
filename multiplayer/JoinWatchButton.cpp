/*
 * Binds one button to a room, kept as a lobby listing or as a web record, and turns a tap into a
 * join. SetRoom stores one source, drops the other and shows or hides the object. OnClick checks
 * version, seats and the block, then the Join routine brings the connection to a lobby before
 * EnterRoom fills in the local player's properties and asks for the room. The answer comes back in
 * OnJoinedRoom, which acts only while NetworkLobby::guiState still holds this button's mark.
 */
#include "multiplayer/JoinWatchButton.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "garage/CarInformations.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomJoiner.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "ui/GuiManager.h"

namespace {

constexpr float kJoinWait = 0.2f;

// The first "_d" has to be the very end: "join_d" gives 4 + 2 == 6 and matches, while "join_dark"
// gives 6 against a length of 9 and does not.
bool EndsInPressedFace(const std::string& name) {
    const auto at = name.find("_d");
    return at != std::string::npos && at + 2 == name.size();
}

engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

} // namespace

void JoinWatchButton::OnCreate() {
    RegisterMessage("OnClick", &JoinWatchButton::OnClick);
    RegisterMessage("OnPress", &JoinWatchButton::OnPress);
    RegisterMessage("OnDrag", &JoinWatchButton::OnDrag);
}

void JoinWatchButton::OnActivated() {
    // The cast names the callback base; OnDeactivated has to pass the same base pointer to take
    // this target out again.
    GameRoomService::Client().AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
}

void JoinWatchButton::OnDeactivated() {
    // Game() can give null, so nothing is removed when there is no client left.
    if (auto* client = platform::RoomClient::Game())
        client->RemoveCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
}

// ---- the room shown

void JoinWatchButton::SetRoom(const platform::RoomListing* listing) {
    webRoom.reset();
    // The listing is copied, so the button does not depend on the caller's pointer after this
    // call.
    if (listing) room = *listing; else room.reset();
    roomName = listing ? listing->name : std::string();
    Bound();
}

void JoinWatchButton::SetRoom(const WebRoomInfo* record) {
    room.reset();
    if (record) webRoom = *record; else webRoom.reset();
    roomName = record ? record->GameId : std::string();
    Bound();
}

const PropertyTable* JoinWatchButton::Props() const {
    if (room) return &room->customProperties;
    if (webRoom) return &webRoom->CreateOptions.CustomProperties;
    return nullptr;
}

// Counts seats by the service's own numbers, not by the room's "PlayersCount" and "MaxPlayers"
// properties that EnterRoom reads. With UseWebRooms on, the web record is asked before the
// listing.
bool JoinWatchButton::FullByService() const {
    if (NetworkLobby::UseWebRooms && webRoom) return webRoom->ActorNr >= webRoom->CreateOptions.MaxPlayers;
    if (room) return room->playerCount >= room->maxPlayers;
    return webRoom && webRoom->ActorNr >= webRoom->CreateOptions.MaxPlayers;
}

bool JoinWatchButton::Shows() const {
    if (!watchOnly) {
        auto* listing = room ? const_cast<platform::RoomListing*>(&*room) : nullptr;
        auto* record = webRoom ? const_cast<WebRoomInfo*>(&*webRoom) : nullptr;
        return RoomJoiner::IsJoinable(listing, record, "");
    }
    const PropertyTable* props = Props();
    if (!props || FullByService()) return false;
    // A room without a version reads as -1.0 and stays hidden unless that equals ours.
    if (PropertyOr<double>(*props, "version", -1.0) != NetworkLobby::version) return false;
    // A room behind a password is joined from its row, where the password is asked for.
    if (NetworkLobby::IsRoomPasswordProtected(room ? &*room : nullptr, webRoom ? &*webRoom : nullptr)) return false;
    return PropertyOr<bool>(*props, "gameIsPlaying", false);
}

void JoinWatchButton::Bound() {
    const bool shown = Shows();
    gameObject()->SetActive(shown);
    if (!shown) return;
    // A room that carries no "Full" leaves isFull as it was set before.
    if (const PropertyTable* props = Props(); props && props->Contains("Full"))
        isFull = PropertyOr<bool>(*props, "Full", false);
    ShowFace();
}

void JoinWatchButton::ShowFace() {
    if (!joinLabel) joinLabel = Child(gameObject(), "join");
    if (!watchLabel) watchLabel = Child(gameObject(), "watch");
    const bool watch = isFull || watchOnly;
    if (joinLabel) joinLabel->SetActive(!watch);
    if (watchLabel) watchLabel->SetActive(watch);
}

// ---- the click

void JoinWatchButton::OnPress(bool pressed) {
    // Each press starts the sum anew; without this an earlier scroll would still block later taps.
    if (pressed) dragDelta = 0.0f;
}

void JoinWatchButton::OnDrag(engine::Vector2 delta) { dragDelta += delta.y; }

void JoinWatchButton::OnClick() {
    // Two deltas of 3 add up to 6, over the slack of 5, so the click counts as the end of a
    // scroll.
    if (dragDelta > kDragSlack) return;
    const PropertyTable* shown = Props();
    if (!shown) {
        Debug::LogError("null room");
        return;
    }
    // The cast lets the default for "sessionIsBlocked" be added below. It lands in the button's
    // own copy of the room.
    PropertyTable& props = const_cast<PropertyTable&>(*shown);
    // A missing version counts as 0.0 here, so it falls on the old side of any positive version.
    const double version = PropertyOr<double>(props, "version", 0.0);
    if (version < NetworkLobby::version) return GuiManager::ShowGameIsOldVersion();
    if (version > NetworkLobby::version) return GuiManager::ShowUpdateToJoin();
    if (FullByService()) return GuiManager::ShowRoomIsFull();
    if (!props.Contains("sessionIsBlocked")) props.Append(std::string("sessionIsBlocked"), false);
    if (PropertyOr<bool>(props, "sessionIsBlocked", false)) return GuiManager::ShowLessThanTwoMinutesLeft();
    // A second tap replaces a join still waiting, and clearing entered_ lets EnterRoom run once
    // for the new one.
    StopRoutine(joining_);
    entered_ = false;
    joining_ = StartRoutine(Join());
}

void JoinWatchButton::Connect() const {
    if (NetworkLobby::UseWebRooms && webRoom) NetworkLobby::Connect(webRoom->Region);
    else NetworkLobby::Connect();
}

engine::Routine JoinWatchButton::Join() {
    auto& client = NetworkLobby::Client();
    if (client.InRoom()) client.LeaveRoom();
    // A web room names its region: only the lobby's connection waits for the best one.
    while (NetworkLobby::FindingBestRegion && !(NetworkLobby::UseWebRooms && webRoom)) co_await engine::NextFrame();
    Connect();
    while (!client.IsConnected()) {
        co_await engine::WaitForSeconds(kJoinWait);
        // A connect that only dropped the old connection is asked again.
        if (client.State() == platform::ClientState::Disconnected) Connect();
    }
    // Either state ends the wait. JoinLobby is then asked for only if the client is not in a lobby
    // already.
    while (client.State() != platform::ClientState::ConnectedToMasterServer && !client.InLobby())
        co_await engine::WaitForSeconds(kJoinWait);
    if (!client.InLobby()) client.JoinLobby();
    while (!client.InLobby()) co_await engine::WaitForSeconds(kJoinWait);
    GuiManager::DestroyLastProgress();
    // Reads the button's copy again, which SetRoom may have replaced during the waits above.
    if (FullByService()) co_return;   // filled up meanwhile: nothing more
    // JoinedPlayersGUI::OnDestroyed looks for this state: with it set, a waiting screen that goes
    // away does not disconnect the client.
    if (NetworkLobby* lobby = NetworkLobby::Get()) lobby->state = "DoConnect";
    EnterRoom();
}

void JoinWatchButton::EnterRoom() {
    if (entered_) return;
    entered_ = true;
    auto& client = NetworkLobby::Client();
    client.SetNickname(PlayerPrefsWrapper::GetString("playerName", "guest" + std::to_string(engine::Random::Range(0, 999))));
    PropertyTable& local = client.LocalPlayer().customProperties;
    local.Set(std::string("version"), NetworkLobby::version);
    const PropertyTable car{{std::string("CarID"), CarInformations::GetSelectedCarID().value_or("")}};
    // When the client does not take the properties, the car is written straight into the local
    // player's table.
    if (!client.SetPlayerProperties(client.LocalPlayer().actor, car))
        for (const auto& e : car) local.Set(e.key, e.value);
    local.Set(std::string("ID"), ConfigFile::UserId());
    const GameData* data = GameData::Current();
    local.Set(std::string("rank"), static_cast<float>(data ? data->rank : 0));
    local.Set(std::string("bundle"), GameConfig::bundleIdentifier());
    if (!NetworkLobby::PlayerTeam.empty()) local.Set(std::string("TeamName"), NetworkLobby::PlayerTeam);
    const PropertyTable* props = Props();
    std::int32_t count = webRoom ? webRoom->ActorNr : room ? room->playerCount : 0;
    std::int32_t seats = webRoom ? webRoom->CreateOptions.MaxPlayers : room ? room->maxPlayers : 0;
    if (props) {
        // The room's own numbers win over the service's. With 8 of 10 service seats taken the
        // click passes FullByService, yet a PlayersCount of 8 and MaxPlayers of 8 make this player
        // a watcher.
        count = PropertyOr<std::int32_t>(*props, "PlayersCount", count);
        seats = PropertyOr<std::int32_t>(*props, "MaxPlayers", seats);
    }
    if (count >= seats || watchOnly) {
        // JoinedPlayersGUI::updatePlayers tests only that this key exists, so a watcher gets no
        // row there.
        local.Set(std::string("watcher"), true);
        Debug::LogError("join as watcher : player count is " + std::to_string(count) + " maxplayers is " +
                        std::to_string(seats));
    }
    // Must be set before the request, because OnJoinedRoom ignores a join without this mark.
    NetworkLobby::guiState = kGuiState;
    client.JoinRoom(NetworkLobby::UseWebRooms && webRoom ? webRoom->GameId : roomName);
}

void JoinWatchButton::OnJoinedRoom() {
    if (NetworkLobby::guiState != kGuiState) return;
    auto& client = NetworkLobby::Client();
    // A master has nobody ahead of it whose running game it could follow.
    if (client.IsMasterClient()) return;
    bool started = false;
    if (platform::RoomPlayer* master = client.Player(client.MasterActor())) {
        if (!master->customProperties.Contains("gameStarted")) master->customProperties.Set(std::string("gameStarted"), false);
        started = PropertyOr<bool>(master->customProperties, "gameStarted", false);
    }
    // A watcher follows the room's running game even when its master has not said so.
    if (watchOnly) started = started || PropertyOr<bool>(client.RoomProperties(), "gameIsPlaying", false);
    if (!started) return;   // the room's start handshake takes over
    client.LocalPlayer().customProperties.Set(std::string("gameStarted"), true);
    const std::string track = PropertyOr<std::string>(client.RoomProperties(), "gameTrack", "");
    if (NetworkLobby* lobby = NetworkLobby::Get())
        lobby->StartRoutine(lobby->LoadLevel(track, 1, static_cast<float>(client.ServerTime())));
}

// ---- faces

void JoinWatchButton::doSelect(bool selected) {
    // Children whose name ends in "_d" show while unselected, the others while selected, so each
    // call flips the two sets against each other.
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        child->SetActive(EndsInPressedFace(child->name()) ? !selected : selected);
    }
}

void JoinWatchButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(joinLabel);
    map.Remap(watchLabel);
}
