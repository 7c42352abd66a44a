// The cameras of someone watching a match, on the test arena with a ball and three cars of
// named players: the spectator's views, watched car, speeds, gestures and replay slider; the
// watcher's targets, like, keyboard flight and view camera; the watcher's hide button.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "content/WatchScreens.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/gestures/FingerGestures.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIWidget.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/HideGuiButtonWatcher.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/cameras/SpectatorGui.h"
#include "race_view/cameras/WatcherGui.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"
#include "social/ChatView.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"

using engine::GameObject;
using engine::Vector3;

namespace watch_tests {

// The arena with a ball at the centre and the cars A, B and C of Amal, Bruno and Chen.
class WatchFixture : public CameraFixture {
protected:
    // Several of these values are static and would carry over from an earlier test, so they are
    // set before the scene is built. The two frames at the end let the ball, cars and rig settle
    // before a test opens a screen.
    void SetUp() override {
        CameraFixture::SetUp();
        content::RegisterWatchScreens();
        Settings::DirectorTimeScale = 1.0f;
        GameManager::lastTime = 0.0f;
        GameManager::IsFullReplay = false;
        MakeBall(Vector3(0.0f, 0.5f, 0.0f));
        const char* names[] = {"Amal", "Bruno", "Chen"};
        // Gives x = -6, 0 and 6 for i = 0, 1 and 2, all at z = 10, with player ids 1 to 3. The
        // tests index into this order.
        for (int i = 0; i < 3; ++i) cars.push_back(Car(names[i], Vector3(6.0f * static_cast<float>(i) - 6.0f, 0.5f, 10.0f), i + 1));
        rig->transform()->SetPosition(Vector3(0.0f, 6.0f, -20.0f));
        RunFrames(2);
    }
    // The screens are closed and given a frame first, so whatever they write to the clock or the
    // settings while closing is overwritten by the resets below.
    void TearDown() override {
        GuiManager::ClearGui();
        RunFrames(1);
        engine::Input::SetTouches({});
        Settings::DirectorTimeScale = 1.0f;
        engine::Time::SetTimeScale(1.0f);
        GameManager::lastTime = 0.0f;
        GameManager::IsFullReplay = false;
        CameraFixture::TearDown();
    }
    // Builds a car that stays exactly where it is put: kinematic and without gravity, so tests can
    // compare against its position after seconds of running. The owner's name is what the screens
    // are expected to show. The car joins the session's list here and the fixture's `cars` in
    // SetUp, so both have the same order.
    NetworkRigidbody* Car(const std::string& name, Vector3 at, int id) {
        GameObject* go = GameObject::Create("Car" + name);
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* rigid = go->AddComponent<NetworkRigidbody>();
        rigid->owner = std::make_shared<GameSessionPlayer>(false, id, name);
        session->cars.emplace_back(rigid);
        return rigid;
    }
    // Gives the translation key of the button's label, not the text on display, so the checks do
    // not depend on the language. A button without a dynamic label gives an empty string.
    static std::string TextOf(GameObject* button) {
        if (auto* key = button->GetComponentInChildren<UILabelDynamic>(true)) return key->TextKey();
        return {};
    }
    // The object that carries the camera. The spectator and the watcher both move it, so their
    // tests measure its position and look for a rigid body on it.
    GameObject* Body() const { return rig->DirectorObj.get(); }
    // Raw pointers that are not updated when a car is destroyed: after a test destroys one, its
    // entry must not be used again.
    std::vector<NetworkRigidbody*> cars;
};

// The fixture has the same name as the screen class it tests, so inside it the screen has to be
// written `::SpectatorGui`.
class SpectatorGui : public WatchFixture {
protected:
    ::SpectatorGui* Open() {
        // A helper that returns a value cannot use ASSERT, so failures are only recorded here and
        // the result may be null. Each caller therefore asserts on the pointer before using it.
        GameObject* screen = GuiManager::SetGui("SpectatorGui", "");
        EXPECT_NE(screen, nullptr);
        ::SpectatorGui* s = screen ? screen->GetComponent<::SpectatorGui>() : nullptr;
        RunFrames(2);
        EXPECT_TRUE(s && ::SpectatorGui::IsVisible);
        return s;
    }
    // Reads the text itself, since a player's name is a plain label and not a translation key. It
    // needs a child named "label" under the button and does not check for one.
    std::string PlayerLabel(::SpectatorGui* s) {
        return s->ChangePlayerButton->transform()->Find("label")->gameObject()->GetComponent<engine::UILabel>()->text();
    }
};

// The views go PlayerView, SoftAttach, FreeView and round again. ShouldFollow is false only in
// PlayerView, so both the other views are checked for it.
TEST_F(SpectatorGui, ViewsCycleWithTheirLabelsAndSoftAttachSitsBehindTheCarSeenFromTheBall) {
    ::SpectatorGui* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(TextOf(s->ChangeViewButton.get()), "PlayerView");
    EXPECT_FALSE(::SpectatorGui::ShouldFollow());
    s->ChangeCameraView();   // no car watched yet: the first is taken
    EXPECT_EQ(s->cameraView, ::SpectatorGui::CameraView::SoftAttach);
    EXPECT_EQ(session->PlayerCar(), cars[0]->gameObject());
    EXPECT_EQ(PlayerLabel(s), "Amal");
    // Ball to car is (-6, 0, 10), about 11.66 long, so at length 2 the offset is roughly (-1.03,
    // 0, 1.71). The car is then between the ball and the stick.
    const Vector3 away = (cars[0]->transform()->position() - Vector3(0.0f, 0.5f, 0.0f)).normalized() * 2.0f;
    EXPECT_NEAR(s->attachVector.x, away.x, 1e-4f);
    EXPECT_NEAR(s->attachVector.z, away.z, 1e-4f);
    // Ball and car are at the same height, so the direction alone would give 0 here; the 2 is a
    // height of its own, not part of the scaled direction.
    EXPECT_FLOAT_EQ(s->attachVector.y, 2.0f);
    EXPECT_TRUE(::SpectatorGui::ShouldFollow());
    EXPECT_EQ(TextOf(s->ChangeViewButton.get()), "SoftAttach");
    // The stick comes to rest at the car plus the offset.
    RunSeconds(2.0);
    const Vector3 stickAt = cars[0]->transform()->position() + s->attachVector;
    EXPECT_LT((s->SelfieStickObject->position() - stickAt).magnitude(), 0.05f);
    s->ChangeCameraView();
    EXPECT_EQ(TextOf(s->ChangeViewButton.get()), "FreeView");
    EXPECT_TRUE(::SpectatorGui::ShouldFollow());
    s->ChangeCameraView();
    EXPECT_EQ(TextOf(s->ChangeViewButton.get()), "PlayerView");
    EXPECT_FALSE(::SpectatorGui::ShouldFollow());
}

// Covers the wrap-around of the car list and two cases in which a press must leave the session's
// car as it is.
TEST_F(SpectatorGui, TheCarButtonCyclesTheSessionsCarsAndKeepsAStrangerOrNoBallAlone) {
    ::SpectatorGui* s = Open();
    ASSERT_TRUE(s);
    // Starting from the middle car, the first press reaches the end of the list and the second has
    // to wrap to its start.
    session->SetPlayerCar(cars[1]->gameObject());
    s->ChangePlayer();
    EXPECT_EQ(session->PlayerCar(), cars[2]->gameObject());
    EXPECT_EQ(PlayerLabel(s), "Chen");
    s->ChangePlayer();
    EXPECT_EQ(session->PlayerCar(), cars[0]->gameObject());
    EXPECT_EQ(PlayerLabel(s), "Amal");

    // This object is in no car list, so the search for the current car fails: the press logs it
    // and does not jump to some other car.
    GameObject* stranger = GameObject::Create("Stranger");
    session->SetPlayerCar(stranger);
    s->ChangePlayer();
    EXPECT_TRUE(log.Contains("Can not find target in list"));
    EXPECT_EQ(session->PlayerCar(), stranger);

    // The current car is a listed one again, so only the missing ball can be what stops the press;
    // otherwise the session would move on to the second car.
    session->myBall = nullptr;
    session->SetPlayerCar(cars[0]->gameObject());
    s->ChangePlayer();
    EXPECT_EQ(session->PlayerCar(), cars[0]->gameObject());
}

// The chosen speed and the running clock are separate: choosing a speed while frozen is only
// remembered, and takes effect on play. Exact comparison is fine here, as every speed is a power
// of two.
TEST_F(SpectatorGui, SpeedsCycleAndTheClockFollowsUnlessFrozen) {
    ::SpectatorGui* s = Open();
    ASSERT_TRUE(s);
    // Offline the screen opens frozen: the shown speed changes, the clock stays at 0.
    EXPECT_EQ(Settings::DirectorTimeScale, 0.0f);
    s->ToggleTimeX();
    EXPECT_EQ(s->timeXScale, 0.5f);
    EXPECT_EQ(Settings::DirectorTimeScale, 0.0f);
    // Unfreezing applies the 0.5 chosen above to the setting and to the engine's clock alike.
    s->TogglePlayPause();
    EXPECT_EQ(Settings::DirectorTimeScale, 0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    // Starts with the speed after 0.5 and ends on 0.5, so five presses go once round the whole
    // cycle, including the jump from 0.125 up to 2.
    const std::vector<std::pair<float, const char*>> cycle = {{0.25f, "0.25x"}, {0.125f, "0.125x"}, {2.0f, "2x"},
                                                              {1.0f, "1x"},     {0.5f, "0.5x"}};
    for (const auto& [speed, key] : cycle) {
        s->ToggleTimeX();
        EXPECT_EQ(s->timeXScale, speed);
        EXPECT_EQ(Settings::DirectorTimeScale, speed);
        EXPECT_EQ(TextOf(s->TimeXGui.get()), key);
    }
    // Playing hides the view and car buttons and shows pause; a step runs at 1 for 0.01 s.
    EXPECT_FALSE(s->ChangeViewButton->activeSelf());
    EXPECT_TRUE(s->PauseButton->activeSelf());
    s->PauseClicked();
    EXPECT_TRUE(s->ChangeViewButton->activeSelf());
    s->PlayStep();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Frames last a sixtieth of a second, so three of them are 0.05 s, well past the 0.01 s step,
    // and the clock must be frozen again.
    RunFrames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// The rigid body has to be there before the screen opens, because the check and its log line come
// during opening. Afterwards the screen is up but has no targetCam, and changing views must cope
// with that.
TEST_F(SpectatorGui, ACameraBodyWithARigidBodyAbortsTheFreeCamera) {
    Body()->AddComponent<engine::Rigidbody>();
    ::SpectatorGui* s = Open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(log.Contains("targetCam already has rigidbody"));
    EXPECT_FALSE(s->targetCam);
    s->ChangeCameraView();
    RunFrames(3);   // nothing moves, nothing breaks
}

TEST_F(SpectatorGui, GesturesTurnPanAndPinchFadeOutAndRetireTheirHints) {
    // A stored 0 means the hint is still to be learned, and 1 that it is done. These must be
    // written before Open, since the screen is expected to show all three hints as soon as it is
    // up.
    PlayerPrefsWrapper::SetInt("Spectator_PinchTip", 0);
    PlayerPrefsWrapper::SetInt("Spectator_PanTip", 0);
    PlayerPrefsWrapper::SetInt("Spectator_RotateTip", 0);
    ::SpectatorGui* s = Open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->rotateTip->activeSelf());
    EXPECT_TRUE(s->panTip->activeSelf());
    EXPECT_TRUE(s->pinchTip->activeSelf());
    s->ChangeCameraView();
    s->ChangeCameraView();   // FreeView
    // The pinch and pan parts below put two fingers down at once.
    engine::Input::SetMultiTouchEnabled(true);
    // The finger id ties a touch to the same finger in the frame before, so each finger keeps its
    // number throughout a gesture.
    auto touch = [](int id, float x, float y, engine::TouchPhase phase) {
        engine::Touch t;
        t.fingerId = id;
        t.position = {x, y};
        t.phase = phase;
        return t;
    };
    // One finger held still: no turn, the rotate hint retires.
    engine::Input::SetTouches({touch(0, 400.0f, 300.0f, engine::TouchPhase::Began)});
    RunFrames(1);
    engine::Input::SetTouches({touch(0, 400.0f, 300.0f, engine::TouchPhase::Stationary)});
    RunFrames(1);
    EXPECT_EQ(s->rotateVector.x, 0.0f);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Spectator_RotateTip", 0), 1);
    // One finger moving: the stick turns.
    const engine::Quaternion before = s->SelfieStickObject->rotation();
    // The finger goes right by 20 pixels a frame, from x = 420 to x = 800.
    for (int i = 1; i <= 20; ++i) {
        engine::Input::SetTouches({touch(0, 400.0f + 20.0f * static_cast<float>(i), 300.0f, engine::TouchPhase::Moved)});
        RunFrames(1);
    }
    EXPECT_GT(engine::Quaternion::Angle(before, s->SelfieStickObject->rotation()), 0.1f);
    engine::Input::SetTouches({});
    RunFrames(8);
    EXPECT_LT(std::fabs(s->rotateVector.x), 0.01f) << "input fades once the fingers stop";

    // Two fingers moving apart fast: pinch hint retires, the camera moves forward.
    engine::Input::SetTouches({touch(0, 500.0f, 300.0f, engine::TouchPhase::Began), touch(1, 700.0f, 300.0f, engine::TouchPhase::Began)});
    RunFrames(1);
    // The fingers begin 200 pixels apart and each moves out by 40 a frame, so the gap grows to
    // 280, 360 and 440.
    for (int i = 1; i <= 3; ++i) {
        const float d = 40.0f * static_cast<float>(i);
        engine::Input::SetTouches({touch(0, 500.0f - d, 300.0f, engine::TouchPhase::Moved), touch(1, 700.0f + d, 300.0f, engine::TouchPhase::Moved)});
        RunFrames(1);
    }
    EXPECT_GT(s->moveVector.z, 0.0f);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Spectator_PinchTip", 0), 1);
    // Closing them moves it back.
    for (int i = 2; i >= 0; --i) {
        const float d = 40.0f * static_cast<float>(i);
        engine::Input::SetTouches({touch(0, 500.0f - d, 300.0f, engine::TouchPhase::Moved), touch(1, 700.0f + d, 300.0f, engine::TouchPhase::Moved)});
        RunFrames(1);
    }
    EXPECT_LT(s->moveVector.z, 0.0f);
    // Both moving one way by more than 50 pixels a frame: the pan hint retires.
    for (int i = 1; i <= 3; ++i) {
        const float d = 60.0f * static_cast<float>(i);
        engine::Input::SetTouches({touch(0, 500.0f, 300.0f + d, engine::TouchPhase::Moved), touch(1, 700.0f, 300.0f + d, engine::TouchPhase::Moved)});
        RunFrames(1);
    }
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Spectator_PanTip", 0), 1);
    engine::Input::SetTouches({});
    RunFrames(12);   // a fifth of a second
    for (float v : {s->moveVector.x, s->moveVector.y, s->moveVector.z}) EXPECT_LT(std::fabs(v), 0.05f);
    // One bad division in the gesture code would turn the position into NaN, which no later frame
    // could repair; this catches it after all the gestures have run.
    const Vector3 at = Body()->transform()->position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

TEST_F(SpectatorGui, TheReplaySliderSeeksHalfwayAndReadsZeroBeforeAReplayIsLoaded) {
    ::SpectatorGui* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->timeSlider);
    EXPECT_FALSE(s->timeSlider->gameObject()->activeSelf()) << "hidden outside full replays";
    // With no replay length the position cannot be divided by it: 5 of 0 seconds must read 0 and
    // not infinity. The label still shows the time, with its seconds unpadded.
    GameManager::lastTime = 0.0f;
    s->RefreshTime(5.0f);
    EXPECT_EQ(s->timeSlider->sliderValue(), 0.0f);
    EXPECT_EQ(s->timeLabel->text(), "0:5");
    GameManager::lastTime = 40.0f;
    // 10 of 40 seconds puts the slider at a quarter.
    s->RefreshTime(10.0f);
    EXPECT_FLOAT_EQ(s->timeSlider->sliderValue(), 0.25f);
    // The main session's clock in a full replay moves the slider and the label.
    GameManager::IsFullReplay = true;
    GameManager::PauseReplay = false;
    // RefreshTime is not called by the test this time; the frame has to do it. 65 of 130 seconds
    // is a half, and 65 seconds reads as one minute and five.
    session->SetCurrentTime(65.0f);
    GameManager::lastTime = 130.0f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(s->timeSlider->sliderValue(), 0.5f);
    EXPECT_EQ(s->timeLabel->text(), "1:5");
}

// Opens the watcher's screen and hands back the static instance rather than a component looked up
// on the screen, so callers also learn whether the screen registered itself. It is null if it did
// not.
class WatcherGui : public WatchFixture {
protected:
    ::WatcherGui* Open() {
        GameObject* screen = GuiManager::SetGui("WatcherGui", "");
        EXPECT_NE(screen, nullptr);
        RunFrames(2);
        return ::WatcherGui::instance.get();
    }
};

TEST_F(WatcherGui, TargetsCycleBallAndCarsWithTheirPlayersAndTheLikeForUnlikedCars) {
    ::WatcherGui* w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Target.get(), session->myBall->gameObject());
    EXPECT_FALSE(w->LikeButton->activeSelf());
    // A car that already has a like must not offer the button again, which makes Bruno the one car
    // in the round without it.
    cars[1]->likes = 1;
    struct Step {
        GameObject* target;
        const char* label;
        bool like;
    };
    // One row for each press: the three cars in session order, then back to the ball, which has
    // neither a player's name nor a like.
    const std::vector<Step> steps = {{cars[0]->gameObject(), "Amal", true},
                                     {cars[1]->gameObject(), "Bruno", false},
                                     {cars[2]->gameObject(), "Chen", true},
                                     {session->myBall->gameObject(), "", false}};
    for (const Step& step : steps) {
        // In this screen the call moves on to the next target.
        w->TogglePlayPause();
        EXPECT_EQ(w->Target.get(), step.target) << step.label;
        EXPECT_EQ(w->TargetLabel->text(), step.label);
        EXPECT_EQ(w->LikeButton->activeSelf(), step.like) << step.label;
    }
}

TEST_F(WatcherGui, TheLikeGoesOutForTheWatchedCarOnceAndTheButtonHides) {
    GameObject* mode = GameObject::Create("Mode");
    mode->AddComponent<InitializeMultiplayerTimeTrialMode>();
    ::WatcherGui* w = Open();
    ASSERT_TRUE(w);
    w->TogglePlayPause();   // Amal
    ASSERT_TRUE(w->LikeButton->activeSelf());
    w->LikeClicked();
    EXPECT_EQ(cars[0]->likes, 1);
    EXPECT_FALSE(w->LikeButton->activeSelf());
    // Three presses from Amal pass Bruno and Chen and end on the ball. A like clicked there has no
    // car to go to, so all the counts must stay as they were.
    w->TogglePlayPause();
    w->TogglePlayPause();
    w->TogglePlayPause();   // the ball
    w->LikeClicked();
    EXPECT_EQ(cars[0]->likes, 1);
    EXPECT_EQ(cars[1]->likes + cars[2]->likes, 0);
}

TEST_F(WatcherGui, AWatchedCarThatGoesFallsBackToTheBallWithinAFrame) {
    ::WatcherGui* w = Open();
    ASSERT_TRUE(w);
    w->TogglePlayPause();
    ASSERT_EQ(w->Target.get(), cars[0]->gameObject());
    // The car goes without the watcher being told, so it has to notice by itself in the next
    // frame. Target, car and label must change together, or the old name would stand over the
    // ball.
    engine::DestroyImmediate(cars[0]->gameObject());
    RunFrames(1);
    EXPECT_EQ(w->Target.get(), session->myBall->gameObject());
    EXPECT_FALSE(w->TargetCar);
    EXPECT_EQ(w->TargetLabel->text(), "");
}

TEST_F(WatcherGui, TheKeyboardFliesItAndTheViewCameraDrawsFromTheBodyUnlessSwitchedOff) {
    ::WatcherGui* w = Open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->rig) << "the body carries the watcher's rigid body";
    auto* view = w->gameObject()->GetComponentInChildren<engine::Camera>(true);
    ASSERT_TRUE(view);
    // A camera with a greater depth draws later, so the watcher's picture covers the one from the
    // soccer camera.
    EXPECT_GT(view->depth, SoccerCamera::Instance->GetComponent<engine::Camera>()->depth);
    const Vector3 start = Body()->transform()->position();
    // While the key is down the sideways input is exactly 1, and it is back at 0 within two frames
    // of letting go. Half a second of it must have moved the body.
    engine::Input::SetKey(engine::KeyCode::RightArrow, true);
    RunFrames(30);
    EXPECT_EQ(w->moveVector.x, 1.0f);
    engine::Input::SetKey(engine::KeyCode::RightArrow, false);
    RunFrames(2);
    EXPECT_EQ(w->moveVector.x, 0.0f);
    EXPECT_GT((Body()->transform()->position() - start).magnitude(), 0.1f);
    // The body is what flies; the view camera is a separate object that has to be in the same
    // place, within a millimetre.
    EXPECT_LT((view->transform()->position() - Body()->transform()->position()).magnitude(), 1e-3f);
    ::WatcherGui::DisableCamera();
    EXPECT_FALSE(view->enabled());
    ::WatcherGui::EnableCamera();
    EXPECT_TRUE(view->enabled());
    // The spectator and the watcher take turns with the body.
    ASSERT_TRUE(GuiManager::SetGui("SpectatorGui", ""));
    RunFrames(3);
    EXPECT_FALSE(Body()->GetComponent<engine::Rigidbody>());
    EXPECT_FALSE(log.Contains("targetCam already has rigidbody"));
    EXPECT_TRUE(::SpectatorGui::IsVisible);
}

