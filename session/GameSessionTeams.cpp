// The session's team side: the team refresh feeding the rank boards and the score board, the
// ranking, ranks and winner, the coin reward, the score sync with its sender rule, the online
// game-over screen and the team spawn places.
#include <algorithm>
#include <cctype>

#include "car/input/CarControls.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "race_view/cameras/Director.h"
#include "race_view/hud/RankBoard.h"
#include "race_view/hud/ScoreCard.h"
#include "race_view/hud/ScoreCardButton.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "session/arena/SpawningSystem.h"
#include "startup/AppEngineUtility.h"
#include "startup/ScoreConfig.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"

namespace {

// Seconds until updateTeamRank runs again when a player's car was not found.
constexpr float kRefreshRetry = 1.0f;
constexpr float kScoreRetry = 1.0f;
constexpr float kScorePeriod = 5.0f;
// A spawn place counts as crowded when another car is within this distance, the limit included.
constexpr float kCrowdDistance = 5.0f;
// Largest offset from the spawn point on x and on z for one draw.
constexpr float kCrowdSpread = 10.0f;
// Half sizes of the random area around the origin: 100 units along x and 200 along z.
constexpr float kRandomHalfX = 50.0f;
constexpr float kRandomHalfZ = 100.0f;
constexpr float kFacingEpsilon = 1e-5f;

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The values travel without names, so their order is part of the message: the receiver of
// SetPlayerScore must read them in this same order after the player id.
std::vector<std::int32_t> CountersOf(const GameSessionPlayer& p) {
    return {p.GoalCount,     p.CapturedGoals,  p.WinCount,       p.LoseCount,
            p.DrawCount,     p.HighScoreCount, p.HattrickCount,  p.SaveGoalCount,
            p.ShameGoalCount, p.PoolShotCount, p.OvertimeGoalCount, p.LongGoalCount};
}

RankBoard* BoardOf(engine::GameObject* anchor) { return anchor ? anchor->GetComponent<RankBoard>() : nullptr; }

} // namespace

// Copies the current ScoreConfig values on each call, so a changed setting counts from the next
// call on. A new weight has to be copied here as well, or the state score will not see it.
GameSessionPlayer::ScoreWeights RankBoard::StateWeights() {
    GameSessionPlayer::ScoreWeights w;
    w.Football_Goal_Count = ScoreConfig::Football_Goal_Count;
    w.Football_Win = ScoreConfig::Football_Win;
    w.Football_Lose = ScoreConfig::Football_Lose;
    w.Football_Draw = ScoreConfig::Football_Draw;
    w.Football_Highest_Score = ScoreConfig::Football_Highest_Score;
    w.Football_Hattrick = ScoreConfig::Football_Hattrick;
    w.Football_Save_Goal = ScoreConfig::Football_Save_Goal;
    w.Football_Shame_Goal = ScoreConfig::Football_Shame_Goal;
    w.Football_Pool_Shot_Goal = ScoreConfig::Football_Pool_Shot_Goal;
    w.Football_Overtime_Goal = ScoreConfig::Football_Overtime_Goal;
    w.Football_Long_Goal = ScoreConfig::Football_Long_Goal;
    return w;
}

// ---- team refresh and boards

