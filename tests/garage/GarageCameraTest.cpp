// The garage rig: drags turn and raise it, taps toggle the interface, it turns by itself, the
// garage keys step the cars and toggle the interface, and the shop popups open one at a time.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformations.h"
#include "garage/scrollerNextButton.h"
#include "paint/ProjectorNGUI.h"
#include "platform/ShareSheet.h"
#include "profile/BuyCurrency.h"
#include "ui/GuiManager.h"
#include "ui/UIRadioButton.h"

namespace {

using engine::GameObject;

// Counts the clicks an arrow gets.
class ClickCounter : public engine::Behaviour {
public:
    // Listens for the "OnClick" message by name, so the counter can sit on the same object as the
    // arrow and notice its clicks without changing it.
    ClickCounter() { RegisterMessage("OnClick", &ClickCounter::Click); }
    void Click() { ++clicks; }
    int clicks = 0;
};

// A null parent leaves the object at the top of the hierarchy. Passing false keeps the local
// position, so a child starts at its parent's origin.
GameObject* Under(GameObject* parent, const std::string& name) {
    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Builds a small garage rig by hand: CameraRig holds CameraArm, which holds MainCamera, and a
// separate GarageGUI holds the two car arrows. Tests feed it fingers, keys or messages and read
// the result from the rig's height and yaw, its popup slot and GuiManager's count of open
// elements.
class GarageCameraTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // GuiManager keeps its open elements in static state, so it is reset here and again in
        // TearDown.
        GuiManager::ResetForTests();
        rigGo = GameObject::Create("CameraRig");
        // Kept inactive while it is put together, so the rig first wakes with its clip, camera,
        // interface and arrows all in place.
        rigGo->SetActive(false);
        auto* arm = Under(rigGo, "CameraArm");
        auto shared = std::make_shared<engine::AnimationClip>();
        shared->SetName("UpDownCamera");
        // Moves the camera's local y in a straight line from 4.0 at time 0 to 0.5 at time 1. The
        // path is relative to the arm that carries the animation, so the camera object below must
        // keep the name MainCamera.
        shared->SetCurve("MainCamera", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 4.0f, 1.0f, 0.5f));
        auto* animation = arm->AddComponent<engine::Animation>();
        // Left on, the clip would run by itself and carry the camera away from the height the rig
        // sets.
        animation->playAutomatically = false;
        animation->AddClip(shared, "UpDownCamera");
        Under(arm, "MainCamera")->AddComponent<engine::Camera>();
        rig = rigGo->AddComponent<CameraRotate>();
        gui = Under(nullptr, "GarageGUI");
        rig->guiObject = gui;
        auto* next = Under(gui, "NextCar");
        rig->selectNextCar = next->AddComponent<scrollerNextButton>();
        nextClicks = next->AddComponent<ClickCounter>();
        auto* prev = Under(gui, "PrevCar");
        rig->selectPrevCar = prev->AddComponent<scrollerNextButton>();
        prevClicks = prev->AddComponent<ClickCounter>();
        rigGo->SetActive(true);
        RunFrames(1);
        // The smoke and avatar popups have templates too, so when a locked car keeps them shut it
        // is the lock at work and not a template that could not be found.
        for (const char* popup : {"BuyNos", "BuyCoin", "BuyGem", "BuySmoke", "BuyAvatar"}) Popup(popup);
    }
    void TearDown() override {
        // Replaces each listed builder with an empty one, so that popups made for these tests do
        // not reach later ones. A test that registers a further template has to add its name to
        // this list.
        for (const auto& name : popups) engine::Resources::RegisterTemplate(name, {});
        GuiManager::ResetForTests();
        GarageFixture::TearDown();
    }
    // A popup template with its count label.
    void Popup(const std::string& name) {
        // The label's name follows from the popup's: BuyNos gets NosCount, BuyCoin CoinCount and
        // BuyGem GemCount. Any other name, BuyAvatar included, gets SmokeCount.
        popups.push_back(name);
        // The builder runs long after this call returns, so it holds its own copy of the name.
        engine::Resources::RegisterTemplate(name, [name] {
            auto* root = GameObject::Create(name);
            const std::string count = name == "BuyNos" ? "NosCount" : name == "BuyCoin" ? "CoinCount" : name == "BuyGem" ? "GemCount" : "SmokeCount";
            Under(root, count)->AddComponent<engine::UILabel>();
            return root;
        });
    }
    static std::string Label(const std::string& popup, const std::string& label) {
        auto* go = GameObject::Find("/" + popup + "/" + label);
        auto* text = go ? go->GetComponent<engine::UILabel>() : nullptr;
        return text ? text->text() : "<none>";
    }
    float Yaw() const { return rigGo->transform()->localEulerAngles().y; }
    float CameraY() const { return rig->cameraObject->transform()->localPosition().y; }
    // One frame with the key down and one with it up, so that a second Return is a new press and
    // toggles again.
    void Press(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        RunFrames(1);
        engine::Input::SetKey(key, false);
        RunFrames(1);
    }

    GameObject* rigGo = nullptr;
    CameraRotate* rig = nullptr;
    GameObject* gui = nullptr;
    ClickCounter* nextClicks = nullptr;
    ClickCounter* prevClicks = nullptr;
    std::vector<std::string> popups;
};

