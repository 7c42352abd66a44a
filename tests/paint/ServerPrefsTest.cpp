// The customisation backup against a real HTTP server on loopback: what is sent when, the
// journal across failures and runs, and the download into missing customisations.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/PlayerPrefs.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "paint/TextureProjector.h"
#include "ServerPrefsFixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Drives the store frame by frame against the loopback server and compares the requests received,
// the journal file and the log. Saved pairs go from ServerPrefs::Set through a queue to the writer
// thread, which puts them in the journal; the upload routine sends the journal, which is emptied
// once the server accepts. Downloads fill in customisations the player lacks. Tests wait with
// QueueWritten for the writer and with Until for the network, because both run beside the frames.
// Tables of cases call Restart after each case for a fresh engine, server and folder.
class ServerPrefsTest : public ServerPrefsFixture {};

TEST_F(ServerPrefsTest, NothingIsSentWithoutProperIdSignInAndToken) {
    struct Case {
        const char* name;
        void (*withhold)();
        void (*grant)();
    };
    const Case cases[] = {
        {"proper id", [] { ConfigFile::SetHasProperId(false); }, [] { ConfigFile::SetHasProperId(true); }},
        {"sign-in", [] { platform::GamesPlatform::SignOut(); }, [] { platform::GamesPlatform::SignInNow(); }},
        {"token", [] { ConfigFile::SetUserToken(""); }, [] { ConfigFile::SetUserToken(kToken); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture grants all three conditions, so each case takes away one. The journal is
        // written before the store starts, so that something is waiting to be sent while nothing
        // may go out.
        c.withhold();
        WriteJournal({{"Jetfire_projector", "AAAA"}});
        StartStore();
        Frames(200);   // ten seconds
        EXPECT_EQ(server->Count(), 0);
        c.grant();
        EXPECT_TRUE(Until([&] { return server->Count(StorePath("save.jsp")) == 1 && server->Count(StorePath("get.jsp")) == 1; }));
        Restart();
    }
}

TEST_F(ServerPrefsTest, UploadSendsTheFieldsInOrderAndEachCarOnce) {
    // Signed out, the store still journals but sends nothing, so the three Set calls can gather
    // into one upload.
    platform::GamesPlatform::SignOut();
    StartStore();
    ServerPrefs::Set("Jetfire_projector", "first");
    ServerPrefs::Set("Lunchbox_projector", "L");
    ServerPrefs::Set("Jetfire_projector", "second");
    // Without this wait the upload might start before the last pair is in the journal, and more
    // than one request could follow.
    ASSERT_TRUE(QueueWritten());
    platform::GamesPlatform::SignInNow();
    ASSERT_TRUE(Until([&] { return debugLog.Has("Upload declas succeed"); }));
    const auto saves = server->RequestsTo(StorePath("save.jsp"));
    ASSERT_EQ(saves.size(), 1u);
    std::vector<std::string> names;
    for (const auto& [name, value] : saves[0].fields) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"userID", "token", "version", "bundle", "store", "data"}));
    EXPECT_EQ(saves[0].Field("userID"), "player1");
    EXPECT_EQ(saves[0].Field("token"), kToken);
    EXPECT_EQ(saves[0].Field("version"), "0");
    EXPECT_EQ(saves[0].Field("store"), "Decals");
    // The later Jetfire value replaces the first one and keeps its place ahead of Lunchbox.
    EXPECT_EQ(Members(saves[0]), (Pairs{{"Jetfire_projector", "second"}, {"Lunchbox_projector", "L"}}));
    EXPECT_TRUE(JournalBytes().empty());
    EXPECT_EQ(debugLog.CountContaining(kToken), 0);
}