void GameSession::updateTeamRank() {
    if (IsReplay) return;
    fixMaster();
    if (mode == Mode::MultiplayerCaptureTheField) {
        for (const auto& p : playerList) {
            if (!p) continue;
            NetworkRigidbody* car = NetworkRigidbody::Get(p);
            if (!car) continue;
            // Counted afresh from the goals instead of added up, so repeated refreshes cannot
            // count a capture twice. If the goals' LastCarId values are 7, 7 and 3, the player of
            // car 7 gets 2.
            std::int32_t captured = 0;
            for (const auto& goal : FootballGoal::all) {
                if (goal && goal->LastCarId == car->sessionId) ++captured;
            }
            p->CapturedGoals = captured;
        }
    }
    // Kept lists: a refresh fills them again without allocating.
    RankBoard::Players& red = rankRed_;
    RankBoard::Players& blue = rankBlue_;
    RankBoard::Players& other = rankOther_;
    red.clear();
    blue.clear();
    other.clear();
    bool retryScheduled = false;
    for (const auto& p : playerList) {
        if (!p || p->team == FootballTeam::None) continue;
        NetworkRigidbody* car = NetworkRigidbody::Get(p);
        if (!car) {
            // However many cars are missing, one refresh books one retry. Players without a car
            // are left off the boards until a later refresh finds it.
            if (!retryScheduled) {
                retryScheduled = true;
                Invoke("updateTeamRank", kRefreshRetry);
            }
            continue;
        }
        car->SetFlagOut();
        if (p->team == FootballTeam::Red) red.push_back(p);
        else if (p->team == FootballTeam::Blue) blue.push_back(p);
        else other.push_back(p);
    }
    const std::int32_t redScore = room ? room->RedTeamScore : 0;
    const std::int32_t blueScore = room ? room->BlueTeamScore : 0;
    // An empty team hides its board. While the game is paused a hidden board is not switched on,
    // but its content is still refreshed so that it is current afterwards.
    const auto fill = [this](engine::GameObject* anchor, const char* title, const RankBoard::Players& players, int score) {
        if (!anchor) return;
        if (players.empty()) {
            anchor->SetActive(false);
            return;
        }
        if (!gamePaused) anchor->SetActive(true);
        if (RankBoard* board = BoardOf(anchor)) board->RefreshBoardWithTeam(title, players, score);
    };
    // rankObject2 carries the red board and rankObject the blue one, which the names do not tell.
    fill(rankObject2.get(), "Red Team", red, redScore);
    fill(rankObject.get(), "Blue Team", blue, blueScore);
    if (ScoreCard* card = ScoreCard::Instance.get()) card->Refresh();
    // Blue comes first in this parameter list; both are plain integers, so a swap would compile
    // and exchange the scores.
    UpdateScoreBoard(blueScore, redScore);
    red.clear();   // the players are not held past the refresh
    blue.clear();
    other.clear();
}

// Fills boards supplied by the caller. Unlike updateTeamRank it does not look for cars, so a
// player without one is listed too. Without a room it leaves the boards untouched.
void GameSession::RefreshRankBoards(RankBoard* redBoard, RankBoard* blueBoard) {
    if (!room) {
        Debug::Log("Room is null");
        return;
    }
    RankBoard::Players red, blue;
    for (const auto& p : playerList) {
        if (!p) continue;
        if (p->team == FootballTeam::Red) red.push_back(p);
        else if (p->team == FootballTeam::Blue) blue.push_back(p);
    }
    const auto fill = [this](RankBoard* board, const char* title, const RankBoard::Players& players, int score) {
        if (!board) return;
        if (players.empty()) {
            board->gameObject()->SetActive(false);
            return;
        }
        if (!gamePaused) board->gameObject()->SetActive(true);
        board->RefreshBoardWithTeam(title, players, score);
    };
    fill(redBoard, "Red Team", red, room->RedTeamScore);
    fill(blueBoard, "Blue Team", blue, room->BlueTeamScore);
}

// Labels are matched by object name, ignoring case. A name containing "team" is skipped, so
// "RedTeam" keeps its text while "RedScore" gets the red score. Red is tested before blue, and a
// name with neither shows a dash.
void GameSession::UpdateScoreBoard(std::int32_t blueScore, std::int32_t redScore) {
    for (const auto& label : ScoreLabels) {
        if (!label) continue;
        const std::string name = Lower(label->gameObject()->name());
        if (name.find("team") != std::string::npos) continue;
        if (name.find("red") != std::string::npos) label->SetText(std::to_string(redScore));
        else if (name.find("blue") != std::string::npos) label->SetText(std::to_string(blueScore));
        else label->SetText("-");
    }
}

// ---- ranking, ranks, winner, reward

GameSession::PlayerList GameSession::GetRanking() const {
    PlayerList ranking;
    for (const auto& p : playerList) {
        if (p) ranking.push_back(p);
    }
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const auto& a, const auto& b) { return a->GetScore() < b->GetScore(); });
    return ranking;
}