// Adds nothing to the fixture; it gives these tests their name, which again hides the class of the
// same name outside the namespace.
class HideGuiButtonWatcher : public WatchFixture {};

TEST_F(HideGuiButtonWatcher, HidesWithTheChatCameraOrbitsAfterFiveSecondsAndEscapeRestores) {
    GameObject* hudObject = GameObject::Create("HUD");
    hudObject->AddComponent<GUIManager>();
    GameObject* chat = GameObject::Create("Chat");
    auto* chatView = chat->AddComponent<ChatView>();
    GameObject* chatCam = GameObject::Create("ChatCamera");
    auto* chatCamera = chatCam->AddComponent<engine::Camera>();
    chatView->chatCamera = chatCam;
    // The static pointer outlives the test's objects, so the test clears it at the end.
    ChatView::instance = chatView;
    GameObject* screen = GuiManager::SetGui("WatcherGui", "");
    ASSERT_TRUE(screen);
    RunFrames(2);
    ::WatcherGui* w = ::WatcherGui::instance.get();
    auto* hide = screen->GetComponentInChildren<::HideGuiButtonWatcher>(true);
    ASSERT_TRUE(w && hide);
    const std::string shot = (std::filesystem::path(engine::Application::persistentDataPath()) / "screenshot.jpg").string();
    // A picture left by an earlier run would satisfy the check for a new one.
    std::filesystem::remove(shot);
    auto* like = w->LikeButton->GetComponentInChildren<engine::UIWidget>(true);
    auto* target = screen->transform()->Find("Watcher/TargetButton")->gameObject()->GetComponentInChildren<engine::UIWidget>(true);
    ASSERT_TRUE(target);

    hide->OnClick();
    EXPECT_FALSE(chatCamera->enabled());
    EXPECT_TRUE(w->SnapShotMode());
    EXPECT_FALSE(target->enabled());
    // The picture is written some frames after the click, hence the wait. The orbit must not have
    // begun yet, and 5.2 seconds after the click it must have.
    RunSeconds(0.2);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(w->AutoRotateCamera());
    RunSeconds(5.0);
    EXPECT_TRUE(w->AutoRotateCamera());
    const Vector3 before = Body()->transform()->position();
    RunSeconds(1.0);
    EXPECT_GT((Body()->transform()->position() - before).magnitude(), 0.01f) << "the orbit moves the drone";

    // Down for one frame and then up, so Escape counts as a single press.
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    RunFrames(1);
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    RunFrames(1);
    EXPECT_FALSE(hide->hideToggled);
    EXPECT_TRUE(chatCamera->enabled());
    EXPECT_TRUE(target->enabled());
    EXPECT_FALSE(w->AutoRotateCamera());
    EXPECT_TRUE(screen->activeSelf()) << "Escape restored the interface without closing the screen";
    (void)like;
    ChatView::instance = nullptr;
}

} // namespace watch_tests
