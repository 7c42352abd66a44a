// The dials and small widgets of the race HUD and of the cars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "car/vehicle/CarSound.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "garage/AttachSpeedo.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "support/PlateKit.h"
#include "race_view/hud/DigitCounterGUI.h"
#include "race_view/hud/NewsLoading.h"
#include "race_view/hud/NosAnimation.h"
#include "race_view/hud/SettingsInGame.h"
#include "race_view/hud/SpeedoHUD.h"
#include "race_view/hud/SpeedoMeter.h"
#include "race_view/hud/progressBarGUI.h"
#include "race_view/hud/speedMeterGUI.h"
#include "content/DrivingScene.h"
#include "content/HudLayout.h"
#include "engine/ui/UIWidget.h"
#include "engine/Resources.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "support/EngineFixture.h"
#include "HudFixture.h"

namespace {

// Children are added in the order of the calls, which the bar tests lean on: the i-th segment made
// is the i-th child of the bar.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    auto* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

// Base fixture for the dial tests. Its helpers build each widget from bare objects, so a test
// states by itself how many segments or digits a widget has and reads the result back from the
// sprites, not from the widget's own fields.
class Dials : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
    }
    // The segments are made before the bar component is added, so the bar finds them under it
    // however early it looks for its children.
    progressBarGUI* MakeBar(int segments) {
        auto* object = engine::GameObject::Create("Bar");
        for (int i = 0; i < segments; ++i) Child(object, "seg" + std::to_string(i))->AddComponent<engine::UISprite>();
        return object->AddComponent<progressBarGUI>();
    }
    // Segments are addressed by child index, not by name, so nothing else may be parented to a bar
    // before its segments.
    static engine::Color SegmentColor(progressBarGUI* bar, int i) {
        return bar->transform()->GetChild(i)->gameObject()->GetComponent<engine::UISprite>()->color();
    }
    // Ten digit sprites "n0".."n9" under a source, and a counter with the given digit children.
    engine::GameObject* MakeDigitSource() {
        // The children are named by plain digit, while their sprites carry an "n" in front. The
        // counter copies sprite names, and Shown strips that one letter again.
        auto* source = engine::GameObject::Create("Digits");
        for (int i = 0; i < 10; ++i) Child(source, std::to_string(i))->AddComponent<engine::UISprite>()->SetSpriteName("n" + std::to_string(i));
        return source;
    }
    // Works for both counter types, since each has a sourceObject field and looks for children
    // named digit1, digit2 and so on. digit1 is the ones place. The source is assigned after the
    // component is added but before a frame runs, so the first update already has it.
    template <class Counter>
    Counter* MakeCounter(engine::GameObject* source, int digits) {
        auto* object = engine::GameObject::Create("Counter");
        for (int i = 1; i <= digits; ++i) Child(object, "digit" + std::to_string(i))->AddComponent<engine::UISprite>();
        auto* counter = object->AddComponent<Counter>();
        counter->sourceObject = source;
        return counter;
    }
    // Reads the digits from the highest place down to digit1, so the text comes out as a person
    // would read the counter: sprites n4 on digit2 and n2 on digit1 give "42". A digit that was
    // never given a sprite shows as "?". The digits argument must not exceed the number the
    // counter was built with, because the result of Find is used without a check.
    static std::string Shown(engine::GameObject* counter, int digits) {
        std::string text;
        for (int i = digits; i >= 1; --i) {
            const std::string& name = counter->transform()->Find("digit" + std::to_string(i))->gameObject()->GetComponent<engine::UISprite>()->spriteName();
            text += name.empty() ? "?" : name.substr(1);
        }
        return text;
    }
};

// Colours are blended in floating point, so each channel, alpha included, is compared within a
// ten-thousandth instead of exactly.
bool Same(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f && std::abs(a.a - b.a) < 1e-4f;
}