// Zero-based rank within the local player's team: the number of teammates with a strictly higher
// state score. Equal scores share a rank, so 50, 50 and 20 give 0, 0 and 2. A missing local player
// also gives 0.
std::int32_t GameSession::CalculatePlayerTeamRank() {
    if (!player) return 0;
    const auto weights = RankBoard::StateWeights();
    const int mine = player->GetStateScore(weights);
    std::int32_t rank = 0;
    for (const auto& p : playerList) {
        if (!p || p == player || p->team != player->team) continue;
        if (p->GetStateScore(weights) > mine) ++rank;
    }
    return rank;
}

// Needs a strictly higher score, so after a draw it is false for both teams, and
// CalculateMultiplayerRewardedCoins then takes the losing amounts.
bool GameSession::IsPlayerTeamWinner() {
    if (!player || !room) return false;
    if (player->team == FootballTeam::Red) return room->RedTeamScore > room->BlueTeamScore;
    if (player->team == FootballTeam::Blue) return room->BlueTeamScore > room->RedTeamScore;
    return false;
}

// Counts human players only; bots and empty slots are left out.
std::int32_t GameSession::GetRealBlueCount() const {
    return static_cast<std::int32_t>(std::count_if(blueTeam.begin(), blueTeam.end(), [](const auto& p) { return p && !p->isAI; }));
}

std::int32_t GameSession::GetRealRedCount() const {
    return static_cast<std::int32_t>(std::count_if(redTeam.begin(), redTeam.end(), [](const auto& p) { return p && !p->isAI; }));
}

// Pays only in rooms played with AI. The amount depends on team size, on the result and on the
// rank inside the team.
std::int32_t GameSession::CalculateMultiplayerRewardedCoins() {
    if (!room || !room->WithAI) return 0;
    const bool winner = IsPlayerTeamWinner();
    const int rank = CalculatePlayerTeamRank();
    using S = ScoreConfig;
    if (maxTeamCount <= 0) return 0;
    if (maxTeamCount == 1) return winner ? S::m1v1_win_coins : S::m1v1_lose_coins;
    if (maxTeamCount == 2) {
        if (winner) return rank == 0 ? S::m2v2_win_1_coins : S::m2v2_win_2_coins;
        return rank == 0 ? S::m2v2_lose_1_coins : S::m2v2_lose_2_coins;
    }
    // Team sizes of three and more share these amounts, and any rank from 2 on takes the third
    // one. A winner with two better teammates has rank 2 and gets m3v3_win_3_coins.
    if (winner) return rank == 0 ? S::m3v3_win_1_coins : rank == 1 ? S::m3v3_win_2_coins : S::m3v3_win_3_coins;
    return rank == 0 ? S::m3v3_lose_1_coins : rank == 1 ? S::m3v3_lose_2_coins : S::m3v3_lose_3_coins;
}

// Marks p when its score is positive and nobody in its team has more. Ties all qualify: with 40,
// 40 and 10, both players on 40 can be marked.
void GameSession::checkHighestScoreState(GameSessionPlayer& p) {
    const int score = p.GetScore();
    int best = 0;
    for (const auto& other : playerList) {
        if (other && other->team == p.team) best = std::max(best, other->GetScore());
    }
    if (score <= 0 || score != best) return;
    if (shouldAddToLeaderboard()) GameData::HighestScore();
    // Assigned, not incremented, so checking the same player again leaves the count at 1.
    p.HighScoreCount = 1;
}

// ---- score sync

