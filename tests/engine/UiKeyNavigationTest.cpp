// Keyboard and gamepad paths through two screens: a menu of four buttons and a dialog of
// two, moved through with Tab, arrows and the controller's pad, pressed with Return, Space
// and A, all fed through engine::Input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"

using namespace engine;

namespace {

class Recorder : public Behaviour {
public:
    std::vector<std::string> events;
    // Selection messages are not registered, so the lists hold just presses, clicks and hovers.
    Recorder() {
        RegisterMessage("OnPress", &Recorder::Press);
        RegisterMessage("OnClick", &Recorder::Click);
        RegisterMessage("OnHover", &Recorder::Hover);
    }
    void Press(bool p) { events.push_back(p ? "press" : "release"); }
    void Click() { events.push_back("click"); }
    void Hover(bool h) { events.push_back(h ? "hover" : "unhover"); }
};

// The receiver of the buttons' messages.
class Receiver : public Behaviour {
public:
    std::vector<std::string> got;
    // The name must be the same as the functionName set in the fixture, since the message is
    // looked up by it.
    Receiver() {
        RegisterMessage("OnMenuButton", &Receiver::Menu);
    }
    void Menu() { got.push_back("menu"); }
};

// Builds a menu of four buttons and a hidden dialog of two under one scene, then runs a frame so
// that the menu takes the keys. Tests press keys through Press and read the result through
// Selected, the recorders and the receiver.
class UiKeyNavigationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The selection is static state that outlives a test, so it is reset before the new
        // buttons exist.
        UIKeyNavigation::ResetState();
        ui = std::make_unique<uitest::Scene>();
        menu = uitest::Scene::Child(ui->root, "Menu", {0, 0, 0}, {1, 1, 1});
        // The key screen sits on the parent and groups the buttons below it into one cycle with
        // its own settings.
        menu->AddComponent<UIKeyScreen>();
        // Two rows: A1 A2 A3 above, A4 below A2.
        a1 = Button(menu, "A1", {-200, 100, 0});
        a2 = Button(menu, "A2", {0, 100, 0});
        a3 = Button(menu, "A3", {200, 100, 0});
        a4 = Button(menu, "A4", {0, -100, 0});
        receiver = GameObject::Create("Receiver")->AddComponent<Receiver>();
        // Only A2 sends this message, so each entry in the receiver's list stands for one click on
        // A2.
        auto* message = a2->AddComponent<UIButtonMessage>();
        message->target = receiver->gameObject();
        message->functionName = "OnMenuButton";

