// The journal upload against a loopback game server: the form, the answers and the totals.
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "UploadSupport.h"
#include "engine/WallClock.h"
#include "profile/ProfileClock.h"
#include "profile/JournalAppRecords.h"

using namespace uploadtest;

namespace {

class UploadTest : public UploadFixture {
protected:
    // The time source is global to the process, so one fixed by a test would carry over into the
    // tests after it.
    void TearDown() override {
        engine::WallClock::ResetTimeSource();
        UploadFixture::TearDown();
    }
};

TEST_F(UploadTest, TheFormCarriesItsFieldsInOrderAndTheJournalByteForByte) {
    Answer(LoopbackReply::Ok(GoodReply()));
    const auto journal = WriteKnownRecords();
    ASSERT_FALSE(journal.empty());
    const Outcome outcome = RunUpload();
    EXPECT_EQ(outcome.succeeded, 1);
    ASSERT_EQ(server.Count(PostPath()), 1);
    const LoopbackRequest request = server.RequestsTo(PostPath()).at(0);
    std::vector<std::string> names;
    for (const auto& [name, value] : request.fields) names.push_back(name);
    // The names are compared as a list, so a changed order fails as well as a missing field.
    EXPECT_EQ(names, (std::vector<std::string>{"user", "accessToken", "userName", "guid", "version", "bundle"}));
    EXPECT_EQ(request.Field("user"), userId);
    EXPECT_EQ(request.Field("accessToken"), kToken);
    EXPECT_EQ(request.Field("userName"), "Driver");
    EXPECT_EQ(request.Field("guid"), "guid-1");
    EXPECT_EQ(request.Field("version"), "20");
    ASSERT_FALSE(request.parts.empty());
    // The journal travels as the last multipart part and not as a plain field. The comparison
    // below is over the whole byte range, so zero bytes inside the records count too.
    EXPECT_EQ(request.parts.back().name, "actions");
    EXPECT_EQ(request.parts.back().data, std::string(journal.begin(), journal.end()));
    // The name goes in a request of its own, which may still be on its way when the uploader is
    // gone; hence a wait and not a plain count.
    EXPECT_TRUE(server.WaitForCount(ServerPath("update_name.jsp"), 1));   // the name goes with every upload
    EXPECT_EQ(log.CountContaining(kToken), 0u);
}

TEST_F(UploadTest, AnEmptyJournalPostsWithoutActionsAndStillTakesTheTotals) {
    Answer(LoopbackReply::Ok(GoodReply()));
    const Outcome outcome = RunUpload();
    EXPECT_EQ(outcome.succeeded, 1);
    const LoopbackRequest request = server.RequestsTo(PostPath()).at(0);
    EXPECT_FALSE(request.HasField("actions"));
    EXPECT_TRUE(request.parts.empty());
    // The log line tells this case from a failed journal read, which posts nothing at all.
    EXPECT_EQ(log.CountContaining("Uploading empty data"), 1u);
    EXPECT_EQ(Profile().Coins, 111);
}

TEST_F(UploadTest, TheEmptyUploadPostsVersion14WithoutActionsAndLeavesNoHolder) {
    Answer(LoopbackReply::Ok("ignored"));
    // Records are written first so that the missing actions come from the kind of upload and not
    // from an empty journal.
    WriteKnownRecords();
    GameData::UploadEmptyData();
    EXPECT_TRUE(Exists("uploaderEmpty"));
    ASSERT_TRUE(Until([] { return !Exists("uploaderEmpty"); }));
    const LoopbackRequest request = server.RequestsTo(PostPath()).at(0);
    EXPECT_EQ(request.Field("version"), "14");
    EXPECT_FALSE(request.HasField("actions"));
    EXPECT_TRUE(request.parts.empty());
    // The answer's body is no JSON and the coins stay at 0: this upload applies no totals.
    EXPECT_EQ(Profile().Coins, 0);
}

// Each refusal has one cause. The first Upload has a confirmed id but recording off, the second
// has recording on but no confirmed id, and ForceUpload is refused for the id alone. The last part
// turns recording off again and shows that ForceUpload still posts.
TEST_F(UploadTest, UploadNeedsRecordingAndAConfirmedIdWhileForceUploadOnlyTheId) {
    Answer(LoopbackReply::Ok(GoodReply()));
    int calls = 0;
    GameData::Enable = false;
    GameData::Upload([&] { ++calls; }, [&] { ++calls; });
    GameData::Enable = true;
    ConfigFile::SetHasProperId(false);
    GameData::Upload([&] { ++calls; }, [&] { ++calls; });
    GameData::ForceUpload();
    ConfigFile::SetHasProperId(true);
    EXPECT_FALSE(Exists("uploader"));
    // Twenty frames are one second of game time, enough for a wrongly started uploader to get past
    // its first wait. The count without a path then covers every request, the name's included.
    Frames(20);
    EXPECT_EQ(server.Count(), 0);
    EXPECT_EQ(calls, 0);

    GameData::Enable = false;
    GameData::ForceUpload();
    ASSERT_TRUE(Until([] { return !Exists("uploader"); }));
    GameData::Enable = true;
    EXPECT_EQ(server.Count(PostPath()), 1);
    EXPECT_TRUE(server.WaitForCount(ServerPath("update_name.jsp"), 1));
}

TEST_F(UploadTest, AGoodAnswerSetsFuelAndLevelInThousandthsAndSavesThemFromItsFirstLine) {
    // The second line would break a parse of the whole body, so success here means that the answer
    // ends at the first line break.
    Answer(LoopbackReply::Ok(GoodReply() + "\n{not json at all\n"));
    std::map<std::string, int> raised;
    float fuelRaised = 0;
    GameData& p = Profile();
    auto t1 = p.OnFuelChanged.Subscribe([&](GameData*, GameData::EventData d) {
        ++raised["fuel"];
        fuelRaised = std::get<float>(d);
    });
    auto t2 = p.OnLevelChanged.Subscribe([&](GameData*, GameData::EventData) { ++raised["level"]; });
    auto t3 = p.OnPostGameDataReturn.Subscribe([&](GameData*, GameData::EventData) { ++raised["returned"]; });
    auto t4 = p.OnAddCoins.Subscribe([&](GameData*, GameData::EventData) { ++raised["coins"]; });
    auto t5 = p.OnAddGems.Subscribe([&](GameData*, GameData::EventData) { ++raised["gems"]; });
    EXPECT_EQ(RunUpload().succeeded, 1);
    EXPECT_FLOAT_EQ(p.Fuel, 7.5f);
    EXPECT_FLOAT_EQ(p.Level, 12.345f);
    EXPECT_FLOAT_EQ(fuelRaised, 7.5f);
    // Comparing the whole map also proves what was not raised: no "coins" or "gems" key exists,
    // although the coins went to 111. Totals from the server do not count as coins or gems being
    // added.
    EXPECT_EQ(raised, (std::map<std::string, int>{{"fuel", 1}, {"level", 1}, {"returned", 1}}));
    EXPECT_EQ(p.ConeEasyCount, 3 + 2);
    EXPECT_EQ(p.ad_video_watched_cars, (std::map<std::string, int>{{"Car_A", 2}}));

    GameData::ClearProfiles();   // read back from the file
    EXPECT_FLOAT_EQ(Profile().Fuel, 7.5f);
    EXPECT_FLOAT_EQ(Profile().Level, 12.345f);
    EXPECT_EQ(Profile().Coins, 111);
}

// Each event sees the totals applied up to it: the fuel's before the level is set, the
// level's before the rows after it.
TEST_F(UploadTest, TheServersTotalsRaiseFuelThenLevelInTheMiddleOfApplyingThem) {
    // Each starting value differs from the answer's, so every snapshot tells whether a total was
    // already replaced: a level of 3 is the old one, 12.345 the new.
    GameData& p = Profile();
    p.Coins = 1;
    p.Level = 3.0f;
    p.LevelXP = 2;
    p.rank = 5;
    struct Seen {
        std::string event;
        int coins;
        float fuel, level;
        int levelXP, rank;
    };
    std::vector<Seen> seen;
    const auto note = [&](const char* event) { seen.push_back({event, p.Coins, p.Fuel, p.Level, p.LevelXP, p.rank}); };
    auto t1 = p.OnFuelChanged.Subscribe([&](GameData*, GameData::EventData) { note("fuel"); });
    auto t2 = p.OnLevelChanged.Subscribe([&](GameData*, GameData::EventData) { note("level"); });
    auto t3 = p.OnPostGameDataReturn.Subscribe([&](GameData*, GameData::EventData) { note("returned"); });
    p.SetData(GoodRecord());
    // The loop below indexes the three expected rows by the number of events seen, so a different
    // count has to end the test here.
    ASSERT_EQ(seen.size(), 3u);
    // Coins are already 111 when the fuel event comes, while level XP and rank still hold 2 and 5
    // at the level event. A handler that needs all of the totals has to wait for
    // OnPostGameDataReturn.
    const Seen expected[] = {
        {"fuel", 111, 7.5f, 3.0f, 2, 5},
        {"level", 111, 7.5f, 12.345f, 2, 5},
        {"returned", 111, 7.5f, 12.345f, 45, 17},
    };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].event);
        EXPECT_EQ(seen[i].event, expected[i].event);
        EXPECT_EQ(seen[i].coins, expected[i].coins);
        EXPECT_FLOAT_EQ(seen[i].fuel, expected[i].fuel);
        EXPECT_FLOAT_EQ(seen[i].level, expected[i].level);
        EXPECT_EQ(seen[i].levelXP, expected[i].levelXP);
        EXPECT_EQ(seen[i].rank, expected[i].rank);
    }
}

