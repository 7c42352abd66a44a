/*
 * Feeds simulated mouse, touch and keyboard input to UI controls and checks the colours, values,
 * text and positions that result. Each test builds its widgets under the shared scene's root and,
 * in most cases, runs a frame before sending input. Tap positions are screen pixels with y
 * pointing up, while widgets are placed around the root's centre, so a widget at the origin is hit
 * at (640, 360). Input is set first and takes effect when the next frame runs.
 */
#include <gtest/gtest.h>

#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICheckbox.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"

using namespace engine;
using uitest::MakeTouch;

namespace {

class Submitted : public Behaviour {
public:
    int submits = 0, changes = 0;
    Submitted() {
        // The strings are the message names the input field sends. The second differs from the
        // name of the method that handles it.
        RegisterMessage("OnSubmit", &Submitted::OnSubmit);
        RegisterMessage("OnInputChanged", &Submitted::OnChanged);
    }
    void OnSubmit() { ++submits; }
    void OnChanged(UIInput*) { ++changes; }
};

class UiControlsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ui = std::make_unique<uitest::Scene>();
    }
    // Began, Ended and an empty touch list each get a frame of their own, so the controls see a
    // press, a release and then no finger. Setting them all within one frame would leave only the
    // last state to be seen.
    void Tap(float x, float y) {
        Input::SetTouches({MakeTouch(x, y, TouchPhase::Began)});
        RunFrames(1);
        Input::SetTouches({MakeTouch(x, y, TouchPhase::Ended)});
        RunFrames(1);
        Input::SetTouches({});
        RunFrames(1);
    }
    std::unique_ptr<uitest::Scene> ui;
};

TEST_F(UiControlsTest, ButtonColourFollowsHoverPressAndDisabled) {
    auto* w = uitest::Scene::Button(ui->root, "B", {0, 0, 0}, {100, 40}, 1);
    w->SetColor(Color::white());
    auto* button = w->gameObject()->AddComponent<UIButton>();
    button->duration = 0.1f;
    RunFrames(1);
    Input::SetMousePosition(640, 360);
    // Three times the 0.1 s colour change, so the blend has finished and the colours can be
    // compared exactly.
    RunSeconds(0.3);
    EXPECT_EQ(w->color(), button->hover);
    Input::SetMouseButton(0, true);
    RunSeconds(0.3);
    EXPECT_EQ(w->color(), button->pressed);
    Input::SetMouseButton(0, false);
    RunSeconds(0.3);
    EXPECT_EQ(w->color(), button->hover);
    // Far from the 100 by 40 button at the centre, so the hover ends and the starting white
    // returns.
    Input::SetMousePosition(10, 10);
    RunSeconds(0.3);
    EXPECT_EQ(w->color(), Color::white());
    button->SetIsEnabled(false);
    RunSeconds(0.3);
    EXPECT_EQ(w->color(), button->disabledColor);
}

TEST_F(UiControlsTest, ButtonSoundPlaysOnItsTrigger) {
    auto* w = uitest::Scene::Button(ui->root, "B", {0, 0, 0}, {100, 40}, 1);
    auto* sound = w->gameObject()->AddComponent<UIButtonSound>();
    sound->audioClip = AudioClip::Create("click", 100, 1, 1000);
    RunFrames(1);
    Tap(640, 360);
    AudioListener* listener = AudioListener::Current();
    ASSERT_NE(listener, nullptr);
    // The sound is played through the source on the listener's object. Its counter keeps adding
    // up, so the second tap is expected to bring it to 2, not 1.
    EXPECT_EQ(listener->GetComponent<AudioSource>()->oneShotsStarted(), 1);
    sound->trigger = UIButtonTrigger::OnPress;
    Tap(640, 360);
    EXPECT_EQ(listener->GetComponent<AudioSource>()->oneShotsStarted(), 2);
}

