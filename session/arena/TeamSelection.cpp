/*
 * Runs the team choice as a request that stays open until the room reports the same team.
 * Initialize binds the session and hides the screen, joins by itself or leaves the choice open. A
 * button or the countdown ends in Join, which sends the team and raises a pressed flag; CheckState
 * compares that flag with the reported team, and ReapplyChoice repeats the request while the
 * progress object is visible. The steps under OnFrame use session without a test, so its null
 * check there must come first.
 */
#include "session/arena/TeamSelection.h"

#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomExt.h"
#include "multiplayer/RoomJoiner.h"
#include "platform/RoomClient.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/hud/RankBoard.h"
#include "replay/GameManager.h"
#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"
#include "replay/GameSessionPlayer.h"
#include "ui/GuiManager.h"

engine::Ref<TeamSelection> TeamSelection::Instance;

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

bool Visible(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

// Null without a game client; LocalHas then answers false and LocalTeam answers None.
const platform::RoomPlayer* LocalRoomPlayer() {
    const platform::RoomClient* client = platform::RoomClient::Game();
    return client ? &client->LocalPlayer() : nullptr;
}

bool LocalHas(const char* key) {
    const platform::RoomPlayer* me = LocalRoomPlayer();
    return me && me->customProperties.Contains(std::string(key));
}

FootballTeam LocalTeam() {
    const platform::RoomPlayer* me = LocalRoomPlayer();
    return me ? static_cast<FootballTeam>(PlayerExt::Team(*me)) : FootballTeam::None;
}

bool InRoom() {
    const platform::RoomClient* client = platform::RoomClient::Game();
    return client && client->InRoom();
}

} // namespace

TeamSelection::TeamSelection() {
    RegisterMessage("JoinRedClicked", &TeamSelection::JoinRedClicked);
    RegisterMessage("JoinBlueClicked", &TeamSelection::JoinBlueClicked);
    RegisterMessage("BackButtonClicked", &TeamSelection::BackButtonClicked);
}

void TeamSelection::OnCreate() { Instance = this; }

void TeamSelection::OnStart() {
    if (GameManager::IsFullReplay) Hide();
}

void TeamSelection::OnActivated() {
    Refresh();
    // Back appears only for a player who already has a team, so a first choice cannot be skipped
    // with it.
    const GameSession* s = session.get();
    Show(backButton, s && s->player && s->player->team != FootballTeam::None);
}

void TeamSelection::Hide() { gameObject()->SetActive(false); }

void TeamSelection::Initialize(GameSession* owner) {
    // Set before Refresh, which has the session fill the rank boards.
    session = owner;
    if (GameManager::IsFullReplay) return;
    Refresh();
    // A team property the player already holds stands as the choice: the screen closes and no new
    // request is sent.
    if (LocalHas("FootballTeam")) {
        Debug::Log("Already has team " + std::to_string(PlayerExt::Team(*LocalRoomPlayer())));
        Hide();
    } else if (InRoom()) {
        HandleAutoJoinTeam();
    }
    if (LocalHas("watcher")) {
        Debug::Log("Player is watcher has no team " + std::to_string(PlayerExt::Team(*LocalRoomPlayer())));
        Hide();
    }
    if (!owner) return;
    if (owner->gameType == GameSession::GameType::None) {
        Debug::LogError("game type is None");
        return;
    }
    if (owner->gameType != GameSession::GameType::Multiplayer) return;
    // The room's limit must be in place before ShowFormatPanel, which picks the panel from it.
    if (InRoom()) owner->maxTeamCount = RoomInfoExt::MaxTeamCount();
    Debug::Log("Half Team count is " + std::to_string(owner->maxTeamCount));
    ShowFormatPanel();
}

void TeamSelection::ShowFormatPanel() {
    // Capture mode shows ctf whatever the size. Otherwise a limit of 2 shows _2v2, and a size
    // outside 1 to 3 shows no panel.
    const bool capture = session->room && session->room->gameMode == "captureTheField";
    const std::int32_t size = session->maxTeamCount;
    Show(ctf, capture);
    Show(_3v3, !capture && size == 3);
    Show(_2v2, !capture && size == 2);
    Show(_1v1, !capture && size == 1);
}

void TeamSelection::Join(FootballTeam team) {
    selectedTeam = team;
    Debug::Log(team == FootballTeam::Red ? "JoinRedClicked" : "JoinBlueClicked");
    NetworkLobby::SetMyTeam(static_cast<std::int32_t>(team));
    (team == FootballTeam::Red ? joinRedPressed : joinBluePressed) = true;
    // Anything from 0.5 up makes OnFrame call CheckState on its next pass, so the progress object
    // appears without the usual wait.
    checkElapsed = 100.0f;
    // Ends the countdown, which could otherwise override this choice with joinLessTeam.
    autoJoinDone = true;
    if (engine::UILabel* label = timeToJoinLabel.get()) label->gameObject()->SetActive(false);
}

void TeamSelection::JoinRedClicked() { Join(FootballTeam::Red); }
void TeamSelection::JoinBlueClicked() { Join(FootballTeam::Blue); }

void TeamSelection::BackButtonClicked() {
    Debug::Log("BackButtonClicked");
    Hide();
}

