// The recorded operations: stamping, appending, applying, and their exceptions.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "SessionFixture.h"
#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/GameData.h"
#include "profile/ProfileServices.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "session/arena/NetworkBall.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

namespace {

// Starts each test with player 1 driving car -1. Their creation is already in the log, so tests
// compare record counts with an earlier count and not with zero.
class Operations : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        AddPlayer(1, FootballTeam::Red);
        car = MakeCar(1, -1, true);
        // Moves the clock off zero, so a stamp of 5 cannot be mistaken for a time that was never
        // set.
        session->currentTime = 5.0f;
    }
    NetworkRigidbody* car = nullptr;
};

// One row of the table: a call, and the type id of the record it should leave.
struct OpCase {
    const char* name;
    std::function<void(GameSession&)> run;
    std::uint16_t typeId;
    int countdown = 0;   // records of the countdown the operation starts at once
};

// The rows run in this order on one session and build on each other. Player 9, car -7 and ball 3
// are created before the rows that remove them. NosOff leaves a record only while nitro is on and
// the game is not over, so it follows Nos and comes before ShowGameOver.
std::vector<OpCase> Table() {
    return {
        {"AddPlayers", [](GameSession& s) { s.AddPlayers({std::make_shared<GameSessionPlayer>(false, 9, "n")}); }, 14},
        {"RemovePlayers", [](GameSession& s) { s.RemovePlayers(std::vector<std::int32_t>{9}); }, 15},
        {"BallHit", [](GameSession& s) { s.BallHit(-1, {1, 2, 3}); }, 1},
        {"ChangeRoom", [](GameSession& s) { PropertyTable t; t.Set("GameTime", std::int32_t{50}); s.ChangeRoomProperties(t); }, 29},
        {"CreateBall", [](GameSession& s) { s.CreateBall(1, 3, true); }, 4},
        {"CreateCar", [](GameSession& s) { s.CreateCar(1, -7, false, "Dodge_Challenger", {5, 0.5f, 0}, {}, true, ""); }, 5},
        {"DeleteCar", [](GameSession& s) { s.DeleteCar(-7); }, 7},
        {"DriftOn", [](GameSession& s) { s._DriftOn(-1); }, 12},
        {"DriftOff", [](GameSession& s) { s._DriftOff(-1); }, 13},
        {"Jump", [](GameSession& s) { s.Jump(-1, {0, 1, 0}, {1, 0, 0}); }, 17},
        {"Nos", [](GameSession& s) { s.Nos(-1); }, 9},
        {"NosOff", [](GameSession& s) { s.NosOff(-1); }, 11},
        {"PauseGame", [](GameSession& s) { s.PauseGame(); }, 23},
        {"SessionInit", [](GameSession& s) { s.SessionInit("Arena", GameSession::Mode::Multiplayer, GameSession::GameType::Single, 46000.5, false); }, 21},
        {"SessionStart", [](GameSession& s) { s.SessionStart(); }, 22, 1},
        {"SetMyPlayer", [](GameSession& s) { s.SetMyPlayer(1); }, 16},
        {"SetTime", [](GameSession& s) { s.SetTime(60.0f); }, 24},
        {"ShowCount", [](GameSession& s) { s.ShowCount(3); }, 10},
        {"SkipReplay", [](GameSession& s) { s.SkipReplay(); }, 27},
        {"SetPlayerTeam", [](GameSession& s) { s.SetPlayerTeam(1, FootballTeam::Blue); }, 19},
        {"SetPlayerScore", [](GameSession& s) { s.SetPlayerScore(1, {2}); }, 30},
        {"AddExtraTime", [](GameSession& s) { s.AddExtraTime(); }, 31},
        {"ShowGameOver", [](GameSession& s) { s.ShowGameOver(); }, 20},
        {"DeleteBall", [](GameSession& s) { s.DeleteBall(3); }, 6},
    };
}