TEST_F(UploadTest, AGoodAnswerWithoutAchivementsKeepsTheTotalsAndStillSucceeds) {
    // A fuel of 1000 would mean a tank of 1. The tank staying near 10 shows that without
    // achivements the answer's other totals are dropped too.
    Answer(LoopbackReply::Ok(R"({"Error":"","score":999,"fuel":1000})"));
    WriteKnownRecords();
    Profile().MYXP = 5;
    const Outcome outcome = RunUpload();
    EXPECT_EQ(outcome.succeeded, 1);
    EXPECT_EQ(Profile().MYXP, 5);
    EXPECT_NEAR(Profile().Fuel, 10.0f, 0.01f);
    EXPECT_EQ(log.CountContaining("has no achivements"), 1u);
    // The journal file is emptied but still exists; file_size would throw if it were gone.
    EXPECT_EQ(std::filesystem::file_size(InData(userId + ".data")), 0u);   // taken by the server
    EXPECT_FALSE(Profile().Uploading);
}

// The limits are inclusive: a wall walk of 299 leaves its badge off and 300 turns it on. Every
// badge is tried on both sides, since a test at the edge alone would pass with a badge that is
// always on.
TEST(PostGameDataReturnTest, BadgesTurnOnAtTheirEdges) {
    struct Case {
        const char* name;
        std::function<void(Achivements&, double)> set;
        std::function<bool(const GameDataTotals&)> badge;
        double below, at;
    };
    const Case cases[] = {
        {"online_wallwalk", [](Achivements& a, double v) { a.online_wallwalk = v; },
         [](const GameDataTotals& t) { return t.wallRun; }, 299, 300},
        {"online_nos_time_max", [](Achivements& a, double v) { a.online_nos_time_max = v; },
         [](const GameDataTotals& t) { return t.NitroHungry; }, 19, 20},
        {"online_game_count", [](Achivements& a, double v) { a.online_game_count = static_cast<int>(v); },
         [](const GameDataTotals& t) { return t.Veteran; }, 99, 100},
        {"free_goal_max", [](Achivements& a, double v) { a.free_goal_max = static_cast<int>(v); },
         [](const GameDataTotals& t) { return t.loneRanger; }, 9, 10},
        {"online_win", [](Achivements& a, double v) { a.online_win = static_cast<int>(v); },
         [](const GameDataTotals& t) { return t.KingOfTheField; }, 29, 30},
        {"football_hot_trick", [](Achivements& a, double v) { a.football_hot_trick = static_cast<int>(v); },
         [](const GameDataTotals& t) { return t.Hattrick; }, 0, 1},
    };
    for (const Case& c : cases) {
        for (const bool atEdge : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (atEdge ? " at" : " below"));
            PostGameDataReturn reply;
            // A fresh record and fresh totals for each pass keep one case's value from lighting
            // the badge of another.
            reply.achivements = Achivements{};
            c.set(*reply.achivements, atEdge ? c.at : c.below);
            GameDataTotals totals;
            ASSERT_TRUE(ApplyPostGameDataReturn(reply, totals, 0));
            EXPECT_EQ(c.badge(totals), atEdge);
        }
    }
}

