/*
 * Exercises the clients that fetch a player's ban state, name, heartbeat, time event and splash
 * advert from a web server. A test scripts a reply for a path on the fixture's loopback server,
 * starts the client, runs until a condition holds, then compares the requests received with what
 * was stored or logged. Replies can be swapped while a client is running, which is how a failure
 * followed by a success is staged. Results land in static fields and preferences, so values left
 * by one step matter to the next. The ban countdown uses a separate wall clock that moves only
 * when a test moves it.
 */
#include <cstdint>
#include <string>

#include "SignInFixture.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/render/Texture2D.h"
#include "garage/GarageName.h"
#include "rankings/AdInfo.h"
#include "startup/DownloadAdInfo.h"
#include "startup/PlayerHeartbeat.h"
#include "ui/Translations.h"

namespace {

// Adds a hand-driven wall clock to the sign-in fixture. Waiting for replies does not advance
// wallTicks, so the ban texts depend only on explicit calls to Wall.
class PlayerClientsTest : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        // The lambda reads the member on each call, so a later Wall takes effect without
        // installing the source again. It captures this, so it is valid only as long as the
        // fixture object lives.
        engine::WallClock::SetTimeSource([this] { return wallTicks; });
    }
    // The local wall clock, in ticks of 100 ns.
    void Wall(double seconds) { wallTicks += static_cast<std::int64_t>(seconds * 1e7); }
    // The start is a fixed number of milliseconds after EpochTicks, turned into ticks at 10'000
    // per millisecond. A constant start keeps the countdown results the same on each run.
    std::int64_t wallTicks = engine::DateTime::EpochTicks + 1'700'000'000'000LL * 10'000;
};

// ---- ban information

TEST_F(PlayerClientsTest, TheBanTimeCountsDownOnTheLocalClock) {
    // Only the largest unit is shown, rounded down. Of the 90 s, 60.1 s are left after 29.9 s and
    // still read as 1 min; 59.9 s read as 59 sec, 1.1 s as 1 sec, and the last 0.1 s already gives
    // an empty text.
    PlayerConfig::timeRemaining = 90000;
    PlayerConfig::startTime = engine::WallClock::Now();
    EXPECT_EQ(PlayerConfig::timeLeft(), "1 min(s)");
    Wall(29.9);
    EXPECT_EQ(PlayerConfig::timeLeft(), "1 min(s)");
    Wall(0.2);
    EXPECT_EQ(PlayerConfig::timeLeft(), "59 sec(s)");
    Wall(58.8);
    EXPECT_EQ(PlayerConfig::timeLeft(), "1 sec(s)");
    Wall(1.0);
    EXPECT_EQ(PlayerConfig::timeLeft(), "");
    Wall(100.0);
    EXPECT_EQ(PlayerConfig::timeLeft(), "") << "a ban older than its time";

    // 95'400'000 ms is 26.5 hours, so the short text stops at 1 day while the detail goes on with
    // 2 hours and 30 minutes. The detail leaves out days and hours that are zero but keeps the
    // minutes, which is why three full days end in "0 min(s)" with no hour part.
    struct Case {
        std::int64_t ms;
        const char* left;
        const char* detail;
    } cases[] = {
        {95'400'000, "1 day(s)", "1 day(s)2 hour(s)30 min(s)"},
        {7'200'000, "2 hour(s)", "2 hour(s)0 min(s)"},
        {0, "", "0 min(s)"},
        {86'400'000 * 3LL, "3 day(s)", "3 day(s)0 min(s)"},
    };
    for (const Case& c : cases) {
        PlayerConfig::timeRemaining = c.ms;
        // Restarting the ban at the current clock makes the elapsed time zero. The steps above
        // have moved the clock by 189.9 s, which would otherwise be taken off each case.
        PlayerConfig::startTime = engine::WallClock::Now();
        EXPECT_EQ(PlayerConfig::timeLeft(), c.left) << c.ms;
        EXPECT_EQ(PlayerConfig::timeLeftDetail(), c.detail) << c.ms;
    }
}