        dialog = uitest::Scene::Child(ui->root, "Dialog", {0, 0, 0}, {1, 1, 1});
        // Hidden before its key screen and buttons are added, so the dialog is not active in the
        // frame below and the menu gets the selection.
        dialog->SetActive(false);
        dialog->AddComponent<UIKeyScreen>();
        yes = Button(dialog, "Yes", {-100, -250, 0});
        no = Button(dialog, "No", {100, -250, 0});
        // No comes after Yes in the layout, so opening on it shows that this flag beats the order.
        no->GetComponent<UIKeyNavigation>()->startsSelected = true;
        RunFrames(1);
    }
    void TearDown() override {
        // The scene goes first, while the engine it lives in is still up. The button pointers are
        // not valid after this.
        ui.reset();
        EngineFixture::TearDown();
    }
    // UIKeyNavigation makes the button reachable by keys and Recorder logs what reaches it. The
    // object is returned, not the widget, because tests switch it on and off and fetch components
    // from it.
    static GameObject* Button(GameObject* parent, const std::string& name, Vector3 pos) {
        auto* go = uitest::Scene::Button(parent, name, pos, {120, 60}, 2)->gameObject();
        go->AddComponent<UIKeyNavigation>();
        go->AddComponent<Recorder>();
        return go;
    }
    // A modifier goes down before the key, so both are held in the same frame. The second frame
    // lets the release be handled too, so a caller can check the outcome of a whole keystroke at
    // once.
    void Press(KeyCode key, KeyCode with = KeyCode::None) {
        if (with != KeyCode::None) Input::SetKey(with, true);
        Input::SetKey(key, true);
        RunFrames(1);
        Input::SetKey(key, false);
        if (with != KeyCode::None) Input::SetKey(with, false);
        RunFrames(1);
    }
    // Returned by reference, so a test can also clear the list.
    static std::vector<std::string>& Events(GameObject* go) { return go->GetComponent<Recorder>()->events; }
    // No selection becomes the word none, which keeps comparisons and failure messages in plain
    // strings.
    static std::string Selected() {
        GameObject* s = UIKeyNavigation::selected();
        return s ? s->name() : "none";
    }

    std::unique_ptr<uitest::Scene> ui;
    // Plain pointers into the scene, which owns the objects; a test that destroys a button must
    // not use its pointer again.
    GameObject *menu = nullptr, *dialog = nullptr, *a1 = nullptr, *a2 = nullptr, *a3 = nullptr, *a4 = nullptr;
    GameObject *yes = nullptr, *no = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(UiKeyNavigationTest, TabCyclesTopToBottomLeftToRightAndShiftTabGoesBack) {
    EXPECT_EQ(Selected(), "A1");   // the first in order, selected as the screen takes the keys
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Press(KeyCode::Tab);
        seen.push_back(Selected());
    }
    // The upper row is walked from left to right, then the lower one, and the last step wraps
    // round to the start.
    EXPECT_EQ(seen, (std::vector<std::string>{"A2", "A3", "A4", "A1"}));
    Press(KeyCode::Tab, KeyCode::LeftShift);
    EXPECT_EQ(Selected(), "A4");

    // An explicit order comes before the layout.
    a4->GetComponent<UIKeyNavigation>()->order = -1;
    // With A4 at -1 and A1 at 1, the untouched A2 comes right after A4, where by layout alone the
    // step from A4 led to A1.
    a1->GetComponent<UIKeyNavigation>()->order = 1;
    UIKeyNavigation::Select(a4);
    Press(KeyCode::Tab);
    EXPECT_EQ(Selected(), "A2");
}

TEST_F(UiKeyNavigationTest, ArrowsMoveToTheNearestInTheirDirectionElseAlongTheOrder) {
    struct Step {
        KeyCode key;
        const char* to;
    };
    // The steps form one path: each starts where the one before it ended, so their order matters.
    // From A4 to A1 is 200 left and 200 up, so a diagonal of 45 degrees still counts as left.
    const Step steps[] = {
        {KeyCode::RightArrow, "A2"}, {KeyCode::DownArrow, "A4"}, {KeyCode::UpArrow, "A2"},
        {KeyCode::RightArrow, "A3"},
        {KeyCode::RightArrow, "A4"},   // nothing right of A3: the next in order
        {KeyCode::LeftArrow, "A1"},    // up-left, within reach
        {KeyCode::LeftArrow, "A4"},    // nothing left of A1: the previous in order
    };
    for (const Step& s : steps) {
        Press(s.key);
        // The key's name is printed on failure, as the loop would otherwise not show which step
        // went wrong.
        EXPECT_EQ(Selected(), s.to) << KeyCodeName(s.key);
    }

    // A screen that keeps its arrows leaves them alone; Tab still moves.
    menu->GetComponent<UIKeyScreen>()->arrowsMove = false;
    // The path above ended on A4, which has nothing below it; an arrow that still worked would
    // fall back to the order and leave A4.
    const std::string before = Selected();
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), before);
}