TEST_F(Dials, BarColoursFilledSegmentsUpToTheProgress) {
    progressBarGUI* bar = MakeBar(10);
    bar->colors = {engine::Color::red()};
    bar->dcolors = {engine::Color::blue()};
    // 35 percent of ten segments is 3.5, and the half segment stays unfilled: segments 0 to 2 take
    // the filled palette, 3 to 9 the other one.
    bar->progress = 35;
    RunFrames(1);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Same(SegmentColor(bar, i), i < 3 ? engine::Color::red() : engine::Color::blue())) << i;
    bar->progress = 250;   // clamped in the field
    RunFrames(1);
    EXPECT_EQ(bar->progress, 100);
    EXPECT_TRUE(Same(SegmentColor(bar, 9), engine::Color::red()));
    // Below zero the field is pulled back to 0, so even the first segment takes its colour from
    // dcolors, which is now empty.
    bar->progress = -4;
    bar->dcolors.clear();   // an empty palette paints white
    RunFrames(1);
    EXPECT_EQ(bar->progress, 0);
    EXPECT_TRUE(Same(SegmentColor(bar, 0), engine::Color::white()));
}

// Calls the palette function directly, without a bar or a frame, with black and white so that the
// red channel alone tells the blend.
TEST_F(Dials, PaletteColoursWithAndWithoutSmoothing) {
    const std::vector<engine::Color> palette{engine::Color::black(), engine::Color::white()};
    struct Case { int i; bool smooth; float grey; };
    // x = i × 2 / 10 within 0..1; smoothing shifts by 0.2 and blends towards the next entry.
    for (const Case& c : {Case{0, false, 0.0f}, Case{4, false, 0.0f}, Case{5, false, 1.0f}, Case{9, false, 1.0f},
                          Case{0, true, 0.0f}, Case{3, true, 0.4f}, Case{5, true, 0.8f}, Case{9, true, 0.8f}}) {
        const engine::Color color = progressBarGUI::PaletteColor(palette, c.i, 10, c.smooth);
        EXPECT_NEAR(color.r, c.grey, 1e-4f) << c.i << " smooth " << c.smooth;
    }
    EXPECT_TRUE(Same(progressBarGUI::PaletteColor({}, 3, 10, true), engine::Color::white()));
}

// The dial is the one place that receives values; the needles, the bar and both counters get
// theirs from it. The test therefore sets only the two fields of the dial and reads everything
// else back.
TEST_F(Dials, SpeedometerNeedlesBarsAndCounters) {
    auto* object = engine::GameObject::Create("Speedo");
    auto* dial = object->AddComponent<speedMeterGUI>();
    dial->objects.leftRPMBar = MakeBar(4);
    dial->objects.rpmNeedle = Child(object, "rpmNeedle")->transform();
    dial->objects.speedNeedle = Child(object, "speedNeedle")->transform();
    engine::GameObject* source = MakeDigitSource();
    dial->objects.speedCounter = MakeCounter<speedoCounterGUI>(source, 3);
    dial->objects.rpmCounter = MakeCounter<rpmCounterGUI>(source, 4);
    // The engine speed is held in hundreds: 50 is handed to the bar as a percentage and appears on
    // the four-digit counter as 5000.
    dial->rpmValue = 50;
    dial->speedValue = 1500;   // over the limit: clamped to 999
    // The bar and the counters are components with updates of their own. A second frame makes sure
    // they have drawn what the dial passed on, whichever of them runs first.
    RunFrames(2);
    EXPECT_NEAR(dial->objects.rpmNeedle->localEulerAngles().z, 175.0f, 0.01f);
    EXPECT_NEAR(dial->objects.rpmNeedle->localEulerAngles().y, 180.0f, 0.01f);
    EXPECT_NEAR(dial->objects.speedNeedle->localEulerAngles().z, 275.0f, 0.01f);
    // The limit is written back to the field, so later readers of speedValue see 999 as well, not
    // just the counter.
    EXPECT_EQ(dial->speedValue, 999);
    EXPECT_EQ(dial->objects.leftRPMBar->progress, 50);
    EXPECT_EQ(Shown(dial->objects.speedCounter->gameObject(), 3), "999");
    EXPECT_EQ(Shown(dial->objects.rpmCounter->gameObject(), 4), "5000");
}

