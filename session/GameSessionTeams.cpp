// The session's team side for other screens: rank boards from the room snapshot and the coin
// reward of an online match.
#include "session/GameSession.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "race_view/hud/RankBoard.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "startup/ScoreConfig.h"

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
    if (winner) return rank == 0 ? S::m3v3_win_1_coins : rank == 1 ? S::m3v3_win_2_coins : S::m3v3_win_3_coins;
    return rank == 0 ? S::m3v3_lose_1_coins : rank == 1 ? S::m3v3_lose_2_coins : S::m3v3_lose_3_coins;
}
