// The small developer components: the support facts and their copy, the lifecycle logger, the
// crash and memory test and the placeholders' messages.
#include <gtest/gtest.h>

#include <string>

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/UILabel.h"
#include "menus/CrashApp.h"
#include "menus/Debugger.h"
#include "menus/DevPlaceholders.h"
#include "menus/ShowPlayerID.h"
#include "platform/Clipboard.h"
#include "platform/CrashReporting.h"
#include "platform/GamesPlatform.h"
#include "support/EngineFixture.h"

namespace {

// The platform services keep static state, so TearDown resets them before the engine goes down;
// otherwise a sign-in, copied text or reported error would reach the next test.
class SmallDevComponents : public EngineFixture {
protected:
    void TearDown() override {
        platform::Clipboard::ResetForTests();
        platform::CrashReporting::ResetForTests();
        platform::GamesPlatform::ResetForTests();
        EngineFixture::TearDown();
    }
    // Builds a fresh label and component, lets one frame fill the label, then triggers the copy.
    // The caller gets the label's text as the result and finds the copied text on the clipboard.
    std::string ShownFacts() {
        engine::GameObject* go = engine::GameObject::Create("Facts");
        auto* label = go->AddComponent<engine::UILabel>();
        auto* shower = go->AddComponent<ShowPlayerID>();
        shower->PlayerID = label;
        RunFrames(1);
        EXPECT_EQ(label->maxLineCount(), 10);
        shower->ReceiveMessage("CopyDebugInfo", {});
        return label->text();
    }
    // Counts line ends, adding 0 or 1 per character, so a last line without a newline would not be
    // counted.
    static int Lines(const std::string& text) {
        int lines = 0;
        for (char c : text) lines += c == '\n';
        return lines;
    }
    DebugLogCapture debugLog;
};

// The copy has 8 lines in both cases. Signed out, the label drops the Id and Name lines, which
// leaves 6 and makes Version the first one.
TEST_F(SmallDevComponents, SupportFactsShowIdOnlyWhenSignedInAndAlwaysCopyIt) {
    struct Case {
        bool signedIn;
        const char* labelStart;
        int labelLines;
    };
    for (const Case c : {Case{false, "Version : ", 6}, Case{true, "Id : ", 8}}) {
        // Each case starts signed out, so the order of the cases does not matter.
        platform::GamesPlatform::ResetForTests();
        if (c.signedIn) platform::GamesPlatform::SignInNow();
        ASSERT_EQ(platform::GamesPlatform::IsSignedIn(), c.signedIn);
        const std::string label = ShownFacts();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(label.rfind(c.labelStart, 0), 0u) << label;
        EXPECT_EQ(Lines(label), c.labelLines) << label;
        EXPECT_NE(label.find("\nMultiplayer Version : -1\n"), std::string::npos) << label;
        const std::string copied = platform::Clipboard::GetText();
        EXPECT_EQ(copied.rfind("Id : " + ConfigFile::UserId() + "\nName : ", 0), 0u) << copied;
        EXPECT_EQ(Lines(copied), 8) << copied;
        // The closing newline is what lets the count of 8 stand for 8 full lines.
        EXPECT_EQ(copied.substr(copied.size() - 1), "\n");
    }
}

TEST_F(SmallDevComponents, TheLifecycleLoggerLogsEachSwitchedOnStepOnceWithItsObject) {
    engine::SceneRegistry::Add("DevLoggerScene", [] {});
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    // The marker is inactive before the logger is added, so logDeactivate is already off when the
    // first lifecycle step runs.
    marker->SetActive(false);
    auto* logger = marker->AddComponent<Debugger>();
    logger->logDeactivate = false;
    // Without this the scene load would destroy the marker before it could log OnSceneLoaded.
    engine::DontDestroyOnLoad(marker);
    marker->SetActive(true);
    RunFrames(1);
    engine::SceneManager::LoadScene("DevLoggerScene");
    RunFrames(2);
    marker->SetActive(false);
    engine::SceneManager::LoadScene("DevLoggerScene");
    RunFrames(2);   // inactive: not heard
    // Built while the marker still exists, since its instance id is part of each logged line.
    const std::string head = "======================== Marker : " + std::to_string(marker->GetInstanceID());
    engine::DestroyImmediate(marker);
    // The scene was loaded twice, but the second load came while the marker was inactive, so a
    // count of 1 holds for that step too. The spaces at the ends matter because the match is
    // exact.
    for (const char* step : {" OnCreate ", " OnActivated ", " OnStart ", " OnSceneLoaded DevLoggerScene", " OnDestroyed "})
        EXPECT_EQ(debugLog.CountExact(head + step), 1u) << step;
    EXPECT_EQ(debugLog.CountExact(head + " OnDeactivated "), 0u) << "switched off";
    for (const auto& entry : debugLog.Entries()) {
        if (entry.message.rfind(head, 0) == 0) {
            EXPECT_EQ(entry.contextName, "Marker");
        }
    }
}

TEST_F(SmallDevComponents, CrashAppReportsOnceAndTheRunGoesOn) {
    // Reporting is started first so that the failure has somewhere to be recorded.
    platform::CrashReporting::Initialize("test", "1", "");
    auto* crash = engine::GameObject::Create("Crash")->AddComponent<CrashApp>();
    crash->ReceiveMessage("OnClick", {});
    RunFrames(1);
    EXPECT_EQ(platform::CrashReporting::ReportedErrors(), std::vector<std::string>{"CrashApp test failure"});
    EXPECT_TRUE(debugLog.Has("CrashApp"));

    crash->ReceiveMessage("ToggleMemoryTest", {});
    RunFrames(2);
    // The memory test adds kPerFrame values in each frame while start is true, so two frames give
    // twice that number.
    EXPECT_EQ(crash->doubles.size(), 2 * CrashApp::kPerFrame);
    EXPECT_EQ(crash->doubles.back(), 756656.0);
    crash->start = false;
    RunFrames(1);
    // The size is unchanged after another frame: clearing start stops the growth but keeps what
    // was allocated.
    EXPECT_EQ(crash->doubles.size(), 2 * CrashApp::kPerFrame);
}

TEST_F(SmallDevComponents, PlaceholdersOnlyLog) {
    TestClass().TestFunc();
    engine::GameObject* go = engine::GameObject::Create("Chat");
    auto* chat = go->AddComponent<Chatting>();
    chat->ReceiveMessage("StartChatting", engine::Value(go));
    chat->ReceiveMessage("CloseChatting", engine::Value(go));
    // A plain value type with its defaults; it needs no game object.
    const SlamJam jam;
    EXPECT_EQ(jam.key, "SelectedSlam");
    EXPECT_EQ(jam.audios, std::vector<std::string>{"dubstep"});
    for (const char* line : {"TestFunc", "StartChatting", "CloseChatting"}) EXPECT_TRUE(debugLog.Has(line)) << line;
}

} // namespace