// The counters are driven here without a dial, so the limits tested are their own: as many nines
// as there are digits at the top, zero at the bottom. Short values are padded, so zero on three
// digits reads "000".
TEST_F(Dials, CountersClampAndLogMissingDigits) {
    engine::GameObject* source = MakeDigitSource();
    auto* rpm = MakeCounter<rpmCounterGUI>(source, 4);
    auto* speed = MakeCounter<speedoCounterGUI>(source, 3);
    rpm->rpmValue = 12345;
    speed->speedValue = -5;
    RunFrames(1);
    EXPECT_EQ(Shown(rpm->gameObject(), 4), "9999");
    EXPECT_EQ(Shown(speed->gameObject(), 3), "000");

    // A speed counter with one digit too few. The missing third digit is reported by name, and the
    // two that exist are still painted.
    auto* shortOne = MakeCounter<speedoCounterGUI>(source, 2);
    shortOne->speedValue = 42;
    // Cleared after the counter has been built, so the message looked for must come from the frame
    // that follows.
    log.Clear();
    RunFrames(1);
    EXPECT_TRUE(log.Has("digit not exist type : digit3"));
    EXPECT_EQ(Shown(shortOne->gameObject(), 2), "42");
}

// Fixture for the single needle that reads its car's body directly. With 270 degrees for 180 km/h,
// one km/h turns the needle by 1.5 degrees.
class Needle : public Dials {
protected:
    void SetUp() override {
        Dials::SetUp();
        car = engine::GameObject::Create("Car");
        body = car->AddComponent<engine::Rigidbody>();
        // Without gravity the body keeps the speed a test gives it, so the expected angle can be
        // worked out exactly.
        body->SetUseGravity(false);
        needle = engine::GameObject::Create("Needle")->AddComponent<SpeedoMeter>();
        // The needle does not rest at zero. Its angle at rest is set before the first frame and is
        // added to the turn that the speed gives.
        needle->transform()->SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
        needle->maxAngle = 270;
        needle->maxSpeed = 180;
        needle->SetCar(car);
    }
    engine::GameObject* car = nullptr;
    engine::Rigidbody* body = nullptr;
    SpeedoMeter* needle = nullptr;
};

TEST_F(Needle, TurnsWithSpeedUnclampedAndKeepsStillWithoutATopSpeed) {
    // 10 m/s times 3.6 is 36 km/h, a fifth of the top speed, so the turn is 54 degrees on top of
    // the 10 at rest.
    body->SetVelocity({0.0f, 0.0f, 10.0f});   // 36 km/h
    RunFrames(1);
    EXPECT_NEAR(needle->transform()->localEulerAngles().z, 10.0f + 54.0f, 0.05f);
    body->SetVelocity({0.0f, 0.0f, 60.0f});   // 216 km/h: beyond maxSpeed, 324°
    RunFrames(1);
    // The angles field holds the turn alone, without the angle at rest: 216 times 1.5 is 324. It
    // is checked in place of the transform to show that the turn goes past the 270 degrees of
    // maxAngle.
    EXPECT_NEAR(needle->angles.z, 324.0f, 0.05f);

    needle->transform()->SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
    // The speed is divided by maxSpeed, so zero could send an infinite or undefined angle into the
    // transform. The needle has to stay where it is instead, and the finite check catches a bad
    // value before the comparison does.
    needle->maxSpeed = 0;
    RunFrames(3);
    const engine::Vector3 e = needle->transform()->localEulerAngles();
    EXPECT_TRUE(std::isfinite(e.z));
    EXPECT_NEAR(e.z, 10.0f, 0.05f);

    needle->maxSpeed = 180;
    engine::DestroyImmediate(body);
    // Handing over the same car again makes the needle look for the body anew. With none found it
    // must hold its angle, even though maxSpeed is valid again.
    needle->SetCar(car);   // no body any more
    RunFrames(2);
    EXPECT_NEAR(needle->transform()->localEulerAngles().z, 10.0f, 0.05f);
}

