// The program's first start: its first scene loads against the development server and a
// frame is drawn at 1280 x 720.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "core/ConfigFile.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequest.h"
#include "support/PlaythroughFixture.h"

namespace {

class FirstSceneSmokePlaythrough : public PlaythroughFixture {};

TEST_F(FirstSceneSmokePlaythrough, FirstSceneLoadsAndDrawsAFrame) {
    EXPECT_EQ(ActiveScene(), content::FirstScene());
    Step(10);
    const engine::Picture frame = Frame();
    EXPECT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.height, kHeight);
    EXPECT_EQ(frame.rgba.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
}

// The fixture's second start: the same data folder, the first scene again.
TEST_F(FirstSceneSmokePlaythrough, ASecondStartKeepsTheDataFolder) {
    engine::PlayerPrefs::SetInt("SmokeMark", 7);
    Restart();
    EXPECT_EQ(ActiveScene(), content::FirstScene());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SmokeMark", 0), 7);
    Step(3);
    EXPECT_EQ(Frame().width, kWidth);
}

// The fixture's view of the server: each request it answered is a line of its log.
TEST_F(FirstSceneSmokePlaythrough, TheServerLogShowsTheRequestsItAnswered) {
    EXPECT_FALSE(DevserverRequested("get_config.jsp"));
    auto request = engine::WebRequest::Get(ConfigFile::InformationServer() + "get_config.jsp");
    request->Send();
    ASSERT_TRUE(StepUntil([] { return engine::WebRequest::pendingCount() == 0; }, 5.0));
    EXPECT_TRUE(DevserverRequested("get_config.jsp"));
}

} // namespace