void TeamSelection::Refresh() {
    if (RankBoard* red = rankBoardRed.get()) red->gameObject()->SetActive(true);
    if (RankBoard* blue = rankBoardBlue.get()) blue->gameObject()->SetActive(true);
    if (GameSession* s = session.get()) s->RefreshRankBoards(rankBoardRed.get(), rankBoardBlue.get());
}

void TeamSelection::HandleAutoJoinTeam() {
    const std::string& club = NetworkLobby::PlayerTeam;
    const bool red = RoomJoiner::IsTeamJoinable(club, static_cast<std::int32_t>(FootballTeam::Red));
    const bool blue = RoomJoiner::IsTeamJoinable(club, static_cast<std::int32_t>(FootballTeam::Blue));
    // Joins only when exactly one side is open to the club. With both or neither open, the choice
    // stays with the buttons and the countdown.
    if (red && !blue) JoinRedClicked();
    if (blue && !red) JoinBlueClicked();
}

void TeamSelection::joinLessTeam() {
    const std::int32_t blue = session->GetRealBlueCount(), red = session->GetRealRedCount();
    Debug::Log("Join less team");
    Debug::Log("Blue team count " + std::to_string(blue) + " , Red team count " + std::to_string(red));
    // One blue against two red joins blue; a tie such as two against two goes to red.
    if (blue < red) JoinBlueClicked();
    else JoinRedClicked();
}

void TeamSelection::resume() {
    GameSession* s = session.get();
    if (!s || !s->gamePaused) return;
    if (GUIManager* hud = GUIManager::instance()) hud->Resume();
}

void TeamSelection::OnFrame() {
    if (!session) session = GameSession::Instance;
    GameSession* s = session.get();
    if (!s) {
        Debug::LogError("session is null");
        return;
    }
    // Either the multiplayer type or the capture mode is enough to keep the screen running.
    if (s->gameType != GameSession::GameType::Multiplayer && s->mode != GameSession::Mode::MultiplayerCaptureTheField) {
        Hide();
        Debug::Log("========================== Not multiplayer ");
        return;
    }
    const float dt = engine::Time::deltaTime();
    ReapplyChoice(dt);
    checkElapsed += dt;
    if (checkElapsed >= 0.5f) {
        checkElapsed = 0.0f;
        CheckState();
    }
    refreshElapsed += dt;
    if (refreshElapsed >= 0.2f) {
        refreshElapsed = 0.0f;
        Refresh();
    }
    if (!autoJoinDone) CountDown(dt);
}

void TeamSelection::ReapplyChoice(float dt) {
    // A visible progress object marks a request still waiting for the room. Time counts only in
    // that state, and the team is sent again every 3 seconds.
    if (!Visible(progress)) return;
    progressTime += dt;
    if (progressTime < 3.0f) return;
    progressTime = 0.0f;
    // With a limit of 3, a blue choice that meets three blue players turns to red before it is
    // sent again. One pass makes at most one such switch.
    if (selectedTeam == FootballTeam::Blue && session->GetRealBlueCount() >= session->maxTeamCount) {
        GuiManager::ShowCustomLabelMesasge("Blue Team is full, will join red");
        selectedTeam = FootballTeam::Red;
    } else if (selectedTeam != FootballTeam::Blue && session->GetRealRedCount() >= session->maxTeamCount) {
        GuiManager::ShowCustomLabelMesasge("Red Team is full, will join blue");
        selectedTeam = FootballTeam::Blue;
    }
    NetworkLobby::SetMyTeam(static_cast<std::int32_t>(selectedTeam));
}

void TeamSelection::CheckState() {
    const FootballTeam team = LocalTeam();
    const bool blueFull = session->GetRealBlueCount() >= session->maxTeamCount;
    const bool redFull = session->GetRealRedCount() >= session->maxTeamCount;
    // The reported team alone is not enough: a player who reopens the screen to change sides still
    // has the old team, and only a matching pressed flag closes it.
    if ((team == FootballTeam::Blue && joinBluePressed) || (team == FootballTeam::Red && joinRedPressed)) {
        joinBluePressed = joinRedPressed = false;
        Hide();
        resume();
        return;
    }
    // While a request is open both buttons stay hidden. The flag of a full team is dropped here,
    // and if no flag is left the next check brings the buttons back.
    if (joinBluePressed || joinRedPressed) {
        Show(progress, true);
        Show(blueTeamButton, false);
        Show(redTeamButton, false);
        if (blueFull) joinBluePressed = false;
        if (redFull) joinRedPressed = false;
        return;
    }
    Show(progress, false);
    // A button shows only for a team that is not the player's own and has a free place: with a
    // limit of 3, a blue player sees the red button while red has at most two.
    Show(blueTeamButton, !(team == FootballTeam::Blue || blueFull));
    Show(redTeamButton, !(team == FootballTeam::Red || redFull));
}

void TeamSelection::CountDown(float dt) {
    timeToJoinElapsed += dt;
    if (timeToJoinElapsed < 1.0f) return;
    timeToJoinElapsed = 0.0f;
    // From 15 the label reads 14 after one second and 0 after fifteen. The sixteenth tick gives -1
    // and joins the smaller team, and Join then stops the countdown.
    --TimeToJoin;
    if (engine::UILabel* label = timeToJoinLabel.get()) label->SetText(std::to_string(TimeToJoin));
    if (TimeToJoin < 0) joinLessTeam();
}