// The camera rectangle is in fractions of the screen with its origin at the bottom left. Top
// corners therefore start at 1 - 0.2 = 0.8 and right corners at 1 - 0.3 = 0.7, while bottom and
// left are 0.
TEST_F(Dials, DialCameraCorners) {
    const engine::Vector2 size{0.3f, 0.2f};
    struct Case { SpeedoHUD::SpeedoMeterAlighn corner; float x, y; };
    for (const Case& c : {Case{SpeedoHUD::SpeedoMeterAlighn::TopLeft, 0.0f, 0.8f},
                          Case{SpeedoHUD::SpeedoMeterAlighn::TopRight, 0.7f, 0.8f},
                          Case{SpeedoHUD::SpeedoMeterAlighn::BottomLeft, 0.0f, 0.0f},
                          Case{SpeedoHUD::SpeedoMeterAlighn::BottomRight, 0.7f, 0.0f}}) {
        auto* object = engine::GameObject::Create("Speedo");
        // The object is kept inactive until size and corner are set, so the component wakes with
        // the values of this case and not with its defaults.
        object->SetActive(false);
        auto* camera = object->AddComponent<engine::Camera>();
        auto* hud = object->AddComponent<SpeedoHUD>();
        hud->size = size;
        hud->alighnment = c.corner;
        object->SetActive(true);
        RunFrames(1);
        EXPECT_NEAR(camera->rect.x, c.x, 1e-5f);
        EXPECT_NEAR(camera->rect.y, c.y, 1e-5f);
        EXPECT_NEAR(camera->rect.width, 0.3f, 1e-5f);
        EXPECT_NEAR(camera->rect.height, 0.2f, 1e-5f);
    }
}

// A dial made during a frame (a car arriving mid-race) is drawn in that frame before its start:
// its camera is in the corner from the first.
class DialMaker : public engine::Behaviour {
public:
    // Holds the camera for the test to inspect and also serves as the flag that keeps OnFrame from
    // making a second dial on later frames.
    engine::Camera* made = nullptr;

protected:
    void OnFrame() override {
        if (made) return;
        auto* object = engine::GameObject::Create("Speedo");
        made = object->AddComponent<engine::Camera>();
        object->AddComponent<SpeedoHUD>();
    }
};

TEST_F(Dials, ADialMadeMidFrameIsInItsCornerBeforeItStarts) {
    auto* maker = engine::GameObject::Create("Maker")->AddComponent<DialMaker>();
    // One frame only: running a second would let the new component start and would hide a camera
    // that was placed too late.
    RunFrames(1);
    ASSERT_NE(maker->made, nullptr);
    // No size or corner was set, so these are the defaults: a quarter of the screen each way,
    // against the right edge because 1 - 0.25 is 0.75.
    EXPECT_NEAR(maker->made->rect.width, 0.25f, 1e-5f);
    EXPECT_NEAR(maker->made->rect.height, 0.25f, 1e-5f);
    EXPECT_NEAR(maker->made->rect.x, 0.75f, 1e-5f);
}

TEST_F(Dials, NitroGlowRampsToTwoInASecondAndHolds) {
    auto* car = engine::GameObject::Create("Car");
    auto* glowObject = Child(car, "glow");
    auto* renderer = glowObject->AddComponent<engine::MeshRenderer>();
    // The glow is a float stored on the material, so a material without a shader is enough to read
    // it back.
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(nullptr));
    auto* nos = car->AddComponent<NosAnimation>();
    nos->nos = car->AddComponent<engine::Animation>();
    nos->SetGlow(glowObject);
    RunFrames(1);
    nos->PlayNosAnimationOpen();
    // Slightly more than the one second of the ramp, so the last partial frame cannot leave the
    // value just short of its end.
    RunGameSeconds(1.05);
    EXPECT_NEAR(renderer->material()->GetFloat("_Multiplier"), 2.0f, 1e-4f);
    // Two more seconds check that the value stops at 2 and neither grows further nor falls back
    // before the close call, which takes it down to 0 in the same second.
    RunGameSeconds(2.0);
    EXPECT_NEAR(renderer->material()->GetFloat("_Multiplier"), 2.0f, 1e-4f);
    nos->PlayNosAnimationClose();
    RunGameSeconds(1.05);
    EXPECT_NEAR(renderer->material()->GetFloat("_Multiplier"), 0.0f, 1e-4f);

    auto* bare = engine::GameObject::Create("Bare")->AddComponent<NosAnimation>();
    bare->PlayNosAnimationOpen();   // no animation: nothing
    // The counter of plays rises only when an animation could be started, which lets a test tell
    // an ignored call from a real one.
    EXPECT_EQ(bare->plays, 0);
}

