// The desktop's toasts: one at a time for 6 s of the real clock, ten at most waiting, a
// close brings the next; one shown while the window is not focused asks for attention.
#include "engine/Application.h"
#include "platform/DesktopNotifications.h"
#include "support/EngineFixture.h"

namespace {

using platform::DesktopNotifications;

class DesktopNotificationsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DesktopNotifications::ResetForTests();
        engine::Application::ResetForTests();
    }
    void TearDown() override {
        DesktopNotifications::ResetForTests();
        engine::Application::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(DesktopNotificationsTest, OneAtATimeForSixSecondsAndTenWaiting) {
    for (int i = 0; i < 12; ++i) DesktopNotifications::Show("t" + std::to_string(i), "text");
    EXPECT_EQ(DesktopNotifications::Current()->title, "t0");
    EXPECT_EQ(DesktopNotifications::waiting(), 10u);   // the twelfth was dropped
    EXPECT_TRUE(log.Contains("too many waiting"));
    RunSeconds(5.9, 0.1);
    EXPECT_EQ(DesktopNotifications::Current()->title, "t0");
    RunSeconds(0.2, 0.1);
    EXPECT_EQ(DesktopNotifications::Current()->title, "t1");
    DesktopNotifications::Close();
    EXPECT_EQ(DesktopNotifications::Current()->title, "t2");
    for (int i = 0; i < 9; ++i) DesktopNotifications::Close();
    EXPECT_FALSE(DesktopNotifications::Current());
    EXPECT_EQ(engine::Application::attentionRequests(), 0);   // focused all along
}

TEST_F(DesktopNotificationsTest, AToastWhileUnfocusedAsksForAttention) {
    engine::Application::SetFocused(false);
    DesktopNotifications::Show("Brimhalt", "Come back");
    EXPECT_EQ(engine::Application::attentionRequests(), 1);
    DesktopNotifications::Show("Brimhalt", "Waiting");   // waits: no second request yet
    EXPECT_EQ(engine::Application::attentionRequests(), 1);
    DesktopNotifications::Close();
    EXPECT_EQ(engine::Application::attentionRequests(), 2);
}

} // namespace