// Runs the whole table on one session and checks each record as it appears, then the state the
// rows leave together.
TEST_F(Operations, EachStampsAppendsAndApplies) {
    float clock = 5.0f;
    for (const OpCase& c : Table()) {
        session->currentTime = clock;
        const std::size_t before = session->actions.size();
        c.run(*session);
        // One record for the operation plus those of its countdown: SessionStart adds two, every
        // other row one.
        ASSERT_EQ(session->actions.size(), before + 1 + static_cast<std::size_t>(c.countdown)) << c.name;
        // Picks the first record added by this row, which is the operation's own; a countdown
        // record comes after it. With 10 records before the call, this is the one at index 10.
        const ActionPtr& last = *std::next(session->actions.begin(), static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(last->TypeId, c.typeId) << c.name;
        EXPECT_EQ(last->TimeStart, clock) << c.name;
        EXPECT_EQ(last->TimeEnd, clock) << c.name;
        // Gives every row its own time, so a stamp left from an earlier row would not pass. Halves
        // are exact in a float, so the times can be compared for equality.
        clock += 0.5f;
    }
    // Their effects happened on return.
    EXPECT_TRUE(session->isGameOver);
    // The table pauses once. Pausing is a toggle, so a second call would have ended it.
    EXPECT_TRUE(session->gamePaused);
    EXPECT_EQ(session->player->id, 1);
    EXPECT_EQ(session->GetPlayer(1)->team, FootballTeam::Blue);
    EXPECT_EQ(session->FindCar(-7), nullptr);   // created, then deleted
    EXPECT_EQ(session->FindBall(3), nullptr);
    EXPECT_EQ(session->GetPlayer(9), nullptr);   // added, then removed
}

// Players from an online room go through another overload: the actor number becomes the player id
// and the FootballTeam property, here 2, becomes the team. The record is stamped with its start
// only, so TimeEnd stays 0.
TEST_F(Operations, RoomPlayersAreAddedWithEndTimeZero) {
    platform::RoomPlayer info;
    info.nickname = "remote";
    info.actor = 12;
    info.customProperties.Set("FootballTeam", std::int32_t{2});
    session->AddPlayers(std::vector<platform::RoomPlayer>{info});
    ASSERT_EQ(session->actions.back()->TypeId, 14);
    EXPECT_EQ(session->actions.back()->TimeStart, 5.0f);
    EXPECT_EQ(session->actions.back()->TimeEnd, 0.0f);
    ASSERT_TRUE(session->GetPlayer(12));
    EXPECT_EQ(session->GetPlayer(12)->name, "remote");
    EXPECT_EQ(session->GetPlayer(12)->team, FootballTeam::Blue);
    EXPECT_EQ(session->GetPlayer(12)->realOwner.actor, 12);
    // The lookup by room player has to find the same player object as the lookup by id.
    EXPECT_EQ(session->GetPlayer(info), session->GetPlayer(12));
    session->RemovePlayers(std::vector<platform::RoomPlayer>{info});
    EXPECT_EQ(session->GetPlayer(12), nullptr);
    const std::size_t count = session->actions.size();
    // An empty list leaves no record at all, not an empty one.
    session->AddPlayers(std::vector<platform::RoomPlayer>{});
    EXPECT_EQ(session->actions.size(), count);
}

// Runs the same table with the full replay flag set: the log, the cars and the game-over state
// must stay as they were. Pausing still works, since a viewer can stop the replay, but it is not
// recorded.
TEST_F(Operations, AFullReplayRecordsAndAppliesNothingButThePause) {
    GameManager::IsFullReplay = true;
    const std::size_t count = session->actions.size();
    const std::size_t cars = session->cars.size();
    for (const OpCase& c : Table()) {
        // Left out of the loop because it would flip gamePaused, and the checks below expect it to
        // start out false.
        if (std::string(c.name) == "PauseGame") continue;
        c.run(*session);
    }
    EXPECT_EQ(session->actions.size(), count);
    EXPECT_EQ(session->cars.size(), cars);
    EXPECT_FALSE(session->isGameOver);
    // Refused creations return null, so callers must check the result before using it.
    EXPECT_EQ(session->CreateBall(1, 3, true), nullptr);
    EXPECT_EQ(session->CreateCar(1, -9, true, "Dodge_Challenger", {}, {}, false, ""), nullptr);
    session->PauseGame();
    EXPECT_TRUE(session->gamePaused);
    session->PauseGame();
    EXPECT_FALSE(session->gamePaused);
    EXPECT_EQ(session->actions.size(), count);
}

// With the last argument false the ball belongs to someone else. It exists and can be found by id,
// but it is hidden and does not become myBall. Neither its creation nor its deletion reaches the
// log, so the count is the same at the end.
TEST_F(Operations, AForeignBallIsAppliedButNeverLogged) {
    const std::size_t count = session->actions.size();
    EXPECT_TRUE(session->CreateBall(1, 44, false));
    ASSERT_NE(session->FindBall(44), nullptr);
    EXPECT_FALSE(session->FindBall(44)->visible);
    EXPECT_EQ(session->myBall.get(), nullptr);
    session->DeleteBall(44);
    EXPECT_EQ(session->FindBall(44), nullptr);
    EXPECT_EQ(session->actions.size(), count);
}

// Three ways to end without a record: an unknown car only logs a message, a car whose nitro is off
// is left alone, and after game over the nitro is switched off but not recorded.
TEST_F(Operations, NosOffOfAnUnknownCarOrAfterGameOver) {
    log.Clear();
    session->NosOff(77);
    EXPECT_TRUE(log.Has("unable to find car 77"));
    EXPECT_EQ(TypeCount(11), 0);
    session->NosOff(-1);   // nitro not on: nothing
    EXPECT_EQ(TypeCount(11), 0);
    session->Nos(-1);
    EXPECT_TRUE(car->nosOn);
    // Set while the nitro is burning, so the next call has something to switch off.
    session->isGameOver = true;
    session->NosOff(-1);
    EXPECT_FALSE(car->nosOn);
    EXPECT_EQ(TypeCount(11), 0);
}

// Burn time adds up over separate burns, and each award is paid once. The first 20 s earn 500; one
// more second, 21 in all, earns nothing new; after 80 more, half of 101 is 50.5 and the second 500
// follows.
TEST_F(Operations, OnlineNitroTimeEarnsTheTwoAwardsOnce) {
    ProfileServices::UserId = [] { return std::string("nitro-user"); };
    GameData* profile = GameData::Current();
    ASSERT_NE(profile, nullptr);
    session->gameType = GameSession::GameType::Multiplayer;
    // One burn from switching on to switching off, with the time in between run in frames of 0.05
    // s.
    auto burn = [&](double seconds) {
        session->Nos(-1);
        RunSeconds(seconds, 0.05);
        session->NosOff(-1);
    };
    const int xp = profile->MYXP;
    burn(20.0);
    EXPECT_EQ(profile->MYXP, xp + 500);
    burn(1.0);
    EXPECT_EQ(profile->MYXP, xp + 500);
    burn(80.0);   // 101 s in all: half is past 50
    EXPECT_EQ(profile->MYXP, xp + 1000);
    // The profiles and the replaced user id are shared by the whole test program and the fixture
    // does not reset them, so they are put back here.
    GameData::ClearProfiles();
    ProfileServices::ResetToDefaults();
}

// The choice is random, so the test can only check that each of 20 draws is in the list.
TEST_F(Operations, RandomCarIsOneOfTheFive) {
    for (int i = 0; i < 20; ++i) {
        const std::string name = session->GetRandomCar();
        EXPECT_NE(std::find(session->aiCars.begin(), session->aiCars.end(), name), session->aiCars.end());
    }
    EXPECT_EQ(session->aiCars.size(), 5u);
    EXPECT_EQ(session->aiCars.front(), "Dodge_Challenger");
}

// Sends the avatar lookup to a local HTTP server, so a test decides what each reply holds.
class AvatarDownload : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        nlohmann::json j;
        j["scheme"] = "http";
        // Every known server host is redirected, so no request of these tests leaves the machine.
        for (const auto& key : ConfigFile::ServerHostKeys()) j["hosts"][key] = server.host();
        ASSERT_TRUE(ConfigFile::LoadServerSettings(j.dump()));
    }
    void TearDown() override {
        // The settings are loaded again after the server stops; otherwise later tests would still
        // be directed to it.
        server.Stop();
        ConfigFile::ReloadServerSettings();
        SessionFixture::TearDown();
    }
    // A human player with a profile id and no picture yet, which is what starts a lookup when the
    // player is added.
    std::shared_ptr<GameSessionPlayer> Remote() {
        auto p = std::make_shared<GameSessionPlayer>(false, 5, "remote");
        p->profileId = "prof5";
        return p;
    }
    // Replies arrive through a real socket at no fixed frame, so this steps until the condition
    // holds and returns whether it did.
    bool Until(const std::function<bool()>& done) { return StepUntil(*clock, done, 2000, 0.0); }
    LoopbackHttpServer server;
};