TEST_F(UiKeyNavigationTest, ReturnSpaceAndKeypadEnterPressTheSelectionAsAClickWould) {
    Press(KeyCode::Tab);   // A2
    ASSERT_EQ(Selected(), "A2");
    // Moving onto A2 has already logged a hover, which does not belong to the key press.
    Events(a2).clear();
    Press(KeyCode::Return);
    // The button ends hovered again, because it is still the selection after the click.
    EXPECT_EQ(Events(a2), (std::vector<std::string>{"press", "release", "click", "hover"}));
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"menu"}));
    Press(KeyCode::Space);
    Press(KeyCode::KeypadEnter);
    EXPECT_EQ(receiver->got.size(), 3u);

    // A screen that keeps Return for itself is pressed with Space only.
    menu->GetComponent<UIKeyScreen>()->returnPresses = false;
    Press(KeyCode::Return);
    Press(KeyCode::KeypadEnter);
    // KeypadEnter follows the same setting as Return: neither adds to the three messages so far.
    EXPECT_EQ(receiver->got.size(), 3u);
    Press(KeyCode::Space);
    EXPECT_EQ(receiver->got.size(), 4u);
}

TEST_F(UiKeyNavigationTest, TheSelectionIsHoveredAndFramed) {
    auto tex = std::make_shared<Texture2D>(16, 16);
    // White texels leave the tint unchanged, so the frame's colour can be compared exactly on the
    // screen.
    tex->SetPixels32(std::vector<Color32>(16 * 16, Color32(255, 255, 255, 255)));
    tex->Apply();
    auto atlas = std::make_shared<UIAtlas>();
    atlas->spriteMaterial = std::make_shared<Material>(Shader::Find("Unlit/Transparent Colored"));
    atlas->spriteMaterial->SetMainTexture(tex);
    // The inner rect leaves a border of 4 pixels on each side of the 16 pixel sprite.
    atlas->spriteList.push_back({"frame", Rect(0, 0, 16, 16), Rect(4, 4, 8, 8)});
    UIKeyNavigation::SetFrame(atlas, "frame", Color(1, 0.8f, 0, 1));
    RunFrames(1);
    // Two frames have run with A1 selected, yet there is one hover: it is sent on the change, not
    // in each frame.
    EXPECT_EQ(Events(a1), (std::vector<std::string>{"hover"}));
    Press(KeyCode::Tab);
    EXPECT_EQ(Events(a1), (std::vector<std::string>{"hover", "unhover"}));
    EXPECT_EQ(Events(a2), (std::vector<std::string>{"hover"}));

    GameObject* frame = UIKeyNavigation::frameObject();
    // The frame is dereferenced below, so the test stops here without one.
    ASSERT_TRUE(frame);
    Rect button, around;
    ASSERT_TRUE(UIKeyNavigation::ScreenRect(a2, button));
    ASSERT_TRUE(UIKeyNavigation::ScreenRect(frame, around));
    EXPECT_LT(around.x, button.x);
    EXPECT_GT(around.x + around.width, button.x + button.width);
    EXPECT_LT(around.y, button.y);
    EXPECT_GT(around.y + around.height, button.y + button.height);
    // The greater depth puts the frame in front of the button.
    EXPECT_GT(frame->GetComponent<UIWidget>()->depth(), a2->GetComponent<UIWidget>()->depth());

    // Drawn: its border in the frame's colour just outside the button.
    RunFrames(1);
    const auto& screen = ScreenBuffer::Get();
    auto at = [&](float x, float y) {
        return screen.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width()) + static_cast<std::size_t>(x)];
    };
    // Sampling at half height keeps clear of the frame's corners.
    const float midY = button.y + button.height * 0.5f;
    // A2 covers x 580 to 700, so this reads x 576, the fourth pixel outside its left edge. The
    // tint's 0.8 becomes 0.8 * 255 = 204.
    EXPECT_EQ(at(button.x - 4, midY), Color32(255, 204, 0, 255));
    // Pixel 700 is already outside, so adding 3 gives 703, the fourth pixel out on this side as
    // well.
    EXPECT_EQ(at(button.x + button.width + 3, midY), Color32(255, 204, 0, 255));
    EXPECT_EQ(at(button.x - 12, midY), Color32(0, 0, 0, 255));   // the clear colour beyond it
}