TEST_F(Dials, LoadingIndicatorFadesItsLabelsInTurn) {
    auto* object = engine::GameObject::Create("Loading");
    object->SetActive(false);
    auto* loading = object->AddComponent<NewsLoading>();
    // The list is filled while the object is inactive, and its order is the order in which the
    // labels fade in.
    for (int i = 0; i < 3; ++i) loading->children.emplace_back(Child(object, "dot")->AddComponent<engine::UILabel>()->transform());
    loading->progress = 50.0f;
    object->SetActive(true);
    RunFrames(1);
    // 50 percent spread over three labels makes 1.5 labels: the first is full, the second half
    // visible, the third still clear.
    const float expected[] = {1.0f, 0.5f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(loading->children[i]->gameObject()->GetComponent<engine::UILabel>()->alpha(), expected[i], 1e-4f) << i;
    }
}

TEST_F(Dials, InRaceSettingsHideThePauseMenuWhileOpen) {
    // The settings are given no reference to this object, so its name is what ties the two
    // together and has to match.
    auto* pause = engine::GameObject::Create("Anchor - Pause Menu");
    auto* settings = engine::GameObject::Create("SettingsRoot");
    settings->AddComponent<SettingsInGame>();
    RunFrames(1);
    EXPECT_FALSE(pause->activeSelf());
    engine::DestroyImmediate(settings);
    // Checked without running a frame: the menu must come back as part of the destruction itself,
    // or the player would be left with neither screen.
    EXPECT_TRUE(pause->activeSelf());
}

// Fixture for the component on the car that finds the dial among the children and feeds it from
// the body and the engine sound.
class Speedo : public Dials {
protected:
    // Returns the car inactive, so a test can still add a sound or a plate anchor before anything
    // wakes; the caller has to activate it. The three pointers below do not own anything and refer
    // to the last car made. For a computer car the attach component removes itself, so attach must
    // not be read after the frames have run.
    engine::GameObject* MakeCar(bool ai) {
        auto* car = engine::GameObject::Create("Car");
        car->SetActive(false);
        body = car->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        if (ai) car->AddComponent<AI4UlvekVehiclePhysics>();
        dial = Child(car, "Speedo")->AddComponent<speedMeterGUI>();
        attach = car->AddComponent<AttachSpeedo>();
        return car;
    }
    engine::Rigidbody* body = nullptr;
    speedMeterGUI* dial = nullptr;
    AttachSpeedo* attach = nullptr;
};

TEST_F(Speedo, FeedsSpeedAndRpmToTheDial) {
    engine::GameObject* car = MakeCar(false);
    auto* sound = car->AddComponent<CarSound>();
    car->SetActive(true);
    RunFrames(1);
    // The speed is the length of the whole velocity vector: 3 and 4 give 5 m/s, which is 18 km/h.
    body->SetVelocity({3.0f, 0.0f, 4.0f});
    // Left enabled, the sound would work out its own engine speed in the next frame and overwrite
    // the value set here.
    sound->SetEnabled(false);   // holds its engine speed
    sound->engineRPM = 4150.0f;
    RunFrames(1);
    EXPECT_EQ(attach->speedoMeter.get(), dial);
    EXPECT_NEAR(attach->speed, 18.0f, 1e-3f);
    EXPECT_EQ(dial->speedValue, 18);
    // 4150 divided by 100 is 41.5, and the fraction is dropped, not rounded up.
    EXPECT_EQ(dial->rpmValue, 41);
}

TEST_F(Speedo, WithoutSoundRpmIsUntouchedAndWithoutDialItLogs) {
    engine::GameObject* car = MakeCar(false);
    // A value of its own shows the difference between leaving the field alone and writing a zero
    // to it when the car has no CarSound.
    dial->rpmValue = 7;
    car->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(dial->rpmValue, 7);

    auto* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<engine::Rigidbody>();
    bare->AddComponent<AttachSpeedo>();
    RunFrames(1);
    EXPECT_TRUE(log.Has("Speedo script is null..."));
}

// On a computer car the component fits a number plate in place of feeding a dial and then removes
// itself. The regions and the anchor are prepared before activation, because that is when its work
// begins, and the second frame leaves time for the removal.
TEST_F(Speedo, AComputerCarGetsThePlateAndLosesTheComponent) {
    platekit::MakeRegions({{"ZantharDrift", "ZD"}, {"Ostvale", "OV"}}, false);
    engine::GameObject* car = MakeCar(true);
    platekit::AddAnchor(car, "NumplateFW");
    car->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(car->GetComponent<AttachSpeedo>(), nullptr);
    EXPECT_EQ(platekit::PlateOn(car, "NumplateFW"), "Ostvale_Wide");
    EXPECT_EQ(platekit::PlateText(car, "NumplateFW", "code"), "F");
    EXPECT_EQ(platekit::PlateText(car, "NumplateFW", "number"), "21997");
}

} // namespace

