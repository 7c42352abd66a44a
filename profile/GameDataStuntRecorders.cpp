// Recorders of driving, stunts, pick-ups and the timed challenges.
#include <algorithm>

#include "core/Debug.h"
#include "engine/Time.h"
#include "profile/AchievementsHandler.h"
#include "profile/GameData.h"
#include "profile/JournalChallengeRecords.h"
#include "profile/JournalStuntRecords.h"
#include "profile/ProfileClock.h"
#include "profile/RecordStamp.h"
#include "profile/SessionV0.h"

using Ach = AchievementsHandler::Achievements;

namespace {

// The online time totals are kept in seconds. Dividing by this lets the badge limits be written in
// minutes, so a limit of 5 is reached at 300 seconds.
constexpr float kBadgeMinutes = 60.0f;

// Works for a record type with the fields pos_x, pos_y and pos_z, such as the cone and item
// records. The caller owns the result and passes it on to AddAction.
template <class R>
std::unique_ptr<R> PositionRecord(engine::Vector3 pos) {
    auto record = StampedRecord<R>();
    record->pos_x = pos.x;
    record->pos_y = pos.y;
    record->pos_z = pos.z;
    return record;
}

// The two jump records spell their fields postion_x, postion_y and postion_z, so PositionRecord
// does not compile for them. Renaming those fields means changing this helper too.
template <class R>
std::unique_ptr<R> JumpRecord(engine::Vector3 pos) {
    auto record = StampedRecord<R>();
    record->postion_x = pos.x;
    record->postion_y = pos.y;
    record->postion_z = pos.z;
    return record;
}

// The timed-challenge records carry the engine clock in place of the date.
template <class R>
std::unique_ptr<R> ClockRecord() {
    auto record = std::make_unique<R>();
    record->Time = engine::Time::time();
    return record;
}

// The count is stored as given, not taken from the vectors, and is narrowed to 16 bits, so it
// keeps its value only up to 32767. Positions and velocities are copied in separate loops, so the
// two lists may differ in length.
template <class R>
std::unique_ptr<R> TrackRecord(const std::vector<engine::Vector3>& pos, const std::vector<engine::Vector3>& vel, int count) {
    auto record = ClockRecord<R>();
    record->recordCount = static_cast<std::int16_t>(count);
    for (const auto& p : pos) record->recordPos.push_back({p.x, p.y, p.z});
    for (const auto& v : vel) record->recordVel.push_back({v.x, v.y, v.z});
    return record;
}

} // namespace

// The recorders come in pairs: the plain name checks Enable and forwards to the profile from
// Current(), and the underscored method does the work on that profile. The second check of Enable
// covers direct calls to the underscored method.
void GameData::NosOn() {
    if (Enable) Current()->_NosOn();
}

void GameData::_NosOn() {
    if (!Enable) return;
    AddAction(StampedRecord<NosOnV0>());
    // Start mark for _NosOff. A second call before NosOff moves it, so only the time since the
    // latest call is counted.
    nosOnTime = engine::Time::time();
}

void GameData::NosOff() {
    if (Enable) Current()->_NosOff();
}

void GameData::_NosOff() {
    if (!Enable) return;
    AddAction(StampedRecord<NosOffV0>());
    // The record above is kept for offline play as well; only the time total and its badge need an
    // online session.
    if (!InOnlineSession()) return;
    // Nitro switched on at 100.0 and off at 104.5 adds 4.5 seconds.
    totalOnlineNosTime += engine::Time::time() - nosOnTime;
    Debug::Log("<Color=blue>totalOnlineNosTime " + ProfileClock::FloatText(totalOnlineNosTime) + "</color>");
    // A total of 299 seconds gives 4.98 and no badge, 300 gives exactly 5 and passes. The total is
    // not reset here, so later calls pass the test again and reach Badge with the GoTurbo flag.
    if (totalOnlineNosTime / kBadgeMinutes >= 5) Badge(GoTurbo, static_cast<int>(Ach::GoTurbo));
}

void GameData::NosUsed() {
    if (Enable) Current()->_NosUsed();
}