TEST_F(PlayerClientsTest, BanMillisecondsAreADecimal64BitInteger) {
    EXPECT_EQ(PlayerConfig::ParseMilliseconds("90000"), 90000);
    EXPECT_EQ(PlayerConfig::ParseMilliseconds("-5"), -5);
    EXPECT_EQ(PlayerConfig::ParseMilliseconds("9223372036854775807"), INT64_MAX);
    // The whole text has to be a number: trailing characters, a leading space and a plus sign are
    // refused, although strtoll would accept the last two. 9223372036854775808 is one above
    // INT64_MAX and must give no value instead of wrapping or being clamped.
    for (const char* bad : {"", "abc", "12a", " 12", "+1", "9223372036854775808", "1.5", "0x10"})
        EXPECT_FALSE(PlayerConfig::ParseMilliseconds(bad).has_value()) << bad;
}

TEST_F(PlayerClientsTest, ABanReplyIsStoredAndItsObjectGoes) {
    // timeRemain arrives as a JSON string, not a number, so it goes through the strict parse
    // tested above.
    server.On(kBanPath, LoopbackReply::Ok(R"({"banned": true, "message": "spam", "timeRemain": "90000"})"));
    PlayerConfig::GetPlayerConfig("u1");
    // The object removes itself once the reply has been handled, so its disappearance is the
    // signal that the static fields can be read.
    ASSERT_GE(SecondsUntil([] { return engine::GameObject::Find("PlayerConfig") == nullptr; }), 0.0);
    EXPECT_TRUE(PlayerConfig::isBanned);
    EXPECT_EQ(PlayerConfig::message, "spam");
    EXPECT_EQ(PlayerConfig::timeRemaining, 90000);
    // The log shows the time through the same formatting as timeLeft: 90000 ms is 90 s, which
    // rounds down to one minute.
    EXPECT_TRUE(log.Has("timeRemaining : 1 min(s)"));
    auto ban = server.RequestsTo(kBanPath);
    ASSERT_EQ(ban.size(), 1u);
    EXPECT_EQ(ban[0].fields, (std::vector<std::pair<std::string, std::string>>{{"userID", "u1"}, {"bundle", "com.tavrosk.brimhalt"}}));
}

TEST_F(PlayerClientsTest, ABadTimeRemainKeepsTheTimeAndTheObject) {
    // 777 is a marker that the reply cannot produce, so finding it afterwards shows that the
    // failed parse wrote nothing.
    PlayerConfig::timeRemaining = 777;
    server.On(kBanPath, LoopbackReply::Ok(R"({"banned": true, "message": "m", "timeRemain": "abc"})"));
    PlayerConfig::GetPlayerConfig("u2");
    ASSERT_TRUE(server.WaitForCount(kBanPath, 1));
    // Ten seconds is more than three of the 3 s retry intervals measured in the next test, so a
    // retry would show up in the request count.
    Play(10);
    // The flag and the message are stored even though the time in the same reply does not parse; a
    // bad time does not undo them.
    EXPECT_TRUE(PlayerConfig::isBanned);
    EXPECT_EQ(PlayerConfig::message, "m");
    EXPECT_EQ(PlayerConfig::timeRemaining, 777);
    // A time that does not parse ends the work halfway: the object stays, the ban request is not
    // repeated, and the name request that follows a complete reply is not sent.
    EXPECT_NE(engine::GameObject::Find("PlayerConfig"), nullptr);
    EXPECT_EQ(server.Count(kBanPath), 1);
    EXPECT_EQ(server.Count(kNamePath), 0);
}

