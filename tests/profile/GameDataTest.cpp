/*
 * Covers the life of a profile: made or read by Current, changed in memory, saved to a .profile
 * file and read back after ClearProfiles, which stands in for a restart. Current looks up the
 * profile by the fixture's userId and opens its .data journal beside it. Damaged, missing or
 * blocked files must leave a usable object and a log entry. Further tests cover lookup by field
 * name, the action queue's switches, experience and level arithmetic, and the file names made from
 * user ids.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ProfileFixture.h"
#include "engine/AtomicFile.h"
#include "profile/ActionV0.h"
#include "profile/ProfileClock.h"

using profiletest::ReadFileBytes;
using profiletest::WriteFileBytes;

using GameDataTest = ProfileFixture;

namespace {

// Field by field, so a failure names the field.
void ExpectSameTotals(const GameDataTotals& a, const GameDataTotals& b) {
    for (const auto& field : ProfileFile::Fields())
        EXPECT_EQ(ProfileFile::ValueOf(a, field), ProfileFile::ValueOf(b, field)) << field.name;
}

} // namespace

TEST_F(GameDataTest, FirstCurrentWithoutAFileHasTheDefaultsAndAFullTank) {
    // The clock runs on in this test, so the stamp is checked against a reading taken before and
    // one taken after.
    const double before = ProfileClock::LocalNowOle();
    GameData* profile = GameData::Current();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->Guid(), "player1");
    EXPECT_FLOAT_EQ(profile->Level, 1.0f);
    EXPECT_EQ(profile->rank, 10000);
    EXPECT_EQ(profile->ad_video_watched_max, 50);
    EXPECT_FLOAT_EQ(profile->Fuel, 10.0f);
    EXPECT_GE(profile->LastSyncTime, before);
    EXPECT_LE(profile->LastSyncTime, ProfileClock::LocalNowOle());
    EXPECT_FALSE(profile->DuneTime.has_value());
    EXPECT_TRUE(profile->loaded);
    EXPECT_TRUE(std::filesystem::exists(InData("player1.data")));
    // A missing profile file is logged once as an error, yet the profile is still handed out with
    // its defaults.
    EXPECT_EQ(log.CountContaining("cannot open the profile file"), 1u);
}

TEST_F(GameDataTest, CurrentReadsTheFileOnceAndReturnsTheSameProfile) {
    GameData* first = GameData::Current();
    GameData* second = GameData::Current();
    EXPECT_EQ(first, second);
    // The count is still one after two calls, so the second did not try the file again.
    EXPECT_EQ(log.CountContaining("cannot open the profile file"), 1u);
    userId = "player2";   // a sign-in with another id makes a second profile
    GameData* other = GameData::Current();
    EXPECT_NE(other, first);
    EXPECT_EQ(other->Guid(), "player2");
}

TEST_F(GameDataTest, SavedProfileLoadsBackEqualInANewRun) {
    GameData* profile = GameData::Current();
    profile->Coins = 120;
    // A value is set because an absent dune time loads back as empty text and would not compare
    // equal.
    profile->DuneTime = "3.25";
    profile->ad_video_watched_cars = {{"Dodge_Challenger", 2}};
    profile->Fuel = 4.5f;
    profile->Level = 7.25f;
    profile->SaveProfile();
    // Copies the totals by value, since the comparison happens after ClearProfiles has dropped
    // this profile.
    const GameDataTotals saved = *profile;
    // 376 bytes for the rest, 4 for the text 3.25, and 21 for the one map entry: a length byte,
    // the 16 letters of the name and a 4-byte count. That makes 401.
    EXPECT_EQ(ReadFileBytes(InData("player1.profile")).size(), 376u + 4 + (1 + 16 + 4));

    GameData::ClearProfiles();
    ExpectSameTotals(*GameData::Current(), saved);
}

TEST_F(GameDataTest, ProfileFileIsNamedAfterTheProfilesOwnIdWhateverTheIdOfTheMoment) {
    GameData* profile = GameData::Current();
    profile->Coins = 5;
    userId = "renamed";   // a sign-in with another id must not move this profile into its file
    // Both file names follow from the id the profile was made with. If saving asked for the
    // current id, this player's totals would end up in the file of whoever signed in next.
    profile->SaveProfile();
    EXPECT_TRUE(std::filesystem::exists(InData("player1.profile")));
    EXPECT_FALSE(std::filesystem::exists(InData("renamed.profile")));
    EXPECT_TRUE(std::filesystem::exists(InData("player1.data")));
}

TEST_F(GameDataTest, AStaleTemporaryFromACrashedSaveLeavesThePreviousProfileIntact) {
    GameData* profile = GameData::Current();
    profile->Coins = 77;
    profile->MYXP = 1234;
    profile->SaveProfile();
    GameDataTotals saved = *profile;
    saved.DuneTime = "";   // an absent dune time reads back as the empty text
    const auto savedBytes = ReadFileBytes(InData("player1.profile"));

    // The process died while writing the next save: half a file sits beside the profile.
    const std::string temporary = engine::AtomicFile::TemporaryPathFor(InData("player1.profile").string());
    // The path comes from AtomicFile itself, so these few bytes lie exactly where a real
    // interrupted save would leave them.
    WriteFileBytes(temporary, {0xCD, 0xCC, 0x4C, 0x3F, 0x01, 0x02});

    GameData::ClearProfiles();
    GameData* again = GameData::Current();
    ExpectSameTotals(*again, saved);
    // Loading neither adopts the leftover nor rewrites the good file.
    EXPECT_EQ(ReadFileBytes(InData("player1.profile")), savedBytes);

    again->Coins = 78;
    again->SaveProfile();   // the next save replaces the stale temporary and succeeds
    GameData::ClearProfiles();
    EXPECT_EQ(GameData::Current()->Coins, 78);
}

TEST_F(GameDataTest, DamagedProfileFileKeepsWhatItHeldAndLogs) {
    GameData* profile = GameData::Current();
    profile->ConeEasyCount = 9;
    profile->MYXP = 500;
    profile->SaveProfile();
    auto bytes = ReadFileBytes(InData("player1.profile"));
    // Keeps the first 77 bytes. ConeEasyCount is the last field still whole, and MYXP, stored
    // further on, is cut away.
    bytes.resize(4 + 64 + 1 + 4 + 4);   // up to and with ConeEasyCount
    WriteFileBytes(InData("player1.profile"), bytes);
    GameData::ClearProfiles();
    GameData* again = GameData::Current();
    EXPECT_EQ(again->ConeEasyCount, 9);
    // Fields behind the cut fall back to a new profile's values: MYXP is 0 and not the saved 500,
    // and the tank is full.
    EXPECT_EQ(again->MYXP, 0);
    EXPECT_FLOAT_EQ(again->Fuel, 10.0f);
    EXPECT_EQ(log.CountContaining("ends early or is damaged"), 1u);
}

TEST_F(GameDataTest, FieldsAnswerByNameAndOtherNamesGiveZeroWithOneError) {
    GameData* profile = GameData::Current();
    profile->Coins = 3;
    profile->competition_xp = 40;
    profile->share_clicked = {{"car", 2}};
    EXPECT_EQ(profile->GetFieldValue("Coins"), ProfileFieldValue(3));
    // The answers keep the field's own type: Fuel comes back as a float, LastSyncTime as a double
    // and Coins as an int.
    EXPECT_EQ(profile->GetFieldValue("Fuel"), ProfileFieldValue(10.0f));
    EXPECT_EQ(profile->GetFieldValue("LastSyncTime"), ProfileFieldValue(profile->LastSyncTime));
    EXPECT_EQ(profile->GetFieldValue("done_Goal"), ProfileFieldValue(false));
    // An absent dune time is answered as an empty value, without an error, which keeps it apart
    // from an unknown name that gives 0.
    EXPECT_EQ(profile->GetFieldValue("DuneTime"), ProfileFieldValue(std::monostate{}));
    EXPECT_EQ(profile->GetFieldValue("competition_xp"), ProfileFieldValue(40));
    EXPECT_EQ(profile->GetFieldValue("share_clicked"), ProfileFieldValue(std::map<std::string, int>{{"car", 2}}));
    EXPECT_EQ(profile->GetFieldValue("TotalActionsWritten"), ProfileFieldValue(0));
    EXPECT_EQ(profile->GetFieldValue("Uploading"), ProfileFieldValue(false));
    EXPECT_EQ(profile->GetFieldValue("Enable"), ProfileFieldValue(true));
    EXPECT_TRUE(log.Errors().size() == 1u);   // only the missing profile file so far

    // Being a member is not enough to be found: loaded exists in GameData but is refused. The
    // lower-case coins shows that names must match in case.
    for (const char* name : {"Bogus", "guid", "loaded", "currentSession", "nosOnTime", "coins"}) {
        const auto before = log.Errors().size();
        EXPECT_EQ(profile->GetFieldValue(name), ProfileFieldValue(0)) << name;
        ASSERT_EQ(log.Errors().size(), before + 1) << name;
        EXPECT_EQ(log.Errors().back(), std::string("field ") + name + " is not fount in GameData");
    }
}

TEST_F(GameDataTest, AJournalThatCannotBeOpenedLeavesTheProfileWithoutWriterOrFuel) {
    userId = "blocked";
    // A folder cannot be opened as a file for writing, so the journal fails to open whatever the
    // user's rights are.
    std::filesystem::create_directories(InData("blocked.data"));   // a folder where the journal belongs
    GameData* profile = GameData::Current();
    EXPECT_FALSE(profile->HasJournal());
    // The starting tank and its time stamp are given only when the journal is open, so both stay
    // at zero here.
    EXPECT_FLOAT_EQ(profile->Fuel, 0.0f);
    EXPECT_EQ(profile->LastSyncTime, 0.0);
    profile->AddAction(std::make_unique<ActionV0>());
    EXPECT_EQ(profile->QueuedActions(), 1u);   // stays in memory
    EXPECT_GE(log.Errors().size(), 2u);
}

TEST_F(GameDataTest, EnableGatesTheQueueButNotTheForcedAdd) {
    GameData profile("queue");
    // Holding the writer back keeps it from emptying the queue, so the counts below are exact.
    profile.SetLockWriting(true);
    GameData::Enable = false;
    profile.AddAction(std::make_unique<ActionV0>());
    EXPECT_EQ(profile.QueuedActions(), 0u);
    profile.ForceAddAction(std::make_unique<ActionV0>());
    EXPECT_EQ(profile.QueuedActions(), 1u);
}

// The argument is the number of failures in a row. The pause starts at 100 ms and doubles: the
// fourth gives 100 * 8 = 800. The seventh would give 6400 and is held at 5000. The value 1000
// makes sure that a long run of failures cannot overflow the doubling.
TEST_F(GameDataTest, AFailingRecordIsTriedAgainAfterALongerPauseEachTime) {
    using std::chrono::milliseconds;
    EXPECT_EQ(GameData::WriteRetryDelay(1), milliseconds(100));
    EXPECT_EQ(GameData::WriteRetryDelay(2), milliseconds(200));
    EXPECT_EQ(GameData::WriteRetryDelay(4), milliseconds(800));
    EXPECT_EQ(GameData::WriteRetryDelay(7), milliseconds(5000));
    EXPECT_EQ(GameData::WriteRetryDelay(1000), milliseconds(5000));
}

// One call raises the overall, daily, weekly, monthly and competition totals by the same amount
// and raises a single event with that amount. Level and LevelXP do not follow from it.
TEST_F(GameDataTest, ExperienceGoesToEveryTotalAndTheEventButNotTheLevel) {
    GameData* profile = GameData::Current();
    profile->Level = 3.5f;
    std::vector<GameData::EventData> seen;
    auto token = profile->OnAddXP.Subscribe([&](GameData* self, GameData::EventData data) {
        EXPECT_EQ(self, profile);
        seen.push_back(data);
    });
    profile->addXP(500);
    EXPECT_EQ(profile->MYXP, 500);
    EXPECT_EQ(profile->day_xp, 500);
    EXPECT_EQ(profile->week_xp, 500);
    EXPECT_EQ(profile->month_xp, 500);
    EXPECT_EQ(profile->competition_xp, 500);
    EXPECT_FLOAT_EQ(profile->Level, 3.5f);
    EXPECT_EQ(profile->LevelXP, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], GameData::EventData(500));
}

TEST_F(GameDataTest, ExperienceTotalsStayInsideTheIntRange) {
    GameData* profile = GameData::Current();
    struct Case {
        int total, count, expected;
    };
    // A sum past either end stops at that end, since overflow of a signed int is undefined in C++.
    // INT_MAX - 500 plus 500 lands exactly on the limit and must not be cut short; -20 plus 500
    // shows that a negative total still adds normally.
    const Case cases[] = {
        {INT_MAX - 100, 500, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MIN + 10, -500, INT_MIN},
        {INT_MAX - 500, 500, INT_MAX},
        {-20, 500, 480},
    };
    for (const Case& c : cases) {
        // All five totals are set again for each row, because the profile is shared and would
        // carry over the previous result.
        for (int* total : {&profile->MYXP, &profile->day_xp, &profile->week_xp, &profile->month_xp, &profile->competition_xp})
            *total = c.total;
        profile->addXP(c.count);
        for (const int total : {profile->MYXP, profile->day_xp, profile->week_xp, profile->month_xp, profile->competition_xp})
            EXPECT_EQ(total, c.expected) << c.total << " + " << c.count;
    }
}

TEST_F(GameDataTest, LevelShowsItsWholePartAndTheTruncatedPercentage) {
    struct Case {
        int server;
        int level, percent;
    };
    // The server's number is the level in thousandths. 7456 becomes 7.456, shown as level 7 and 45
    // percent; rounding would show 46.
    for (const Case& c : {Case{7250, 7, 25}, Case{7456, 7, 45}, Case{1000, 1, 0}, Case{12345, 12, 34}}) {
        const float level = static_cast<float>(c.server) / 1000.0f;
        EXPECT_EQ(GameData::ShownLevel(level), c.level) << c.server;
        EXPECT_EQ(GameData::ShownLevelPercent(level), c.percent) << c.server;
    }
}

TEST_F(GameDataTest, EveryUserIdNamesFilesInsideTheDataFolderAndPlainIdsKeepTheirNames) {
    // The data folder lies one level below the test's own folder, so an id such as ../x that
    // climbed out would leave its file where the walk below finds it.
    const std::filesystem::path data = InData("data");
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data.string());
    struct Case {
        std::string id;
        std::string profileName;   // empty: any name inside the folder
    };
    // An absolute path is among the ids because joining one to a folder with std::filesystem
    // discards the folder.
    const Case cases[] = {
        {"player1", "player1.profile"},
        {"user.name@mail.com", "user.name@mail.com.profile"},
        {"A-b_9+", "A-b_9+.profile"},
        {"../x", ""},
        {"..", ""},
        {"a/b", ""},
        {(folder.path() / "abs").string(), ""},
        {"", ".profile"},
    };
    int coins = 10;
    for (const auto& c : cases) {
        userId = c.id;
        GameData* profile = GameData::Current();
        ASSERT_NE(profile, nullptr) << c.id;
        // Each id stores a different number, from 11 to 18. If two ids shared a file, the later
        // save would overwrite the earlier one and the second loop would read the wrong number.
        profile->Coins = ++coins;
        profile->SaveProfile();
        EXPECT_EQ(std::filesystem::path(profile->ProfilePath()).parent_path(), data) << c.id;
        EXPECT_EQ(std::filesystem::path(profile->JournalPath()).parent_path(), data) << c.id;
        if (!c.profileName.empty()) {
            EXPECT_TRUE(std::filesystem::exists(data / c.profileName)) << c.id;
        }
    }
    // Looks at the real files on disk, not at the paths the profile reports, and so catches
    // temporaries and journals too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (!entry.is_directory()) {
            EXPECT_EQ(entry.path().parent_path(), data) << entry.path();
        }
    }

    // Each profile opens again under its own id in a new run.
    GameData::ClearProfiles();
    coins = 10;
    for (const auto& c : cases) {
        userId = c.id;
        EXPECT_EQ(GameData::Current()->Coins, ++coins) << c.id;
    }
}
