/*
 * Supplies a good server answer and a fixture that drives one journal upload from written records
 * to its callbacks. A test sets the answer first, then writes records, then runs the upload, since
 * the request is served by whatever reply the loopback server holds for the post path. Profile()
 * looks up the current profile on each call, so it follows a change of user id or a clearing of
 * the profiles.
 */
#pragma once
// Journal upload helpers shared by the plain and threaded upload tests (header-only).
#include <nlohmann/json.hpp>

#include <string>

#include "ProfileEngineFixture.h"
#include "profile/PostGameDataReturn.h"

namespace uploadtest {

// A good answer with totals: coins 111, gems 22, fuel 7500, level 12345.
inline PostGameDataReturn GoodRecord() {
    PostGameDataReturn reply;
    reply.score = 4000;
    reply.fuel = 7500;
    reply.level = 12345;
    reply.level_xp = 45;
    reply.rank = 17;
    // easy_score and easy_cones end in one total, 2 + 3 = 5 in ConeEasyCount.
    reply.easy_score = 2;
    Achivements a;
    a.coins = 111;
    a.gems = 22;
    a.easy_cones = 3;
    a.online_win = 30;
    a.car_ad_video_watched = {{"Car_A", 2}};
    reply.achivements = a;
    return reply;
}

inline std::string GoodReply() { return nlohmann::json(GoodRecord()).dump(); }

struct Outcome {
    int succeeded = 0;
    int failed = 0;
};

class UploadFixture : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        server.On(ServerPath("update_name.jsp"), LoopbackReply::Ok(R"({"Error":""})"));
        PlayerPrefsWrapper::SetString("playerName", "Driver");
        PlayerPrefsWrapper::SetString("GUI", "guid-1");
    }

    GameData& Profile() { return *GameData::Current(); }
    std::string PostPath() const { return ServerPath("PostGameData"); }
    void Answer(LoopbackReply reply) { server.On(PostPath(), std::move(reply)); }

    // A few known records, written to the journal.
    std::vector<std::uint8_t> WriteKnownRecords(int extra = 0) {
        // Three records in all: the start, the purchase and the share. The extra number changes
        // only the share's link, so two batches can differ in their bytes.
        GameData::ApplicationStarted();
        GameData::BuyFromVM("car_a");
        GameData::Share("link-" + std::to_string(extra));
        return WrittenJournal();
    }
    std::vector<std::uint8_t> WrittenJournal() {
        GameData& p = Profile();
        // Records reach the file from a writer thread. Reading before the queue is empty and the
        // writer idle could give a journal cut short.
        EXPECT_TRUE(WaitFor([&] { return p.QueuedActions() == 0 && !p.Writing; }));
        return profiletest::ReadFileBytes(InData(p.Guid() + ".data"));
    }

    Outcome RunUpload() {
        Outcome outcome;
        GameData::Upload([&] { ++outcome.succeeded; }, [&] { ++outcome.failed; });
        // The callbacks hold references to the local outcome, so the wait for the uploader object
        // to go has to come before the return.
        EXPECT_TRUE(Until([] { return !Exists("uploader"); }));
        return outcome;
    }
};

} // namespace uploadtest
