/*
 * Saves the player's totals as a version and a run of untagged values, and loads them again. One
 * table of rows, each with a name, a pointer to a GameDataTotals member and a version threshold,
 * drives everything: Write and Read walk it in the same order, and FindField and ValueOf use it to
 * get at a value by name. Nothing in the bytes says which field comes next, so writer and reader
 * agree only as long as the rows, the member types and the thresholds match the files already
 * saved.
 */
#include "profile/ProfileFile.h"

#include <type_traits>

#include "core/BinaryIO.h"

namespace {

// An empty threshold makes Read skip the version test, so such a stored row is expected in files
// of any version.
constexpr std::optional<float> kAlways = std::nullopt;

// #field turns the member's own spelling into the row's name, so renaming a member also changes
// the name FindField answers to, though not the file, which holds no names.
#define STORED(field, above) ProfileField{#field, &GameDataTotals::field, true, above}
#define SERVER_ONLY(field) ProfileField{#field, &GameDataTotals::field, false, kAlways}

// Row order is the file layout. Moving, removing or retyping a stored row makes existing files
// read wrongly from that point on. A new stored row needs a threshold no lower than the last
// version written without it, and kVersion raised above that threshold.
std::vector<ProfileField> BuildFields() {
    return {
        STORED(Coins, 0.7f),
        STORED(Gems, 0.7f),
        STORED(FootballWinCount, 0.6f),
        STORED(FootballLoseCount, 0.6f),
        STORED(FootballDrawCount, 0.6f),
        STORED(CompleteGameCount, 0.6f),
        STORED(HighestScoreCount, 0.6f),
        STORED(HotTrickCount, 0.6f),
        STORED(SaveGoalCount, 0.6f),
        STORED(ShameGoalCount, 0.6f),
        STORED(PoolShotCount, 0.6f),
        STORED(OverTimeGoalsCount, 0.6f),
        STORED(LongGoalCount, 0.6f),
        STORED(ExtraTimeAddedCount, 0.6f),
        STORED(GoalsCount, 0.6f),
        STORED(Score, 0.6f),
        STORED(done_Goal, 0.5f),
        STORED(GoalCount, 0.5f),
        STORED(ConeEasyCount, kAlways),
        STORED(ConeMediumCount, kAlways),
        STORED(ConeHardCount, kAlways),
        STORED(ConeMultiCount, kAlways),
        STORED(MYXP, kAlways),
        STORED(day_xp, kAlways),
        STORED(week_xp, kAlways),
        STORED(month_xp, kAlways),
        STORED(wheelie_v1, kAlways),
        STORED(WheeliePeriod, kAlways),
        STORED(WallWalkPeriod, 0.6f),
        STORED(AirTimeBest, 0.4f),
        STORED(AirTimeTotal, 0.4f),
        STORED(Wheelie1, kAlways),
        STORED(Wheelie2, kAlways),
        STORED(Wheelie3, kAlways),
        STORED(Wheelie4, kAlways),
        STORED(done_Wheelie, 0.3f),
        STORED(done_SideWheel, 0.3f),
        STORED(done_BlownTire, 0.3f),
        STORED(TyreBurst2, kAlways),
        STORED(TyreBurst4, kAlways),
        STORED(done_BulbBurstSingle, 0.3f),
        STORED(BulbBurst5, kAlways),
        STORED(BulbBurst20, kAlways),
        STORED(BulbBurst200, kAlways),
        STORED(done_Doughnut, 0.3f),
        STORED(Donut10, kAlways),
        STORED(Donut20, kAlways),
        STORED(Donut50, kAlways),
        STORED(FireDriftSolo, kAlways),
        STORED(FireDriftMulti, kAlways),
        STORED(FireDriftMulti5, kAlways),
        STORED(VideoRecordedCount, kAlways),
        STORED(done_RecordVideo, 0.3f),
        STORED(CreditVisit, kAlways),
        STORED(DuneTime, kAlways),
        STORED(dune_1_seconds, kAlways),
        STORED(dune_2_seconds, kAlways),
        STORED(dune_3_seconds, kAlways),
        STORED(dune_4_seconds, kAlways),
        STORED(dune_5_seconds, kAlways),
        STORED(snowman_hit, kAlways),
        STORED(done_SnowManBursted, 0.3f),
        STORED(snowman_hat_off, kAlways),
        STORED(done_HatsOff, 0.3f),
        STORED(DidValidateScore, kAlways),
        STORED(gold_medals, kAlways),
        STORED(silver_medals, kAlways),
        STORED(bronze_medals, kAlways),
        STORED(ad_video_watched_max, kAlways),
        STORED(ad_video_watched, kAlways),
        STORED(profile_page_visited, kAlways),
        STORED(falcon_sits_on_car_hood, kAlways),
        STORED(done_FalconSitsOnCarHood, 0.3f),
        STORED(raded_hits, 0.1f),
        STORED(done_RadedHits, 0.3f),   // read when above 0.1 and above 0.3
        STORED(rank, 0.1f),
        STORED(ad_video_watched_cars, 0.2f),
        STORED(firstTimeOnlineGoal, kAlways),
        STORED(loneRanger, kAlways),
        STORED(warmingUp, kAlways),
        STORED(WallWalkPeriodOnline, kAlways),
        STORED(wallRun, kAlways),
        STORED(Nightwalker, kAlways),
        STORED(Daywalker, kAlways),
        STORED(Veteran, kAlways),
        STORED(onlineNightModeCount, kAlways),
        STORED(onlineDayModeCount, kAlways),
        STORED(totalOnlineGamesCount, kAlways),
        STORED(KingOfTheField, kAlways),
        STORED(winOnlineGamesCount, kAlways),
        STORED(ArtisticStreak, kAlways),
        STORED(FlyingKick, kAlways),
        STORED(FlyingSave, kAlways),
        STORED(saveDecalCount, kAlways),
        STORED(flyGoalSaveCount, kAlways),
        STORED(flyGoalKickCount, kAlways),
        STORED(freeModeCount, kAlways),
        STORED(onlineGoalsCount, kAlways),
        STORED(totalOnlineNosTime, kAlways),
        STORED(sessionBestOnlineNosTime, kAlways),
        STORED(totalOnlineJumpTime, kAlways),
        STORED(sessionBestOnlineJumpTime, kAlways),
        STORED(GoTurbo, kAlways),
        STORED(FlyingMarvel, kAlways),
        STORED(NitroHungry, kAlways),
        STORED(Champion, kAlways),
        STORED(WheelDeal, kAlways),
        STORED(RocketRage, kAlways),
        STORED(Rampage, kAlways),
        STORED(BeastMode, kAlways),
        STORED(Hattrick, kAlways),
        STORED(Fuel, kAlways),
        STORED(LastSyncTime, kAlways),
        STORED(Level, kAlways),
        STORED(LevelXP, kAlways),
        STORED(CoinAdsCount, kAlways),
        SERVER_ONLY(competition_xp),
        SERVER_ONLY(share_clicked),
        SERVER_ONLY(raceTime),
        SERVER_ONLY(freeGoalMax),
        SERVER_ONLY(onlineGoalMax),
        SERVER_ONLY(done_AirTime),
    };
}

#undef STORED
#undef SERVER_ONLY

// std::visit calls the lambda with the row's actual member pointer, so the encoding is picked at
// compile time from the member's type. A type added to ProfileField::Member without a branch here
// fails to compile. The file has no mark for an absent text, so one that was absent when written
// is present after reading.
void WriteField(BinaryWriter& w, const GameDataTotals& t, const ProfileField& field) {
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(t.*member)>;
            const T& value = t.*member;
            if constexpr (std::is_same_v<T, int>) w.WriteInt32(value);
            else if constexpr (std::is_same_v<T, float>) w.WriteSingle(value);
            else if constexpr (std::is_same_v<T, double>) w.WriteDouble(value);
            else if constexpr (std::is_same_v<T, bool>) w.WriteBool(value);
            else if constexpr (std::is_same_v<T, std::optional<std::string>>) w.WriteString(value.value_or(""));
            else if constexpr (std::is_same_v<T, std::map<std::string, int>>) {
                w.WriteInt32(static_cast<std::int32_t>(value.size()));
                for (const auto& [car, videos] : value) {   // key order: the same bytes for the same map
                    w.WriteString(car);
                    w.WriteInt32(videos);
                }
            } else static_assert(std::is_void_v<T>, "a field type without encoding");
        },
        field.member);
}