TEST_F(UiControlsTest, CheckboxTogglesAndRadioGroupKeepsOne) {
    auto* group = uitest::Scene::Child(ui->root, "Group", {0, 0, 0}, {1, 1, 1});
    std::vector<UICheckbox*> boxes;
    for (int i = 0; i < 3; ++i) {
        // Places the boxes at x = -200, 0 and 200, which puts the second one under the tap at the
        // screen's centre.
        auto* w = uitest::Scene::Button(group, "Opt" + std::to_string(i), {-200.0f + 200.0f * i, 0, 0}, {50, 50}, 1);
        auto* mark = uitest::Scene::Button(w->gameObject(), "Mark", {0, 0, 0}, {1, 1}, 2, false);
        auto* box = w->gameObject()->AddComponent<UICheckbox>();
        box->checkSprite = mark;
        // A common root is what makes the three boxes exclude one another. The single box further
        // down has none, so a second tap can switch it off.
        box->radioButtonRoot = group->transform();
        box->startsChecked = i == 0;
        // Without a fade the marks' alpha can be checked straight after the tap.
        box->instantTween = true;
        boxes.push_back(box);
    }
    RunFrames(1);
    EXPECT_TRUE(boxes[0]->isChecked());
    EXPECT_FALSE(boxes[1]->isChecked());
    Tap(640, 360);   // the middle one
    EXPECT_FALSE(boxes[0]->isChecked());
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_FLOAT_EQ(boxes[1]->checkSprite->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(boxes[0]->checkSprite->alpha(), 0.0f);
    Tap(640, 360);   // a radio button stays on
    EXPECT_TRUE(boxes[1]->isChecked());

    auto* single = uitest::Scene::Button(ui->root, "Single", {0, 200, 0}, {50, 50}, 1)->gameObject()->AddComponent<UICheckbox>();
    single->startsChecked = false;
    bool last = false;
    auto token = single->onStateChange.Subscribe([&](bool s) { last = s; });
    RunFrames(1);
    // The box sits 200 above the centre, and 360 + 200 gives 560.
    Tap(640, 560);
    EXPECT_TRUE(single->isChecked());
    EXPECT_TRUE(last);
    Tap(640, 560);
    EXPECT_FALSE(single->isChecked());
}

TEST_F(UiControlsTest, SliderTakesItsValueFromThePress) {
    auto* track = uitest::Scene::Button(ui->root, "Track", {-100, 0, 0}, {200, 20}, 1);
    track->SetPivot(UIWidget::Pivot::Left);
    // With a left pivot the sprite extends to the right of its position, so the collider's centre
    // moves half a width to cover the same area.
    track->gameObject()->GetComponent<UIBoxCollider>()->center = Vector3(0.5f, 0, 0);
    auto* fg = uitest::Scene::Child(track->gameObject(), "Fg", {0, 0, 0}, {1, 1, 1});
    auto* slider = track->gameObject()->AddComponent<UISlider>();
    slider->foreground = fg->transform();
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1. The press at 160 of 200 pixels gives 0.8, which
    // is nearer to 0.75 than to 1.
    slider->numberOfSteps = 5;
    // Starts outside the slider's range, so the check below shows that a report really arrived.
    float reported = -1;
    auto token = slider->onValueChange.Subscribe([&](float v) { reported = v; });
    RunFrames(1);
    Tap(640 - 100 + 160, 360);   // 80 % along
    EXPECT_FLOAT_EQ(slider->sliderValue(), 0.75f);   // nearest of 5 steps
    EXPECT_FLOAT_EQ(reported, 0.75f);
    EXPECT_NEAR(fg->transform()->localScale().x, 0.75f, 1e-5f);
}

TEST_F(UiControlsTest, InputTakesTypedTextWithLimitAndSubmits) {
    auto* w = uitest::Scene::Button(ui->root, "Field", {0, 0, 0}, {200, 40}, 1);
    auto* labelGo = uitest::Scene::Child(w->gameObject(), "Label", {0, 0, 0}, {1, 1, 1});
    auto* label = labelGo->AddComponent<UILabel>();
    label->SetFont(UIFont::BuiltIn());
    label->SetText("Name");
    auto* input = w->gameObject()->AddComponent<UIInput>();
    input->maxChars = 4;
    // Returning 0 rejects the character; any other result is the character to insert.
    input->validator = [](const std::string&, char32_t c) -> char32_t { return c == '!' ? 0 : c; };
    auto* sink = w->gameObject()->AddComponent<Submitted>();
    RunFrames(1);
    Tap(640, 360);
    EXPECT_TRUE(input->selected());
    // Selecting the field hides the label's original "Name" and shows just the caret.
    EXPECT_EQ(label->text(), "|");
    Input::AddInputString("ab!cde");
    RunFrames(1);
    EXPECT_EQ(input->text(), "abcd");
    EXPECT_EQ(label->text(), "abcd|");
    // a, b, c and d are taken, '!' is rejected by the validator and e is over the limit of 4. Only
    // accepted characters send a change message.
    EXPECT_EQ(sink->changes, 4);
    // The backspace removes the d. The newline then submits and ends the selection, which is why
    // the caret is gone from the label.
    Input::AddInputString("\b\n");
    RunFrames(1);
    EXPECT_EQ(input->text(), "abc");
    EXPECT_EQ(sink->submits, 1);
    EXPECT_FALSE(input->selected());
    EXPECT_EQ(label->text(), "abc");
    // Typing while not selected changes nothing.
    Input::AddInputString("z");
    RunFrames(1);
    EXPECT_EQ(input->text(), "abc");
}

TEST_F(UiControlsTest, ScrollBarPlacesItsThumbAndTakesDrags) {
    auto* bg = uitest::Scene::Child(ui->root, "Bg", {-100, 0, 0}, {200, 20, 1})->AddComponent<UISprite>();
    bg->SetPivot(UIWidget::Pivot::Left);
    auto* box = bg->gameObject()->AddComponent<UIBoxCollider>();
    box->center = Vector3(0.5f, 0, 0);
    auto* fg = uitest::Scene::Child(ui->root, "Fg", {-100, 0, 0}, {50, 20, 1})->AddComponent<UISprite>();
    fg->SetPivot(UIWidget::Pivot::Left);
    fg->SetDepth(2);
    auto* bar = ui->root->AddComponent<UIScrollBar>();
    bar->background = bg;
    bar->foreground = fg;
    bar->SetBarSize(0.25f);
    bar->SetScrollValue(1.0f);
    RunFrames(1);
    // A quarter of the 200 wide background is 50. That leaves 150 of travel, so at value 1 the
    // thumb's left edge is at -100 + 150 = 50.
    EXPECT_FLOAT_EQ(fg->transform()->localScale().x, 50.0f);
    EXPECT_FLOAT_EQ(fg->transform()->localPosition().x, 50.0f);
    Tap(640 - 100 + 25 + 75, 360);   // half way along the travel, grabbing the bar's middle
    EXPECT_NEAR(bar->scrollValue(), 0.5f, 0.01f);
}

TEST_F(UiControlsTest, AnchorKeepsItsObjectAtAScreenCorner) {
    auto* go = uitest::Scene::Child(ui->root, "Corner", {0, 0, 0}, {1, 1, 1});
    auto* anchor = go->AddComponent<UIAnchor>();
    anchor->side = UIAnchor::Side::TopRight;
    anchor->pixelOffset = Vector2(-10, -20);
    RunFrames(2);
    // The view is 1280 by 720 around the root's centre, so the top right corner is (640, 360) and
    // the offset gives (630, 340).
    EXPECT_NEAR(go->transform()->localPosition().x, 640.0f - 10.0f, 0.01f);
    EXPECT_NEAR(go->transform()->localPosition().y, 360.0f - 20.0f, 0.01f);
    // Half of 800 by 600 is (400, 300), so the same offset now gives (390, 280).
    Screen::SetSize(800, 600);
    RunFrames(2);
    // The root now scales 600 pixels to the view: still at the corner.
    EXPECT_NEAR(go->transform()->localPosition().x, 400.0f - 10.0f, 0.01f);
    EXPECT_NEAR(go->transform()->localPosition().y, 300.0f - 20.0f, 0.01f);
}

TEST_F(UiControlsTest, DraggableCameraIsHeldWithinItsContent) {
    auto* content = uitest::Scene::Child(ui->root, "Content", {0, 0, 0}, {1, 1, 1});
    uitest::Scene::Button(content, "Wide", {0, 0, 0}, {3000, 720}, 0, false);
    auto* drag = ui->camera->gameObject()->AddComponent<UIDraggableCamera>();
    drag->rootForBounds = content->transform();
    // With no drag effect the camera's position can be read right after each Drag call, without
    // running a frame.
    drag->dragEffect = UIDraggableCamera::DragEffect::None;
    RunFrames(1);
    drag->Press(true);
    EXPECT_FALSE(drag->Drag(Vector2(-200, 0)));   // camera moves right by 200, still inside
    EXPECT_NEAR(ui->camera->transform()->localPosition().x, 200.0f, 0.01f);
    // The content reaches to x = 1500 and half the view is 640, so the camera can go no further
    // than 860. The result is true when the bounds held it back.
    EXPECT_TRUE(drag->Drag(Vector2(-2000, 0)));   // past the right edge: held
    EXPECT_NEAR(ui->camera->transform()->localPosition().x, 1500.0f - 640.0f, 0.5f);
    drag->Press(false);
}

} // namespace