TEST(PostGameDataReturnTest, SumsAndNarrowingStayInRangeAndTheRecordRoundTrips) {
    PostGameDataReturn reply = GoodRecord();
    // The sums have to stop at the ends of int: INT_MAX plus the 3 easy cones of GoodRecord stays
    // INT_MAX, and INT_MIN plus -1 stays INT_MIN. Plain int addition would be undefined behaviour
    // in both.
    reply.easy_score = INT_MAX;
    reply.achivements->ad_video_watched = INT_MIN;
    reply.achivements->ad_video_watched_v1 = -1;
    // This is far beyond the range of float, so the narrowing has to stop at FLT_MAX and not give
    // infinity.
    reply.achivements->online_wallwalk = 1e300;
    reply.achivements->dune = 12.5;
    // The totals below are made from the record read back, so the extreme values also have to
    // survive the trip through JSON text.
    const auto read = ReadPostGameDataReturn(nlohmann::json(reply).dump());
    ASSERT_TRUE(read && read->achivements);
    EXPECT_EQ(nlohmann::json(*read), nlohmann::json(reply));
    GameDataTotals totals;
    ASSERT_TRUE(ApplyPostGameDataReturn(*read, totals, 45000.5));
    EXPECT_EQ(totals.ConeEasyCount, INT_MAX);
    EXPECT_EQ(totals.ad_video_watched, INT_MIN);
    EXPECT_FLOAT_EQ(totals.WallWalkPeriodOnline, FLT_MAX);
    EXPECT_EQ(totals.DuneTime, "12.5");
    EXPECT_DOUBLE_EQ(totals.LastSyncTime, 45000.5);
    EXPECT_EQ(totals.DidValidateScore, 1);
    // A text where a count belongs, a list where an object belongs and a fuel of 1e30 each make
    // the whole read come back empty, not a record with that one field left out.
    EXPECT_FALSE(ReadPostGameDataReturn(R"({"achivements":{"car_ad_video_watched":{"a":"x"}}})"));
    EXPECT_FALSE(ReadPostGameDataReturn(R"({"achivements":[1]})"));
    EXPECT_FALSE(ReadPostGameDataReturn(R"({"fuel":1e30})"));
}