TEST_F(ServerPrefsTest, EarlierJournalGoesFirstAndATornTailIsCut) {
    const std::vector<std::uint8_t> torn{0x11, 'L', 'u', 'n'};
    WriteJournal({{"Jetfire_projector", "old"}, {"SpeedBack_projector", "S"}}, torn);
    std::atomic<int> calls{0};
    // The first save is answered with 500, and not before the reply is opened by name, which
    // leaves time to save more pairs during the upload.
    server->On(StorePath("save.jsp"), [&](const LoopbackRequest&) {
        return ++calls == 1 ? LoopbackReply::Status(500).HeldBy("first") : LoopbackReply::Ok(R"({"Error": ""})");
    });
    StartStore();
    EXPECT_TRUE(debugLog.Contains("ServerPrefs : the journal ends in a torn pair; cut at "));
    ASSERT_TRUE(Until([&] { return debugLog.Contains("Uploading "); }));
    ASSERT_TRUE(server->WaitForCount(StorePath("save.jsp"), 1));
    // Saved while the first upload waits: written after it, behind the earlier pairs.
    ServerPrefs::Set("Jetfire_projector", "new");
    ServerPrefs::Set("Dodge_Challenger_projector", "D");
    Frames(5);
    server->Open("first");
    ASSERT_TRUE(Until([&] { return debugLog.Contains("Upload failed..."); }));
    ASSERT_TRUE(QueueWritten());
    ASSERT_TRUE(Until([&] { return debugLog.Has("Upload declas succeed"); }));
    const auto saves = server->RequestsTo(StorePath("save.jsp"));
    ASSERT_GE(saves.size(), 2u);
    // The refused pairs stay in front and the new ones follow: old, S, new, D. Taking the latest
    // value per car, at the car's first place, gives new, S, D for the second save.
    EXPECT_EQ(Members(saves[0]), (Pairs{{"Jetfire_projector", "old"}, {"SpeedBack_projector", "S"}}));
    EXPECT_EQ(Members(saves[1]),
              (Pairs{{"Jetfire_projector", "new"}, {"SpeedBack_projector", "S"}, {"Dodge_Challenger_projector", "D"}}));
}

