// Push messages from the stand-in to the game: registration before the first scene, the token
// handed on and never logged, topic messages shown as a toast.
#include <mutex>

#include "DeviceUploadsFixture.h"
#include "HttpPost.h"
#include "content/DeviceServicesContent.h"
#include "content/ui/Theme.h"
#include "engine/SceneManager.h"
#include "platform/DesktopNotifications.h"
#include "platform/PushService.h"
#include "profile/InAppRecieptManager.h"
#include "social/InboxManager.h"
#include "startup/FirebaseCloudMessage.h"
#include "tools/devserver/DevLog.h"

namespace {

class PushMessages : public DeviceUploadsFixture {
protected:
    void SetUp() override {
        // Installed before the base SetUp and removed after the base TearDown, so lines logged
        // during either are kept too.
        devserver::SetLogSink([this](const std::string& line) {
            std::lock_guard lock(mutex);
            standLog += line + "\n";
        });
        DeviceUploadsFixture::SetUp();
        platform::PushService::ResetForTests();
        platform::DesktopNotifications::ResetForTests();
        InAppRecieptManager::PushToken.clear();
        InboxManager::PushToken.clear();
        content::theme::RegisterTheme();
        content::RegisterDeviceServices();
        // The callback runs when the probe scene is built and notes whether the FirebaseCM object
        // exists by then. That is how the test sees that registration comes before the first
        // scene.
        engine::SceneRegistry::Add("PushProbe", [this] { cmBeforeScene = engine::GameObject::Find("FirebaseCM") != nullptr; });
    }
    void TearDown() override {
        DeviceUploadsFixture::TearDown();
        platform::PushService::ResetForTests();
        platform::DesktopNotifications::ResetForTests();
        InAppRecieptManager::PushToken.clear();
        InboxManager::PushToken.clear();
        devserver::SetLogSink(nullptr);
    }
    void StartGame() {
        engine::SceneManager::LoadScene("PushProbe");
        RunFrames(1);
    }
    // Returns a copy made under the lock, as the sink may append at the same time.
    std::string StandLog() {
        std::lock_guard lock(mutex);
        return standLog;
    }

    std::mutex mutex;
    std::string standLog;
    bool cmBeforeScene = false;
};

TEST_F(PushMessages, TheTokenReachesTheStoreAndTheInboxAndGeneralIsSubscribed) {
    StartGame();
    EXPECT_TRUE(cmBeforeScene);
    // The subscription is the sign to wait for; the token is read once a topic is listed.
    ASSERT_TRUE(Until([] { return !platform::PushService::SubscribedTopics().empty(); }));
    const std::string token = InAppRecieptManager::PushToken;
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(InboxManager::PushToken, token);
    EXPECT_EQ(platform::PushService::SubscribedTopics(), (std::vector<std::string>{"general"}));
    EXPECT_TRUE(log.Contains("Firebase : received a registration token"));
    EXPECT_EQ(log.CountContaining(token), 0);
    EXPECT_EQ(StandLog().find(token), std::string::npos);

    // A message to "general" shows within one poll, once.
    const auto sent = HttpPost(stand->port(), "/BrimhaltPush/send.jsp",
                               FormEncode({{"topic", "general"}, {"title", "Drift night"}, {"body", "Double coins till 10"}}));
    ASSERT_TRUE(sent);
    // One poll interval and half a second more, in steps of 0.25 s, so at least one poll falls
    // inside.
    RunSeconds(platform::PushService::kPollSeconds + 0.5, 0.25);
    ASSERT_TRUE(Until([] { return platform::DesktopNotifications::shownCount() == 1; }));
    const auto toast = platform::DesktopNotifications::Current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->title, "Drift night");
    EXPECT_EQ(toast->text, "Double coins till 10");
    // Three more polls go by with the count still at 1, so a message already shown is not shown
    // again.
    RunSeconds(3 * platform::PushService::kPollSeconds, 0.25);
    EXPECT_EQ(platform::DesktopNotifications::shownCount(), 1);
    EXPECT_FALSE(platform::DesktopNotifications::Current());   // gone after its 6 s
}

TEST_F(PushMessages, ABadDependencyStatusBringsNoToken) {
    platform::PushService::Script script;
    // The status turns up as the number at the end of the logged error below.
    script.status = 2;
    platform::PushService::SetScript(script);
    StartGame();
    RunSeconds(2.0, 0.25);
    EXPECT_TRUE(InAppRecieptManager::PushToken.empty());
    EXPECT_FALSE(platform::PushService::HasToken());
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: 2"));
    EXPECT_EQ(Records("push_devices").size(), 0u);
}

TEST_F(PushMessages, ARegistrationWithoutATokenBringsNone) {
    platform::PushService::Script script;
    // Unlike the bad status above, registration itself runs here but brings no token, which the
    // game logs on its own line.
    script.noToken = true;
    platform::PushService::SetScript(script);
    StartGame();
    ASSERT_TRUE(Until([&] { return log.Contains("Push : no registration token"); }));
    // Two more seconds give a late token the chance to show up.
    RunSeconds(2.0, 0.25);
    EXPECT_TRUE(InAppRecieptManager::PushToken.empty());
    EXPECT_FALSE(platform::PushService::HasToken());
}

TEST_F(PushMessages, PollRepliesDropBadEntriesAndCutLongFields) {
    // Five entries go in and two come out. Entry "1" is whole; the bare 7 is not an object, the
    // third has no id, and the fourth has a number for its id, so these three are dropped. Entry
    // "2" stays, its 300-character title cut to kMaxTitle and its numeric body read as empty.
    const auto messages = platform::PushService::ReadPollReply(
        R"({"messages": [{"id": "1", "title": "ok", "body": "b"}, 7, {"title": "no id"}, {"id": 5},)"
        R"( {"id": "2", "title": ")" + std::string(300, 't') + R"(", "body": 3}], "error": ""})");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "ok");
    EXPECT_EQ(messages[1].title.size(), platform::PushService::kMaxTitle);
    EXPECT_EQ(messages[1].body, "");
    // An empty reply, the wrong outer type, a list that is a number and text that is not JSON all
    // give an empty list.
    for (const char* bad : {"", "[]", "{\"messages\": 3}", "not json"})
        EXPECT_TRUE(platform::PushService::ReadPollReply(bad).empty()) << bad;
}

} // namespace