// Assigns only what was read whole; a map that is cut short keeps the pairs read before.
void ReadField(BinaryReader& r, GameDataTotals& t, const ProfileField& field) {
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(t.*member)>;
            if constexpr (std::is_same_v<T, std::map<std::string, int>>) {
                const std::int32_t count = r.ReadInt32();
                // Checked before the clear, so a missing count leaves the old map as it was.
                if (!r.ok()) return;
                T& map = t.*member;
                // Cars that the file doesn't list must not survive from the old map.
                map.clear();
                for (std::int32_t i = 0; i < count; ++i) {
                    std::string car = r.ReadString();
                    const std::int32_t videos = r.ReadInt32();
                    // Stops at the first pair not read whole, so a count larger than the data
                    // can't keep the loop running, and a name without its number is not added.
                    if (!r.ok()) return;
                    map[std::move(car)] = videos;
                }
            } else {
                T value{};
                if constexpr (std::is_same_v<T, int>) value = r.ReadInt32();
                else if constexpr (std::is_same_v<T, float>) value = r.ReadSingle();
                else if constexpr (std::is_same_v<T, double>) value = r.ReadDouble();
                else if constexpr (std::is_same_v<T, bool>) value = r.ReadBool();
                else if constexpr (std::is_same_v<T, std::optional<std::string>>) value = r.ReadString();
                else static_assert(std::is_void_v<T>, "a field type without encoding");
                // After a failed read, value isn't file data, so the member keeps what it had.
                if (r.ok()) t.*member = std::move(value);
            }
        },
        field.member);
}

} // namespace

