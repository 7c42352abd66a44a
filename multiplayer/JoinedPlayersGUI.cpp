/*
 * Runs the waiting screen of an online room until the race loads. One routine redraws the player
 * rows, the AI boxes and the start button at a fixed interval, while each row refreshes its own
 * state and ping in a second loop. Choosing a team is a request: a click raises a flag, and
 * CheckTeams, driven by OnFrame, lowers it once the player's team has changed or that side is
 * full. Players coming and going set refreshList, which the routine picks up on its next pass.
 * isPressedByUser records that leaving is already dealt with, so the callbacks and the destruction
 * that follow do not leave again.
 */
#include "multiplayer/JoinedPlayersGUI.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonCreateRoomButton.h"
#include "multiplayer/PhotonShowAllRoomsButton.h"
#include "multiplayer/PhotonStart.h"
#include "multiplayer/RoomExt.h"
#include "multiplayer/RoomJoiner.h"
#include "multiplayer/ServerCountStart.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "platform/RoomHost.h"
#include "profile/AvatarManager.h"
#include "race_view/hud/EveryplayManager.h"
#include "social/DriftClubManager.h"
#include "social/InviteItem.h"
#include "startup/LoadMultiplayerLevelCommand.h"
#include "ui/BetterList.h"
#include "ui/CloseWhenClicked.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingMultiLevel.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

using PlayersTarget = platform::RoomClient::Target;

platform::RoomClient& PlayersClient() { return GameRoomService::Client(); }

// A player who has not published "readyToStart" counts as not ready.
bool PlayerReady(const platform::RoomPlayer& p) { return PropertyOr<bool>(p.customProperties, "readyToStart", false); }

void ShowPlayersWidget(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void TintRow(UITextureDynamic* picture, engine::Color colour) {
    if (picture) picture->SetTextureColor(colour);
}

// Opens the room list by sending its tab the message a finger would. Nothing happens when the tab
// does not exist.
void PressRoomListTab() {
    if (auto* rooms = PhotonShowAllRoomsButton::Instance.get())
        rooms->gameObject()->SendMessage("OnPress", engine::Value(true), engine::SendMessageOptions::DontRequireReceiver);
}

} // namespace

// ---- one row

JoinedPlayerGUI::JoinedPlayerGUI() {
    // The string is the name by which the message is found, so it has to keep this spelling
    // wherever the button sends it. "_update" below is likewise the name that OnStart starts.
    RegisterMessage("onCkickPlayerPressed", &JoinedPlayerGUI::onCkickPlayerPressed);
    RegisterRoutine("_update", &JoinedPlayerGUI::_update);
}

void JoinedPlayerGUI::OnStart() { StartRoutine("_update"); }

// The row keeps an actor number, not a pointer, and looks the player up at each use, so it never
// holds on to a player who has left. A negative number is an empty row.
platform::RoomPlayer* JoinedPlayerGUI::Shown() const {
    if (player < 0) return nullptr;
    auto& client = PlayersClient();
    if (player == client.LocalPlayer().actor) return &client.LocalPlayer();
    return client.Player(player);
}

// The number is stored first because both calls below find their player through it.
void JoinedPlayerGUI::SetPlayer(const platform::RoomPlayer* shown) {
    player = shown ? shown->actor : -1;
    updateGUI();
    InitAvatar();
}

void JoinedPlayerGUI::InitAvatar() {
    const platform::RoomPlayer* p = Shown();
    const std::string id = p ? PropertyOr<std::string>(p->customProperties, "ID", "") : std::string();
    // The ID may arrive later than the player. Returning before anything is recorded lets the next
    // refresh try again, whereas an empty row goes on to the default face.
    if (p && id.empty()) return;
    // The rows are filled again every refresh: a face shown or asked for already stays.
    if (avatarInited_ && id == avatarId) return;
    avatarInited_ = true;
    // Set before the request, since the answer is accepted only if it names this id, even when it
    // comes at once.
    avatarId = id;
    // Until the new player's face arrives (or when it never does) the row shows the default one.
    const AvatarManager* service = AvatarManager::Instance.get();
    ShowFace(service ? service->defaultAvatar : nullptr);
    if (id.empty()) return;
    // The callback holds a reference it can test, so an answer for a row already destroyed finds
    // null and does nothing.
    const engine::Ref<JoinedPlayerGUI> self(this);
    AvatarManager::GetAvatar(id, AvatarManager::AvatarSize::Small,
                             [self](const std::string& asked, const std::optional<PlayerInfoReply>&, AvatarManager::Picture face) {
                                 // A late answer for the row's previous player is dropped.
                                 if (JoinedPlayerGUI* row = self.get(); row && face && row->avatarId == asked) row->ShowFace(face);
                             });
}

