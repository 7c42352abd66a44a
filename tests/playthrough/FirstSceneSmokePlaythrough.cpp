// The program's first start: its first scene loads against the development server and a
// frame is drawn at 1280 x 720.
#include <gtest/gtest.h>

#include "content/Content.h"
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

} // namespace