// Each answer over a journal of known records.
TEST_F(UploadTest, OnlyAGoodAnswerTakesTheJournalEveryOtherKeepsItWholeAndSavesTheProfile) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool good;
        bool serverDown = false;
    };
    const std::string good = GoodReply();
    const Case cases[] = {
        {"good", LoopbackReply::Ok(good), true},
        {"server error", LoopbackReply::Ok(R"({"Error":"journal refused","score":5})"), false},
        {"garbage", LoopbackReply::Garbage(), false},
        {"truncated", LoopbackReply::Ok(good.substr(0, good.size() / 2)), false},
        {"empty body", LoopbackReply::Ok(""), false},
        {"status 500", LoopbackReply::Status(500), false},
        {"status 500 with a good body", LoopbackReply::Status(500, good), false},
        {"dropped", LoopbackReply::Dropped(), false},
        {"nothing listening", LoopbackReply::Ok(good), false, true},
        {"timeout", LoopbackReply::Ok(good).HeldBy("late"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the profiles in memory and their files have to go. Records left from the case
        // before would make more than the three counted below, and coins of 111 from the good case
        // would show up in the failed ones.
        GameData::ClearProfiles();
        for (const char* ext : {".data", ".profile"}) std::filesystem::remove(InData(userId + ext));
        Answer(c.reply);
        // Keeps the timeout case short: its answer is held until "late" is opened after the loop,
        // so only this limit can end the request.
        GameDataUploader::RequestTimeout = 1.0;
        // A server started and stopped at once yields a port number on which nothing listens any
        // more.
        LoopbackHttpServer closed;
        const int closedPort = closed.port();
        closed.Stop();
        if (c.serverDown) {
            nlohmann::json settings;
            settings["scheme"] = "http";
            // Every host key gets the closed port, so no request of this case can reach the live
            // server through another key.
            for (const auto& key : ConfigFile::ServerHostKeys()) settings["hosts"][key] = "127.0.0.1:" + std::to_string(closedPort);
            ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));
        }
        const auto journal = WriteKnownRecords();
        const Outcome outcome = RunUpload();
        ConfigFile::SetUserId(userId);
        // The hosts go back to the live server after each case, before any check, so that the next
        // case does not inherit the closed port.
        nlohmann::json settings;
        settings["scheme"] = "http";
        for (const auto& key : ConfigFile::ServerHostKeys()) settings["hosts"][key] = server.host();
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));

        EXPECT_EQ(outcome.succeeded, c.good ? 1 : 0);
        EXPECT_EQ(outcome.failed, c.good ? 0 : 1);
        EXPECT_FALSE(Profile().Uploading);
        // This holds for the good answer as well: an emptied journal file is still a journal,
        // ready for the next records.
        EXPECT_TRUE(Profile().HasJournal());
        EXPECT_EQ(Profile().Coins, c.good ? 111 : 0);
        EXPECT_TRUE(std::filesystem::exists(InData(userId + ".profile")));
        const auto after = profiletest::ReadFileBytes(InData(userId + ".data"));
        if (c.good) {
            EXPECT_TRUE(after.empty());
        } else {
            EXPECT_EQ(after, journal);
            std::vector<std::unique_ptr<ActionV0>> records;
            // Equal bytes alone would not show that the journal is usable; it also has to read as
            // the start, the purchase and the share.
            EXPECT_TRUE(JournalReader::Read(after.data(), after.size(), records));
            EXPECT_EQ(records.size(), 3u);
        }
    }
    // Lets go of the answer held for the timeout case.
    server.Open("late");
    // The server's own error text is logged once, by the single case of the ten that carries it.
    EXPECT_EQ(log.CountContaining(" postReply.Error ============ journal refused"), 1u);
}