void JoinedPlayerGUI::ShowFace(std::shared_ptr<engine::Texture> face) {
    UITextureDynamic* picture = image.get();
    if (!picture) return;
    if (!face) {
        // The row's own picture from the screen's template.
        picture->overrideFile = nullptr;
        picture->Set();
        return;
    }
    // A material of the row's own, so that no other row takes this face.
    picture->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored")));
    picture->SetTexture(std::move(face));
}

// Leaves the picture alone: for an empty row InitAvatar puts the default face back.
void JoinedPlayerGUI::setToDefault() {
    if (nameLabel) nameLabel->SetText("");
    ShowPlayersWidget(cickButton.get(), false);
    ShowPlayersWidget(readyLabel.get(), false);
    ShowPlayersWidget(startLabel.get(), false);
    ShowPlayersWidget(waitingLabel.get(), false);
    TintRow(background.get(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void JoinedPlayerGUI::updateGUI() {
    platform::RoomPlayer* p = Shown();
    if (!p) {
        setToDefault();
        return;
    }
    auto& client = PlayersClient();
    if (nameLabel) nameLabel->SetText(p->nickname);
    ShowPlayersWidget(readyLabel.get(), false);
    ShowPlayersWidget(startLabel.get(), false);
    // Waiting is the starting assumption; the ready branch at the end overrides it. The three
    // labels therefore never show together: a filled row ends with exactly one of them on.
    ShowPlayersWidget(waitingLabel.get(), true);
    TintRow(background.get(), engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    // Only the master may kick, and never itself. A row begins empty, which hides the button:
    // the master's rows of other players show it again.
    ShowPlayersWidget(cickButton.get(), client.IsMasterClient() && p->actor != client.LocalPlayer().actor);
    if (PlayerReady(*p)) {
        // A ready master gets the start label and any other ready player the ready label, so one
        // property gives two different displays.
        const bool master = p->actor == client.MasterActor();
        ShowPlayersWidget(waitingLabel.get(), false);
        ShowPlayersWidget(readyLabel.get(), !master);
        ShowPlayersWidget(startLabel.get(), master);
    }
}

// Keeps the row current between the screen's refreshes and handles the ping. The local player's is
// measured here and sent to everyone, while another player's is read from what the lobby has
// stored under actor and nickname.
engine::Routine JoinedPlayerGUI::_update() {
    for (;;) {
        updateGUI();
        auto& client = PlayersClient();
        if (!client.IsConnected()) co_await engine::WaitForSeconds(0.2f);
        // Looked up after the possible wait above, because a player found before it could be gone
        // by now.
        platform::RoomPlayer* p = Shown();
        if (!p) {
            ping = 0;
        } else if (p->actor == client.LocalPlayer().actor) {
            ping = client.RoundTripTime();
            if (client.InRoom())
                if (auto* lobby = NetworkLobby::Get())
                    client.Call(lobby->View().view, "setPlayerPing", PlayersTarget::All,
                                {platform::ActorRef{p->actor}, p->nickname, static_cast<std::int32_t>(ping)});
        } else if (auto* lobby = NetworkLobby::Get()) {
            ping = lobby->GetPlayerPing(p->actor, p->nickname);
        }
        if (pingLabel) pingLabel->SetText(std::to_string(ping));
        co_await engine::WaitForSeconds(1.0f);
    }
}

void JoinedPlayerGUI::onCkickPlayerPressed() {
    auto& client = PlayersClient();
    // updateGUI already hides the button on the local player's row; this check also covers a press
    // that comes through anyway, and an empty row.
    if (player >= 0 && player != client.LocalPlayer().actor) client.CloseConnection(player);
}

void JoinedPlayerGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(background);
    map.Remap(image);
    map.Remap(nameLabel);
    map.Remap(pingLabel);
    map.Remap(readyLabel);
    map.Remap(startLabel);
    map.Remap(waitingLabel);
    map.Remap(cickButton);
}

// ---- the screen

JoinedPlayersGUI::JoinedPlayersGUI() {
    RegisterMessage("OnJoinTeam1Clicked", &JoinedPlayersGUI::OnJoinTeam1Clicked);
    RegisterMessage("OnJoinTeam2Clicked", &JoinedPlayersGUI::OnJoinTeam2Clicked);
    RegisterMessage("OnStartButtonClicked", &JoinedPlayersGUI::OnStartButtonClicked);
    RegisterMessage("OnCloseClicked", &JoinedPlayersGUI::OnCloseClicked);
    RegisterMessage("OnEnableTeam1AI", &JoinedPlayersGUI::OnEnableTeam1AI);
    RegisterMessage("OnEnableTeam2AI", &JoinedPlayersGUI::OnEnableTeam2AI);
    RegisterMessage<JoinedPlayersGUI, int>("UpdateItems", &JoinedPlayersGUI::UpdateItems);
    RegisterRoutine("updateGUI", &JoinedPlayersGUI::updateGUI);
    RegisterRoutine("_AutoJoinTeam", &JoinedPlayersGUI::_AutoJoinTeam);
}

void JoinedPlayersGUI::OnCreate() { instance = this; }

void JoinedPlayersGUI::OnActivated() {
    // The routine waits for the room itself, so the screen may be opened before the join has
    // finished.
    StartRoutine("updateGUI");
    auto& client = PlayersClient();
    client.AddCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
    client.AddCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
    client.AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    registered_ = true;
}

void JoinedPlayersGUI::OnDeactivated() {
    // OnDestroyed calls this method too. The flag makes the second call do nothing when
    // deactivation came first.
    if (!registered_) return;
    registered_ = false;
    if (auto* client = platform::RoomClient::Game()) {
        client->RemoveCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
        client->RemoveCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
        client->RemoveCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    }
}

// Starts with everything that depends on the room hidden or locked. CheckTeams brings the join
// buttons back and UpdateEnableAI the two boxes, once the room's state is known.
void JoinedPlayersGUI::OnStart() {
    activateStartButton(false);
    ShowPlayersWidget(joinTeam1Button.get(), false);
    ShowPlayersWidget(joinTeam2Button.get(), false);
    for (UICheckboxDynamic* box : {enableTeam1AI.get(), enableTeam2AI.get()}) {
        if (!box) continue;
        box->SetReadOnly(true);
        box->gameObject()->SetActive(false);
    }
    StartRoutine("_AutoJoinTeam");
}

void JoinedPlayersGUI::activateStartButton(bool state) { PhotonStart::SetPressable(startButton.get(), state); }

// The check for joinable teams is held back until the client is in a room.
engine::Routine JoinedPlayersGUI::_AutoJoinTeam() {
    while (!PlayersClient().InRoom()) co_await engine::NextFrame();
    AutoJoinTeam();
}

void JoinedPlayersGUI::AutoJoinTeam() {
    const bool red = RoomJoiner::IsTeamJoinable(NetworkLobby::PlayerTeam, 1);
    const bool blue = RoomJoiner::IsTeamJoinable(NetworkLobby::PlayerTeam, 2);
    // Acts only when exactly one side is open to this player. With both open the choice stays with
    // the player, and with none there is nothing to join.
    if (red && !blue) OnJoinTeam1Clicked();
    else if (blue && !red) OnJoinTeam2Clicked();
}

// The flag stays up until CheckTeams sees the player in team 1 or finds the team full; meanwhile
// the progress sign stands in for the join buttons.
void JoinedPlayersGUI::OnJoinTeam1Clicked() {
    team1JoinPressed = true;
    NetworkLobby::SetMyTeam(1);
}

void JoinedPlayersGUI::OnJoinTeam2Clicked() {
    team2JoinPressed = true;
    NetworkLobby::SetMyTeam(2);
}

// Shows a single place per side until the room is joined, then sizes the lists to the room and
// refreshes for as long as the routine runs.
engine::Routine JoinedPlayersGUI::updateGUI() {
    InitMaxPlayer(1);
    ShowPlayersWidget(backgroundObjects.get(), !PhotonCreateHostButton::instance);
    while (!PlayersClient().InRoom()) co_await engine::NextFrame();
    InitMaxPlayer(RoomInfoExt::MaxTeamCount());
    // Forces the header and the invite list to be built on the first pass, without waiting for
    // someone to enter or leave.
    refreshList = true;
    for (;;) {
        if (refreshList) {
            // The invite list's header follows the room: friends, club members or clubs.
            const bool club = RoomExt::HasClub();
            const int kind = !club ? 0 : (PlayersClient().IsMasterClient() && RoomInfoExt::BlueTeamName() == "???") ? 2 : 1;
            ShowPlayersWidget(friendsHeader.get(), kind == 0);
            ShowPlayersWidget(clubHeader.get(), kind == 1);
            ShowPlayersWidget(clubsHeader.get(), kind == 2);
            // Cleared before SetupList, because the club search started there may raise it again.
            // Clearing it afterwards could lose that request.
            refreshList = false;
            SetupList(kind);
        }
        updatePlayers();
        UpdateEnableAI();
        updateStartButton();
        co_await engine::WaitForSeconds(kRefreshSeconds);
    }
}

// The common list holds both sides, so a teamMax of 4 keeps its rows 0 to 7 active and rows 0 to 3
// of each team list. Rows beyond that are switched off, not removed.
void JoinedPlayersGUI::InitMaxPlayer(int teamMax) {
    for (std::size_t i = 0; i < unteamedPlayers.size(); ++i)
        if (unteamedPlayers[i]) unteamedPlayers[i]->gameObject()->SetActive(static_cast<int>(i) < 2 * teamMax);
    for (auto* list : {&team1Players, &team2Players})
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i]) (*list)[i]->gameObject()->SetActive(static_cast<int>(i) < teamMax);
}

// Deals the players out to the rows from the top, with one counter per list. A player with a team
// appears twice, in the common list and in the team's. For a red player, a watcher and a blue
// player, the common list fills rows 0 and 1, and each team list fills its row 0.
void JoinedPlayersGUI::updatePlayers() {
    std::vector<platform::RoomPlayer*> players = PlayersClient().Players();
    std::size_t all = 0, red = 0, blue = 0;
    for (std::size_t position = 0; position < players.size() && position < unteamedPlayers.size(); ++position) {
        const platform::RoomPlayer* p = players[position];
        if (p->customProperties.Contains("watcher")) continue;   // its position is used up all the same
        if (all < unteamedPlayers.size() && unteamedPlayers[all]) unteamedPlayers[all]->SetPlayer(p);
        ++all;
        switch (const std::int32_t team = PlayerExt::Team(*p)) {
        case 0: break;
        case 1:
            if (red < team1Players.size() && team1Players[red]) team1Players[red]->SetPlayer(p);
            // Counts on even when the list has no row left; clear then starts past the end and
            // touches nothing.
            ++red;
            break;
        case 2:
            if (blue < team2Players.size() && team2Players[blue]) team2Players[blue]->SetPlayer(p);
            ++blue;
            break;
        // The player stays in the common list but gets no team row.
        default: Debug::LogError("Unknown team " + std::to_string(team)); break;
        }
    }
    // Empties the rows after the last one filled, so that players who left or changed sides do not
    // linger there.
    auto clear = [](std::vector<engine::Ref<JoinedPlayerGUI>>& rows, std::size_t from) {
        for (std::size_t i = from; i < rows.size(); ++i)
            if (rows[i]) rows[i]->SetPlayer(nullptr);
    };
    clear(unteamedPlayers, all);
    clear(team1Players, red);
    clear(team2Players, blue);
}

// The box for a side shows only when that side has a name, and the same goes for blue below.
bool JoinedPlayersGUI::canSeeEnableTeam1AI() { return !RoomInfoExt::RedTeamName().empty(); }
bool JoinedPlayersGUI::canSeeEnableTeam2AI() { return !RoomInfoExt::BlueTeamName().empty(); }

// The boxes are rewritten from the room's properties on every refresh, so a tick that never
// reached the room is undone on the next pass.
void JoinedPlayersGUI::UpdateEnableAI() {
    const PropertyTable& room = PlayersClient().RoomProperties();
    if (auto* box = enableTeam1AI.get()) {
        box->SetReadOnly(!NetworkLobby::CanEditEnableTeam1AI());
        box->gameObject()->SetActive(canSeeEnableTeam1AI());
        box->SetValue(RoomExt::EnableRedTeamAI(room), false);
    }
    if (auto* box = enableTeam2AI.get()) {
        box->SetReadOnly(!NetworkLobby::CanEditEnableTeam2AI());
        box->gameObject()->SetActive(canSeeEnableTeam2AI());
        box->SetValue(RoomExt::EnableBlueTeamAI(room), false);
    }
}

void JoinedPlayersGUI::OnEnableTeam1AI(bool value) {
    if (PlayersClient().InRoom()) NetworkLobby::EnableRedTeamAI(value);
}

void JoinedPlayersGUI::OnEnableTeam2AI(bool value) {
    if (PlayersClient().InRoom()) NetworkLobby::EnableBlueTeamAI(value);
}

// Only the master starts. A room with two different team names also needs someone on the side
// facing the master, while a missing name or two equal ones lift that condition.
bool JoinedPlayersGUI::canStartGame() {
    auto& client = PlayersClient();
    if (!client.IsMasterClient()) return false;
    const std::string red = RoomInfoExt::RedTeamName(), blue = RoomInfoExt::BlueTeamName();
    if (red.empty() || blue.empty() || red == blue) return true;
    // A master in team 1 needs a player in team 2. A master in team 2, or in no team yet, needs
    // one in team 1.
    const std::int32_t other = PlayerExt::Team(client.LocalPlayer()) == 1 ? 2 : 1;
    for (const platform::RoomPlayer* p : client.Players())
        if (PlayerExt::Team(*p) == other) return true;
    return false;
}

void JoinedPlayersGUI::ShowStartOrReady(engine::GameObject* root, bool master) {
    if (!root) return;
    QVStandardExt::UTILES::enableChildrenByName(root->transform(), !master, "Ready");
    QVStandardExt::UTILES::enableChildrenByName(root->transform(), master, "Start");
}

void JoinedPlayersGUI::updateStartButton() {
    if (PlayersClient().IsMasterClient()) {
        // Asked again on each refresh, so the button goes dead once more if the last opponent
        // leaves before the start.
        if (startButtonPressed || !canStartGame()) {
            activateStartButton(false);
            return;
        }
        activateStartButton(true);
        ShowStartOrReady(startButton.get(), true);
        return;
    }
    // After a press OnStartButtonClicked has already disabled the button, and returning here keeps
    // it that way.
    if (startButtonPressed) return;
    activateStartButton(true);
    ShowStartOrReady(startButton.get(), false);
}

// Serves both as the master's start and as another player's ready, since the two share one button.
void JoinedPlayersGUI::OnStartButtonClicked() {
    LoadPhotonLevelCommand::Load(PhotonStart::ChosenTrack());
    if (auto* garageButton = engine::GameObject::Find("garageButton")) garageButton->SetActive(false);
    activateStartButton(false);
    // Without this flag the next refresh would enable the button again.
    startButtonPressed = true;
}

void JoinedPlayersGUI::OnJoinedRoom() {
    auto& client = PlayersClient();
    // The local player is taken directly when it is the master itself; otherwise the master is
    // looked up and may be null, which counts as no game started.
    const platform::RoomPlayer* master =
        client.IsMasterClient() ? &client.LocalPlayer() : client.Player(client.MasterActor());
    // A game already running is followed at once: the local player is marked as started too, and
    // the lobby loads the room's track.
    if (master && PropertyOr<bool>(master->customProperties, "gameStarted", false)) {
        client.LocalPlayer().customProperties.Set(std::string("gameStarted"), true);
        if (auto* lobby = NetworkLobby::Get())
            lobby->StartRoutine(lobby->LoadLevel(PropertyOr<std::string>(client.RoomProperties(), "gameTrack", ""), 1,
                                                 static_cast<float>(client.ServerTime())));
        return;
    }
    updateStartButton();
}

void JoinedPlayersGUI::OnMasterClientSwitched(const platform::RoomPlayer& newMaster, std::int32_t) {
    // A countdown begun under the previous master no longer holds.
    if (startCounter) startCounter->Hide();
    auto& client = PlayersClient();
    const bool mine = newMaster.actor == client.LocalPlayer().actor;
    // A player who had only reported ready becomes the one who starts, so the lobby moves on to
    // the start without a second press.
    if (mine && PlayerReady(client.LocalPlayer()))
        if (auto* lobby = NetworkLobby::Get()) lobby->NextState("DoStartGame");
    // The root is the whole screen here, not just the start button, so matching children anywhere
    // under it are switched.
    ShowStartOrReady(gameObject(), mine);
}

void JoinedPlayersGUI::OnFrame() {
    if (!PlayersClient().InRoom()) return;
    checkElapsed += engine::Time::deltaTime();
    if (checkElapsed <= 0.5f) return;
    // Reset before the call, because CheckTeams may set it to 100 and that value has to survive.
    checkElapsed = 0.0f;
    CheckTeams();
}

void JoinedPlayersGUI::CheckTeams() {
    const std::int32_t max = RoomInfoExt::MaxTeamCount();
    const std::int32_t red = RoomInfoExt::RedTeamCount(), blue = RoomInfoExt::BlueTeamCount();
    const std::int32_t mine = PlayerExt::Team(PlayersClient().LocalPlayer());
    // The request has gone through: the player is in the team that was asked for.
    if ((mine == 1 && team1JoinPressed) || (mine == 2 && team2JoinPressed)) {
        (mine == 1 ? team1JoinPressed : team2JoinPressed) = false;
        // Well over the 0.5 second limit, so the next frame checks again and updates the buttons
        // without the usual delay.
        checkElapsed = 100.0f;
        return;
    }
    if (team1JoinPressed || team2JoinPressed) {
        ShowPlayersWidget(progress.get(), true);
        ShowPlayersWidget(joinTeam1Button.get(), false);
        ShowPlayersWidget(joinTeam2Button.get(), false);
        // Getting here means the player is not in the requested team, so a full side ends the
        // request. With a limit of 4 and 4 red players the flag drops, and the next check offers
        // the buttons again.
        if (red >= max) team1JoinPressed = false;
        if (blue >= max) team2JoinPressed = false;
        return;
    }
    ShowPlayersWidget(progress.get(), false);
    // A button is hidden for the player's own team and for a full one. Whether the team can be
    // joined is asked only while the button is hidden, so one already showing stays until one of
    // those two cases applies.
    auto side = [&](engine::GameObject* button, std::int32_t team, std::int32_t heads) {
        if (!button) return;
        if (mine == team) button->SetActive(false);
        else if (heads >= max && button->activeSelf()) button->SetActive(false);
        else if (!button->activeSelf() && RoomJoiner::IsTeamJoinable(NetworkLobby::PlayerTeam, team)) button->SetActive(true);
    };
    side(joinTeam1Button.get(), 1, red);
    side(joinTeam2Button.get(), 2, blue);
}

void JoinedPlayersGUI::OnCloseClicked() {
    CloseWhenClicked::Close(gameObject(), false, {}, {});
    doLeave();
}

void JoinedPlayersGUI::doLeave() {
    // Set before disconnecting, so that OnLeftRoom and OnDestroyed see a leave that was asked for
    // and neither opens the room list nor leaves a second time.
    isPressedByUser = true;
    auto& client = PlayersClient();
    if (client.InRoom()) client.Disconnect();
}

void JoinedPlayersGUI::OnDestroyed() {
    OnDeactivated();
    // Another screen may have put itself here since, and its entry must stay.
    if (instance.get() == this) instance = nullptr;
    if (isPressedByUser) return;
    NetworkLobby* lobby = NetworkLobby::Get();
    // In these two states the screen goes because the race starts or because another room is being
    // joined, as JoinWatchButton::Join marks it. The connection has to outlive the screen then.
    if (lobby && lobby->state != "DoStartGame" && lobby->state != "DoConnect") doLeave();
}

// The common end of failed connects, creates and joins: out of the room, back to the room list,
// progress sign away, screen destroyed.
void JoinedPlayersGUI::fail() {
    auto& client = PlayersClient();
    if (client.InRoom()) client.LeaveRoom();
    PressRoomListTab();
    ProgressLoadingMultiLevel::DoDestroy();
    isPressedByUser = true;   // the room is left already; the screen's end leaves nothing more
    // Has to be the last step: the object is gone on return, and no member may be used after it.
    engine::DestroyImmediate(gameObject());
}

void JoinedPlayersGUI::OnDisconnected(platform::DisconnectCause) { fail(); }
void JoinedPlayersGUI::OnCustomAuthenticationFailed(const std::string&) { fail(); }
void JoinedPlayersGUI::OnCreateRoomFailed(int, const std::string&) { fail(); }

void JoinedPlayersGUI::OnJoinRoomFailed(int code, const std::string&) {
    // The online controller tells a refused password itself.
    if (code != static_cast<int>(platform::RoomError::WrongPassword)) GuiManager::ShowFailedToJoinRoom();
    fail();
}

void JoinedPlayersGUI::OnLeftRoom() {
    if (EveryplayManager::EnableInMultiplayer) EveryplayManager::StopRecord();
    // Only a leave nobody here asked for opens the room list; fail and doLeave see to their own
    // ends.
    if (isPressedByUser) return;
    Debug::Log("ButtonMultiplayerEnd : OnDisconnectedFromServer ");
    PressRoomListTab();
}

// The player rows are redrawn on each pass anyway; the flag is for the header and the invite list,
// which are rebuilt only on request.
void JoinedPlayersGUI::OnPlayerEnteredRoom(const platform::RoomPlayer&) { refreshList = true; }
void JoinedPlayersGUI::OnPlayerLeftRoom(const platform::RoomPlayer&) { refreshList = true; }

void JoinedPlayersGUI::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* list : {&unteamedPlayers, &team1Players, &team2Players})
        for (auto& row : *list) map.Remap(row);
    map.Remap(startButton);
    map.Remap(startCounter);
    map.Remap(joinTeam1Button);
    map.Remap(joinTeam2Button);
    map.Remap(progress);
    map.Remap(backgroundObjects);
    map.Remap(enableTeam1AI);
    map.Remap(enableTeam2AI);
    map.Remap(clubHeader);
    map.Remap(clubsHeader);
    map.Remap(friendsHeader);
    map.Remap(betterList);
}

