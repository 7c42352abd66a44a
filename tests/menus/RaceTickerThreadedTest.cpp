// The race's news ticker against a loopback information server: its reply is parsed on a
// worker and applied only once the worker is done; the shared lines outlive the ticker; a
// ticker gone mid-request leaves the shared busy flag clear.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/WebClientFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "menus/UILabelInGameNews.h"
#include "support/WebPump.h"

namespace {

const char* kRacePath = "/BrimhaltInfo/get_news_2.jsp";

class RaceTickerThreadedTest : public WebClientFixture {
protected:
    void SetUp() override {
        WebClientFixture::SetUp();
        UILabelInGameNews::ResetForTests();
    }
    void TearDown() override {
        UILabelInGameNews::ResetForTests();
        WebClientFixture::TearDown();
    }
    UILabelInGameNews* MakeTicker() {
        auto* go = engine::GameObject::Create("RaceNewsLabel");
        go->AddComponent<engine::UILabel>();
        auto* ticker = go->AddComponent<UILabelInGameNews>();
        ticker->Range = 1.0f;
        ticker->ScrollSpeed = 1.0f;
        return ticker;
    }
    // Frames until done; a reply being parsed is waited for between frames, as the parser is
    // a real thread the manual clock does not drive.
    bool Until(const std::function<bool()>& done) {
        return StepUntil(*clock, [&] {
            for (auto* t : engine::FindObjectsOfType<UILabelInGameNews>()) t->JoinParser();
            return done();
        }, 5000, 1.0 / 60.0);
    }
};

TEST_F(RaceTickerThreadedTest, TheWorkersLinesApplyOnceItIsDoneAndOutliveTheTicker) {
    server.On(kRacePath, LoopbackReply::Ok(nlohmann::json{{"News", "First\nSecond"}, {"NextUpdate", 30}}.dump()));
    UILabelInGameNews* ticker = MakeTicker();
    RunFrames(60);
    EXPECT_EQ(server.Count(kRacePath), 0) << "the first request waits the interval";
    ASSERT_TRUE(Until([&] { return ticker->Text() == "First"; }));
    EXPECT_EQ(server.RequestsTo(kRacePath).front().Field("language"), "EN");
    ASSERT_TRUE(UILabelInGameNews::DownLoadedList);
    EXPECT_EQ(*UILabelInGameNews::DownLoadedList, (std::vector<std::string>{"First", "Second"}));
    EXPECT_FLOAT_EQ(ticker->updateInterval, 30.0f);
    EXPECT_FALSE(UILabelInGameNews::downloadingNews);

    // A new race's ticker shows a stored line at its first line change, before it asks again.
    engine::DestroyImmediate(ticker->gameObject());
    UILabelInGameNews* next = MakeTicker();
    const int asked = server.Count(kRacePath);
    ASSERT_TRUE(Until([&] { return !next->Text().empty(); }));
    EXPECT_EQ(next->Text(), "Second");
    EXPECT_EQ(server.Count(kRacePath), asked);
}

TEST_F(RaceTickerThreadedTest, ATickerGoneMidRequestLeavesTheBusyFlagClear) {
    server.On(kRacePath, LoopbackReply::Ok(nlohmann::json{{"News", "Late"}, {"NextUpdate", 5}}.dump()).HeldBy("answer"));
    UILabelInGameNews* ticker = MakeTicker();
    ASSERT_TRUE(Until([&] { return UILabelInGameNews::downloadingNews; }));
    ASSERT_TRUE(server.WaitForCount(kRacePath, 1));
    engine::DestroyImmediate(ticker->gameObject());
    EXPECT_FALSE(UILabelInGameNews::downloadingNews);

    // A later race's ticker asks again, while the first answer is still held.
    server.On(kRacePath, LoopbackReply::Ok(nlohmann::json{{"News", "Again"}, {"NextUpdate", 5}}.dump()));
    UILabelInGameNews* next = MakeTicker();
    ASSERT_TRUE(Until([&] { return next->Text() == "Again"; }));
    server.Open("answer");
    RunFrames(5);
    ASSERT_TRUE(UILabelInGameNews::DownLoadedList);
    EXPECT_EQ(*UILabelInGameNews::DownLoadedList, std::vector<std::string>{"Again"}) << "nothing applies the dropped answer";
}

TEST_F(RaceTickerThreadedTest, AnUnreadableReplyKeepsTheLines) {
    UILabelInGameNews::DownLoadedList = std::vector<std::string>{"Kept"};
    server.On(kRacePath, LoopbackReply::Ok("not json"));
    UILabelInGameNews* ticker = MakeTicker();
    ASSERT_TRUE(Until([&] { return server.Count(kRacePath) == 1 && !UILabelInGameNews::downloadingNews; }));
    ASSERT_TRUE(UILabelInGameNews::DownLoadedList);
    EXPECT_EQ(UILabelInGameNews::DownLoadedList->front(), "Kept");
    EXPECT_FLOAT_EQ(ticker->updateInterval, 5.0f);
}

} // namespace