void GameData::_NosUsed() {
    if (Enable) AddAction(StampedRecord<NosUsedV0>());
}

void GameData::JumpOn(engine::Vector3 pos) {
    if (Enable) Current()->_JumpOn(pos);
}

void GameData::_JumpOn(engine::Vector3 pos) {
    if (!Enable) return;
    AddAction(JumpRecord<JumpOnV0>(pos));
    // Start mark for _JumpOff, used in the same way as nosOnTime.
    jumpOnTime = engine::Time::time();
}

void GameData::JumpOff(engine::Vector3 pos) {
    if (Enable) Current()->_JumpOff(pos);
}

void GameData::_JumpOff(engine::Vector3 pos) {
    // Stricter than _NosOff: without a current session not even the record is added.
    if (!Enable || !currentSession) return;
    AddAction(JumpRecord<JumpOffV0>(pos));
    if (!InOnlineSession()) return;
    totalOnlineJumpTime += engine::Time::time() - jumpOnTime;
    // The limit is 10 minutes in the air, that is 600 seconds summed over online jumps.
    if (totalOnlineJumpTime / kBadgeMinutes >= 10) Badge(FlyingMarvel, static_cast<int>(Ach::FlyingMarvel));
}

void GameData::AirTime(float period) {
    if (Enable) Current()->_AirTime(period);
}

void GameData::_AirTime(float period) {
    if (!Enable) return;
    // Air time under one second leaves no record and does not touch the totals. It only repeats
    // the unlock when done_AirTime is already set.
    if (period < 1) {
        if (done_AirTime) AchievementsHandler::Unlock(Ach::AirTime);
        return;
    }
    auto record = StampedRecord<AirTimeV0>();
    record->period = period;
    AddAction(std::move(record));
    AirTimeTotal += period;
    // Periods of 1.5, 3 and 2 seconds, starting from zero, leave a total of 6.5 and a best of 3.
    AirTimeBest = std::max(AirTimeBest, period);
    StuntBadge(done_AirTime, static_cast<int>(Ach::AirTime));
}

void GameData::Wall_Walk(float period) {
    if (Enable) Current()->_Wall_Walk(period);
}

// Feeds two totals. The record and WallWalkPeriod come before the session checks, so they are kept
// without a session; WallWalkPeriodOnline grows only in an online one and earns the badge at 300
// seconds.
void GameData::_Wall_Walk(float period) {
    if (!Enable) return;
    auto record = StampedRecord<WallWalkV0>();
    record->period = period;
    AddAction(std::move(record));
    WallWalkPeriod += period;
    if (!currentSession) {
        Debug::LogError("_Wall_Walk -> current session is null ");
        return;
    }
    if (!InOnlineSession()) return;
    WallWalkPeriodOnline += period;
    if (WallWalkPeriodOnline / kBadgeMinutes >= 5) Badge(wallRun, static_cast<int>(Ach::WallRun));
}

void GameData::Wheelie(float period) {
    if (Enable) Current()->_Wheelie(period);
}

void GameData::_Wheelie(float period) {
    if (!Enable) return;
    auto record = StampedRecord<WheelieV1>();
    record->period = period;
    AddAction(std::move(record));
    WheeliePeriod += period;
    // The record and WheeliePeriod take a wheelie of any length; XP and the count need a full
    // second. A period of 0.8 adds only 0.8 to the total, while 1.0 also brings 1 XP and one
    // count.
    if (period < 1) return;
    addXP(1);
    ++wheelie_v1;
}

namespace {
// A wheelie of one side counts from one second on: the record and the session counter.
template <class R>
bool LongWheelie(GameData& profile, float period, std::int32_t SessionV0::*counter) {
    // False means that nothing was changed, and the callers then take their short-wheelie branch.
    if (period < 1) return false;
    profile.AddAction(StampedRecord<R>());
    // The counter is a pointer to a SessionV0 member, which lets one template serve the front,
    // rear and side counts. The inner parentheses are needed because prefix ++ binds tighter than
    // .* does. Without a session the record stays and only this count is skipped.
    if (profile.currentSession) ++((*profile.currentSession).*counter);
    return true;
}
} // namespace