TEST_F(UploadTest, TheNextGoodUploadSendsTheKeptJournalFollowedByWhatCameSince) {
    Answer(LoopbackReply::Status(500));
    const auto kept = WriteKnownRecords(1);
    EXPECT_EQ(RunUpload().failed, 1);
    Answer(LoopbackReply::Ok(GoodReply()));
    // Returns the whole file and not just the new batch: the three kept records followed by the
    // three new ones.
    const auto both = WriteKnownRecords(2);
    ASSERT_GT(both.size(), kept.size());
    // New records are only appended. The kept bytes stay in front unchanged, which is what lets
    // one post carry both batches as a single journal of 3 + 3 records.
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), both.begin()));
    EXPECT_EQ(RunUpload().succeeded, 1);
    const auto posted = server.RequestsTo(PostPath()).back().parts.back().data;
    EXPECT_EQ(posted, std::string(both.begin(), both.end()));
    std::vector<std::unique_ptr<ActionV0>> records;
    EXPECT_TRUE(JournalReader::Read(reinterpret_cast<const std::uint8_t*>(posted.data()), posted.size(), records));
    EXPECT_EQ(records.size(), 6u);
}

// Has the signature of POSIX read and fails as a disk error does, with -1 and errno set.
ssize_t ReadFails(int, void*, std::size_t) {
    errno = EIO;
    return -1;
}

TEST_F(UploadTest, AnUnreadableJournalPostsAndSavesNothingAndStaysWhole) {
    Answer(LoopbackReply::Ok(GoodReply()));
    const auto journal = WriteKnownRecords();
    // The read function is shared by all journal files, so it is put back right after the upload,
    // before any check.
    JournalFile::SetReadFunction(&ReadFails);
    const Outcome outcome = RunUpload();
    JournalFile::SetReadFunction(nullptr);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(server.Count(PostPath()), 0);
    // This differs from a failed answer, which does save the profile: when the journal cannot be
    // read, the upload ends before the post and writes nothing.
    EXPECT_FALSE(std::filesystem::exists(InData(userId + ".profile")));
    EXPECT_EQ(profiletest::ReadFileBytes(InData(userId + ".data")), journal);
    EXPECT_FALSE(Profile().Uploading);
    EXPECT_TRUE(Profile().HasJournal());
}

