/*
 * Drives small UI components through a simulated mouse and clock and checks what they switch,
 * send, store or log. A test builds its objects switched off in a fresh scene, fills in their
 * fields, switches them on, then alternates input changes with frames, because the components
 * react while frames run. Effects are read from the objects themselves, from a receiver that
 * counts messages, from the stored preferences or from the fixture's log. The carousel tests share
 * one helper that builds a three-item row, and attach the component under test to its items or
 * connect it to the finished grid.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MessageArg.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "garage/CarInformations.h"
#include "multiplayer/PhotonNetworkHostsFiller.h"
#include "tests/engine/UiTestRig.h"
#include "tests/ui/LocalizeFixture.h"
#include "ui/ButtonVisibility.h"
#include "ui/RotateObject.h"
#include "ui/UIButtonSendMessageToGridSelected.h"
#include "ui/UIButtonSetPlayerPref.h"
#include "ui/UIButtonTriggered.h"
#include "ui/UIDragParent.h"
#include "ui/UIGridChangeAlphaOnSelect.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

using engine::Input;
using uitest::Scene;

namespace {

// Counts a named message and keeps its last argument.
class Pinged : public engine::Behaviour {
public:
    int count = 0;
    // Holds the argument of the latest Ping; Paint leaves it alone, so after a Paint it may still
    // show an older value.
    MessageArg last;
    Pinged() {
        // Messages are sent by name, so these strings have to match the function names the tests
        // give their buttons.
        RegisterMessage("Ping", &Pinged::Ping);
        RegisterMessage("Paint", &Pinged::Paint);
    }
    void Ping(MessageArg a) {
        ++count;
        last = a;
    }
    // Takes no argument and raises the same counter as Ping, so a test that sends both to one
    // object can't tell them apart by count.
    void Paint() { ++count; }
};

class MessageButtons : public LocalizeFixture {
protected:
    // The base fixture comes up before the scene is built, and TearDown goes the other way round,
    // so the scene's objects never outlive what the fixture set up for them.
    void SetUp() override {
        LocalizeFixture::SetUp();
        ui = std::make_unique<Scene>();
        Input::SetMousePresent(true);
    }
    void TearDown() override {
        ui.reset();
        LocalizeFixture::TearDown();
    }

    // Makes a 100 x 60 button centred at (x, 0) and returns it switched off. The caller adds its
    // component, sets the fields and then calls SetActive(true), so that the component wakes with
    // its final values.
    engine::GameObject* ButtonObject(const std::string& name, float x = 0.0f) {
        auto* go = Scene::Button(ui->root, name, {x, 0, 0}, {100, 60}, 1)->gameObject();
        go->SetActive(false);
        return go;
    }
    // Takes a point relative to the screen point (640, 360), which the tests use as the root's
    // origin: MoveTo(-200, 0) puts the pointer at (440, 360). The frame that follows lets the
    // toolkit see the move.
    void MoveTo(float x, float y) {
        Input::SetMousePosition(640 + x, 360 + y);
        RunFrames(1);
    }
    // Spreads a click over three frames: one for the move, one with the button down, one with it
    // up. Setting down and up without a frame between them would leave no frame in which the press
    // could be noticed.
    void Click(float x, float y) {
        MoveTo(x, y);
        Input::SetMouseButton(0, true);
        RunFrames(1);
        Input::SetMouseButton(0, false);
        RunFrames(1);
    }
    // A click where an object is on the screen now.
    void ClickOn(engine::GameObject* go) {
        // Works from the object's position at this moment, because a carousel may have moved its
        // items since they were created. The subtraction undoes the offset that MoveTo adds again.
        const engine::Vector3 p = ui->camera->WorldToScreenPoint(go->transform()->position());
        Click(p.x - 640, p.y - 360);
    }

    std::unique_ptr<Scene> ui;
};

// The order is the order in which the phases are played, and the values index the columns of the
// expectation table. kPhases is the number of phases, so it has to stay last.
enum Phase { kHover, kPress, kHold, kRelease, kLeave, kPhases };

// The six trigger-driven buttons under the six triggers: the phases of a hover, press, hold,
// release and leave in which each one sends. Disabled buttons and empty names send nothing.
TEST_F(MessageButtons, TriggerTableOverTheSixButtons) {
    // The order matters twice: the loop runs from Activate to MessageParam, and the test for an
    // empty name treats the kinds up to Enable as those without a function name. A new message
    // kind belongs after Enable.
    enum Kind { Activate, Enable, EnableUICamera, MessageComponent, MessageObject, MessageParam };
    const int triggers = 6;
    // Whether a trigger sends in each phase (-1: either; the press frame may already count a hold).
    const std::array<std::array<int, kPhases>, triggers> expected = {{
        {0, 0, 0, 1, 0},    // OnClick
        {1, 0, 0, 1, 0},    // OnMouseOver (the toolkit hovers the button again on release)
        {0, 0, 0, 0, 1},    // OnMouseOut
        {0, 1, 0, 0, 0},    // OnPress
        {0, 0, 0, 1, 0},    // OnRelease
        {0, -1, 1, 0, 0},   // OnHold
    }};
    for (int kind = Activate; kind <= MessageParam; ++kind) {
        // The row number is cast to the Trigger enum of whichever button class is under test, so
        // the table holds for the six classes only while their enums list the triggers in the same
        // order.
        for (int trigger = 0; trigger < triggers; ++trigger) {
            for (int variant = 0; variant < 3; ++variant) {   // 0 working, 1 disabled, 2 empty name
                // Activate and Enable have no function name that could be empty. That leaves 6 x 6
                // x 3 - 2 x 6 = 96 combinations.
                if (variant == 2 && kind <= Enable) continue;
                SCOPED_TRACE("kind " + std::to_string(kind) + " trigger " + std::to_string(trigger) + " variant " +
                             std::to_string(variant));
                auto* go = ButtonObject("Button");
                // Serves both groups of buttons: Activate and Enable switch this object off, the
                // message buttons send Ping to the receiver on it.
                auto* watched = Scene::Child(ui->root, "Watched", {0, 0, 0}, {1, 1, 1});
                auto* pinged = watched->AddComponent<Pinged>();
                auto* helper = Scene::Child(ui->root, "Parameter", {0, 0, 0}, {1, 1, 1});
                UIButtonTriggered* button = nullptr;
                const std::string name = variant == 2 ? "" : "Ping";
                // Tells whether the button acted in the phase just played. Each kind supplies its
                // own test, so the phase loop below needs no knowledge of the kind.
                std::function<bool()> sent;
                // The message count at the end of the previous phase. The lambdas hold it by
                // reference and so compare with the value current at the call, not with the zero
                // it starts from.
                int seen = 0;
                switch (kind) {
                    case Activate: {
                        auto* b = go->AddComponent<UIButtonActivate>();
                        b->trigger = static_cast<UIButtonActivate::Trigger>(trigger);
                        // Without this flag the button switches nothing, as the hierarchy test
                        // further down shows.
                        b->includeChildren = true;
                        // The empty entry has to be passed over without an error; the check of the
                        // log at the end of the test covers it.
                        b->objects = {watched, nullptr};
                        b->activate = false;
                        button = b;
                        sent = [watched] { return !watched->activeSelf(); };
                        break;
                    }
                    case Enable: {
                        auto* b = go->AddComponent<UIButtonEnable>();
                        b->trigger = static_cast<UIButtonEnable::Trigger>(trigger);
                        b->target = watched;
                        b->enable = false;
                        button = b;
                        sent = [watched] { return !watched->activeSelf(); };
                        break;
                    }
                    case EnableUICamera: {
                        auto* b = go->AddComponent<UIButtonEnableUICamera>();
                        b->trigger = static_cast<UIButtonEnableUICamera::Trigger>(trigger);
                        b->target = watched;
                        b->functionName = name;
                        button = b;
                        // The argument expected here is the button's own object, since this kind
                        // has no parameter field to fill. The lambda outlives the switch, but the
                        // locals it refers to live until the end of the variant.
                        sent = [&, go] {
                            if (pinged->count == seen) return false;
                            EXPECT_EQ(pinged->last.Get<engine::GameObject*>(), go);
                            return true;
                        };
                        break;
                    }
                    case MessageComponent: {
                        auto* b = go->AddComponent<UIButtonMessageComponent>();
                        b->trigger = static_cast<UIButtonMessageComponent::Trigger>(trigger);
                        b->target = watched;
                        b->functionName = name;
                        b->parameter = helper->transform();
                        button = b;
                        sent = [&, helper] {
                            if (pinged->count == seen) return false;
                            // The parameter has to arrive as a plain Component pointer: Get names
                            // that type, although the object behind it is a transform.
                            EXPECT_EQ(pinged->last.Get<engine::Component*>(), helper->transform());
                            return true;
                        };
                        break;
                    }
                    case MessageObject: {
                        auto* b = go->AddComponent<UIButtonMessageObject>();
                        b->trigger = static_cast<UIButtonMessageObject::Trigger>(trigger);
                        b->target = watched;
                        b->functionName = name;
                        b->parameter = helper;
                        button = b;
                        sent = [&, helper] {
                            if (pinged->count == seen) return false;
                            EXPECT_EQ(pinged->last.Get<engine::GameObject*>(), helper);
                            return true;
                        };
                        break;
                    }
                    case MessageParam: {
                        auto* b = go->AddComponent<UIButtonMessageParam>();
                        b->trigger = static_cast<UIButtonMessageParam::Trigger>(trigger);
                        b->target = watched;
                        b->functionName = name;
                        b->parameter = "hello";
                        button = b;
                        sent = [&] {
                            if (pinged->count == seen) return false;
                            EXPECT_EQ(pinged->last.Get<std::string>(), "hello");
                            return true;
                        };
                        break;
                    }
                }
                // Comes after the switch, so that target, name and trigger are set before the
                // component wakes.
                go->SetActive(true);
                // The component is disabled after it has woken, so this variant covers a button
                // that was working and is then turned off.
                if (variant == 1) button->SetEnabled(false);
                // Parks the pointer away from the button, which covers x -50 to 50 and y -30 to
                // 30. The first phase is then a real entry, and nothing is left over from the
                // previous round.
                MoveTo(300, 300);
                // One step per Phase value, in the same order, each starting from the state the
                // step before it left: the hold relies on the press, and the release happens with
                // the pointer still over the button.
                const std::array<std::function<void()>, kPhases> phases = {
                    [&] { MoveTo(0, 0); },
                    [&] { Input::SetMouseButton(0, true); RunFrames(1); },
                    [&] { RunFrames(3); },
                    [&] { Input::SetMouseButton(0, false); RunFrames(1); },
                    [&] { MoveTo(300, 300); RunFrames(2); },
                };
                for (int p = 0; p < kPhases; ++p) {
                    phases[static_cast<std::size_t>(p)]();
                    const bool didSend = sent();
                    // The table applies to the working variant alone. A disabled button or an
                    // empty name expects 0 throughout, even in the press frame of OnHold, where
                    // the table says -1 and a working button goes unchecked.
                    const int want = variant == 0 ? expected[static_cast<std::size_t>(trigger)][static_cast<std::size_t>(p)] : 0;
                    if (want >= 0) {
                        EXPECT_EQ(didSend, want == 1) << "phase " << p;
                    }
                    // Undoes the effect of Activate and Enable. If the object stayed off, each
                    // later phase would look as if the button had acted again.
                    watched->SetActive(true);
                    // Taken after the check, so that the next phase counts just its own messages.
                    seen = pinged->count;
                }
                // Removed at once and not at the end of a frame: the next round puts a new button
                // at the same place, and the old one must not catch its pointer events.
                DestroyImmediate(go);
                DestroyImmediate(watched);
                DestroyImmediate(helper);
            }
        }
    }
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(MessageButtons, InactiveButtonsSendNothingAndTargetDefaultsToTheOwnObject) {
    // Button and receiver sit on the same object and no target is set, so the Ping can arrive only
    // if the button falls back on its own object.
    auto* go = ButtonObject("Button");
    auto* pinged = go->AddComponent<Pinged>();
    auto* b = go->AddComponent<UIButtonMessageParam>();
    b->functionName = "Ping";
    go->SetActive(true);
    Click(0, 0);
    EXPECT_EQ(pinged->count, 1);
    EXPECT_EQ(b->target.get(), go);             // filled in at the first send
    EXPECT_EQ(b->collider(), go->GetComponent<engine::UIBoxCollider>());
    // The component and its object both stay on here, so an unchanged count shows that the
    // collider alone is enough to silence the button.
    b->collider()->SetEnabled(false);           // switched off by another screen
    Click(0, 0);
    EXPECT_EQ(pinged->count, 1);
    go->SetActive(false);
    // Calls Send directly, with no pointer involved, so it is the button itself that has to refuse
    // while its object is off.
    b->Send();
    EXPECT_EQ(pinged->count, 1);
}

TEST_F(MessageButtons, EnableSwitchesTheWholeHierarchyAndActivateNeedsIncludeChildren) {
    auto* target = Scene::Child(ui->root, "Target", {0, 0, 0}, {1, 1, 1});
    auto* child = Scene::Child(target, "Child", {0, 0, 0}, {1, 1, 1});
    auto* grandChild = Scene::Child(child, "GrandChild", {0, 0, 0}, {1, 1, 1});
    // Off before any click, so that the later check can tell switching on from merely restoring
    // the earlier state.
    grandChild->SetActive(false);
    // The three buttons stand at x -200, 0 and 200 and are 100 wide, which leaves gaps of 100
    // between them; a click meets one of them.
    auto* offGo = ButtonObject("Off", -200);
    auto* off = offGo->AddComponent<UIButtonEnable>();
    // The enable field keeps its default here, and the first click expects that default to switch
    // the target off.
    off->target = target;
    off->includeChildren = true;
    auto* onGo = ButtonObject("On", 200);
    auto* on = onGo->AddComponent<UIButtonEnable>();
    on->target = target;
    on->includeChildren = true;
    on->enable = true;
    auto* activateGo = ButtonObject("Activate", 0);
    auto* activate = activateGo->AddComponent<UIButtonActivate>();
    activate->objects = {child};
    for (auto* g : {offGo, onGo, activateGo}) g->SetActive(true);

    Click(-200, 0);
    // These checks read each object's own flag. A child under an inactive parent would be hidden
    // anyway, so activeSelf is what shows that the button wrote to every level.
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FALSE(grandChild->activeSelf());
    Click(200, 0);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(grandChild->activeSelf());   // the one inactive before too
    Click(0, 0);                              // without includeChildren: nothing
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(MessageButtons, PlayerPrefButtonsStoreAndLog) {
    auto* go = ButtonObject("Pref", -200);
    auto* b = go->AddComponent<UIButtonSetPlayerPref>();
    b->key = "camera";
    b->val = "far";
    auto* go2 = ButtonObject("FromLabel", 200);
    auto* b2 = go2->AddComponent<UIButtonSetPlayerPrefFromLabel>();
    b2->key = "plate";
    b2->label = Scene::Child(ui->root, "Label", {0, 0, 0}, {1, 1, 1})->AddComponent<engine::UILabel>();
    b2->label->SetText("AB 123");
    go->SetActive(true);
    go2->SetActive(true);
    Click(-200, 0);
    Click(200, 0);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("camera"), "far");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("plate"), "AB 123");
    // Both classes log under the same prefix, and the three spaces before the value are part of
    // the expected text.
    EXPECT_TRUE(debugLog.Has("UIButtonSetPlayerPref : key is camera -- val is   far"));
    EXPECT_TRUE(debugLog.Has("UIButtonSetPlayerPref : key is plate -- val is   AB 123"));
    b->SetEnabled(false);
    // The value changes along with the disabling; otherwise a second write would store "far" again
    // and go unnoticed.
    b->val = "near";
    Click(-200, 0);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("camera"), "far");
}

// A carousel of three items 200 px apart, its row at root point (0, y).
struct Carousel {
    // Plain pointers to objects that the scene owns; they are good only as long as the root they
    // were created under.
    UIGridSelected* grid = nullptr;
    // Filled in creation order, so items[1] is the object named Item1.
    std::vector<engine::GameObject*> items;
};

// Builds the row while its grid object is off. The dress callback runs once per item before the
// grid components exist, so it can fill in the item's own fields but can't refer to the carousel;
// tests that need that link set it afterwards.
Carousel MakeCarousel(engine::GameObject* root, float y, const std::function<void(engine::GameObject*)>& dress) {
    Carousel c;
    auto* go = Scene::Child(root, "Grid", {0, y, 0}, {1, 1, 1});
    go->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        // The items start on top of one another at the origin; the UIGrid spaces them by its cell
        // width of 200.
        auto* item = Scene::Button(go, "Item" + std::to_string(i), {0, 0, 0}, {100, 60}, 1)->gameObject();
        dress(item);
        c.items.push_back(item);
    }
    go->AddComponent<engine::UIGrid>()->cellWidth = 200.0f;
    c.grid = go->AddComponent<UIGridSelected>();
    c.grid->readSelected = false;
    go->SetActive(true);
    return c;
}

TEST_F(MessageButtons, ItemsFadeWithTheCarouselsSelection) {
    Carousel c = MakeCarousel(ui->root, 0, [](engine::GameObject* item) {
        Scene::Child(item, "Picture", {0, 0, 0}, {1, 1, 1})->AddComponent<engine::UISprite>();
        Scene::Child(item, "Name", {0, 0, 0}, {1, 1, 1})->AddComponent<engine::UILabel>();
        auto* fade = item->AddComponent<UIGridChangeAlphaOnSelect>();
        fade->selectedAlpha = 1.0f;
        fade->unselectedAlpha = 0.4f;
    });
    // Gives the carousel time to lay out its items and make its first selection before the test
    // moves it.
    RunFrames(2);
    // Steps from item 0 to item 1, so the selected item has neighbours on both sides and both have
    // to fade.
    c.grid->GoNext(false);
    RunFrames(1);
    ASSERT_EQ(c.grid->Selected(), c.items[1]);
    for (int i = 0; i < 3; ++i) {
        // With item 1 selected the three expected values are 0.4, 1 and 0.4, for the sprite and
        // the label alike.
        const float want = i == 1 ? 1.0f : 0.4f;
        auto* item = c.items[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(item->GetComponentInChildren<engine::UISprite>()->alpha(), want) << i;
        EXPECT_FLOAT_EQ(item->GetComponentInChildren<engine::UILabel>()->alpha(), want) << i;
        // The component's own enabled flag follows the selection too: it stays on just for the
        // selected item.
        EXPECT_EQ(item->GetComponent<UIGridChangeAlphaOnSelect>()->enabled(), i == 1) << i;
    }
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(MessageButtons, RotateOnSelectSelectsItselfOnSelectOnly) {
    Carousel c = MakeCarousel(ui->root, 0, [](engine::GameObject* item) {
        auto* model = Scene::Child(item, "Model", {0, 0, 0}, {1, 1, 1});
        model->AddComponent<engine::UISprite>();
        auto* r = item->AddComponent<RotateOnSelect>();
        r->target = model;
        r->speed = 90.0f;
    });
    // Set here because the grid did not exist yet when the items were dressed.
    for (auto* item : c.items) item->GetComponent<RotateOnSelect>()->grid = c.grid;
    RunFrames(2);
    ASSERT_EQ(c.grid->Selected(), c.items[0]);

    ClickOn(c.items[2]);                               // the toolkit selects the third item
    EXPECT_EQ(c.grid->Selected(), c.items[2]);
    auto* turning = c.items[2]->GetComponent<RotateOnSelect>();
    EXPECT_TRUE(turning->enabled());
    EXPECT_FALSE(c.items[0]->GetComponent<RotateOnSelect>()->enabled());
    // The test sets no alpha, so 0.2 for an unselected item and 1 for the selected one are the
    // component's own values.
    EXPECT_FLOAT_EQ(c.items[0]->GetComponentInChildren<engine::UISprite>()->alpha(), 0.2f);
    EXPECT_FLOAT_EQ(c.items[2]->GetComponentInChildren<engine::UISprite>()->alpha(), 1.0f);
    // Compared with the angle 30 frames later. The check asks merely for a change, since how far
    // the model turns depends on when the turning began.
    const float before = turning->target->transform()->localEulerAngles().y;
    RunFrames(30);
    EXPECT_NE(turning->target->transform()->localEulerAngles().y, before);

    // Moves from item 2 to item 1 without a click, so the toolkit still regards item 2 as its
    // selected object.
    c.grid->GoBack(false);                             // the carousel moves on by itself
    RunFrames(1);
    ASSERT_EQ(c.grid->Selected(), c.items[1]);
    // The point lies above the row, so no item is hit. Item 2 is told that it lost the toolkit's
    // selection, and it must not take that as a reason to select itself in the carousel again.
    Click(300, 300);                                   // the toolkit deselects the third item
    EXPECT_EQ(c.grid->Selected(), c.items[1]);
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(MessageButtons, PaintButtonFollowsTheSelectedCar) {
    auto controller = std::make_shared<engine::RuntimeAnimatorController>();
    controller->states.resize(2);
    controller->states[0].name = "Idle";
    controller->states[1].name = "SprayCan";
    auto* go = ButtonObject("Paint");
    // Down at y -200 the button covers -230 to -170, well clear of the carousel row at y 150, so
    // clicks on one don't reach the other.
    go->transform()->SetLocalPosition(engine::Vector3(0, -200, 0));
    auto* picture = Scene::Child(go, "Can", {0, 0, 0}, {1, 1, 1})->AddComponent<UITextureDynamic>();
    auto* animator = go->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    auto* paint = go->AddComponent<UIButtonSendMessageToGridSelected>();
    paint->function = "Paint";
    go->SetActive(true);
    // The shared Instance is already set once the object is active, before the button has a grid.
    EXPECT_EQ(UIButtonSendMessageToGridSelected::Instance.get(), paint);

    Carousel c = MakeCarousel(ui->root, 150, [](engine::GameObject* item) {
        item->AddComponent<CarInformations>();
        item->AddComponent<Pinged>();
    });
    // Only item 1 gets a body texture name. That list is what makes the paint button appear for
    // one item and stay away for another.
    c.items[1]->GetComponent<CarInformations>()->allBodyTexturesNames = {"body"};
    // The carousel passes its selection on to the button object, which is how the button learns of
    // a new car; the grid field set next is where a click looks up its receiver.
    c.grid->forwardOnSelect = {go};
    paint->grid = c.grid;
    RunFrames(2);

    c.grid->ForceSelected(c.items[0]);                 // no body textures
    RunFrames(1);
    // Hiding means disabling the picture and the collider while the object stays active, so it can
    // still receive the next selection message.
    EXPECT_FALSE(picture->enabled());
    EXPECT_FALSE(go->GetComponent<engine::UIBoxCollider>()->enabled());
    c.grid->ForceSelected(c.items[1]);
    RunFrames(1);
    EXPECT_TRUE(picture->enabled());
    EXPECT_TRUE(go->GetComponent<engine::UIBoxCollider>()->enabled());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("SprayCan"));

    Click(0, -200);
    // The click ends in the Paint method of the selected item, which is registered on the receiver
    // beside its CarInformations.
    EXPECT_EQ(c.items[1]->GetComponent<Pinged>()->count, 1);
    go->SendMessage("OnSelectItem");                   // no car: ignored quietly
    // Without a grid there is nobody to send to. The click has to pass without a message and
    // without the log line checked at the end.
    paint->grid = nullptr;
    Click(0, -200);
    EXPECT_EQ(c.items[1]->GetComponent<Pinged>()->count, 1);
    EXPECT_FALSE(debugLog.Contains("Failed to call function"));   // the car's own loading logs aside
}

TEST_F(MessageButtons, RevealsOnPress) {
    auto* go = ButtonObject("Reveal");
    auto* child = Scene::Child(go, "Extra", {0, 0, 0}, {1, 1, 1});
    go->AddComponent<ButtonVisibility>();
    go->SetActive(true);
    RunFrames(1);
    // The child was created active, so the component itself must have hidden it by the end of the
    // first frame.
    EXPECT_FALSE(child->activeSelf());
    MoveTo(0, 0);
    Input::SetMouseButton(0, true);
    RunFrames(1);
    Input::SetMouseButton(0, false);
    RunFrames(1);
    // Checked after the release, which shows that the child stays visible once the button is up
    // again.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(MessageButtons, ShowHideObjectsHidesAfterItsDurationOfRealTimeAlsoWhenPaused) {
    auto* main = ButtonObject("Main");
    auto* shown = Scene::Child(ui->root, "Shown", {0, 0, 0}, {1, 1, 1});
    auto* s = main->AddComponent<ShowHideObjects>();
    // The empty entry has to be skipped both when showing and when hiding.
    s->allObjects = {shown, nullptr};
    s->showDuration = 5.0f;
    // Works opposite to the shown objects: off while they are visible, back on when their time is
    // up.
    auto* blocker = Scene::Child(ui->root, "Blocker", {0, 0, 0}, {1, 1, 1});
    s->mainButtonCollider = blocker;
    main->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(shown->activeSelf());
    // Game time stands still from here on, so the five seconds can only be counted in real time.
    engine::Time::SetTimeScale(0.0f);
    MoveTo(0, 0);
    Input::SetMouseButton(0, true);
    RunFrames(1);
    // No frame runs between this and the checks, so they describe the state right after the press.
    // The release is first noticed in the long frames below.
    Input::SetMouseButton(0, false);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(blocker->activeSelf());
    RunFrames(4, 1.2);                                 // 4.8 s
    EXPECT_TRUE(shown->activeSelf());
    // Adds up to 4.8 + 0.25 = 5.05 s, just over showDuration.
    RunFrames(1, 0.25);                                // past 5 s
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_FALSE(s->mouseWasDown);
    // The time scale is shared by the whole engine. The checks above are EXPECTs, which don't
    // leave the test, so this line is reached even when one of them fails.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(MessageButtons, RotateObjectTurnsAboutItsAxis) {
    auto* go = Scene::Child(ui->root, "Spinner", {0, 0, 0}, {1, 1, 1});
    auto* r = go->AddComponent<RotateObject>();
    r->speed = 90.0f;
    r->axes = engine::Vector3(0, 0, 1);
    // At speed 90 a turn of about 90 degrees means that 60 frames make up one second. One frame is
    // then 1.5 degrees, and the tolerance of 2 allows for one frame more or less.
    RunFrames(60);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90.0f, 2.0f);
}

TEST_F(MessageButtons, DragParentForwardsAlongItsDirectionAndScrollsOnlyWithARoomList) {
    auto* list = Scene::Child(ui->root, "Rooms", {0, 0, 0}, {1, 1, 1});
    auto* rooms = list->AddComponent<PhotonNetworkHostsFiller>();
    // Twenty rooms with five rows leave plenty of list to drag through.
    rooms->count = 20;
    rooms->rowsCount = 5;
    rooms->cellSize = engine::Vector2(300, 40);
    auto* row = Scene::Button(list, "Row", {0, 0, 0}, {300, 40}, 1)->gameObject();
    row->SetActive(false);
    auto* drag = row->AddComponent<UIDragParent>();
    // Only the vertical part of a drag may reach the list; the slanted movement below puts that to
    // the test.
    drag->dragDir = UIGridSelected::Alighnment::Vertical;
    row->SetActive(true);
    EXPECT_EQ(drag->draggableCamera.get(), rooms);     // the nearest list above

    MoveTo(0, 0);
    Input::SetMouseButton(0, true);
    RunFrames(1);
    for (int i = 0; i < 6; ++i) {
        // Moves 10 right and 15 up per frame, in steps with a frame each so that the toolkit sees
        // a drag and not a jump. After six steps the pointer is 60 right and 90 up, and 90 / 40 is
        // a little over two rows.
        Input::SetMousePosition(640 + 10.0f * static_cast<float>(i + 1), 360 + 15.0f * static_cast<float>(i + 1));
        RunFrames(1);
    }
    Input::SetMouseButton(0, false);
    RunFrames(1);
    EXPECT_GE(rooms->index, 1);                        // 90 px up: two rows crossed
    // The 60 px of sideways movement must not shift the list.
    EXPECT_EQ(rooms->transform()->localPosition().x, 0.0f);

    // A row whose list is gone: a scroll does nothing.
    auto* lone = Scene::Button(ui->root, "Lone", {0, 200, 0}, {300, 40}, 1)->gameObject();
    // Neither the row nor the root above it carries a room list, so the lookup upwards finds none.
    lone->AddComponent<UIDragParent>();
    MoveTo(0, 200);
    Input::AddMouseScroll(0, 1);
    RunFrames(1);
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(MessageButtons, DragParentTakesTheListOfItsHiddenTarget) {
    auto* holder = Scene::Child(ui->root, "Holder", {0, 0, 0}, {1, 1, 1});
    auto* row = Scene::Child(ui->root, "Row", {0, 0, 0}, {1, 1, 1});
    row->SetActive(false);
    auto* drag = row->AddComponent<UIDragParent>();
    // Set while the row is off, because the component deals with its target when it wakes.
    drag->target = holder->transform();
    row->SetActive(true);
    // An ASSERT, since the next line goes through this reference.
    ASSERT_TRUE(drag->draggableCamera);
    // The test itself puts no list on Holder, so the one expected there has to come from waking
    // the row.
    EXPECT_EQ(drag->draggableCamera->gameObject(), holder);
    // The target is used up by the lookup and cleared.
    EXPECT_FALSE(drag->target);
}

} // namespace