TEST_F(ServerPrefsTest, RefusedUploadsKeepTheJournalAndSendItAgain) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool accepted;
    };
    const Case cases[] = {
        {"500", LoopbackReply::Status(500), false},
        {"dropped connection", LoopbackReply::Dropped(), false},
        {"not JSON", LoopbackReply::Ok("<html>busy</html>", "text/html"), false},
        {"server error", LoopbackReply::Ok(R"({"Error": "bad token"})"), false},
        {"lower-case error", LoopbackReply::Ok(R"({"error": "quota"})"), false},
        {"no error field", LoopbackReply::Ok(R"({"saved": 1})"), true},
        {"empty error", LoopbackReply::Ok(R"({"Error": "", "error": ""})"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> calls{0};
        const LoopbackReply first = c.reply;
        // The reply is captured by value and the counter by reference, so calls must live until
        // Restart stops this server at the end of the loop body.
        server->On(StorePath("save.jsp"), [&calls, first](const LoopbackRequest&) {
            return ++calls == 1 ? first : LoopbackReply::Ok(R"({"Error": ""})");
        });
        WriteJournal({{"Jetfire_projector", "J"}});
        StartStore();
        // Waits for either outcome, so that a case taking the wrong turn fails at the checks below
        // instead of running out of frames.
        ASSERT_TRUE(Until([&] { return calls >= 1 && (debugLog.Contains("Upload failed...") || debugLog.Has("Upload declas succeed")); }));
        if (c.accepted) {
            EXPECT_TRUE(JournalBytes().empty());
            // 60 frames are three seconds in which an emptied journal must cause no second save.
            Frames(60);
            EXPECT_EQ(calls.load(), 1);
        } else {
            // Read right after the failure, before the retry: the pair must still be on disk for
            // the second save to carry it.
            EXPECT_FALSE(JournalBytes().empty());
            ASSERT_TRUE(Until([&] { return debugLog.Has("Upload declas succeed"); }));
            const auto saves = server->RequestsTo(StorePath("save.jsp"));
            ASSERT_EQ(saves.size(), 2u);
            EXPECT_EQ(Members(saves[1]), (Pairs{{"Jetfire_projector", "J"}}));
            EXPECT_TRUE(JournalBytes().empty());
        }
        EXPECT_EQ(debugLog.CountContaining(kToken), 0);
        Restart();
    }
}

TEST_F(ServerPrefsTest, SecondStoreDestroysItself) {
    auto* first = StartStore();
    engine::GameObject::Create("Again")->AddComponent<ServerPrefs>();
    // The second component gives way to the Instance already set and takes its GameObject with it,
    // so frames have to pass before the search by name.
    Frames(2);
    EXPECT_EQ(ServerPrefs::Instance.get(), first);
    EXPECT_EQ(engine::GameObject::Find("Again"), nullptr);
}

// Upload() again, between cycles and while a save is in flight, starts nothing: a second
// routine would block the frame on the writer lock. Checked by the routine count before any
// further frame, so a second routine fails the test instead of hanging it.
TEST_F(ServerPrefsTest, UploadAgainStartsNoSecondRoutine) {
    std::atomic<int> calls{0};
    server->On(StorePath("save.jsp"), [&](const LoopbackRequest&) {
        return ++calls == 1 ? LoopbackReply::Ok(R"({"Error": ""})").HeldBy("save") : LoopbackReply::Ok(R"({"Error": ""})");
    });
    WriteJournal({{"Jetfire_projector", "J"}});
    StartStore();
    ASSERT_TRUE(Until([&] { return debugLog.Contains("Uploading "); }));
    ASSERT_TRUE(server->WaitForCount(StorePath("save.jsp"), 1));
    // Taken while the first save is held, so the count includes the running upload routine; any
    // growth after Upload means a second one.
    const std::size_t routines = engine::Routines::ActiveCount();
    ServerPrefs::Upload();   // the first cycle holds the writer lock now
    ASSERT_EQ(engine::Routines::ActiveCount(), routines);
    server->Open("save");
    ASSERT_TRUE(Until([&] { return debugLog.Has("Upload declas succeed"); }));
    Frames(5);   // between cycles
    ServerPrefs::Upload();
    ServerPrefs::Upload();
    ASSERT_EQ(engine::Routines::ActiveCount(), routines);

    // The one routine goes on uploading what is saved later.
    ServerPrefs::Set("Lunchbox_projector", "L");
    ASSERT_TRUE(QueueWritten());
    // Both conditions are needed: calls rises when the server gets the request, the log line
    // follows when the client has handled the reply.
    ASSERT_TRUE(Until([&] { return calls == 2 && debugLog.CountExact("Upload declas succeed") == 2; }));
    Frames(60);
    EXPECT_EQ(calls.load(), 2);
}

class ServerPrefsDownloadTest : public ServerPrefsFixture {
protected:
    // Called before StartStore, so that the download finds a garage car to repaint. The object
    // belongs to the engine: after Restart both pointers are stale until the next call.
    void ShowGarageCar(const std::string& id) {
        car = engine::GameObject::Create(id);
        projector = car->AddComponent<TextureProjector>();
        CarInformations::garageCar = car;
        CarInformations::garageCarId = id;
    }
    engine::GameObject* car = nullptr;
    TextureProjector* projector = nullptr;
};

TEST_F(ServerPrefsDownloadTest, MissingCustomisationsComeFromTheServer) {
    struct Case {
        int quality;
        float factor;
    };
    for (const Case c : {Case{99, 1.0f}, Case{98, 0.5f}}) {
        SCOPED_TRACE(c.quality);
        QualityManager::SetMeasuredForTests(c.quality);
        TextureProjectorSnapshot shown;
        shown.BodyType = 2;
        const std::string text = shown.GetString();
        nlohmann::ordered_json reply;
        reply["Error"] = "";
        reply["Data"]["Jetfire_projector"] = "theirs";
        reply["Data"]["Lunchbox_projector"] = text;
        // Keys that do not name a customisation are refused, so a reply cannot write coins or lock
        // states into the player's store.
        reply["Data"]["Coins"] = "999999";
        reply["Data"]["Jetfire_locked_status"] = "false";
        reply["Data"]["SpeedBack_projector"] = "S";
        server->On(StorePath("get.jsp"), LoopbackReply::Ok(reply.dump()));
        // A local customisation wins over the server's: mine stays, while the absent Lunchbox and
        // SpeedBack entries are filled in.
        PlayerPrefsWrapper::SetString("Jetfire_projector", "mine");
        ShowGarageCar("Lunchbox");
        StartStore();
        // The ServerPrefs preference becomes 1 when the download is complete, so the values below
        // are already stored.
        ASSERT_TRUE(Until([&] { return engine::PlayerPrefs::GetInt("ServerPrefs") == 1; }));
        EXPECT_EQ(PlayerPrefsWrapper::GetString("Jetfire_projector"), "mine");
        EXPECT_EQ(PlayerPrefsWrapper::GetString("Lunchbox_projector"), text);
        EXPECT_EQ(PlayerPrefsWrapper::GetString("SpeedBack_projector"), "S");
        EXPECT_FALSE(PlayerPrefsWrapper::HasKey("Coins"));
        EXPECT_FALSE(PlayerPrefsWrapper::HasKey("Jetfire_locked_status"));
        EXPECT_TRUE(debugLog.Contains("Coins is not a customisation"));
        // Lunchbox is the car on show, so its text also has to reach the live projector, at the
        // factor that goes with the measured quality.
        EXPECT_EQ(projector->customization, text);
        EXPECT_FLOAT_EQ(projector->factor, c.factor);
        EXPECT_EQ(projector->lastSaved.BodyType, 2);
        EXPECT_EQ(debugLog.CountContaining(kToken), 0);
        Restart();
    }
}

TEST_F(ServerPrefsDownloadTest, FailedDownloadsStartAgainAfterFiveSeconds) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        const char* logged;
    };
    const Case cases[] = {
        {"dropped", LoopbackReply::Dropped(), "Download decals failed..."},
        {"500", LoopbackReply::Status(500), "Download decals failed..."},
        {"server error", LoopbackReply::Ok(R"({"Error": "no such player"})"), "ServerPrefs Error no such player"},
        {"not JSON", LoopbackReply::Garbage(), "ServerPrefs Error "},
        {"Data not an object", LoopbackReply::Ok(R"({"Error": "", "Data": [1]})"), "ServerPrefs Error Data is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->On(StorePath("get.jsp"), c.reply);
        StartStore();
        ASSERT_TRUE(Until([&] { return debugLog.Contains(c.logged); }));
        const double failedAt = engine::Time::time();
        // 80 frames of 50 ms are 4 seconds, short of the 5 second pause, so no second request may
        // be seen yet; the 5.5 below leaves room for the frames spent on the request.
        Frames(80);   // four seconds
        EXPECT_EQ(server->Count(StorePath("get.jsp")), 1);
        ASSERT_TRUE(Until([&] { return server->Count(StorePath("get.jsp")) == 2; }));
        EXPECT_LT(engine::Time::time() - failedAt, 5.5);
        // A failed download must not leave the mark that stands for a finished one.
        EXPECT_NE(engine::PlayerPrefs::GetInt("ServerPrefs"), 1);
        Restart();
    }
}

TEST_F(ServerPrefsDownloadTest, NewUserIdDownloadsAgainWithinSixSeconds) {
    StartStore();
    ASSERT_TRUE(Until([&] { return engine::PlayerPrefs::GetInt("ServerPrefs") == 1; }));
    Frames(20);
    // The finished download has set its mark to 1; a changed user id must start another in spite
    // of it, and that request must carry the new id.
    ConfigFile::SetUserId("player2");
    const double changedAt = engine::Time::time();
    ASSERT_TRUE(Until([&] { return server->Count(StorePath("get.jsp")) == 2; }));
    EXPECT_LT(engine::Time::time() - changedAt, 6.5);
    EXPECT_EQ(server->RequestsTo(StorePath("get.jsp"))[1].Field("userID"), "player2");
    EXPECT_TRUE(debugLog.Has("Downloading decals userID :player2"));
}

} // namespace