namespace ProfileFile {

const std::vector<ProfileField>& Fields() {
    // Built on the first call and never changed afterwards, so the pointers FindField hands out
    // stay valid.
    static const std::vector<ProfileField> fields = BuildFields();
    return fields;
}

const ProfileField* FindField(const std::string& name) {
    // The match is exact and case-sensitive; an unknown name gives null, which the caller must
    // check before using the row with ValueOf.
    for (const auto& field : Fields())
        if (name == field.name) return &field;
    return nullptr;
}

ProfileFieldValue ValueOf(const GameDataTotals& totals, const ProfileField& field) {
    return std::visit(
        [&](auto member) -> ProfileFieldValue {
            const auto& value = totals.*member;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                if (!value) return std::monostate{};
                return *value;
            } else {
                return value;
            }
        },
        field.member);
}

std::vector<std::uint8_t> Write(const GameDataTotals& totals) {
    BinaryWriter w;
    w.WriteSingle(kVersion);
    // Thresholds aren't consulted when writing. That works because kVersion, 0.8, is above the
    // highest of them, 0.7; a row with a threshold of 0.8 or more would be written here but
    // skipped by Read, and the fields after it would be misread.
    for (const auto& field : Fields())
        if (field.stored) WriteField(w, totals, field);
    return w.Take();
}

bool Read(const std::uint8_t* data, std::size_t size, GameDataTotals& totals) {
    BinaryReader r(data, size);
    const float version = r.ReadSingle();
    if (!r.ok()) return false;
    for (const auto& field : Fields()) {
        if (!field.stored) continue;
        // Skipping consumes no bytes, since a file of that version has none for this field. The
        // test is strict: a 0.6 file has done_Goal (0.5) but neither Coins (0.7) nor Score (0.6).
        // Both sides are float because 0.6f is slightly more than the double 0.6 and would wrongly
        // pass against it.
        if (field.readAbove && !(version > *field.readAbove)) continue;
        ReadField(r, totals, field);
        // Without tags there is no way to find the next field after a failure, so reading ends
        // here.
        if (!r.ok()) return false;
    }
    return true;
}

} // namespace ProfileFile