engine::Routine GameSession::syncMyScore() {
    std::shared_ptr<GameSessionPlayer> mine;
    // The local player may not be in the list yet, so the lookup repeats every second until it
    // succeeds.
    for (;;) {
        platform::RoomClient* client = platform::RoomClient::Game();
        if (client) mine = GetPlayer(client->LocalPlayer().actor);
        if (mine) break;
        co_await engine::WaitForSeconds(kScoreRetry);
    }
    for (;;) {
        // Both are looked up on every pass, so a missing client or view skips one send and does
        // not end the loop.
        platform::RoomClient* client = platform::RoomClient::Game();
        auto* view = gameObject()->GetComponent<platform::NetworkView>();
        if (client && view) {
            // The id followed by twelve counters, thirteen values in all. They are totals, not
            // changes, so a later send makes up for one that was skipped.
            platform::RoomArray args{mine->id};
            for (std::int32_t c : CountersOf(*mine)) args.emplace_back(c);
            client->Call(view->view, "SetPlayerScore", platform::RoomClient::Target::All, std::move(args));
        }
        co_await engine::WaitForSeconds(kScorePeriod);
    }
}

// ---- online game over

void GameSession::showMultiGameOver() {
    switchToWinnerCam();
    if (ScoreCardButton* button = ScoreCardButton::instance.get()) button->Show();
    if (timeLeftLabel) timeLeftLabel->gameObject()->SetActive(false);
    const PlayerList ranking = GetRanking();
    // The ranking ascends, so the last entry is the winner.
    winnerPlayer = ranking.empty() ? nullptr : ranking.back();
    FillWinState();
    platform::RoomClient* client = platform::RoomClient::Game();
    if (client && client->IsMasterClient()) {
        // A restart already pending is stopped by name, and the new routine gets that same name,
        // so that the next call can find and replace it. Without this, two restarts could run side
        // by side.
        StopRoutine("AutoRestart");
        engine::RoutineHandle restart = StartRoutine(AutoRestart());
        if (restart) restart.state()->name = "AutoRestart";
    }
    const int score = player ? player->GetScore() : 0;
    // Adds this match's score to the stored total, so a second call for the same match would count
    // it twice.
    PlayerPrefsWrapper::SetInt("ConeMultiCount", PlayerPrefsWrapper::GetInt("ConeMultiCount") + score);
    // The online-match statistics: the room, its players, whole seconds played since the arena loaded.
    StartRoutine(AppEngineUtility::UploadMultiplayerStats(
        GameRoomService::CurrentRoomName(), client ? static_cast<int>(client->Players().size()) : 0,
        static_cast<int>(engine::Time::timeSinceLevelLoad()), CarControls::GetControllerType(),
        Translations::GetReadableName(Translations::CurrentLanguage())));
    if (myBall) {
        myBall->SetVisible(false);
        myBall->Freez(true);
    }
}

void GameSession::switchToWinnerCam() {
    if (!NetworkLobby::Instance) {
        Debug::Log("no lobby : be sure no car on scene...");
        return;
    }
    const PlayerList ranking = GetRanking();
    const std::shared_ptr<GameSessionPlayer> best = ranking.empty() ? nullptr : ranking.back();
    NetworkRigidbody* winner = nullptr;
    for (NetworkRigidbody* car : engine::FindObjectsOfType<NetworkRigidbody>()) {
        // Compared by id, so the match does not depend on both sides holding the same player
        // object.
        if (best && car->owner && car->owner->id == best->id) {
            winner = car;
            Debug::Log("Winner found.");
            break;
        }
    }
    // The director is closed and destroyed before the winner check, so this happens even when no
    // winning car was found.
    if (Director* director = Director::instance.get()) {
        director->Close();
        engine::Destroy(director->gameObject());
    }
    if (!winner) {
        Debug::Log("winnerObject is null");
        return;
    }
    winner->SetFlagOut();
}

// ---- spawn places