namespace {

// Tests the dial as the race content builds it. It does not derive from Dials, so the first test
// has to turn on Debug itself.
class SessionCarDial : public EngineFixture {};

TEST_F(SessionCarDial, ARaceCarFindsItsDialAndGlows) {
    Debug::Enable = true;
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetActive(false);
    car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    content::AddRaceCarDial(car);
    // The search includes inactive objects, which is necessary here because the car has not been
    // activated yet. The dial must be found and linked even with its camera off.
    car->GetComponentInChildren<engine::Camera>(true)->SetEnabled(false);
    car->SetActive(true);
    RunFrames(2);
    auto* dial = car->GetComponentInChildren<speedMeterGUI>(true);
    ASSERT_TRUE(dial);
    EXPECT_EQ(car->GetComponent<AttachSpeedo>()->speedoMeter.get(), dial);
    // The dial sits one level below the object with the corner camera. Code that moves from one to
    // the other has to go through the parent.
    EXPECT_EQ(dial->transform()->parent()->gameObject()->name(), "Speedo");
    EXPECT_TRUE(dial->transform()->parent()->gameObject()->GetComponent<SpeedoHUD>());
    EXPECT_EQ(dial->objects.leftRPMBar->transform()->childCount(), content::kDialSegments);
    EXPECT_FALSE(log.Has("Speedo script is null..."));
    auto* glow = car->GetComponentInChildren<NosAnimation>(true);
    ASSERT_TRUE(glow);
    glow->PlayNosAnimationOpen();
    EXPECT_EQ(glow->plays, 1);
    EXPECT_TRUE(glow->nos->IsPlaying("Rocket") || glow->nos->GetState("Rocket"));
}

// The dial stays off the HUD's and the world's cameras, and only a car the player drives shows it.
TEST_F(SessionCarDial, TheDialHasItsLayerAndAComputerCarHidesItsCorner) {
    engine::GameObject* cars[2];
    for (int i = 0; i < 2; ++i) {
        cars[i] = engine::GameObject::Create(i ? "Computer" : "Player");
        cars[i]->SetActive(false);
        cars[i]->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        if (i) cars[i]->AddComponent<AI4UlvekVehiclePhysics>();
        content::AddRaceCarDial(cars[i]);
    }
    auto* camera = cars[0]->GetComponentInChildren<engine::Camera>(true);
    // The mask holds exactly one bit, so the corner camera draws nothing but the dial's layer. The
    // world mask must lack the same bit, or the dial would also appear out in the scene.
    EXPECT_EQ(camera->cullingMask, 1 << content::kLayerDial);
    EXPECT_EQ(content::kWorldCullingMask & (1 << content::kLayerDial), 0);
    // A widget left on another layer would be missed by the corner camera, so each one below the
    // car is checked and named on failure.
    for (auto* widget : cars[0]->GetComponentsInChildren<engine::UIWidget>(true))
        EXPECT_EQ(widget->gameObject()->layer(), content::kLayerDial) << widget->gameObject()->name();
    for (auto* car : cars) car->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(cars[0]->GetComponentInChildren<engine::Camera>(true)->enabled());
    EXPECT_FALSE(cars[1]->GetComponentInChildren<engine::Camera>(true)->enabled());
    EXPECT_EQ(cars[1]->GetComponent<AttachSpeedo>(), nullptr);
}

// In a session only the watched car's dial draws and counts: the others keep their corner camera
// off and their counters still, and the dial moves with the watched car.
class WatchedDial : public HudFixture {
protected:
    // The velocity is given after activation. All three cars move at the same speed, so any
    // difference between their dials comes from which one is watched.
    engine::GameObject* Car(const char* name, float speed) {
        auto* car = engine::GameObject::Create(name);
        car->SetActive(false);
        auto* body = car->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        content::AddRaceCarDial(car);
        car->SetActive(true);
        body->SetVelocity({0.0f, 0.0f, speed});
        return car;
    }
    // Goes through the corner component instead of searching for a camera, so it returns the very
    // camera that component switches on and off.
    static engine::Camera* Corner(engine::GameObject* car) { return car->GetComponentInChildren<SpeedoHUD>(true)->camera(); }
    // The sprite of the speed counter's tens digit.
    static std::string Tens(engine::GameObject* car) {
        auto* counter = car->GetComponentInChildren<speedoCounterGUI>(true);
        return counter->transform()->Find("digit2")->gameObject()->GetComponent<engine::UISprite>()->spriteName();
    }
};

TEST_F(WatchedDial, OnlyTheWatchedCarsDialDrawsAndCountsAndItFollowsAChangeOfCar) {
    engine::GameObject* cars[] = {Car("Player", 25.0f), Car("Computer", 25.0f), Car("Other", 25.0f)};   // 90 km/h
    struct Case {
        int watched;   // -1: none yet
    };
    // Starts with no watched car, then goes to the second car and back to the first, so a dial
    // that was switched off has to come on again.
    for (Case c : {Case{-1}, Case{0}, Case{1}, Case{0}}) {
        session->playerCar = c.watched < 0 ? nullptr : cars[c.watched];
        RunFrames(3);
        for (int i = 0; i < 3; ++i) {
            const bool watched = i == c.watched;
            SCOPED_TRACE(std::string(cars[i]->name()) + " with watched car " + std::to_string(c.watched));
            EXPECT_EQ(Corner(cars[i])->enabled(), watched);
            auto* dial = cars[i]->GetComponentInChildren<speedMeterGUI>(true);
            EXPECT_EQ(dial->isActiveAndEnabled(), watched);
            for (auto* counter : cars[i]->GetComponentsInChildren<speedoCounterGUI>(true)) EXPECT_EQ(counter->isActiveAndEnabled(), watched);
            for (auto* bar : cars[i]->GetComponentsInChildren<progressBarGUI>(true)) EXPECT_EQ(bar->isActiveAndEnabled(), watched);
            if (watched) {
                // 25 m/s is 90 km/h, so the tens digit turns to 9 once the counter has run.
                EXPECT_EQ(Tens(cars[i]), "digit_9");
            }
        }
    }
    // A car never watched never counted: its digits are the ones it was built with.
    EXPECT_EQ(Tens(cars[2]), "digit_0");
}

} // namespace