// The lookup takes two requests: a post that returns the picture's address, then the download
// itself. Here the first succeeds and the second gets a 404, so the logged message ends with the
// address and the player stays without an image.
TEST_F(AvatarDownload, PostsTheThreeFieldsAndLogsFailures) {
    server.On("/Brimhalt/get_player_info.jsp",
              LoopbackReply::Ok(R"({"error":"","avatar_url":")" + server.Url("/pic.png") + R"("})"));
    server.On("/pic.png", LoopbackReply::Status(404));
    session->AddPlayers({Remote()});
    ASSERT_TRUE(Until([&] { return log.Contains("Error downloading avatar image for player: prof5 : " + server.Url("/pic.png")); }));
    auto requests = server.RequestsTo("/Brimhalt/get_player_info.jsp");
    ASSERT_EQ(requests.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
    // field begins with the profile id and the separator, and what follows is not checked.
    EXPECT_EQ(requests[0].Field("userID").rfind("prof5_#$_", 0), 0u);
    EXPECT_TRUE(requests[0].HasField("bundle"));
    EXPECT_TRUE(requests[0].HasField("myID"));
    EXPECT_FALSE(session->GetPlayer(5)->image);
}

TEST_F(AvatarDownload, TheDownloadedPictureBecomesThePlayersImage) {
    engine::Picture picture;
    picture.width = picture.height = 2;
    // Two by two pixels of four bytes each make the 16 bytes.
    picture.rgba.assign(16, 200);
    const auto png = engine::ImageCodec::EncodePNG(picture);
    server.On("/Brimhalt/get_player_info.jsp",
              LoopbackReply::Ok(R"({"error":"","avatar_url":")" + server.Url("/pic.png") + R"("})"));
    server.On("/pic.png", LoopbackReply::Ok(std::string(png.begin(), png.end()), "image/png"));
    // Kept here because the image is set on this same object, which the wait below watches.
    auto p = Remote();
    session->AddPlayers({p});
    ASSERT_TRUE(Until([&] { return p->image != nullptr; }));
    session->AddPlayers({p});   // already pictured: no second lookup (and a logged duplicate)
    // Gives an unwanted second lookup a few frames to reach the server before the requests are
    // counted.
    RunFrames(5);
    EXPECT_EQ(server.Count("/Brimhalt/get_player_info.jsp"), 1);
}

// An error can come in the body of a successful reply or as a server status. Both log the same
// opening text, and the first case adds the reply's own message.
TEST_F(AvatarDownload, ReplyErrorsAndServerErrorsAreLogged) {
    server.On("/Brimhalt/get_player_info.jsp", LoopbackReply::Ok(R"({"error":"no such user"})"));
    session->AddPlayers({Remote()});
    ASSERT_TRUE(Until([&] { return log.Contains("Error downloading avatar image for player: prof5 : no such user"); }));

    server.On("/Brimhalt/get_player_info.jsp", LoopbackReply::Status(500, "down"));
    auto other = Remote();
    // Id 5 is taken by the first player, and another player under it would count as a duplicate.
    other->id = 6;
    session->AddPlayers({other});
    // The first failure is already in the log with this opening, so the second is seen only when
    // the count reaches two.
    ASSERT_TRUE(Until([&] { return log.CountContaining("Error downloading avatar image for player: prof5 : ") >= 2; }));

    // Computer drivers and players without a profile id are never looked up.
    auto ai = Remote();
    ai->id = 7;
    // The profile id is still set, so this flag alone has to prevent the lookup. The count stays
    // at the two requests made above.
    ai->isAI = true;
    session->AddPlayers({ai});
    RunFrames(5);
    EXPECT_EQ(server.Count("/Brimhalt/get_player_info.jsp"), 2);
}

} // namespace