// ---- the invite list

std::shared_ptr<InviteData> JoinedPlayersGUI::GetInviteData(const std::string& id) { return invite_list::Get(inviteMap, id); }

// Collects the rows for the given kind and tells the list how many there are. Their contents
// follow through UpdateItems.
void JoinedPlayersGUI::SetupList(int kind) {
    auto* manager = DriftClubManager::instance();
    if (kind == invite_list::Clubs && manager && manager->joinedClub && manager->availableDriftClubs.empty()) {
        // The clubs come with the search's answer; the list is drawn again then.
        const engine::Ref<JoinedPlayersGUI> self(this);
        manager->SearchClub("", [self] {
            auto* clubs = DriftClubManager::instance();
            // Only an answer with clubs in it asks for a redraw. An empty one would lead straight
            // back into this search, again and again.
            if (auto* screen = self.get(); screen && clubs && !clubs->availableDriftClubs.empty()) screen->refreshList = true;
        });
    }
    members = invite_list::Rows(static_cast<invite_list::Kind>(kind), inviteMap, RoomInfoExt::RedTeamName());
    if (auto* list = betterList.get()) list->DoFilling(static_cast<int>(members.size()));
}

// Fills the list's row objects for the stretch now in view; rows that fall outside the members are
// set up empty.
void JoinedPlayersGUI::UpdateItems(int firstIndex) {
    if (!betterList) return;
    const auto rows = betterList->gameObject()->GetComponentsInChildren<InviteItem>(true);
    const int count = static_cast<int>(members.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // Row 0 lies one before firstIndex. With three members and a firstIndex of 0, row 0 gets
        // -1 and is emptied, rows 1 to 3 show members 0 to 2, and row 4 is emptied again.
        const int index = firstIndex + i - 1;
        if (index >= 0 && index < count) rows[static_cast<std::size_t>(i)]->Setup(members[static_cast<std::size_t>(index)], index);
        else rows[static_cast<std::size_t>(i)]->Setup(nullptr, -1);
    }
}