TEST_F(UiKeyNavigationTest, AnOpenedDialogTakesTheSelectionAndGivesItBackWhenClosed) {
    Press(KeyCode::Tab);
    dialog->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(Selected(), "No");   // its startsSelected button
    Press(KeyCode::Tab);
    // The cycle is Yes, then No, so Tab from No wraps round to Yes.
    EXPECT_EQ(Selected(), "Yes");
    Press(KeyCode::Tab);
    EXPECT_EQ(Selected(), "No");   // the menu's buttons are not in the dialog's cycle
    dialog->SetActive(false);
    RunFrames(1);
    // The menu starts again at its first button, although A2 was selected when the dialog opened.
    EXPECT_EQ(Selected(), "A1");
}

TEST_F(UiKeyNavigationTest, HiddenDisabledAndDestroyedButtonsAreSkipped) {
    a2->SetActive(false);
    // Without its collider a button cannot be clicked, so the keys pass over it even though it is
    // still shown.
    a3->GetComponent<UIBoxCollider>()->SetEnabled(false);
    Press(KeyCode::Tab);
    EXPECT_EQ(Selected(), "A4");
    Destroy(a4);
    // Frames have to run for the destroyed button to go and for the selection to be moved off it.
    RunFrames(2);
    EXPECT_EQ(Selected(), "A1");   // fell back to the screen's first
    a1->SetActive(false);
    // A1 and A2 are hidden and A4 is gone, so A3 is the one button left once its collider is back.
    a3->GetComponent<UIBoxCollider>()->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(Selected(), "A3");
}

TEST_F(UiKeyNavigationTest, AMouseClickLeavesTheSelectionAlone) {
    Press(KeyCode::Tab);   // A2
    Input::SetMousePosition(640 + 200, 360 + 100);   // A3
    Input::SetMouseButton(0, true);
    RunFrames(1);
    Input::SetMouseButton(0, false);
    RunFrames(1);
    // The click itself must arrive, otherwise an unchanged selection would prove nothing.
    EXPECT_EQ(Events(a3).back(), "click");
    EXPECT_EQ(Selected(), "A2");

    // The mouse passing over the selection leaves it hovered.
    Input::SetMousePosition(640, 360 + 100);   // A2
    RunFrames(1);
    Input::SetMousePosition(10, 10);           // nothing
    // Leaving a button normally ends in an unhover; here the last event must be a hover, because
    // the keys still select A2.
    RunFrames(2);
    EXPECT_EQ(Events(a2).back(), "hover");
}

TEST_F(UiKeyNavigationTest, TheControllersPadMovesAndItsAButtonPresses) {
    menu->GetComponent<UIKeyScreen>()->arrowsMove = false;   // the pad moves regardless
    Press(UIKeyNavigation::kPadRight);
    EXPECT_EQ(Selected(), "A2");
    Press(UIKeyNavigation::kPadDown);
    EXPECT_EQ(Selected(), "A4");
    Press(UIKeyNavigation::kPadUp);
    // Up led back to A2 and left leads on to A1, so the path closes where it began.
    Press(UIKeyNavigation::kPadLeft);
    EXPECT_EQ(Selected(), "A1");
    Press(UIKeyNavigation::kPadRight);
    Press(UIKeyNavigation::kPadPress);
    // A single message shows that the pad's press reached A2 and clicked it once.
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"menu"}));
}

TEST_F(UiKeyNavigationTest, NoEventCameraNoSelection) {
    ui->events->SetEnabled(false);
    RunFrames(1);
    // The button is still active with its collider on; the disabled event camera alone makes it
    // unreachable.
    EXPECT_FALSE(UIKeyNavigation::IsNavigable(a1));
    Press(KeyCode::Return);
    EXPECT_TRUE(receiver->got.empty());
}

} // namespace
