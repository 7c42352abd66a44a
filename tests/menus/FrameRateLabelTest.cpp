// The frame-rate label: frames counted over windows of at least a second of real time, and its
// button that strips the interface but for its own label and panel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "menus/FPSNGUILabel.h"
#include "support/EngineFixture.h"

namespace {

// Needs nothing beyond the engine's own fixture; the tests feed the clock themselves, directly or
// through the frame step.
class FrameRateLabel : public EngineFixture {};

TEST_F(FrameRateLabel, EachWindowShowsItsFramesAndTheFirstOneMore) {
    // 32 frames a second: the times add up exactly.
    FrameRateWindow window;
    // Collects a value only when a window closes, so the list also shows how many windows there
    // were.
    std::vector<int> shown;
    float now = 0.5f;
    // The first frame opens the window at 0.5 s and is counted too, so frames 0 to 32 close it at
    // 1.5 s with 33. The next ones close at frames 64, 96 and 128 with 32 each, and 128 is the
    // last of the 129 frames run.
    for (int frame = 0; frame < 32 * 4 + 1; ++frame, now += 1.0f / 32.0f) {
        int fps = 0;
        if (window.Frame(now, fps)) shown.push_back(fps);
    }
    EXPECT_EQ(shown, (std::vector<int>{33, 32, 32, 32}));

    // Ten frames of 0.0999 s fall short of a second: the window takes an eleventh.
    FrameRateWindow shortWindow;
    // Starts the window at 1 s by hand, so no frame is counted for opening it.
    shortWindow.lastUpdateTime = 1.0f;
    int fps = 0, frames = 0;
    now = 1.0f;
    do {
        now += 0.0999f;
        // Ten steps add up to 0.999 s and eleven to 1.0989 s. The value shown is the plain count
        // of 11, not 11 / 1.0989, which would be about 10.
        ++frames;
    } while (!shortWindow.Frame(now, fps));
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(fps, 11);
}

TEST_F(FrameRateLabel, TheLabelFollowsTheRealClockAndItsRootOutlivesTheScene) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* go = engine::GameObject::Create("Fps");
    go->transform()->SetParent(root->transform(), false);
    auto* label = go->AddComponent<engine::UILabel>();
    go->AddComponent<FPSNGUILabel>();
    // Three seconds are enough for the second window to close, so its 32 has replaced the 33 of
    // the first.
    RunFrames(32 * 3, 1.0 / 32.0);
    EXPECT_EQ(label->text(), "32");
    // The reference turns empty when its object is destroyed, so it can tell after the scene
    // change whether the root survived. The label sits on a child, so keeping it means keeping the
    // root above it.
    engine::Ref<engine::GameObject> kept(root);
    engine::SceneRegistry::Add("FrameRateNext", [] {});
    engine::SceneManager::LoadScene("FrameRateNext");
    // Gives the requested scene change time to take place.
    RunFrames(2);
    EXPECT_TRUE(kept) << "the label's root is kept across scene loads";
}

// Builds one panel with the counter's label and, next to it, a second panel with a label and a
// sprite without a panel, so each kind of widget has one that must go.
TEST_F(FrameRateLabel, ItsButtonLeavesOnlyItsOwnLabelAndPanel) {
    engine::GameObject* own = engine::GameObject::Create("OwnPanel");
    own->AddComponent<engine::UIPanel>();
    engine::GameObject* fps = engine::GameObject::Create("Fps");
    fps->transform()->SetParent(own->transform(), false);
    auto* ownLabel = fps->AddComponent<engine::UILabel>();
    auto* counter = fps->AddComponent<FPSNGUILabel>();
    engine::GameObject* other = engine::GameObject::Create("OtherPanel");
    other->AddComponent<engine::UIPanel>();
    engine::GameObject* child = engine::GameObject::Create("Widgets");
    child->transform()->SetParent(other->transform(), false);
    child->AddComponent<engine::UILabel>();
    engine::GameObject* spriteGo = engine::GameObject::Create("Sprite");
    spriteGo->AddComponent<engine::UISprite>();
    RunFrames(1);
    // Sends the message a click would send, so no mouse or layout is needed.
    counter->ReceiveMessage("OnClick", {});
    // The widgets are searched for after another frame, when removals put off to the end of a
    // frame are done.
    RunFrames(1);
    const auto labels = engine::FindObjectsOfType<engine::UILabel>(true);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], ownLabel);
    const auto panels = engine::FindObjectsOfType<engine::UIPanel>(true);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->gameObject(), own);
    EXPECT_TRUE(engine::FindObjectsOfType<engine::UISprite>(true).empty());
    EXPECT_TRUE(other) << "the objects stay; only their widgets go";
}

} // namespace