bool GameSession::GetFootballCarPos(const std::shared_ptr<GameSessionPlayer>& p, engine::Vector3& position,
                                    engine::Quaternion& rotation, const PlayerList* list) {
    const PlayerList& players = list ? *list : playerList;
    SpawningSystem* spawning = SpawningSystem::instance.get();
    if (spawning && !spawning->modes.empty() && room) {
        const int sets = static_cast<int>(spawning->modes.size());
        // The spawn set changes with each goal: with 4 sets and a score of 2 to 3, 5 % 4 picks set
        // 1. Adding sets and taking the remainder again keeps the index in range even for a
        // negative sum.
        spawning->currentMode = ((room->BlueTeamScore + room->RedTeamScore) % sets + sets) % sets;
    }
    // Defaults are written before the checks, so a caller that gets false finds the origin and no
    // rotation, not stale values.
    position = engine::Vector3::zero();
    rotation = engine::Quaternion::identity();
    if (!p) {
        Debug::Log("Player is null");
        return false;
    }
    if (p->team == FootballTeam::None) {
        Debug::Log("============== No team setted ==================");
        GuiManager::ShowCustomLabelMesasge("No team is setted ", engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        return false;
    }
    PlayerList team;
    // A player not in the list yet is added by hand; otherwise the index search below would not
    // find it and would fall back to 0.
    const bool listed = std::any_of(players.begin(), players.end(), [&p](const auto& e) { return e && e->id == p->id; });
    if (!listed) team.push_back(p);
    for (const auto& e : players) {
        if (e && e->team == p->team) team.push_back(e);
    }
    // Best score first, with the lower id breaking ties, so the place depends on scores and ids
    // and not on the list's order. Scores 20 for id 4, 20 for id 2 and 50 for id 9 give the order
    // 9, 2, 4.
    std::stable_sort(team.begin(), team.end(), [](const auto& a, const auto& b) {
        if (a->GetScore() != b->GetScore()) return a->GetScore() > b->GetScore();
        return a->id < b->id;
    });
    int index = 0;
    for (std::size_t i = 0; i < team.size(); ++i) {
        if (team[i]->id == p->id) {
            index = static_cast<int>(i);
            break;
        }
    }
    engine::Transform* spawn = spawning ? spawning->GetSpawn(p->team, index) : nullptr;
    if (!spawn) {
        Debug::Log("spawn point of team " + FootballTeamName(p->team) + " and index " + std::to_string(index) + " is null");
        return false;
    }
    const engine::Vector3 base = spawn->position();
    position = base;
    // position is captured by reference, so each call tests the latest draw. The local player's
    // own car is skipped, as it would otherwise block its own spawn place.
    const auto crowded = [this, &position] {
        for (const auto& car : cars) {
            if (!car || car.get() == rigidPlayer.get()) continue;
            if ((car->transform()->position() - position).magnitude() <= kCrowdDistance) return true;
        }
        return false;
    };
    int draws = 0;
    while (crowded()) {
        // Caps the search so that a full area cannot loop forever; the last drawn place is then
        // used although it is still crowded.
        if (draws == kMaxSpawnDraws) {
            Debug::LogWarning("spawn point of team " + FootballTeamName(p->team) + " and index " + std::to_string(index) +
                              " stays crowded after " + std::to_string(kMaxSpawnDraws) + " draws");
            break;
        }
        ++draws;
        const float x = engine::Random::Range(-kCrowdSpread, kCrowdSpread);
        const float z = engine::Random::Range(-kCrowdSpread, kCrowdSpread);
        // Drawn from base and not from the previous try, so repeated draws cannot wander off: the
        // place stays within 10 units of the spawn point on each axis.
        position = base + engine::Vector3(x, 0.0f, z);
    }
    rotation = spawn->rotation();
    updateTeamRank();
    return true;
}

// Picks a random place at height 0 and turns it towards CenterSpawn; without a CenterSpawn the
// rotation stays neutral.
void GameSession::GetRandomTransform(engine::Vector3& position, engine::Quaternion& rotation) {
    const float x = engine::Random::Range(-kRandomHalfX, kRandomHalfX);
    const float z = engine::Random::Range(-kRandomHalfZ, kRandomHalfZ);
    position = engine::Vector3(x, 0.0f, z);
    rotation = engine::Quaternion::identity();
    if (!CenterSpawn) return;
    const engine::Vector3 towards = CenterSpawn->transform()->position() - position;
    // Almost on top of the centre there is no usable direction to look along, so the neutral
    // rotation is kept.
    if (towards.magnitude() < kFacingEpsilon) return;
    rotation = engine::Quaternion::LookRotation(towards, engine::Vector3::up());
}