// One front wheelie passes through two recorders: the side's own, then the general Wheelie, which
// forwards to Current() itself. Two seconds thus leave a WheelieFrontV0 and a WheelieV1, and the
// XP of _Wheelie is given once. Calling only _Wheelie_Front would leave out the period total and
// that XP.
void GameData::Wheelie_Front(float period) {
    if (!Enable) return;
    Current()->_Wheelie_Front(period);
    Wheelie(period);
}

void GameData::_Wheelie_Front(float period) {
    if (!Enable) return;
    if (LongWheelie<WheelieFrontV0>(*this, period, &SessionV0::WheelieFront))
        StuntBadge(done_Wheelie, static_cast<int>(Ach::Wheelie));
    else if (done_Wheelie)
        AchievementsHandler::Unlock(Ach::Wheelie);
}

void GameData::Wheelie_Rear(float period) {
    if (!Enable) return;
    Current()->_Wheelie_Rear(period);
    Wheelie(period);
}

// Front and rear wheelies pass the same flag and achievement to StuntBadge and differ only in
// record type and session counter.
void GameData::_Wheelie_Rear(float period) {
    if (!Enable) return;
    if (LongWheelie<WheelieRearV0>(*this, period, &SessionV0::WheelieRear))
        StuntBadge(done_Wheelie, static_cast<int>(Ach::Wheelie));
    else if (done_Wheelie)
        AchievementsHandler::Unlock(Ach::Wheelie);
}

void GameData::Wheelie_Side(float period) {
    if (!Enable) return;
    Current()->_Wheelie_Side(period);
    Wheelie(period);
}

// Side wheelies have their own flag and achievement, apart from the pair shared by front and rear.
void GameData::_Wheelie_Side(float period) {
    if (!Enable) return;
    if (LongWheelie<WheelieSideV0>(*this, period, &SessionV0::WheelieSide))
        StuntBadge(done_SideWheel, static_cast<int>(Ach::SideWheel));
    else if (done_SideWheel)
        AchievementsHandler::Unlock(Ach::SideWheel);
}

void GameData::Donut() {
    if (Enable) Current()->_Donut();
}

void GameData::_Donut() {
    if (!Enable || !currentSession) return;
    AddAction(StampedRecord<DonutV2>());
    // Milestones follow the session's count, while Donut10, Donut20 and Donut50 belong to the
    // profile. Counting before the tests makes the first donut 1, so zero never passes as a
    // multiple.
    const int n = ++currentSession->Donut;
    // The three tests are independent and can pass together. Donut 40 raises Donut20 and Donut10
    // for 1 XP, donut 50 raises Donut50 and Donut10 for 5 XP, and donut 100 raises all three for 6
    // XP.
    if (n % 50 == 0) {
        ++Donut50;
        addXP(5);
    }
    if (n % 20 == 0) {
        ++Donut20;
        addXP(1);
    }
    if (n % 10 == 0) ++Donut10;
    StuntBadge(done_Doughnut, static_cast<int>(Ach::Doughnut));
}

void GameData::TyreBurst(int count) {
    if (Enable) Current()->_TyreBurst(count);
}

void GameData::_TyreBurst(int) {
    if (!Enable) return;
    AddAction(StampedRecord<TyreBurstV2>());
    if (currentSession) {
        const int n = ++currentSession->TyreBurst;
        // Every fourth burst is also a second one, so both blocks run and give 3 XP. Four bursts
        // from zero bring 1 XP at the second and 3 at the fourth.
        if (n % 4 == 0) {
            ++TyreBurst4;
            addXP(2);
        }
        if (n % 2 == 0) {
            ++TyreBurst2;
            addXP(1);
        }
    }
    // Outside the session check, so the badge is handled even without a session, unlike in _Donut.
    StuntBadge(done_BlownTire, static_cast<int>(Ach::BlownTire));
}

void GameData::BulbBurst() {
    if (Enable) Current()->_BulbBurst();
}