TEST_F(PlayerClientsTest, BanFailuresRetryInsideOneRoutineAndOneNameRequestFollows) {
    for (const bool nullReplies : {false, true}) {
        SCOPED_TRACE(nullReplies);
        // The server's counters run on across both passes of the loop, so each pass measures from
        // its own starting counts.
        const int start = server.Count(kBanPath);
        const int names = server.Count(kNamePath);
        int failures = 3;
        server.On(kBanPath, [&failures, nullReplies](const LoopbackRequest&) {
            // The counter drops on each request, so requests one to three fail and the fourth
            // succeeds. A body of null with a good status has to be retried just like a 503.
            if (failures-- > 0) return nullReplies ? LoopbackReply::Ok("null") : LoopbackReply::Status(503);
            return LoopbackReply::Ok(R"({"banned": false, "message": "", "timeRemain": "0"})");
        });
        PlayerConfig::GetPlayerConfig("u3");
        ASSERT_GE(SecondsUntil([&] { return server.Count(kBanPath) == start + 1; }), 0.0);
        // Requests two to four must each come 3 s after the one before. A second routine running
        // alongside would shorten these gaps or push the total past four.
        for (int i = 2; i <= 4; ++i)
            EXPECT_NEAR(SecondsUntil([&] { return server.Count(kBanPath) == start + i; }), 3.0, 0.1) << i;
        ASSERT_GE(SecondsUntil([] { return engine::GameObject::Find("PlayerConfig") == nullptr; }), 0.0);
        Play(10);
        EXPECT_EQ(server.Count(kBanPath), start + 4) << "one routine";
        EXPECT_EQ(server.Count(kNamePath), names + 1) << "one name request, after the ban reply";
        EXPECT_EQ(engine::FindObjectsOfType<PlayerConfig>().size(), 0u);
    }
}

// ---- player name

TEST_F(PlayerClientsTest, TheNameFormCarriesTheIdWithBundleAndAGoodNameIsStored) {
    // This stored id is sent as myID, while the id passed to the routine is sent as userID. Both
    // get the bundle appended behind a separator, and the bundle also travels alone in its own
    // field.
    ConfigFile::SetUserId("me");
    // The garage label is made before the routine starts, so it is there to receive the name when
    // the reply comes.
    auto* garage = Make<GarageName>("GarageName");
    auto* checker = Make<NetworkChecker>("Host");
    checker->StartRoutine(checker->_GetPlayerInfo("456"));
    ASSERT_GE(SecondsUntil([&] { return garage->shown == "Server Name"; }), 0.0);
    auto name = server.RequestsTo(kNamePath);
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                  {"userID", "456_#$_com.tavrosk.brimhalt"},
                                  {"bundle", "com.tavrosk.brimhalt"},
                                  {"myID", "me_#$_com.tavrosk.brimhalt"}}));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName"), "Server Name");
    EXPECT_EQ(garage->shown, "Server Name");
}

TEST_F(PlayerClientsTest, ANameFailureFallsBackToThePlatformNameOnlyWhenSignedIn) {
    // A non-empty error outranks a usable name, as the "X" case shows, and a name of the wrong
    // JSON type counts as a failure too. The last two cases fail without a sign-in, where the
    // stored name has to survive.
    struct Case {
        LoopbackReply reply;
        bool signedIn;
        const char* stored;
    } cases[] = {
        {LoopbackReply::Ok(R"({"name": "", "error": ""})"), true, "Player"},
        {LoopbackReply::Ok(R"({"name": "X", "error": "no such player"})"), true, "Player"},
        {LoopbackReply::Status(500), true, "Player"},
        {LoopbackReply::Ok("not json"), true, "Player"},
        {LoopbackReply::Ok(R"({"name": 5})"), true, "Player"},
        {LoopbackReply::Ok(R"({"name": "", "error": ""})"), false, "old"},
        {LoopbackReply::Ok(R"({"error": "x"})"), false, "old"},
    };
    auto* checker = Make<NetworkChecker>("Host");
    for (const Case& c : cases) {
        // Without this reset the sign-in of an earlier case would carry over into the two cases
        // that need a signed-out player.
        platform::GamesPlatform::ResetForTests();
        if (c.signedIn) {
            platform::GamesPlatform::Authenticate({});
            Frame();
        }
        // Seeding a known name tells "left alone" apart from "overwritten with the fallback".
        PlayerPrefsWrapper::SetString("playerName", "old");
        server.On(kNamePath, c.reply);
        const int before = server.Count(kNamePath);
        auto routine = checker->StartRoutine(checker->_GetPlayerInfo("1"));
        ASSERT_GE(SecondsUntil([&] { return !routine.IsRunning(); }), 0.0);
        // One request per case: unlike the ban lookup, a failed name request ends the routine and
        // is not repeated.
        EXPECT_EQ(server.Count(kNamePath), before + 1);
        EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName"), c.stored) << c.reply.body << " " << c.signedIn;
    }
}

