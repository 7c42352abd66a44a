// Recorders of the session and of the soccer modes.
#include <algorithm>

#include "core/Debug.h"
#include "engine/SceneManager.h"
#include "profile/AchievementsHandler.h"
#include "profile/GameData.h"
#include "profile/JournalSessionRecords.h"
#include "profile/JournalSoccerRecords.h"
#include "profile/ProfileServices.h"
#include "profile/RecordStamp.h"
#include "profile/SessionV0.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"

using Ach = AchievementsHandler::Achievements;

namespace {
std::string ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }
void NoSessionError() { Debug::LogError("currentSession == null"); }
} // namespace

// Grants an achievement once: the flag guards both the 500 XP and the unlock call, so callers may
// repeat it whenever their condition holds.
void GameData::Badge(bool& flag, int achievement) {
    if (flag) return;
    // Set before addXP, whose OnAddXP event could otherwise reach a listener while the badge still
    // looks unearned.
    flag = true;
    addXP(500);
    AchievementsHandler::Unlock(static_cast<Ach>(achievement));
}

// Pays the XP once like Badge, but passes the unlock on at every call.
void GameData::StuntBadge(bool& flag, int achievement) {
    if (!flag) {
        flag = true;
        addXP(500);
    }
    AchievementsHandler::Unlock(static_cast<Ach>(achievement));
}

// The pointer is tested first, so both session tests are simply false when no session is open.
// This one looks at GameType, the next at Mode.
bool GameData::InOnlineSession() const { return currentSession && currentSession->GameType == kGameTypeMultiplayer; }
bool GameData::InFreeSession() const { return currentSession && currentSession->Mode == kModeSingleFree; }

// ---- session

void GameData::SessionStarted(int gameType, int mode, int difficulty, const std::string& track) {
    if (!Enable) return;
    Current()->_SessionStarted(gameType, mode, difficulty, track);
    // Every mode except the free one costs a unit of fuel. The call comes second, so the journal
    // shows the session start ahead of its fuel deduction.
    if (mode != kModeSingleFree) DeductFuel();
}

void GameData::_SessionStarted(int gameType, int mode, int difficulty, const std::string& track) {
    if (!Enable) return;
    // Holds the writer thread back: records gather in memory during play until _SessionFinished or
    // _SessionClosedByUser releases them.
    SetLockWriting(true);
    // Replaces a session that is still open, and the goal counters kept in it go with it.
    currentSession = std::make_unique<SessionV0>();
    currentSession->Mode = mode;
    currentSession->GameType = gameType;
    currentSession->Difficulty = static_cast<SessionV0::GameDifficulty>(difficulty);
    auto record = StampedRecord<SessionStartedV4>();
    // The record has one byte for each of these three values: 104 fits, but 260 would be stored as
    // 4.
    record->gameType = static_cast<std::uint8_t>(gameType);
    record->mode = static_cast<std::uint8_t>(mode);
    record->difficulty = static_cast<std::uint8_t>(difficulty);
    record->car = ProfileServices::GetProfileString("car_body_model", CreateCarAction::defaultCar);
    // An empty track name falls back to the active scene, for example "SoccerDrift".
    record->track = track.empty() ? ActiveSceneName() : track;
    AddAction(std::move(record));
}

// Does not ask hasFuel. addFuel credits the waiting time and stops at 0, so 0.4 left with no time
// to credit becomes 0, not -0.6, and the deduction is still recorded.
void GameData::DeductFuel() {
    if (!Enable) return;
    Current()->addFuel(-1);
    Current()->_DeductFuel();
}

void GameData::_DeductFuel() {
    if (!Enable) return;
    // Changes nothing after _SessionStarted, which has already set the lock. A deduction made on
    // its own also holds the writer until a session ends.
    SetLockWriting(true);
    AddAction(StampedRecord<DeductFuelV0>());
}

void GameData::SessionFinished() {
    if (Enable) Current()->_SessionFinished();
}

// Ends the session for the recorders. Results such as FootballWin must be reported before this,
// since without currentSession they only queue their record and log an error.
void GameData::_SessionFinished() {
    if (!Enable) return;
    AddAction(StampedRecord<SessionFinishedV0>());
    // Released after the closing record is queued, so the writer finds the session's records
    // complete when it resumes.
    SetLockWriting(false);
    currentSession.reset();
}

void GameData::SessionClosedByUser() {
    if (Enable) Current()->_SessionClosedByUser();
}

// The counterpart of _SessionFinished for a session the user leaves. It must release the writer
// lock as well, or the queue would keep growing in memory.
void GameData::_SessionClosedByUser() {
    if (!Enable) return;
    currentSession.reset();
    AddAction(StampedRecord<SessionClosedByUserV0>());
    SetLockWriting(false);
}

void GameData::MultiPlayerSessionFinishedRewards(const std::vector<const GameSessionPlayer*>& players, int maxTeamCount,
                                                 int playerRank, bool isWinner, int clubId, bool withAI) {
    if (Enable) Current()->_MultiPlayerSessionFinishedRewards(players, maxTeamCount, playerRank, isWinner, clubId, withAI);
}