TEST_F(UploadTest, AnIdChangeWhileTheAnswerIsOnItsWayLeavesTheNewIdsProfileAlone) {
    Answer(LoopbackReply::Ok(GoodReply()).HeldBy("reply"));
    WriteKnownRecords();
    Outcome outcome;
    // RunUpload would wait for the end, while this test has to act between the post and its
    // answer.
    GameData::Upload([&] { ++outcome.succeeded; }, [&] { ++outcome.failed; });
    Frames(10);   // past the uploader's first wait; the post is then on its way
    ASSERT_TRUE(server.WaitForCount(PostPath(), 1));
    userId = "player2";   // a sign-in with another account meanwhile
    ConfigFile::SetUserId(userId);
    GameData* other = GameData::Current();
    other->Coins = 7;
    other->SaveProfile();
    // The file's bytes are kept now because the coins alone would not show a second save of the
    // same profile.
    const auto otherFile = profiletest::ReadFileBytes(InData("player2.profile"));
    server.Open("reply");
    ASSERT_TRUE(Until([] { return !Exists("uploader"); }));
    EXPECT_EQ(outcome.succeeded, 1);
    // The upload stays bound to the profile it began with: the form names player1, and the totals
    // go there although player2 is current when the answer comes.
    EXPECT_EQ(server.RequestsTo(PostPath()).at(0).Field("user"), "player1");
    EXPECT_EQ(GameData::Get("player1")->Coins, 111);
    EXPECT_EQ(other->Coins, 7);
    EXPECT_EQ(profiletest::ReadFileBytes(InData("player2.profile")), otherFile);
    // Dropping both profiles from memory makes the checks below read the files, so the answer also
    // has to be saved under player1.
    GameData::ClearProfiles();
    EXPECT_EQ(GameData::Get("player1")->Coins, 111);
    EXPECT_EQ(GameData::Get("player2")->Coins, 7);
}

// A trial started while the answer is on its way is not in the journal the answer counts:
// the tank keeps the unit that trial took, the coins their addition, and the next answer,
// which counts them, takes nothing twice.
TEST_F(UploadTest, AnAnswerKeepsWhatRecordsMadeAfterItsJournalWasSentChanged) {
    // With the clock fixed and the last sync set to the same moment, elapsed time plays no part in
    // the fuel figures, and they can be exact.
    const std::int64_t now = engine::DateTime::Make(2026, 3, 14, 12, 0, 0, 0, engine::DateTimeKind::Utc).ticks;
    engine::WallClock::SetTimeSource([now] { return now; });
    GameData& p = Profile();
    p.Fuel = 10.0f;
    p.LastSyncTime = ProfileClock::LocalNowOle();
    GameData::DeductFuel();   // the first trial, written before the upload
    // Takes the write lock off so that the queued record can reach the file; WrittenJournal waits
    // for an empty queue.
    p.SetLockWriting(false);
    WrittenJournal();

    PostGameDataReturn first = GoodRecord();
    // The server counts only the first trial: 10 - 1 = 9.
    first.fuel = 9000;
    Answer(LoopbackReply::Ok(nlohmann::json(first).dump()).HeldBy("reply"));
    GameData::Upload();
    Frames(10);
    ASSERT_TRUE(server.WaitForCount(PostPath(), 1));
    // Made after the journal was sent, so this record and the coins after it are unknown to the
    // first answer. Applied alone, that answer would put the tank back to 9 and the coins to 111;
    // with the two records made again on top, they are 8 and 116.
    GameData::DeductFuel();   // the second trial starts meanwhile
    GameData::AddCoin(5);
    EXPECT_FLOAT_EQ(p.Fuel, 8.0f);
    server.Open("reply");
    ASSERT_TRUE(Until([] { return !Exists("uploader"); }));
    EXPECT_FLOAT_EQ(p.Fuel, 8.0f);
    EXPECT_EQ(p.Coins, 111 + 5);

    PostGameDataReturn second = GoodRecord();
    // This answer counts both trials and the 5 coins. Those records are in the journal it answers,
    // so they must not be made again; otherwise the tank would drop to 7 and the coins rise to
    // 121.
    second.fuel = 8000;
    second.achivements->coins = 116;
    Answer(LoopbackReply::Ok(nlohmann::json(second).dump()));
    p.SetLockWriting(false);   // the second trial is over
    WrittenJournal();
    EXPECT_EQ(RunUpload().succeeded, 1);
    EXPECT_FLOAT_EQ(p.Fuel, 8.0f);
    EXPECT_EQ(p.Coins, 116);
}

} // namespace
