// Game over, the round's results to the profile, and the three ways a session starts again:
// a reload of a single-player level, an online restart in place, and the clearing before a
// full replay.
#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "ai/AICar.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "race_view/cameras/ReplayCamera.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/hud/ScoreCard.h"
#include "race_view/hud/ScoreCardButton.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"
#include "session/arena/GoToFirstScene.h"
#include "session/arena/NetworkBall.h"
#include "session/modes/InitializeTimeTrialMode.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"

namespace {

// resetSameLevel sends this many zeros after the player id in SetPlayerScore. It has to equal the
// number of counters ScoreArgs packs for the same call, so a counter added there needs this raised
// too.
constexpr int kScoreCounters = 12;
constexpr int kNoClub = 0;   // the club number until the lobby keeps one

void SetActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

void StopParentAnimation(engine::UILabel* label) {
    if (!label) return;
    engine::Transform* parent = label->transform()->parent();
    if (!parent) return;
    if (auto* blink = parent->gameObject()->GetComponent<engine::Animation>()) blink->Stop();
}

// A car without an AICar is left alone. The old input is cleared before Run, so the driver does
// not begin with what the car was last told to do.
void RestartDriver(NetworkRigidbody* car) {
    auto* driver = car->GetComponent<AICar>();
    if (!driver) return;
    driver->SetEnabled(true);
    car->ResetInput();
    driver->Run();
}

// Without a centre object the ball goes to the world origin. Velocity is not touched here;
// ResetBallAndCar clears it for myBall.
void PlaceBall(NetworkBall* ball, engine::GameObject* centre) {
    const engine::Vector3 at = centre ? centre->transform()->position() : engine::Vector3::zero();
    ball->transform()->SetPosition(at);
    ball->transform()->SetEulerAngles(engine::Vector3(0.0f, 270.0f, 270.0f));
}

} // namespace

// ---- game over

void GameSession::ShowModeGameOver() {
    if (GUIManager* hud = GUIManager::instance()) hud->showGUI(false);
    // The online test comes before the mode test, so an online session gets the multiplayer screen
    // whatever its mode.
    if (isOnline()) showMultiGameOver();
    else if (mode == Mode::SingleBFG) {
        if (auto* trial = gameObject()->GetComponent<InitializeTimeTrialMode>()) trial->showGameOver();
    } else {
        showGameOver();
    }
}

void GameSession::UndoModeGameOver() {
    if (GUIManager* hud = GUIManager::instance()) hud->showGUI(true);
    if (mode == Mode::SingleBFG) {
        if (auto* trial = gameObject()->GetComponent<InitializeTimeTrialMode>()) trial->HideGameOver();
    }
    isGameOver = false;
    if (ScoreCard* card = ScoreCard::Instance.get()) {
        SetActive(card->hudMenu.get(), true);
        if (card->collider) card->collider->SetEnabled(true);
        card->Hide();
    }
}

void GameSession::showGameOver() {
    StopParentAnimation(timeLeftLabel.get());
    if (timeLeftLabel) timeLeftLabel->gameObject()->SetActive(false);
    FillWinState();
    if (ScoreCardButton* button = ScoreCardButton::instance.get()) button->Show();
    if (myBall) {
        myBall->SetVisible(false);
        myBall->Freez(true);
    }
}

// With no room both scores are 0, which makes a draw. With blue 3 and red 1 the Blue players get
// WinCount 1, and all others, a player without a team included, get LoseCount 1. The counts are
// assigned rather than added, so a second call leaves them at 1.
void GameSession::FillWinState() {
    const std::int32_t blue = room ? room->BlueTeamScore : 0;
    const std::int32_t red = room ? room->RedTeamScore : 0;
    const bool counts = shouldAddToLeaderboard();
    const FootballTeam winner = blue > red ? FootballTeam::Blue : FootballTeam::Red;
    for (const auto& p : playerList) {
        if (!p) continue;
        if (blue == red) {
            p->DrawCount = 1;
            if (counts) GameData::FootballDraw();
        } else if (p->team == winner) {
            p->WinCount = 1;
            if (counts) GameData::FootballWin();
        } else {
            p->LoseCount = 1;
            if (counts) GameData::FootballLose();
        }
        checkHighestScoreState(*p);
    }
    updateTeamRank();
}

