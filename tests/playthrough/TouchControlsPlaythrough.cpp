// The on-screen driving controls as a phone player gets them: the stand-in's configuration
// names the scheme, the player taps through Single player, Free Drive and the test track,
// then drives with the stick (or the wheel), holds NOS and sees a stored own layout of the
// stick after a settings load and after the track is loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>
#include <string>

#include "GarageStartFixture.h"
#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICamera.h"
#include "menus/Tolmek_controllerDetector.h"
#include "session/GameSession.h"
#include "ui/NosButton.h"
#include "ui/UIJoystick.h"
#include "ui/UISteering.h"
#include "ui/UITextureDynamic.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The stick base's rim and the in-use picture's fill as drawn.
constexpr Rgb kStickRim{217, 224, 242};
constexpr Rgb kInUse{242, 140, 25};

class TouchControlsPlaythrough : public GarageStartFixture {
protected:
    virtual const char* Scheme() const { return "OldJoystick"; }

    TouchControlsPlaythrough() { platform = engine::RuntimePlatform::Android; }

    void BeforeStart() override {
        // The stand-in serves its configuration with this scheme as the default.
        const std::string config = data->File("devserver") + "/get_config.json";
        std::string text;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(config, text)) << config;
        const std::string from = R"("DefaultControlType")";
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        const auto value = text.find("\"Joypad\"", at);
        ASSERT_NE(value, std::string::npos);
        text.replace(value, 8, std::string("\"") + Scheme() + "\"");
        ASSERT_TRUE(engine::AtomicFile::Write(config, text));
    }
    void TearDown() override {
        engine::Input::SetTouches({});
        GarageStartFixture::TearDown();
        Tolmek_controllerDetector::DefaultControlType = "Joypad";
    }

    // A finger at a point of the frame (from its top-left) for one frame; a finger still down
    // stays where it is after it, the other fingers too.
    void Touch(Vector2 p, engine::TouchPhase phase, int finger = 0) {
        engine::Touch& t = fingers[finger];
        t.fingerId = finger;
        t.position = {p.x, static_cast<float>(kHeight) - p.y};
        t.phase = phase;
        t.tapCount = 1;
        SendFingers();
        Step();
        for (auto it = fingers.begin(); it != fingers.end();) {
            if (it->second.phase == engine::TouchPhase::Ended) {
                it = fingers.erase(it);
            } else {
                it->second.phase = engine::TouchPhase::Stationary;
                ++it;
            }
        }
        SendFingers();
    }
    void SendFingers() {
        std::vector<engine::Touch> touches;
        for (const auto& [id, t] : fingers) touches.push_back(t);
        engine::Input::SetTouches(touches);
    }
    void Tap(Vector2 p) {
        Touch(p, engine::TouchPhase::Began);
        Touch(p, engine::TouchPhase::Ended);
    }
    // A phone player taps the object's centre, a desktop player clicks it.
    bool TapObject(const std::string& name) {
        if (!engine::Application::isMobilePlatform()) return ClickObject(name);
        const auto r = ObjectRect(name);
        if (!r) return false;
        Tap({static_cast<float>(r->x + r->w / 2), static_cast<float>(r->y + r->h / 2)});
        return true;
    }
    // A carousel item past the screen's edge: the item nearest to it that is on screen is
    // tapped, which brings the carousel round one step at a time.
    void TapTowards(const std::string& name) {
        engine::GameObject* item = Live(name);
        engine::Transform* row = item ? item->transform()->parent() : nullptr;
        for (int step = 0; row && step < 8; ++step) {
            const auto r = ObjectRect(name);
            const int centre = r ? r->x + r->w / 2 : kWidth;
            if (centre >= 0 && centre < kWidth) return;
            std::string nearest;
            int best = -1;
            for (engine::Transform* sibling : row->children()) {
                const auto s = ObjectRect(sibling->gameObject()->name());
                const int middle = s ? s->x + s->w / 2 : -1;
                if (middle < 0 || middle >= kWidth) continue;
                const int score = centre < 0 ? kWidth - middle : middle;
                if (score > best) best = score, nearest = sibling->gameObject()->name();
            }
            if (nearest.empty() || !TapObject(nearest)) return;
            RunSeconds(0.6);
        }
    }
    // Taps a carousel item until it is chosen (the first tap on another item selects it).
    void TapItem(const std::string& name, const std::function<bool()>& chosen) {
        if (engine::Application::isMobilePlatform()) TapTowards(name);
        for (int i = 0; i < 6 && !chosen(); ++i) {
            ASSERT_TRUE(TapObject(name)) << name;
            RunSeconds(0.6);
        }
        ASSERT_TRUE(chosen()) << name;
    }

    void DriveToTheTestTrack() {
        ASSERT_TRUE(StepUntil([] { return Shown("SinglePlayerButton"); }, 10.0));
        ASSERT_TRUE(TapObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
        RunSeconds(0.5);
        TapItem("free", [] { return Shown("TestTrack"); });
        RunSeconds(0.6);
        TapItem("TestTrack", [] { return !Shown("TestTrack") || ActiveScene() == "TestTrack"; });
        ASSERT_TRUE(CoarseUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);
        ASSERT_TRUE(TapObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
        ASSERT_TRUE(StepUntil([] { return CarControls::instance && RelayGUIInput::instance && Car(); }, 5.0));
    }
    void BackToTheGarage() {
        ASSERT_TRUE(TapObject("Pause Button"));
        ASSERT_TRUE(StepUntil([] { return Shown("Main Menu Button"); }, 3.0));
        ASSERT_TRUE(TapObject("Main Menu Button"));
        ASSERT_TRUE(CoarseUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("SinglePlayerButton"); }, 30.0));
        RunSeconds(1.0);
    }

    static engine::GameObject* Car() {
        GameSession* session = GameSession::Instance.get();
        return session ? session->PlayerCar() : nullptr;
    }
    static CarControls* Controls() { return CarControls::instance.get(); }
    static RelayGUIInput* Relay() { return RelayGUIInput::instance.get(); }
    // A HUD object's place on the frame, from the top-left.
    static Vector2 OnFrame(const engine::Transform* t) {
        auto* camera = Live("HUD Camera")->GetComponent<engine::Camera>();
        const Vector3 p = camera->WorldToScreenPoint(t->position());
        return {p.x, static_cast<float>(kHeight) - p.y};
    }
    // Pixels of the controls' blue-white rim; the kerbs' warm white behind them is not.
    static int CountRim(const engine::Picture& p, PixelRect r) {
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(kHeight, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(kWidth, r.x + r.w); ++x) {
                const Rgb c = At(p, x, y);
                const bool near = std::abs(c.r - kStickRim.r) <= 40 && std::abs(c.g - kStickRim.g) <= 40 &&
                                  std::abs(c.b - kStickRim.b) <= 40;
                n += near && c.b - c.r >= 12 ? 1 : 0;
            }
        return n;
    }
    // The shown touch buttons (not the wide touch areas) leave every HUD button clear.
    static void ExpectTouchButtonsClearOfTheHudsButtons() {
        const engine::Transform* set = Controls()->transform();
        std::vector<engine::GameObject*> touch, hud;
        for (engine::GameObject* go : engine::AllGameObjects(false)) {
            if (!go->activeInHierarchy() || !go->GetComponent<engine::UIBoxCollider>()) continue;
            const PixelRect r = RectOf(go);
            if (r.w <= 0 || r.w > 200) continue;
            (go->transform()->IsChildOf(set) ? touch : hud).push_back(go);
        }
        ASSERT_GT(touch.size(), 2u);
        ASSERT_GT(hud.size(), 2u);
        for (engine::GameObject* a : touch)
            for (engine::GameObject* b : hud) {
                const PixelRect p = RectOf(a), q = RectOf(b);
                const bool apart = p.x >= q.x + q.w || q.x >= p.x + p.w || p.y >= q.y + q.h || q.y >= p.y + p.h;
                EXPECT_TRUE(apart) << a->name() << " covers the HUD's " << b->name();
            }
    }

    static PixelRect Around(Vector2 p, int half) {
        return {static_cast<int>(p.x) - half, static_cast<int>(p.y) - half, 2 * half, 2 * half};
    }
    // Positive when the car turned to the right since `before`.
    static float TurnedRight(Vector3 before) {
        const Vector3 now = Car()->transform()->forward();
        return before.z * now.x - before.x * now.z;
    }

    std::map<int, engine::Touch> fingers;
};