void GameData::_BulbBurst() {
    if (!Enable) return;
    AddAction(StampedRecord<BulbBurstV2>());
    if (currentSession) {
        const int n = ++currentSession->BulbBurst;
        // Each larger step is a multiple of the smaller ones. Bulb 5 raises only BulbBurst5, bulb
        // 20 also raises BulbBurst20 for 1 XP, and bulb 200 raises all three for 11 XP.
        if (n % 200 == 0) {
            ++BulbBurst200;
            addXP(10);
        }
        if (n % 20 == 0) {
            ++BulbBurst20;
            addXP(1);
        }
        if (n % 5 == 0) ++BulbBurst5;
    }
    StuntBadge(done_BulbBurstSingle, static_cast<int>(Ach::BulbBurstSingle));
}

namespace {
// First time 500 XP and the flag, later `laterXP`; the counter; the achievement every time.
template <class R>
void WorldEvent(GameData& profile, bool& flag, int& counter, int laterXP, Ach achievement) {
    profile.AddAction(StampedRecord<R>());
    // The flag and counter are references into the profile, so the changes stay there. Three
    // snowman hits on a fresh profile, with laterXP 1, give 500 + 1 + 1 = 502 XP, a counter of 3
    // and three unlock calls.
    if (!flag) {
        flag = true;
        profile.addXP(500);
    } else {
        profile.addXP(laterXP);
    }
    ++counter;
    AchievementsHandler::Unlock(achievement);
}
} // namespace

void GameData::SnowManBursted() {
    if (Enable) Current()->_SnowManBursted();
}

void GameData::_SnowManBursted() {
    if (Enable) WorldEvent<SnowManBurstedV2>(*this, done_SnowManBursted, snowman_hit, 1, Ach::SnowManBursted);
}

void GameData::HatsOff() {
    if (Enable) Current()->_HatsOff();
}

void GameData::_HatsOff() {
    if (Enable) WorldEvent<HatsOffV1>(*this, done_HatsOff, snowman_hat_off, 5, Ach::HatsOff);
}

void GameData::RadedHits() {
    if (Enable) Current()->_RadedHits();
}

void GameData::_RadedHits() {
    if (Enable) WorldEvent<RadedHitsV1>(*this, done_RadedHits, raded_hits, 1, Ach::RadedHits);
}

void GameData::FalconSitsOnCarHood() {
    if (Enable) Current()->_FalconSitsOnCarHood();
}

void GameData::_FalconSitsOnCarHood() {
    if (Enable)
        WorldEvent<FalconSitsOnCarHoodV1>(*this, done_FalconSitsOnCarHood, falcon_sits_on_car_hood, 3,
                                          Ach::FalconSitsOnCarHood);
}

void GameData::FireDrift() {
    if (Enable) Current()->_FireDrift();
}

// Leaves only a record; no counter, XP or badge is changed here.
void GameData::_FireDrift() {
    if (Enable) AddAction(StampedRecord<FireDriftV0>());
}

void GameData::ConeSpawnedAt(engine::Vector3 pos) {
    if (Enable) Current()->_ConeSpawnedAt(pos);
}

void GameData::_ConeSpawnedAt(engine::Vector3 pos) {
    if (Enable) AddAction(PositionRecord<ConeSpawnedV0>(pos));
}

void GameData::ConeCollectedAt(engine::Vector3 pos) {
    if (Enable) Current()->_ConeCollectedAt(pos);
}

void GameData::_ConeCollectedAt(engine::Vector3 pos) {
    if (Enable) AddAction(PositionRecord<ConeCollectedV0>(pos));
}

void GameData::ItemSpawnedAt(engine::Vector3 pos, int item) {
    if (Enable) Current()->_ItemSpawnedAt(pos, item);
}

void GameData::_ItemSpawnedAt(engine::Vector3 pos, int item) {
    if (!Enable) return;
    auto record = PositionRecord<ItemSpawnedV0>(pos);
    record->item = item;
    AddAction(std::move(record));
}

void GameData::ItemCollectedAt(engine::Vector3 pos, int item) {
    if (Enable) Current()->_ItemCollectedAt(pos, item);
}

