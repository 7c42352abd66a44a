// The joystick shell: brightening and centring on press, the delayed fade after release, and
// the double-tap message.
#include <gtest/gtest.h>

#include "car/input/WidgetControls.h"
#include "content/ui/Theme.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UITexture.h"
#include "support/EngineFixture.h"

namespace {

// Stands for the car's controls: it registers CarJump by name, so a message sent to its object as
// text ends up in the counter.
class JumpCounter : public engine::Behaviour {
public:
    JumpCounter() { RegisterMessage("CarJump", &JumpCounter::CarJump); }
    int jumps = 0;
    void CarJump() { ++jumps; }
};

// Named like the class, so the suite carries its name.
class WidgetControls : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::theme::RegisterTheme();
        root = content::theme::UiRoot("Root");
        shellObject = content::theme::Node(root, "Shell");
        knob = content::theme::Node(shellObject, "Knob");
        picture = knob->AddComponent<engine::UITexture>();
        // The alpha of 0.3 differs from the 0.2 the fade ends at, so finding 0.2 later proves that
        // the opening fade ran.
        picture->SetColor(engine::Color(0.5f, 0.6f, 0.7f, 0.3f));
        shell = shellObject->AddComponent<::WidgetControls>();
        shell->target = knob->transform();
        shell->widgetsToFade = {picture};
        shell->widgetsToCenter = {knob->transform()};
        receiver = engine::GameObject::Create("Controls")->AddComponent<JumpCounter>();
        RunSeconds(1.0);   // the opening fade is over
    }

    void Press(bool down) {
        shell->OnPress(down);
        RunFrames(1);
    }
    // A whole tap takes two frames and 0.1 seconds, short enough for the next one to count as part
    // of the same series.
    void Tap() {
        Press(true);
        Press(false);
        RunSeconds(0.1);
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* shellObject = nullptr;
    engine::GameObject* knob = nullptr;
    engine::UITexture* picture = nullptr;
    ::WidgetControls* shell = nullptr;
    JumpCounter* receiver = nullptr;
};

TEST_F(WidgetControls, PressCentresAndBrightensReleaseFadesAfterTheDelay) {
    EXPECT_NEAR(picture->color().a, 0.2f, 1e-3f) << "faded at start";
    // Has to be set before the press, which takes the place for the knob from it.
    engine::UICamera::lastTouchPosition = {900.0f, 200.0f};
    Press(true);
    RunSeconds(0.1);
    EXPECT_TRUE(shell->mPressed);
    EXPECT_EQ(picture->color(), engine::Color::white());
    // The touch is in screen pixels, so the expected place is worked out through the interface's
    // own camera. Only x and y come from it; z has to stay 0.
    const engine::Vector3 expected = root->GetComponentInChildren<engine::Camera>()->ScreenPointToRay({900, 200, 0}).origin;
    EXPECT_NEAR(knob->transform()->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(knob->transform()->position().y, expected.y, 1e-3f);
    EXPECT_EQ(knob->transform()->position().z, 0.0f);

    Press(false);
    // After 0.9 seconds the delay still holds; 0.7 more cover the rest of it and the whole fade.
    RunSeconds(0.9);
    EXPECT_EQ(picture->color(), engine::Color::white()) << "still bright within fadeOutDelay";
    RunSeconds(0.7);
    EXPECT_NEAR(picture->color().a, 0.2f, 1e-3f);
    // The fade lowers the alpha from the white of the press. Red stays at 1.0 and does not return
    // to the 0.5 given in SetUp.
    EXPECT_NEAR(picture->color().r, 1.0f, 1e-3f) << "its own colour when the fade began";
    EXPECT_EQ(knob->transform()->localPosition(), engine::Vector3::zero());
}

TEST_F(WidgetControls, QuickTapsSendTheMessageOncePerExtraTap) {
    shell->doubleTapMessageTarget = receiver->gameObject();
    shell->doubleTabMethodeName = "CarJump";
    // The first tap opens the series and sends nothing; the second and third send one message
    // each, which makes 2.
    for (int i = 0; i < 3; ++i) Tap();
    EXPECT_EQ(receiver->jumps, 2);
    RunSeconds(1.0);
    Tap();
    EXPECT_EQ(receiver->jumps, 2) << "a tap after the window starts a new series";
}

TEST_F(WidgetControls, WithoutAReceiverEachExtraTapWarns) {
    // The warning is looked for in the log, so debug output is on for these taps and off again for
    // later tests.
    Debug::Enable = true;
    for (int i = 0; i < 3; ++i) Tap();
    Debug::Enable = false;
    EXPECT_EQ(log.CountContaining("Double Tab on Joystick but no Reciever or Methodename available"), 2);
    EXPECT_EQ(receiver->jumps, 0);
}

TEST_F(WidgetControls, WithoutATargetAPressDoesNothing) {
    shell->target = nullptr;
    Press(true);
    EXPECT_FALSE(shell->mPressed);
}

} // namespace