class WheelPlaythrough : public TouchControlsPlaythrough {
protected:
    const char* Scheme() const override { return "Steering"; }
};

// The same race on the desktop and as a phone, the server's default scheme unchanged.
class ControlsByPlatform : public TouchControlsPlaythrough, public ::testing::WithParamInterface<engine::RuntimePlatform> {
protected:
    ControlsByPlatform() { platform = GetParam(); }
    const char* Scheme() const override { return "Joypad"; }
};

} // namespace

TEST_F(TouchControlsPlaythrough, TheStickSteersWithThePedalHeldAndNosInUseTakesNoTouch) {
    DriveToTheTestTrack();
    if (HasFatalFailure()) return;
    CarControls* controls = Controls();
    EXPECT_EQ(controls->currentControl, ControlType::OldJoystick);
    UIJoystick* stick = controls->screenStick.get();
    ASSERT_TRUE(stick && stick->gameObject()->activeInHierarchy());
    EXPECT_FALSE(controls->screenSteering->gameObject()->activeInHierarchy());
    const Vector2 home = OnFrame(stick->transform());
    Step(2);
    EXPECT_TRUE(RectHasInk(Frame(), Around(home, 60), kStickRim, 60, 30)) << "the stick, faded";

    // The right thumb holds the accelerate button; the left one presses the stick and drags it
    // 30 px right and 20 px up: steer right and throttle.
    const Vector2 pedal = OnFrame(controls->accelerateButton->transform());
    Touch(pedal, engine::TouchPhase::Began, 1);
    RunSeconds(1.0);
    EXPECT_GT(Relay()->forwardValue, 0.0f);
    const Vector3 heading = Car()->transform()->forward();
    Touch(home, engine::TouchPhase::Began);
    Touch(home + Vector2(30, -20), engine::TouchPhase::Moved);
    Step();
    EXPECT_GT(stick->position.x, 0.0f);
    EXPECT_GT(stick->position.y, 0.0f);
    EXPECT_GT(Relay()->steerValue, 0.0f);
    EXPECT_GT(Relay()->someForwardTilt, 0.0f);
    RunSeconds(0.3);
    const engine::Picture held = Frame();
    EXPECT_TRUE(RectHasInk(held, Around(home, 60), kStickRim, 30, 100)) << "the stick, lit under the finger";
    KeepShot(held, "TOUCH_SHOTS", "/tmp/p2_touch_stick.png");
    ExpectTouchButtonsClearOfTheHudsButtons();
    ExpectGolden(held, "tests/playthrough/golden/touch_stick.png", 24, 0.04);
    CoarseUntil([] { return false; }, 2.0);
    EXPECT_GT(TurnedRight(heading), 0.05f) << "the car turned right";

    Touch(home + Vector2(30, -20), engine::TouchPhase::Ended);
    Touch(pedal, engine::TouchPhase::Ended, 1);
    EXPECT_EQ(stick->position, Vector2::zero());
    EXPECT_EQ(Relay()->someForwardTilt, 0.0f);
    EXPECT_TRUE(StepUntil([] { return std::fabs(Relay()->steerValue) < 0.01f; }, 1.0)) << Relay()->steerValue;

    // NOS held: the in-use picture, and its touch area is off.
    NosButton* nos = dynamic_cast<NosButton*>(controls->nosButton.get());
    ASSERT_TRUE(nos && nos->gameObject()->activeInHierarchy());
    const Vector2 nosAt = OnFrame(nos->transform());
    Touch(nosAt, engine::TouchPhase::Began);
    Step(2);
    EXPECT_TRUE(Relay()->someBoostBool);
    EXPECT_TRUE(nos->icon_inuse->enabled());
    EXPECT_FALSE(nos->icon->enabled());
    EXPECT_FALSE(nos->collider()->enabled());
    EXPECT_TRUE(RectHasInk(Frame(), Around(nosAt, 20), kInUse, 30, 200)) << "the in-use picture";
    engine::UIHit hit;   // a touch there now reaches whatever lies below the button
    EXPECT_TRUE(!engine::UICamera::Raycast({nosAt.x, static_cast<float>(kHeight) - nosAt.y}, hit) || hit.gameObject != nos->gameObject());
    Touch(nosAt, engine::TouchPhase::Ended);
    EXPECT_FALSE(Relay()->someBoostBool);
}