// Books the round into the profile once: statsRegistered stops a second call, and resetSameLevel
// clears it for the next round. Replays are kept out, since they would book the same round again.
void GameSession::RegisterStats() {
    if (statsRegistered || IsReplay || GameManager::IsFullReplay) return;
    if (mode != Mode::SingleFree) {
        Debug::Log("================== stat registered =================== ");
        if (auto* relay = gameObject()->GetComponent<RelayGUIInput>()) {
            const int owned = PlayerPrefsWrapper::GetInt("NOS");
            const int consumed = PlayerPrefsWrapper::GetInt("ConsumedNos") + relay->consumedNos;
            // The stored total is capped at what the player owns: with 5 owned, 3 consumed before
            // and 4 in this round, 7 becomes 5. The relay's stock is likewise held at 0 or above,
            // and its round counter is zeroed so the same use is not booked twice.
            PlayerPrefsWrapper::SetInt("ConsumedNos", std::min(owned, consumed));
            relay->availableNos = std::max(0, relay->availableNos - relay->consumedNos);
            relay->consumedNos = 0;
        }
    }
    GameData::CompleteGame();
    std::vector<const GameSessionPlayer*> players;
    for (const auto& p : playerList) {
        if (p) players.push_back(p.get());
    }
    GameData::MultiPlayerSessionFinishedRewards(players, maxTeamCount, CalculatePlayerTeamRank(), IsPlayerTeamWinner(),
                                                kNoClub, room && room->WithAI);
    GameData::SessionFinished();
    GameData::Upload();
    statsRegistered = true;
}

// ---- single-player restart

void GameSession::ResetLevel() {
    if (GameManager::IsFullReplay) {
        GameManager::RestartFullReplay();
        return;
    }
    // Normal speed is restored before either way out, so a slowed time scale carries over neither
    // into the reload nor under the fuel message.
    SetTimeScale(1.0f);
    GameData* profile = GameData::Current();
    if (profile && profile->hasFuel()) {
        ProgressLoadingLevel::loadLevel(engine::SceneManager::GetActiveScene().name(), false);
        return;
    }
    GuiManager::ShowNoFuelMessage(gameObject());
}

void GameSession::NoFuelOk() {
    auto* exit = engine::FindObjectOfType<GoToFirstScene>();
    if (!exit) {
        Debug::LogError("Not uble to find GoToFirstScene");
        return;
    }
    // OnExit is found by its name at run time, so renaming that method would not show up as a
    // compile error here.
    exit->gameObject()->SendMessage("OnExit");
}

// ---- online restart in place

void GameSession::resetSameLevel() {
    // The next round starts without loading the level: flags, room values and scores first, then
    // the screen and input, then the world through Restart, and last the action log and the clock
    // before SessionStart. A full replay does not pass this point.
    if (GameManager::IsFullReplay) return;
    SetEnabled(true);
    roomStopped = halfTime = statsRegistered = false;
    platform::RoomClient* client = platform::RoomClient::Game();
    const bool inRoom = client && client->InRoom();
    // In a room the master alone writes the shared round values, so peers do not overwrite each
    // other. The others, and a session outside a room, zero their own copy of the two scores.
    if (inRoom && client->IsMasterClient()) {
        const double seconds = static_cast<double>(NetworkLobby::ServerTime() / 1000);
        client->SetRoomProperties({{std::string("BlueTeamScore"), std::int32_t{0}},
                                   {std::string("RedTeamScore"), std::int32_t{0}},
                                   {std::string("GameTime"), totalMultiplayerGameTime},
                                   {std::string("gameIsPlaying"), true},
                                   {std::string("extraTimeAdded"), std::int32_t{0}},
                                   {std::string("sessionIsBlocked"), false},
                                   {std::string("sessionTime"), seconds}},
                                  NetworkLobby::wf);
    } else if (room) {
        room->BlueTeamScore = 0;
        room->RedTeamScore = 0;
    }
    if (inRoom) client->SetPlayerProperties(client->LocalPlayer().actor, {{std::string("levelIsLoaded"), true}});
    timeLeft = static_cast<float>(totalMultiplayerGameTime);
    auto* view = gameObject()->GetComponent<platform::NetworkView>();
    for (const auto& p : playerList) {
        if (!p || !inRoom || !view) continue;
        // One call per player, with the id first and then the zeros: player 3 sends 3 followed by
        // twelve zeros. Outside a room or without a view no call goes out.
        platform::RoomArray args{platform::RoomValue(p->id)};
        for (int i = 0; i < kScoreCounters; ++i) args.emplace_back(std::int32_t{0});
        client->Call(view->view, "SetPlayerScore", platform::RoomClient::Target::AllBuffered, args);
    }
    logicStarted = isGameOver = false;
    if (ScoreCard* card = ScoreCard::Instance.get()) card->Hide();
    updateTeamRank();
    restartCounter = 15;
    SetActive(restartCountdown ? restartCountdown->gameObject() : nullptr, false);
    if (rInput) {
        rInput->enableControls(false);
        rInput->ResetInputVariables();
    }
    SetActive(timeLeftLabel ? timeLeftLabel->gameObject() : nullptr, true);
    if (myBall) {
        myBall->SetVisible(true);
        myBall->Freez(false);
    }
    NetworkBall::ClearHits();
    if (ScoreCard* card = ScoreCard::Instance.get(); card && card->collider) card->collider->SetEnabled(true);
    Restart();
    CleanSessionActions();
    // The records that CleanSessionActions leaves are moved to the start of the new timeline with
    // their length kept: one from 40 to 45 becomes 0 to 5. The length is taken first, because
    // TimeStart is overwritten. The clock then goes back to 0, and unmoved records would lie ahead
    // of it.
    for (const auto& action : actions) {
        const float length = action->TimeEnd - action->TimeStart;
        action->TimeStart = 0.0f;
        action->TimeEnd = length;
    }
    currentTime = 0.0f;
    SessionStart();
}