namespace {

// Fixture for a car seen while connected to a room.
class SpeedoOnline : public EngineFixture {
protected:
    void TearDown() override {
        // The global pointer is cleared first, since it would otherwise refer to a client that is
        // about to be destroyed. The client goes before the hub whose connector it uses.
        platform::RoomClient::SetGame(nullptr);
        client.reset();
        hub.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> client;
};

TEST_F(SpeedoOnline, AnotherPlayersCarLeavesItsDialAlone) {
    hub = std::make_unique<platform::RoomHub>();
    client = std::make_unique<platform::RoomClient>(hub->Connector());
    client->ConnectToRegion("eu");
    // Connecting takes several rounds of Service; the assertion below makes sure four were enough
    // before the car is built.
    for (int i = 0; i < 4; ++i) client->Service();
    platform::RoomClient::SetGame(client.get());
    ASSERT_TRUE(client->IsConnected());

    auto* car = engine::GameObject::Create("Remote");
    car->SetActive(false);
    car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* dial = engine::GameObject::Create("Speedo")->AddComponent<speedMeterGUI>();
    dial->transform()->SetParent(car->transform(), false);
    auto* attach = car->AddComponent<AttachSpeedo>();   // no network view: not this player's car
    car->SetActive(true);
    RunFrames(1);
    car->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 10.0f});
    RunFrames(2);
    EXPECT_FALSE(attach->enabled());
    // 10 m/s would read 36 if the car fed its dial. The zero shows that the component switched
    // itself off before it wrote anything.
    EXPECT_EQ(dial->speedValue, 0);

    // A race car of another player keeps its dial's corner camera off.
    auto* other = engine::GameObject::Create("RemoteRaceCar");
    other->SetActive(false);
    other->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    content::AddRaceCarDial(other);
    other->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(other->GetComponentInChildren<engine::Camera>(true)->enabled());
}

} // namespace