// Records the result together with the other players' ids; the player's own id is left out.
void GameData::_MultiPlayerSessionFinishedRewards(const std::vector<const GameSessionPlayer*>& players, int maxTeamCount,
                                                  int playerRank, bool isWinner, int clubId, bool withAI) {
    if (!Enable) return;
    auto record = StampedRecord<MultiplayerSessionFinishedRewardsV2>();
    const std::string own = ProfileServices::UserId();
    // Null entries and empty ids are skipped: players with the ids "a", own and "" leave just "a".
    // Order and duplicates are kept.
    for (const GameSessionPlayer* player : players)
        if (player && !player->profileId.empty() && player->profileId != own) record->playersIds.push_back(player->profileId);
    record->maxTeamCount = static_cast<std::uint8_t>(maxTeamCount);
    record->playerRank = static_cast<std::uint8_t>(playerRank);
    record->isWinner = isWinner;
    record->clubId = clubId;
    record->withAI = withAI;
    AddAction(std::move(record));
}

// ---- soccer

void GameData::GoalAt(engine::Vector3 pos, const std::string& byPlayer, int team, int goal, bool grounded) {
    if (Enable) Current()->_GoalAt(pos, byPlayer, team, goal, grounded);
}

// Unlike the win, lose and draw recorders, this one queues nothing when no session is open.
void GameData::_GoalAt(engine::Vector3 pos, const std::string& byPlayer, int team, int goal, bool grounded) {
    if (!Enable || !currentSession) return;
    auto record = StampedRecord<GoalV2>();
    record->pos_x = pos.x;
    record->pos_y = pos.y;
    record->pos_z = pos.z;
    record->byPlayer = byPlayer;
    record->team = team;
    record->goal = goal;
    record->grounded = grounded;
    AddAction(std::move(record));
    if (InOnlineSession()) {
        ++onlineGoalsCount;
        // Counts goals of this session alone, while onlineGoalsCount runs on across sessions.
        const int inSession = ++currentSession->onlineGoalCount;
        Badge(firstTimeOnlineGoal, static_cast<int>(Ach::FirstOnlineGoal));
        // The tenth online goal of a session reaches Rampage and the fifteenth BeastMode; nine
        // goals in each of two sessions reach neither.
        if (inSession > 9) Badge(Rampage, static_cast<int>(Ach::Rampage));
        if (inSession > 14) Badge(BeastMode, static_cast<int>(Ach::BeastMode));
    } else if (InFreeSession()) {
        // Also a per-session count, so the ten goals must fall in one free session.
        if (++currentSession->freeGoalCount >= 10) Badge(loneRanger, static_cast<int>(Ach::LoneRanger));
    }
}

void GameData::FootballWin() {
    if (Enable) Current()->_FootballWin();
}

// The record is queued whether or not a session is open; the counters, badges and XP need one.
void GameData::_FootballWin() {
    if (!Enable) return;
    AddAction(StampedRecord<FootballWinV0>());
    if (!currentSession) return NoSessionError();
    if (InOnlineSession()) {
        ++winOnlineGamesCount;
        Badge(warmingUp, static_cast<int>(Ach::WarmingUp));
        // Uses "at least" rather than equality, so a profile already past 30 wins still gets the
        // badge at its next win. Badge ignores the repeats.
        if (winOnlineGamesCount >= 30) Badge(KingOfTheField, static_cast<int>(Ach::KingOfTheField));
        if (winOnlineGamesCount >= 100) Badge(Champion, static_cast<int>(Ach::Champion));
    }
    // Wins count in online and free sessions; in other modes only the record remains.
    if (InOnlineSession() || InFreeSession()) {
        ++FootballWinCount;
        addXP(1);
    }
}

void GameData::FootballLose() {
    if (Enable) Current()->_FootballLose();
}

// Counts under the same conditions as a win, but brings no XP or badge.
void GameData::_FootballLose() {
    if (!Enable) return;
    AddAction(StampedRecord<FootballLoseV0>());
    if (!currentSession) return NoSessionError();
    if (InOnlineSession() || InFreeSession()) ++FootballLoseCount;
}

void GameData::FootballDraw() {
    if (Enable) Current()->_FootballDraw();
}

void GameData::_FootballDraw() {
    if (!Enable) return;
    AddAction(StampedRecord<FootballDrawV0>());
    if (!currentSession) return NoSessionError();
    if (InOnlineSession() || InFreeSession()) ++FootballDrawCount;
}

void GameData::CompleteGame() {
    if (Enable) Current()->_CompleteGame();
}

// Online games feed the totals and badges, free games only CompleteGameCount.
void GameData::_CompleteGame() {
    if (!Enable) return;
    AddAction(StampedRecord<CompleteGameV0>());
    if (!currentSession) return NoSessionError();
    if (InOnlineSession()) {
        ++CompleteGameCount;
        ++totalOnlineGamesCount;
        if (totalOnlineGamesCount >= 100) Badge(Veteran, static_cast<int>(Ach::Veteran));
        // The scene name tells the day field from the night field. A game in another scene still
        // counts in the totals but towards neither of these two badges.
        const std::string scene = ActiveSceneName();
        if (scene == "SoccerDrift") {
            if (++onlineDayModeCount >= 10) Badge(Daywalker, static_cast<int>(Ach::DayWalker));
        } else if (scene == "SoccerDrift_Night") {
            if (++onlineNightModeCount >= 10) Badge(Nightwalker, static_cast<int>(Ach::NightWalker));
        }
    } else if (InFreeSession()) {
        ++CompleteGameCount;
    }
}