TEST_F(TouchControlsPlaythrough, AnOwnPlaceOfTheStickShowsAfterASettingsLoadAndAgainOnTheNextLoad) {
    DriveToTheTestTrack();
    if (HasFatalFailure()) return;
    CarControls* controls = Controls();
    UIJoystick* stick = controls->screenStick.get();
    ASSERT_TRUE(stick && stick->gameObject()->activeInHierarchy());
    const Vector2 home = OnFrame(stick->transform());
    // The player's own place for the stick, stored as the layout editor does, then a settings load.
    engine::PlayerPrefs::SetString("CustomLayout_ScreenStick", R"({"transform":[0.0,40.0,0.0,0.0,0.0,0.0,1.0,1.0,1.0,1.0]})");
    controls->UpdateControlSettings();
    Step(2);
    const Vector2 moved = OnFrame(stick->transform());
    EXPECT_GT(std::fabs(moved.x - home.x), 100.0f);
    EXPECT_TRUE(RectHasInk(Frame(), Around(moved, 60), kStickRim, 60, 30)) << "the stick at its own place";

    // The track again: the own place holds.
    BackToTheGarage();
    if (HasFatalFailure()) return;
    DriveToTheTestTrack();
    if (HasFatalFailure()) return;
    Step(2);
    const Vector2 again = OnFrame(Controls()->screenStick->transform());
    EXPECT_NEAR(again.x, moved.x, 1.0f);
    EXPECT_NEAR(again.y, moved.y, 1.0f);
    EXPECT_TRUE(RectHasInk(Frame(), Around(again, 60), kStickRim, 60, 30));
}