// ---- heartbeat

TEST_F(PlayerClientsTest, TheHeartbeatKeepsSixtySecondsUntilAGoodReplyAndReadsTheIdEachBeat) {
    ConfigFile::SetUserId("before");
    server.On(kHeartPath, LoopbackReply::Status(500));
    auto* beat = Make<PlayerHeartbeat>("PlayerHeartbeat");
    Frame();
    ASSERT_TRUE(server.WaitForCount(kHeartPath, 1));
    EXPECT_NEAR(SecondsUntil([&] { return server.Count(kHeartPath) == 2; }, 90), 60.0, 0.1);
    server.On(kHeartPath, LoopbackReply::Ok(R"({"refresh": 20, "error": ""})"));
    // The new interval is learned from the reply to this third beat, so the beat itself still
    // comes after the old 60 s. The 20 s gap first appears before the fourth.
    EXPECT_NEAR(SecondsUntil([&] { return server.Count(kHeartPath) == 3; }, 90), 60.0, 0.1);
    ConfigFile::SetUserId("after");   // signed in meanwhile
    EXPECT_NEAR(SecondsUntil([&] { return server.Count(kHeartPath) == 4; }, 90), 20.0, 0.1);
    EXPECT_EQ(server.RequestsTo(kHeartPath)[2].Field("userID"), "before");
    EXPECT_EQ(server.RequestsTo(kHeartPath)[3].Field("userID"), "after") << "the id is read at every beat";
    EXPECT_EQ(server.RequestsTo(kHeartPath)[3].fields.size(), 2u);

    // Zero, a negative number, a value accompanied by an error, text that is not JSON and a number
    // sent as a string must each leave the interval at 20 s.
    for (const char* kept : {R"({"refresh": 0, "error": ""})", R"({"refresh": -4})", R"({"refresh": 9, "error": "no"})",
                             "garbage", R"({"refresh": "5"})"}) {
        server.On(kHeartPath, LoopbackReply::Ok(kept));
        const int count = server.Count(kHeartPath);
        EXPECT_NEAR(SecondsUntil([&] { return server.Count(kHeartPath) == count + 1; }, 90), 20.0, 0.1) << kept;
        // The wait above ends when the request is counted, and its gap was set by the reply before
        // it. Running a frame and reading the field checks the effect of the current reply.
        Frame();
        EXPECT_EQ(beat->interval, 20.0f) << kept;
    }
    EXPECT_TRUE(log.Contains("refresh 0 is out of range, keeping 20 s"));
}

// ---- time event