TEST_F(GarageCameraTest, StartsNearTheFloorWithTheInterfaceHidden) {
    EXPECT_EQ(CameraRotate::instance.get(), rig);
    EXPECT_FALSE(gui->activeSelf());
    EXPECT_FALSE(rig->inputEnabled);
    EXPECT_NEAR(rig->Height(), 0.8f, 1e-4f);
    // A height is a time in the clip: 0.8 gives 4.0 - 2.8 = 1.2, and a larger height means a lower
    // camera.
    EXPECT_NEAR(CameraY(), 4.0f - 3.5f * 0.8f, 1e-3f);   // time 0 is the highest pose
    EXPECT_EQ(rig->cameraObject->name(), "MainCamera");
}

TEST_F(GarageCameraTest, DragsTurnTenPixelsADegreeAndRaiseAThousandthAPixel) {
    // Keeps the rig's own turning out of the measured yaw.
    rig->DisableAutoRotate = 1.0f;
    rig->OnFingerMoveBegin(0, {100, 100});
    const float yaw = Yaw();
    rig->OnFingerMove(0, {200, 100});
    // Yaw wraps at 360, so the difference is brought back into range first: from 355 to 5 gives
    // -350 + 360 = 10.
    EXPECT_NEAR(std::fmod(Yaw() - yaw + 360.0f, 360.0f), 10.0f, 1e-3f);
    // Continues from the last point: 100 pixels down at a thousandth each take the height from 0.8
    // to 0.7. The sideways move before it left the height alone.
    rig->OnFingerMove(0, {200, 0});
    EXPECT_NEAR(rig->Height(), 0.7f, 1e-4f);

    struct Case {
        bool editor;
        float lowest;
    };
    for (const Case c : {Case{false, 0.0f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(c.editor ? "editor present" : "no editor");
        GameObject* editor = c.editor ? GameObject::Create("Editor") : nullptr;
        if (editor) editor->AddComponent<ProjectorNGUI>();
        rig->OnFingerMoveBegin(1, {0, 2000});
        // 2000 pixels are worth 2.0, far more than the range, so the height must end on its lower
        // limit. The first case goes from 0.7 to 0. The second starts at that 0 and is lifted to
        // 0.5, because an editor is present.
        rig->OnFingerMove(1, {0, 0});   // far toward the bottom
        EXPECT_NEAR(rig->Height(), c.lowest, 1e-4f);
        rig->OnFingerMoveEnd(1, {0, 0});
        // Removed at once, since no frame runs before the rest of the test, which needs no editor
        // around.
        if (editor) engine::DestroyImmediate(editor);
    }
    // A held rotation keeps drags from turning the rig.
    rig->DisableRotating = 0.5f;
    rig->OnFingerMoveBegin(0, {0, 0});
    const float held = Yaw();
    // Without the hold these 300 pixels would turn the rig by 30 degrees.
    rig->OnFingerMove(0, {300, 0});
    EXPECT_NEAR(Yaw(), held, 1e-4f);
}

TEST_F(GarageCameraTest, ATapOfTenPixelsTogglesTheInterfaceOneOfElevenDoesNothing) {
    struct Case {
        float moved;
        bool toggles;
    };
    for (const Case c : {Case{0, true}, Case{10, true}, Case{11, false}}) {
        SCOPED_TRACE(c.moved);
        // Read anew for each tap, because the earlier ones have flipped it: hidden to shown at 0
        // pixels, back to hidden at 10, unchanged at 11.
        const bool before = rig->inputEnabled;
        rig->OnFingerDown(0, {300, 300});
        rig->OnFingerUp(0, {300 + c.moved, 300});
        EXPECT_EQ(rig->inputEnabled, c.toggles ? !before : before);
    }
    rig->enableFingerUp = false;   // the editor is editing
    const bool before = rig->inputEnabled;
    rig->OnFingerDown(0, {300, 300});
    rig->OnFingerUp(0, {300, 300});
    EXPECT_EQ(rig->inputEnabled, before);
}

// The share sheet holds the interface's cameras while it is up: a key pressed on it and the
// click on its button are the sheet's, not a key or a tap on the garage.
TEST_F(GarageCameraTest, TheShareSheetsKeysAndClicksLeaveTheInterfaceAsItIs) {
    // The interface starts hidden. It is shown first, so that a key or tap leaking through the
    // sheet would be seen to hide it.
    Press(engine::KeyCode::Return);
    ASSERT_TRUE(rig->inputEnabled);
    // Stays empty until the sheet calls back; an answer without an app name is kept as "-", so any
    // text at all proves that the callback ran.
    std::string answered;
    platform::ShareSheet::Share({"Play", "https://example.test/x", "", "", ""},
                                [&](platform::ShareResultState, const std::string& app) { answered = app.empty() ? "-" : app; });
    ASSERT_TRUE(platform::ShareSheet::IsShown());
    // Goes through the mouse input and not through OnFingerDown, so the sheet and the rig both
    // have the chance to see the click.
    auto click = [this](float x, float y) {
        engine::Input::SetMousePosition(x, y);
        engine::Input::SetMouseButton(0, true);
        RunFrames(1);
        engine::Input::SetMouseButton(0, false);
        RunFrames(2);
    };
    // This key may already close the sheet, so the click below is made only if it is still up.
    // Either way the sheet must end up closed and answered, with the interface still shown.
    Press(engine::KeyCode::Return);
    EXPECT_TRUE(rig->inputEnabled) << "a key on the sheet hid the garage's interface";
    // The sheet's buttons stand in a row 40 to 80 pixels over the screen's bottom.
    if (platform::ShareSheet::IsShown()) click(static_cast<float>(engine::Screen::width()) / 2.0f + 40.0f, 60.0f);
    EXPECT_FALSE(platform::ShareSheet::IsShown());
    EXPECT_FALSE(answered.empty()) << "the sheet took the click";
    EXPECT_TRUE(rig->inputEnabled) << "the click on the sheet hid the garage's interface";
    click(300.0f, 300.0f);
    EXPECT_FALSE(rig->inputEnabled) << "with the sheet gone a tap toggles the interface again";
    // The sheet and the input both keep static state, which would otherwise carry over into the
    // next test.
    platform::ShareSheet::ResetForTests();
    engine::Input::ResetForTests();
}

TEST_F(GarageCameraTest, TurnsBySelfSpeedingUpAndStopsForDragsAndPopups) {
    rig->rspeed = 0.0f;
    RunSeconds(2.0);
    EXPECT_NEAR(rig->rspeed, 0.02f, 2e-3f);   // 0.01 degree per second each second
    rig->OnFingerMoveBegin(0, {0, 0});
    // The finger is still down, and a drag in progress sets the speed to zero instead of merely
    // holding it.
    RunFrames(1);
    EXPECT_EQ(rig->rspeed, 0.0f);
    rig->OnFingerMoveEnd(0, {0, 0});
    const float yaw = Yaw();
    RunSeconds(0.9);                          // paused for timeToResumeMove after the drag
    EXPECT_NEAR(Yaw(), yaw, 1e-4f);
    // The first 0.9 seconds lie inside the pause. These bring the total to 1.4, past its end, so
    // the speed builds up again from zero.
    RunSeconds(0.5);
    EXPECT_GT(rig->rspeed, 0.0f);
    // Any object in the slot counts as an open popup, so the interface object serves without
    // building a real one.
    rig->nosObj = gui;                        // a popup slot is set
    RunFrames(1);
    EXPECT_EQ(rig->rspeed, 0.0f);
}

TEST_F(GarageCameraTest, KeysStepTheCarsAndToggleTheInterfaceOnlyWithNothingOpen) {
    Press(engine::KeyCode::Return);
    EXPECT_TRUE(rig->inputEnabled);
    EXPECT_TRUE(gui->activeSelf());
    Press(engine::KeyCode::RightArrow);
    Press(engine::KeyCode::LeftArrow);
    EXPECT_EQ(nextClicks->clicks, 1);
    EXPECT_EQ(prevClicks->clicks, 1);
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(rig->inputEnabled);
    // Shown again, so that a Return getting past the open screen would be noticed as hiding it.
    rig->EnableGUI();

    // With an element on GuiManager's stack the rig must ignore both keys: the click count stays
    // at 1 and the interface stays shown.
    GuiManager::PushGui(GameObject::Create("Screen"), "");
    Press(engine::KeyCode::RightArrow);
    Press(engine::KeyCode::Return);
    EXPECT_EQ(nextClicks->clicks, 1);
    EXPECT_TRUE(rig->inputEnabled);
}

TEST_F(GarageCameraTest, AShopButtonPressedTwiceOpensItsPopupWithTheBalanceThenClosesIt) {
    // The balance shown is what was bought less what was consumed: 30 - 12 = 18 for nitro. Coins
    // would come to 100 - 150 = -50 and are shown as 0. Gems have nothing consumed here and stay
    // at 9.
    PlayerPrefsWrapper::SetInt("NOS", 30);
    PlayerPrefsWrapper::SetInt("ConsumedNos", 12);
    PlayerPrefsWrapper::SetInt("Coins", 100);
    PlayerPrefsWrapper::SetInt("ConsumedCoins", 150);
    PlayerPrefsWrapper::SetInt("Gems", 9);
    rig->EnableGUI();
    rig->gameObject()->SendMessage("ShowBuyNosGUI");
    EXPECT_FALSE(rig->inputEnabled);          // the interface is hidden first
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_EQ(Label("BuyNos", "NosCount"), "18");
    ASSERT_TRUE(rig->nosObj);
    EXPECT_EQ(rig->nosObj->name(), "BuyNos");
    // The open popup puts a long hold on the same field that keeps drags from turning the rig.
    EXPECT_GE(rig->DisableRotating, 999.0f);
    rig->gameObject()->SendMessage("ShowBuyNosGUI");
    EXPECT_EQ(GuiManager::ElementsCount(), 0);

    struct Case {
        const char* message;
        const char* popup;
        const char* label;
        const char* shown;
    };
    for (const Case c : {Case{"ShowBuyCoinGUI", "BuyCoin", "CoinCount", "0"}, Case{"ShowBuyGemGUI", "BuyGem", "GemCount", "9"}}) {
        SCOPED_TRACE(c.message);
        // Closes what the case before opened, so each message starts from an empty stack.
        GuiManager::ClearGui();
        rig->gameObject()->SendMessage(c.message);
        EXPECT_EQ(Label(c.popup, c.label), c.shown);
    }
}

TEST_F(GarageCameraTest, APopupOverAHiddenInterfaceClosesOnEnableAndOverAShownOneOnDisable) {
    rig->gameObject()->SendMessage("ShowBuyNosGUI");
    ASSERT_TRUE(rig->nosObj);
    rig->DisableGUI();                        // hidden already: nothing
    EXPECT_TRUE(rig->nosObj);
    rig->EnableGUI();                         // closes the popup and shows the interface
    EXPECT_FALSE(rig->nosObj);
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
    EXPECT_TRUE(rig->inputEnabled);

    // Set by hand because the show messages hide the interface before they open a popup, so they
    // cannot produce this state.
    rig->nosObj = gui;                        // a slot set while the interface is shown
    rig->DisableGUI();
    EXPECT_FALSE(rig->nosObj);
    // DisableGUI does one thing per call: with a popup in the slot it only closes that, and the
    // next call hides the interface. EnableGUI above did both at once.
    EXPECT_TRUE(rig->inputEnabled);
    rig->DisableGUI();
    EXPECT_FALSE(rig->inputEnabled);
}

TEST_F(GarageCameraTest, ALockedCarKeepsThePlateSmokeAndHelmetPopupsShut) {
    Model("Car");
    auto* car = Entry("locked", "Car");
    // The key is the car's id followed by "_locked_status", and the id here is itself "locked".
    PlayerPrefsWrapper::SetString("locked_locked_status", "true");
    auto* grid = GameObject::Create("camera")->AddComponent<UIGridSelected>();
    grid->nodesParent = lineUp;
    grid->ForceSelected(car->gameObject());
    // The rig learns of the selected car through its arrows, so both are given the same grid.
    rig->selectNextCar->grid = grid;
    rig->selectPrevCar->grid = grid;
    for (const char* message : {"ShowBuySmokeGUI", "ShowBuyAvatarGUI", "ShowNumberPlateGUI"}) {
        SCOPED_TRACE(message);
        // Shown before each message, so finding it hidden afterwards is the message's own doing.
        rig->EnableGUI();
        rig->gameObject()->SendMessage(message);
        EXPECT_EQ(GuiManager::ElementsCount(), 0);
        EXPECT_FALSE(rig->inputEnabled);      // hidden all the same
    }
    // Same locked car, but coins do not depend on it. This also shows that popups can open in this
    // setup at all.
    rig->gameObject()->SendMessage("ShowBuyCoinGUI");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
}

TEST_F(GarageCameraTest, TheCurrencyPopupOpensTheCreditsTabOnlyForCredits) {
    // Added by hand so that TearDown clears this template along with the others.
    popups.push_back("BuyCurrency");
    engine::Resources::RegisterTemplate("BuyCurrency", [] {
        auto* root = GameObject::Create("BuyCurrency");
        auto* shop = root->AddComponent<BuyCurrency>();
        auto* gold = Under(root, "gold")->AddComponent<UIRadioButton>();
        auto* credits = Under(root, "credits")->AddComponent<UIRadioButton>();
        // Sharing a group makes the two buttons exclude each other; the number only has to be
        // equal on both.
        gold->myGroup = credits->myGroup = 7;
        shop->goldButton = gold;
        shop->creditsButton = credits;
        Under(Under(root, "CoinSets"), "Count")->AddComponent<engine::UILabel>();
        return root;
    });
    PlayerPrefsWrapper::SetInt("Coins", 42);
    struct Case {
        const char* tab;
        bool credits;
    };
    // Only the exact word "Credits" picks that tab; an empty or unknown name falls back to gold.
    for (const Case c : {Case{"Credits", true}, Case{"Gold", false}, Case{"", false}, Case{"other", false}}) {
        SCOPED_TRACE(c.tab);
        rig->gameObject()->SendMessage("ShowBuyCurrencyGUI", engine::Value(std::string(c.tab)));
        ASSERT_TRUE(BuyCurrency::Instance);
        EXPECT_EQ(BuyCurrency::Instance->creditsButton->isActive, c.credits);
        EXPECT_EQ(BuyCurrency::Instance->goldButton->isActive, !c.credits);
        EXPECT_EQ(Label("BuyCurrency/CoinSets", "Count"), "42");
        GuiManager::ClearGui();
        // Lets the cleared popup go, so that Instance and the label lookup find the next case's
        // popup and not this one.
        RunFrames(1);
    }
}

} // namespace