TEST_F(WheelPlaythrough, AQuarterTurnOfTheFingerSteersRightAtAboutAHalf) {
    DriveToTheTestTrack();
    if (HasFatalFailure()) return;
    CarControls* controls = Controls();
    EXPECT_EQ(controls->currentControl, ControlType::Steering);
    UISteering* wheel = controls->screenSteering.get();
    ASSERT_TRUE(wheel && wheel->gameObject()->activeInHierarchy());
    EXPECT_FALSE(controls->screenStick->gameObject()->activeInHierarchy());
    const Vector2 centre = OnFrame(wheel->target.get());
    constexpr float r = 90.0f;
    auto at = [&](float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        return centre + Vector2(r * std::sin(a), -r * std::cos(a));
    };
    Touch(at(0), engine::TouchPhase::Began);
    for (float a = 15; a <= 90; a += 15) Touch(at(a), engine::TouchPhase::Moved);
    EXPECT_NEAR(wheel->tempAngle, 90.0f, 1.0f);
    RunSeconds(1.0);
    EXPECT_NEAR(wheel->position.x, 0.5f, 0.01f);
    EXPECT_NEAR(Relay()->steerValue, 0.5f, 0.05f);
    const engine::Picture turned = Frame();
    ExpectGolden(turned, "tests/playthrough/golden/touch_wheel.png", 24, 0.04);
    Touch(at(90), engine::TouchPhase::Ended);
    Step();
    EXPECT_EQ(wheel->position, Vector2::zero());
    EXPECT_EQ(wheel->target->localRotation(), engine::Quaternion::identity());
}

// A desktop race draws none of the phone's controls (the scene shows where they would be) and
// drives from the keyboard; the phone shows them, rim and all, and drives by touch.
TEST_P(ControlsByPlatform, OnlyAPhoneDrawsTheTouchControls) {
    const bool phone = engine::Application::isMobilePlatform();
    DriveToTheTestTrack();
    if (HasFatalFailure()) return;
    CarControls* controls = Controls();
    EXPECT_EQ(controls->currentControl, phone ? ControlType::Joypad : ControlType::Keyboard);
    RunSeconds(0.5);
    const engine::Picture frame = Frame();
    for (engine::GameObject* g : {controls->accelerateButton.get(), controls->reverseButton.get(), controls->leftButton.get(),
                                  controls->rightButton.get(), controls->nosButton->gameObject(),
                                  controls->driftButtonRight->gameObject(), controls->jumpButtonLeft->gameObject()}) {
        EXPECT_EQ(g->activeInHierarchy(), phone) << g->name();
        // The control's touch box on the frame (the HUD is 360 units high), its rim inside.
        const int half = static_cast<int>(g->GetComponent<engine::UIBoxCollider>()->size.x * kHeight / 360.0f / 2.0f) + 4;
        const int rim = CountRim(frame, Around(OnFrame(g->transform()), half));
        if (phone) EXPECT_GT(rim, 30) << g->name() << " is not drawn";
        else EXPECT_LT(rim, 10) << g->name() << " is drawn on the desktop";
    }
    const Vector3 start = Car()->transform()->position();
    if (phone) {
        Touch(OnFrame(controls->accelerateButton->transform()), engine::TouchPhase::Began);
    } else {
        Hold(engine::KeyCode::UpArrow);
    }
    RunSeconds(1.5);
    EXPECT_GT(Relay()->forwardValue, 0.0f);
    EXPECT_GT((Car()->transform()->position() - start).magnitude(), 1.0f) << "the car drove";
    if (phone) Touch(OnFrame(controls->accelerateButton->transform()), engine::TouchPhase::Ended);
    else Release(engine::KeyCode::UpArrow);

    // The settings open on the platform's scheme.
    ASSERT_TRUE(TapObject("Pause Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("Settings Button"); }, 3.0));
    ASSERT_TRUE(TapObject("Settings Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("SettingsRoot"); }, 5.0));
    Step(2);
    for (const std::string scheme : {"Keyboard", "Joypad"}) {
        engine::GameObject* button = Live(scheme);
        ASSERT_TRUE(button) << scheme;
        EXPECT_EQ(button->transform()->Find("Chosen")->gameObject()->activeInHierarchy(), scheme == (phone ? "Joypad" : "Keyboard"))
            << scheme;
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ControlsByPlatform,
                         ::testing::Values(engine::RuntimePlatform::LinuxPlayer, engine::RuntimePlatform::Android),
                         [](const auto& info) { return std::string(engine::RuntimePlatformName(info.param)); });