TEST_F(PlayerClientsTest, TheTimeEventFillsItsFieldsAndRaisesItsEvent) {
    int raised = 0;
    auto token = NetworkChecker::OnGetTimeEvent.Subscribe([&] { ++raised; });
    ConfigFile::SetUserId("u9");
    ConfigFile::SetUserToken("secret-token-9");
    server.On(kTimeEventPath, LoopbackReply::Status(500));
    auto* checker = Make<NetworkChecker>("Host");
    checker->StartRoutine(checker->getTimeEvent());
    ASSERT_GE(SecondsUntil([&] { return server.Count(kTimeEventPath) == 1; }), 0.0);
    // The reply is swapped after the failed first request has been counted, so the retry 8 s later
    // is the one that receives the good body.
    server.On(kTimeEventPath, LoopbackReply::Ok(R"({"now": "n", "nextWeek": "5000", "last_score": 12, "last_overall_rank": 3,
        "lastWeekOverall": [{"userID": "a", "name": "A", "country": "DE", "score": 9, "rank": 1, "avatar": "x"}]})"));
    EXPECT_NEAR(SecondsUntil([&] { return server.Count(kTimeEventPath) == 2; }), 8.0, 0.1);
    ASSERT_GE(SecondsUntil([&] { return raised == 1; }), 0.0);
    auto sent = server.RequestsTo(kTimeEventPath)[1];
    EXPECT_EQ(sent.fields, (std::vector<std::pair<std::string, std::string>>{
                               {"userID", "u9"}, {"accessToken", "secret-token-9"}, {"bundle", "com.tavrosk.brimhalt"}}));
    EXPECT_EQ(GetTimeEvent::now, "n");
    EXPECT_EQ(GetTimeEvent::nextWeek, "5000");
    EXPECT_EQ(GetTimeEvent::last_score, 12);
    EXPECT_EQ(GetTimeEvent::last_overall_rank, 3);
    ASSERT_EQ(GetTimeEvent::lastWeekOverall.size(), 1u);
    EXPECT_EQ(GetTimeEvent::lastWeekOverall[0].country, "DE");
    EXPECT_EQ(GetTimeEvent::lastWeekOverall[0].score, 9);

    // These replies have a good status but unusable content, and the routine ends instead of
    // retrying as it does after a 500. Two of them carry a valid nextWeek of "1" beside a bad
    // value; "5000" must remain, so a reply is accepted whole or not at all.
    for (const char* bad : {"oops", R"({"nextWeek": "1", "last_score": "x"})",
                            R"({"nextWeek": "1", "lastWeekFriends": [{"score": "high"}]})", "null"}) {
        const int count = server.Count(kTimeEventPath);
        server.On(kTimeEventPath, LoopbackReply::Ok(bad));
        auto routine = checker->StartRoutine(checker->getTimeEvent());
        ASSERT_GE(SecondsUntil([&] { return !routine.IsRunning(); }), 0.0);
        EXPECT_EQ(server.Count(kTimeEventPath), count + 1) << "no retry for a malformed reply";
        EXPECT_EQ(raised, 1) << bad;
        EXPECT_EQ(GetTimeEvent::nextWeek, "5000") << bad;
        EXPECT_EQ(GetTimeEvent::last_score, 12) << bad;
    }
}

// ---- splash advert

std::string Jpeg(int w, int h, engine::Color color) {
    engine::Texture2D picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.SetPixel(x, y, color);
    auto bytes = picture.EncodeToJPG();
    // Building the string from a range keeps zero bytes inside the picture, where construction
    // from a character pointer would stop at the first one.
    return std::string(bytes.begin(), bytes.end());
}

// Builds advert replies and runs the downloader to its end. Its tests treat the removal of the
// DownloadAdInfo object as completion, whether the fetch worked or failed.
class AdvertTest : public PlayerClientsTest {
protected:
    std::string Reply(const std::string& picturePath, const std::string& error = "") {
        // The arguments are pasted in without escaping, so they must not contain quotes or
        // backslashes.
        return R"({"name": "spring", "serverImageUrl": ")" + server.Url(picturePath) + R"(", "error": ")" + error + R"("})";
    }
    bool Gone() const { return engine::GameObject::Find("DownloadAdInfo") == nullptr; }
    void Run() {
        Make<DownloadAdInfo>("DownloadAdInfo");
        // A failed ASSERT returns only from this helper; the calling test carries on with its own
        // checks.
        ASSERT_GE(SecondsUntil([&] { return Gone(); }), 0.0) << "every path destroys the object";
    }
};

TEST_F(AdvertTest, AGoodReplyIsStoredVerbatimAndItsPictureWritten) {
    const std::string reply = Reply("/pics/a.jpg");
    server.On(kAdPath, LoopbackReply::Ok(reply));
    server.On("/pics/a.jpg", LoopbackReply::Ok(Jpeg(8, 4, engine::Color(1, 0, 0, 1)), "image/jpeg"));
    Run();
    auto form = server.RequestsTo(kAdPath);
    ASSERT_EQ(form.size(), 1u);
    EXPECT_EQ(form[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                  {"name", "android"},
                                  {"version", "3"},
                                  {"language", Translations::GetReadableName(Translations::CurrentLanguage())},
                                  {"bundle", "com.tavrosk.brimhalt"}}));
    // The preference must equal the reply text character for character, so the client stores what
    // it received and does not write the parsed fields out again.
    EXPECT_EQ(engine::PlayerPrefs::GetString("adInfo"), reply);
    ASSERT_TRUE(DownloadAdInfo::adInfo);
    EXPECT_EQ(DownloadAdInfo::adInfo->name, "spring");
    ASSERT_TRUE(DownloadAdInfo::image);
    EXPECT_EQ(DownloadAdInfo::image->width(), 8);
    std::string file;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(DownloadAdInfo::ImagePath(), file));
    // A JPEG begins with the bytes FF D8, so this shows that encoded picture data reached the
    // file.
    EXPECT_EQ(file.substr(0, 2), "\xFF\xD8");

    // The next start shows the cache while the new fetch fails.
    DownloadAdInfo::ResetForTests();
    server.On(kAdPath, LoopbackReply::Status(500));
    Run();
    // With the fetch failing, the description and the 8 by 4 picture can only come from the
    // preference and the file written by the first run.
    ASSERT_TRUE(DownloadAdInfo::adInfo);
    EXPECT_EQ(DownloadAdInfo::adInfo->name, "spring");
    ASSERT_TRUE(DownloadAdInfo::image);
    EXPECT_EQ(DownloadAdInfo::image->height(), 4);
}