void GameData::_ItemCollectedAt(engine::Vector3 pos, int item) {
    if (!Enable) return;
    auto record = PositionRecord<ItemCollectedV0>(pos);
    record->item = item;
    // The record is added for any item number, -1 included. After it only number 2, which
    // GetItemID gives for "10XP", adds XP.
    AddAction(std::move(record));
    // The nitro pick-up (0) grants nothing here: the profile holds no car input relay.
    if (item == 2) addXP(10);
}

// The match is exact and case-sensitive, and an unknown name gives -1. The numbers must stay in
// step with the test in _ItemCollectedAt and with what the item records store.
int GameData::GetItemID(const std::string& item) {
    if (item == "1Nos") return 0;
    if (item == "1Smoke") return 1;
    if (item == "10XP") return 2;
    return -1;
}

// ---- timed challenges

int GameData::ChallengeXP(float elapsed) {
    // The tests run from the fastest band up, and each limit belongs to the slower band: 1.9
    // seconds gives 7, 2.0 gives 4, 4.9 gives 1 and 5.0 gives 0. Testing the widest band first
    // would give 1 to every run under five seconds.
    if (elapsed < 2) return 7;
    if (elapsed < 3) return 4;
    if (elapsed < 4) return 2;
    if (elapsed < 5) return 1;
    return 0;
}

void GameData::ChallengeFinished(float startTime) {
    // A start time of exactly -1 counts as not started and gives no XP.
    if (startTime == -1) return;
    // A run started at 30.0 and finished at 33.5 took 3.5 seconds and earns 2 XP.
    if (const int xp = ChallengeXP(engine::Time::time() - startTime); xp > 0) addXP(xp);
}

void GameData::DuneStart() {
    if (Enable) Current()->_DuneStart();
}

void GameData::_DuneStart() {
    if (!Enable) return;
    AddAction(ClockRecord<DuneStartV0>());
    // _DuneFinish measures from this field, not from the record. Each challenge has its own start
    // field, so starting a race leaves a running dune time alone.
    duneTimeStart = engine::Time::time();
}

void GameData::RaceStart() {
    if (Enable) Current()->_RaceStart();
}

void GameData::_RaceStart() {
    if (!Enable) return;
    AddAction(ClockRecord<RaceStartV0>());
    raceTimeStart = engine::Time::time();
}

void GameData::Race2Start() {
    if (Enable) Current()->_Race2Start();
}

void GameData::_Race2Start() {
    if (!Enable) return;
    AddAction(ClockRecord<Race2StartV0>());
    race2TimeStart = engine::Time::time();
}

void GameData::DuneFinish(const std::vector<engine::Vector3>& p, const std::vector<engine::Vector3>& v, int count) {
    if (Enable) Current()->_DuneFinish(p, v, count);
}

void GameData::_DuneFinish(const std::vector<engine::Vector3>& p, const std::vector<engine::Vector3>& v, int count) {
    if (!Enable) return;
    // The track is recorded before the time is judged, so a slow run, or one without a start,
    // still leaves its record.
    AddAction(TrackRecord<DuneFinishV1>(p, v, count));
    ChallengeFinished(duneTimeStart);
}

void GameData::RaceFinish(const std::vector<engine::Vector3>& p, const std::vector<engine::Vector3>& v, int count) {
    if (Enable) Current()->_RaceFinish(p, v, count);
}

void GameData::_RaceFinish(const std::vector<engine::Vector3>& p, const std::vector<engine::Vector3>& v, int count) {
    if (!Enable) return;
    AddAction(TrackRecord<RaceFinishV1>(p, v, count));
    ChallengeFinished(raceTimeStart);
}

void GameData::Race2Finish(const std::vector<engine::Vector3>& p, const std::vector<engine::Vector3>& v, int count) {
    if (Enable) Current()->_Race2Finish(p, v, count);
}

void GameData::_Race2Finish(const std::vector<engine::Vector3>& p, const std::vector<engine::Vector3>& v, int count) {
    if (!Enable) return;
    AddAction(TrackRecord<Race2FinishV1>(p, v, count));
    ChallengeFinished(race2TimeStart);
}