// The capture lists are emptied before updateCTF_TopGoalsScore runs, otherwise the posts would be
// painted with the last round's goals. Player scores are reset here too, so this is for a new
// round and not for play after a goal.
void GameSession::Restart() {
    if (replayCamera) replayCamera->SetEnabled(false);
    SetActive(mainCamera.get(), true);
    ResetBallAndCar();
    maxBlueTeamCount = maxRedTeamCount = 0;
    goCounterDone = false;
    if (rigidPlayer) rigidPlayer->ResetInput();
    for (const auto& car : cars) {
        if (car && car->IsAI()) RestartDriver(car.get());
    }
    blueGoalsCaptured.clear();
    redGoalsCaptured.clear();
    // The local copy is reset on each machine that has a room. The master then publishes the same
    // values under keys built from the goal number, such as goal0_lastCarId, so the two blocks
    // have to be kept in step.
    if (room) {
        room->goal0_lastCarId = room->goal1_lastCarId = room->goal2_lastCarId = room->goal3_lastCarId = -1;
        room->goal0_team = room->goal1_team = room->goal2_team = room->goal3_team = 0;
    }
    platform::RoomClient* client = platform::RoomClient::Game();
    if (client && client->InRoom() && client->IsMasterClient()) {
        PropertyTable goals;
        for (int i = 0; i < 4; ++i) {
            goals.Set("goal" + std::to_string(i) + "_lastCarId", std::int32_t{-1});
            goals.Set("goal" + std::to_string(i) + "_team", std::int32_t{0});
        }
        client->SetRoomProperties(goals, NetworkLobby::wf);
    }
    lastBlueGoalerName.clear();
    lastRedGoalerName.clear();
    resetCTFMode();
    updateCTF_TopGoalsScore();
    lastGoalIsGolden = false;
    for (const auto& p : playerList) {
        if (p) p->ResetScore();
    }
    lastGoalTime = 0.0f;
    lastGoaler = nullptr;
}

// Used after a goal as well as on a restart, so it leaves scores and captures alone. Without
// myBall it logs and returns early, and the cars are then not reset either.
void GameSession::ResetBallAndCar() {
    if (!myBall) {
        Debug::LogError("ball is null");
        return;
    }
    myBall->SetVisible(true);
    myBall->Freez(false);
    PlaceBall(myBall.get(), CenterSpawn.get());
    // Setting the transform does not stop the body, so without this the ball would roll on from
    // the centre.
    if (engine::Rigidbody* body = myBall->rigidbody.get()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    if (myBall->teamName1) myBall->teamName1->SetText("Go");
    if (myBall->teamName2) myBall->teamName2->SetText("Go");
    for (const auto& ball : allBalls) {
        if (!ball) {
            Debug::LogError("ball is null");
            continue;
        }
        PlaceBall(ball.get(), CenterSpawn.get());
    }
    ResetMyCars();
    for (const auto& car : cars) {
        if (car && car->IsAI()) RestartDriver(car.get());
    }
}

// Each machine moves only the cars whose real owner is its own actor, and leaves the rest to their
// owners. Without a room client the number is -1, which matches players whose realOwner.actor is
// -1. A car with no start position stays where it is.
void GameSession::ResetMyCars() {
    platform::RoomClient* client = platform::RoomClient::Game();
    const std::int32_t local = client ? client->LocalPlayer().actor : -1;
    for (const auto& p : playerList) {
        if (!p || p->realOwner.actor != local) continue;
        engine::Vector3 position;
        engine::Quaternion rotation;
        if (!GetFootballCarPos(p, position, rotation)) continue;
        NetworkRigidbody* car = NetworkRigidbody::Get(p);
        if (!car) {
            Debug::Log("no car found for player " + p->name);
            continue;
        }
        car->Teleport(position, rotation);
    }
}

// The car objects are destroyed before cars is cleared, since the list is how they are found. The
// rank is updated after the players and scores are emptied, so it does not show the old round.
void GameSession::Clear() {
    speed = 1.0f;
    playerList.clear();
    // The team lists go with the players: the replay adds its own players again.
    redTeam.clear();
    blueTeam.clear();
    for (const auto& car : cars) {
        if (car) engine::Destroy(car->gameObject());
    }
    cars.clear();
    if (myBall) engine::Destroy(myBall->gameObject());
    allBalls.clear();
    if (room) room->BlueTeamScore = room->RedTeamScore = 0;
    SetScore(0);
    updateTeamRank();
    if (CarControls* controls = CarControls::instance.get()) controls->gameObject()->SetActive(false);
}