TEST_F(AdvertTest, AFailingPictureKeepsTheOldFileAndAnAdvertErrorKeepsTheCache) {
    server.On(kAdPath, LoopbackReply::Ok(Reply("/pics/a.jpg")));
    server.On("/pics/a.jpg", LoopbackReply::Ok(Jpeg(8, 4, engine::Color(1, 0, 0, 1)), "image/jpeg"));
    Run();
    std::string oldFile;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(DownloadAdInfo::ImagePath(), oldFile));

    // One picture fails on its status, the other arrives with a good status and an image type but
    // does not decode. The second must be caught before it replaces the file.
    for (const LoopbackReply& picture : {LoopbackReply::Status(404), LoopbackReply::Ok("not a picture", "image/jpeg")}) {
        const std::string reply = Reply("/pics/b.jpg");
        server.On(kAdPath, LoopbackReply::Ok(reply));
        server.On("/pics/b.jpg", picture);
        Run();
        EXPECT_EQ(engine::PlayerPrefs::GetString("adInfo"), reply) << "the description is replaced";
        std::string file;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(DownloadAdInfo::ImagePath(), file));
        EXPECT_EQ(file, oldFile) << "the picture is not";
        ASSERT_TRUE(DownloadAdInfo::image);
        EXPECT_EQ(DownloadAdInfo::image->width(), 8);
    }
    EXPECT_TRUE(log.Contains(" cause error : "));

    // By now the cache holds the description pointing at b.jpg, because the picture failures above
    // did not stop it from being stored.
    const std::string cached = engine::PlayerPrefs::GetString("adInfo");
    for (const char* bad : {"", "garbage", R"({"error": 5})"}) {
        // An entry without characters is replaced by a well-formed reply whose error text is set.
        // That covers a refusal by the server as well as replies that do not parse.
        const std::string text = *bad ? bad : Reply("/pics/c.jpg", "no advert");
        server.On(kAdPath, LoopbackReply::Ok(text));
        Run();
        EXPECT_EQ(engine::PlayerPrefs::GetString("adInfo"), cached) << text;
    }
    EXPECT_TRUE(log.Has("Ad error no advert"));
}

TEST_F(AdvertTest, AFirstStartWithoutNetworkLeavesBothNoneAndABadCacheIsIgnored) {
    // The connection is dropped without any HTTP reply, and the object still has to remove itself
    // for Run to pass.
    server.On(kAdPath, LoopbackReply::Dropped());
    Run();
    EXPECT_FALSE(DownloadAdInfo::adInfo);
    EXPECT_FALSE(DownloadAdInfo::image);

    // The text is cut-off JSON and the file below is not a picture. LoadCache is called directly,
    // so no download can hide how the two are handled.
    engine::PlayerPrefs::SetString("adInfo", "[1, 2");
    ASSERT_TRUE(engine::AtomicFile::Write(DownloadAdInfo::ImagePath(), std::string_view("broken")));
    DownloadAdInfo::LoadCache();
    EXPECT_FALSE(DownloadAdInfo::adInfo);
    EXPECT_FALSE(DownloadAdInfo::image);
    EXPECT_TRUE(log.Contains("the cached advert does not read"));
}

} // namespace
