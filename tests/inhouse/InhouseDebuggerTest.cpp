/*
 * Checks a component that logs the life-cycle steps of its object, scene loads and the interface
 * elements under a mouse click. The tests cause the steps, run frames so that starts, loads and
 * clicks are handled, and then compare the log entries in order. The context name of an entry
 * tells which object it is about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/EventSystem.h"
#include "inhouse/InhouseDebugger.h"
#include "support/CanvasFixture.h"

using QVStandardExt::Utiles::Debugger;

namespace {

class DebuggerTest : public CanvasFixture {
protected:
    // Other log types are left out, so a warning from elsewhere does not upset the expected order
    // or count.
    std::vector<engine::LogEntry> Lines() const {
        std::vector<engine::LogEntry> out;
        for (const auto& e : log.Entries())
            if (e.type == engine::LogType::Log) out.push_back(e);
        return out;
    }
    // Press and release each get their own frame, so the component can see the button go down and
    // then up.
    void Click(float x, float y) {
        engine::Input::SetMousePosition(x, y);
        engine::Input::SetMouseButton(0, true);
        RunFrames(1);
        engine::Input::SetMouseButton(0, false);
        RunFrames(1);
    }
};

TEST_F(DebuggerTest, LogsEveryStepWithTheObject) {
    // The scene is registered with an empty builder, so loading it adds no objects that could
    // disturb the log.
    engine::SceneRegistry::Add("Extra", [] {});
    auto* parent = engine::GameObject::Create("Holder");
    auto* panel = engine::GameObject::Create("Panel");
    panel->AddComponent<Debugger>();
    RunFrames(1);
    panel->SetActive(false);
    panel->SetActive(true);
    panel->transform()->SetParent(parent->transform());
    engine::SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
    RunFrames(1);
    engine::DestroyImmediate(panel);
    std::vector<std::string> messages;
    for (const auto& e : Lines()) {
        messages.push_back(e.message);
        // The scene load message does not name the panel in its text, so the context is what ties
        // it to the object.
        EXPECT_EQ(e.contextName, "Panel");
    }
    // Switching the panel off and on repeats OnActivated but neither OnCreate nor OnStart.
    // Destroying an active panel logs OnDeactivated before OnDestroyed.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "========================Panel OnCreate ", "========================Panel OnActivated ",
                            "========================Panel OnStart ", "========================Panel OnDeactivated ",
                            "========================Panel OnActivated ",
                            "========================Panel OnTransformParentChanged ",
                            "Level Loaded Extra, mode : Additive", "========================Panel OnDeactivated ",
                            "========================Panel OnDestroyed "}));
}

TEST_F(DebuggerTest, SingleLoadName) {
    engine::SceneRegistry::Add("Next", [] {});
    auto* keeper = engine::GameObject::Create("Keeper");
    // A single load removes the objects of the old scene, so the listener has to be kept alive to
    // report it.
    engine::DontDestroyOnLoad(keeper);
    keeper->AddComponent<Debugger>();
    log.Clear();
    engine::SceneManager::LoadScene("Next");
    RunFrames(1);
    EXPECT_TRUE(log.Has("Level Loaded Next, mode : Single"));
}

TEST_F(DebuggerTest, SwitchedOffLogsNothingAndLeavesOnDestroy) {
    engine::SceneRegistry::Add("Extra", [] {});
    auto* object = engine::GameObject::Create("Quiet");
    // The object is inactive while the component is added, so the flags are cleared before
    // activation could log anything under their defaults.
    object->SetActive(false);
    auto* d = object->AddComponent<Debugger>();
    d->logCreate = d->logFirstFrame = d->logActivate = d->logDeactivate = d->logDestroy = d->logSceneLoad =
        d->logParentChange = false;
    object->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(d->listeningToSceneLoads());
    // The component listens for scene loads even with logging off. Destroying it must therefore
    // lower the count by one, and the load that follows must not reach it.
    const std::size_t listeners = engine::SceneManager::sceneLoaded.ListenerCount();
    engine::DestroyImmediate(object);
    EXPECT_EQ(engine::SceneManager::sceneLoaded.ListenerCount(), listeners - 1);
    engine::SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
    RunFrames(1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(DebuggerTest, ClickListsStackedElementsFrontFirst) {
    // All three images share one place and size, and those added later lie in front, so the
    // expected list is the reverse of this order.
    AddImage("Back", {200, 200}, {}, engine::Color::white());
    AddImage("Middle", {200, 200}, {}, engine::Color::white());
    AddImage("Front", {200, 200}, {}, engine::Color::white());
    auto* object = engine::GameObject::Create("Probe");
    auto* d = object->AddComponent<Debugger>();
    d->ui = true;
    RunFrames(1);
    log.Clear();
    Click(400, 300);
    const auto lines = Lines();
    // Two frames run per click, yet each element is listed once.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, "========================   ui 0 under mouse is => Front");
    EXPECT_EQ(lines[0].contextName, "Front");
    EXPECT_EQ(lines[1].message, "========================   ui 1 under mouse is => Middle");
    EXPECT_EQ(lines[2].message, "========================   ui 2 under mouse is => Back");
    EXPECT_EQ(d->pointerData.pointerId, -1);
}

TEST_F(DebuggerTest, NoEventSystemLogsNothing) {
    AddImage("Only", {200, 200}, {}, engine::Color::white());
    // The image still lies under the pointer, so the silence can only come from the missing event
    // system.
    engine::DestroyImmediate(events->gameObject());
    auto* d = engine::GameObject::Create("Probe")->AddComponent<Debugger>();
    d->ui = true;
    RunFrames(1);
    ASSERT_EQ(engine::EventSystem::current(), nullptr);
    log.Clear();
    Click(400, 300);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
