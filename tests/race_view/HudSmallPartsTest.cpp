// The HUD's per-scene references and its small components: camera buttons, message buttons by
// trigger, timed notices, the tutorial's Return key and the layout editor's scale handle.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/CarCameras.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/ButtonMessageParam.h"
#include "race_view/hud/PlayMakerProxy.h"
#include "race_view/hud/TimedObject.h"
#include "ui/UILabelAnimated.h"
#include "ui/UILabelFade.h"
#include "ui/UITextureDynamic.h"

namespace {

class HudParts : public HudFixture {};

TEST_F(HudParts, TheControlSetSitsUnderTheHudCameraAtZeroPose) {
    // The control set must hang from the camera itself with a zero position and unit scale. Any
    // offset left over from building it would shift every control on the screen.
    MakeHud({"Anchor - FPS"});
    ASSERT_TRUE(things->CarControlsObj);
    engine::Transform* set = things->CarControlsObj->transform();
    EXPECT_EQ(set->parent(), things->Cam->transform());
    EXPECT_EQ(set->localPosition(), engine::Vector3::zero());
    EXPECT_EQ(set->localScale(), engine::Vector3::one());
    EXPECT_TRUE(set->gameObject()->IsLive());
}

// The camera is moved twice before the toggle, first by NextCamera and then by setCam to DashCam.
// The way back must therefore land on the camera chosen last, not on the one the cycle gave first.
// Each toggle must also swap the two children of the ball camera button, so that exactly one of
// them is active.
TEST_F(HudParts, ToggleBallCamReturnsToTheLastChosenCameraAndTellsLabelButtonsAndCar) {
    content::BuildCameraRig();
    MakeHud({"Anchor - FPS"});
    things->CameraButton = Under(hud, "Camera Button");
    auto* labelObject = Under(things->CameraButton.get(), "Label");
    auto* label = labelObject->AddComponent<engine::UILabel>();
    auto* animated = labelObject->AddComponent<UILabelAnimated>();
    // The typing rate matters to the waits below. After two frames the label must still be shorter
    // than the camera's name, and after a further 0.9 s it must hold the whole name. A much slower
    // rate, or a very long name, would break the second check.
    animated->CPS = 30;
    auto* fade = labelObject->AddComponent<UILabelFade>();
    things->BallCamButton = Under(hud, "BallCam");
    auto* on = Under(things->BallCamButton.get(), "enable");
    auto* off = Under(things->BallCamButton.get(), "disable");
    auto* car = engine::GameObject::Create("Car");
    auto* anchors = car->AddComponent<CarCameras>();
    auto* cone = Under(car, "cone");
    anchors->ConeMarker = cone->AddComponent<LookAtTheTarget>();
    session->playerCar = car;

    SoccerCamera* chase = SoccerCamera::Instance.get();
    things->NextCamera();
    // Read before setCam changes the camera, and used only in the failure message further down.
    const CamType chosen = chase->Current();
    things->setCam(CamType::DashCam);
    things->ToggleBallCam();
    EXPECT_EQ(chase->Current(), CamType::BallCam);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    things->ToggleBallCam();
    EXPECT_EQ(chase->Current(), CamType::DashCam) << "not the cycle's first (" << static_cast<int>(chosen) << ")";
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_EQ(animated->text(), chase->GetCameraName());
    EXPECT_TRUE(fade->IsInvoking("_StartFade"));
    RunFrames(2);
    EXPECT_LT(label->text().size(), chase->GetCameraName().size()) << "the name is typed in";
    RunGameSeconds(0.9);
    EXPECT_EQ(label->text(), chase->GetCameraName());
    EXPECT_EQ(label->color().a, 1.0f);
    // The wait is taken from the fade's own two fields plus a tenth of a second of margin, so the
    // test still holds if their defaults change.
    RunGameSeconds(static_cast<double>(fade->fadeTime + fade->fadeSpeed) + 0.1);
    EXPECT_LT(label->color().a, 0.01f) << "faded out after its delay";
    EXPECT_TRUE(cone->activeSelf()) << "the car's anchors were told the dash camera";
}

TEST_F(HudParts, ButtonMessagesByTrigger) {
    // Counts its calls and keeps the last argument. Registering "Hit" in the constructor lets the
    // button reach it by name, which is how functionName is resolved.
    struct Receiver : engine::Behaviour {
        int calls = 0;
        bool last = false;
        Receiver() { RegisterMessage("Hit", &Receiver::Hit); }
        void Hit(bool v) { ++calls; last = v; }
    };
    auto* target = engine::GameObject::Create("Target");
    auto* got = target->AddComponent<Receiver>();
    auto* below = Under(target, "Below")->AddComponent<Receiver>();
    auto* hidden = Under(target, "Hidden");
    auto* hiddenGot = hidden->AddComponent<Receiver>();
    // Made inactive so that the includeChildren part below can show that a hidden child is passed
    // over.
    hidden->SetActive(false);
    auto* buttonObject = engine::GameObject::Create("Button");
    auto* button = buttonObject->AddComponent<ButtonMessageParam>();
    button->target = target;
    button->functionName = "Hit";
    button->parameter = true;

    struct Case { ButtonMessageParam::Trigger trigger; const char* message; bool arg; int expected; };
    using T = ButtonMessageParam::Trigger;
    // One engine message serves two triggers, told apart by its argument: OnHover with true is
    // OnMouseOver and with false OnMouseOut, and OnPress splits in the same way into OnPress and
    // OnRelease. The rows expecting 0 send the right message with the argument of the opposite
    // trigger, so a button that ignored the argument would fail there.
    for (const Case& c : {Case{T::OnClick, "OnClick", false, 1}, Case{T::OnMouseOver, "OnHover", true, 1},
                          Case{T::OnMouseOut, "OnHover", false, 1}, Case{T::OnMouseOver, "OnHover", false, 0},
                          Case{T::OnPress, "OnPress", true, 1}, Case{T::OnRelease, "OnPress", false, 1},
                          Case{T::OnRelease, "OnPress", true, 0}}) {
        button->trigger = c.trigger;
        got->calls = 0;
        // A click carries no value, while hover and press carry a bool, so the two are sent
        // through different overloads.
        if (std::string(c.message) == "OnClick") buttonObject->SendMessage(c.message);
        else buttonObject->SendMessage(c.message, engine::Value(c.arg));
        // Cleared after each row so that a press cannot carry a held state into the next one.
        button->isHolded = false;
        EXPECT_EQ(got->calls, c.expected) << c.message << " " << c.arg;
    }
    // The receiver gets the button's own parameter, not the argument of the message. The last row
    // that called it sent OnPress with false, yet the value received is true.
    EXPECT_TRUE(got->last);

    button->trigger = T::OnHold;   // sends each frame while held
    got->calls = 0;
    buttonObject->SendMessage("OnPress", engine::Value(true));
    RunFrames(3);
    // Three frames held give exactly three calls, so the press itself adds none on top. The
    // release and the two frames after it must leave the count at three.
    EXPECT_EQ(got->calls, 3);
    buttonObject->SendMessage("OnPress", engine::Value(false));
    RunFrames(2);
    EXPECT_EQ(got->calls, 3);

    button->trigger = T::OnClick;
    button->includeChildren = true;
    got->calls = below->calls = 0;
    // OnClick is called directly here, with no message in between. The target and its active child
    // each get one call, and the inactive child gets none.
    button->OnClick();
    EXPECT_EQ(got->calls, 1);
    EXPECT_EQ(below->calls, 1);
    EXPECT_EQ(hiddenGot->calls, 0);

    got->calls = 0;
    // Three conditions are tried one at a time, each undone before the next: a disabled component,
    // an empty function name, an inactive object. The count is read once at the end, so a call let
    // through by any of them shows.
    button->SetEnabled(false);
    button->OnClick();
    button->SetEnabled(true);
    button->functionName.clear();
    button->OnClick();
    button->functionName = "Hit";
    buttonObject->SetActive(false);
    button->OnClick();
    EXPECT_EQ(got->calls, 0) << "disabled, nameless or inactive: nothing";

    buttonObject->SetActive(true);
    button->target = nullptr;   // its own object, without a receiver: no complaint
    // Cleared just before the click, so that the errors counted can only come from it.
    log.Clear();
    button->OnClick();
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(HudParts, TimedNoticeTellsMainHidesAndClearsAfterTwoSeconds) {
    // Takes LaserOnPlayer without an argument. It is put on the main object because that is where
    // the notice sends its message.
    struct Laser : engine::Behaviour {
        int calls = 0;
        Laser() { RegisterMessage("LaserOnPlayer", &Laser::On); }
        void On() { ++calls; }
    };
    auto* laser = main->AddComponent<Laser>();
    auto* notice = engine::GameObject::Create("Notice");
    auto* label = Under(notice, "Label")->AddComponent<engine::UILabel>();
    auto* picture = Under(notice, "Picture")->AddComponent<UITextureDynamic>();
    auto* timed = notice->AddComponent<TimedObject>();
    RunFrames(1);
    timed->Set("Goal!", "goal_icon");
    EXPECT_EQ(laser->calls, 1);
    EXPECT_EQ(label->text(), "Goal!");
    EXPECT_EQ(picture->File(), "goal_icon");
    // 1.9 s and then 0.2 s more put one check on each side of the two second limit. The notice is
    // still up at 1.9 s and gone at 2.1 s, with its text and picture emptied too.
    RunGameSeconds(1.9);
    EXPECT_TRUE(notice->activeSelf());
    RunGameSeconds(0.2);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(picture->File(), "");
}

TEST_F(HudParts, TimerLabelSetOfTheShownValueDoesNothing) {
    auto* object = engine::GameObject::Create("Timer");
    auto* label = object->AddComponent<engine::UILabel>();
    auto* timer = object->AddComponent<TimerLabel>();
    RunFrames(1);
    timer->Set("+5");
    // The two waits add up to 2.1 s from the first Set. Had the second Set restarted the count,
    // only 0.6 s of it would have passed and the label would still be showing.
    RunGameSeconds(1.5);
    timer->Set("+5");   // no restart
    RunGameSeconds(0.6);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(label->text(), "");
}

TEST_F(HudParts, ReturnStartsTheSessionOnlyWhileTheTutorialShows) {
    auto* proxy = engine::GameObject::Create("Proxy")->AddComponent<PlayMakerProxy>();
    session->tutorialObject = engine::GameObject::Create("Tutorial");
    session->tutorialObject->SetActive(false);
    RunFrames(1);
    // The number of recorded actions stands in for the session start. The first press, with the
    // tutorial hidden, must leave it as it was.
    const std::size_t before = session->actions.size();
    engine::Input::SetKey(engine::KeyCode::Return, true);
    RunFrames(1);
    // The key is let go for a frame so that setting it again below counts as a new press and not
    // as one long hold.
    engine::Input::SetKey(engine::KeyCode::Return, false);
    RunFrames(1);
    EXPECT_EQ(session->actions.size(), before);
    session->tutorialObject->SetActive(true);
    engine::Input::SetKey(engine::KeyCode::Return, true);
    RunFrames(1);
    engine::Input::SetKey(engine::KeyCode::Return, false);
    EXPECT_GT(session->actions.size(), before) << "the session start and its countdown recorded";
    (void)proxy;
}

} // namespace