namespace {
// Queues the record in any case and raises the counter only when the caller found an online or
// free session. Callers test Enable first, because the counter here does not depend on it.
template <class R>
void CountedInOnlineOrFree(GameData& profile, std::unique_ptr<R> record, int& counter, bool counts) {
    profile.AddAction(std::move(record));
    if (counts) ++counter;
}
} // namespace

void GameData::HighestScore() {
    if (Enable) Current()->_HighestScore();
}

void GameData::_HighestScore() {
    if (!Enable) return;
    CountedInOnlineOrFree(*this, StampedRecord<HighestScoreV0>(), HighestScoreCount, InOnlineSession() || InFreeSession());
}

void GameData::HotTrick() {
    if (Enable) Current()->_HotTrick();
}

void GameData::_HotTrick() {
    if (!Enable) return;
    AddAction(StampedRecord<HotTrickV0>());
    // Free sessions are left out here: the trick is recorded, but neither counted nor rewarded.
    if (!InOnlineSession()) return;
    ++HotTrickCount;
    Badge(Hattrick, static_cast<int>(Ach::Hattrick));
}

void GameData::SaveGoal(engine::Vector3 ballPos, engine::Vector3 ballDir, int goal, bool grounded) {
    if (Enable) Current()->_SaveGoal(ballPos, ballDir, goal, grounded);
}

// Records the ball's position and direction, then counts the save in online and free sessions.
void GameData::_SaveGoal(engine::Vector3 ballPos, engine::Vector3 ballDir, int goal, bool grounded) {
    if (!Enable) return;
    auto record = StampedRecord<SaveGoalV1>();
    record->ballPos_x = ballPos.x;
    record->ballPos_y = ballPos.y;
    record->ballPos_z = ballPos.z;
    record->ballDir_x = ballDir.x;
    record->ballDir_y = ballDir.y;
    record->ballDir_z = ballDir.z;
    record->goal = goal;
    record->grounded = grounded;
    AddAction(std::move(record));
    if (InOnlineSession()) {
        ++SaveGoalCount;
        // Only an online save made off the ground counts as flying, and the first one earns the
        // badge.
        if (!grounded) {
            ++flyGoalSaveCount;
            Badge(FlyingSave, static_cast<int>(Ach::FlyingSave));
        }
    } else if (InFreeSession()) {
        ++SaveGoalCount;
    }
}

void GameData::ShameGoal() {
    if (Enable) Current()->_ShameGoal();
}

void GameData::_ShameGoal() {
    if (!Enable) return;
    CountedInOnlineOrFree(*this, StampedRecord<ShameGoalV0>(), ShameGoalCount, InOnlineSession() || InFreeSession());
}

void GameData::PoolShotGoal(float carHitTime, float ballHitTime) {
    if (Enable) Current()->_PoolShotGoal(carHitTime, ballHitTime);
}

void GameData::_PoolShotGoal(float carHitTime, float ballHitTime) {
    if (!Enable) return;
    auto record = StampedRecord<PoolShotGoalV0>();
    record->carHitTime = carHitTime;
    record->ballHitTime = ballHitTime;
    // The two times are stored as given; they do not affect whether the shot counts.
    CountedInOnlineOrFree(*this, std::move(record), PoolShotCount, InOnlineSession() || InFreeSession());
}

void GameData::OvertimeGoal() {
    if (Enable) Current()->_OvertimeGoal();
}

void GameData::_OvertimeGoal() {
    if (!Enable) return;
    CountedInOnlineOrFree(*this, StampedRecord<OvertimeGoalV0>(), OverTimeGoalsCount, InOnlineSession() || InFreeSession());
}

void GameData::LongGoal(engine::Vector3 hitPos) {
    if (Enable) Current()->_LongGoal(hitPos);
}

void GameData::_LongGoal(engine::Vector3 hitPos) {
    if (!Enable) return;
    auto record = StampedRecord<LongGoalV0>();
    record->hitPos_x = hitPos.x;
    record->hitPos_y = hitPos.y;
    record->hitPos_z = hitPos.z;
    CountedInOnlineOrFree(*this, std::move(record), LongGoalCount, InOnlineSession() || InFreeSession());
}

void GameData::ExtraTimeAdded(float period) {
    if (Enable) Current()->_ExtraTimeAdded(period);
}

void GameData::_ExtraTimeAdded(float period) {
    if (!Enable) return;
    auto record = StampedRecord<ExtraTimeAddedV0>();
    record->period = period;
    // Counts extensions, not their length: two calls with a period of 30 raise the counter by 2.
    CountedInOnlineOrFree(*this, std::move(record), ExtraTimeAddedCount, InOnlineSession() || InFreeSession());
}
