/*
 * Checks car effects by building small scenes in code, driving one input at a time and reading
 * back component state. Whole-car tests spawn a car through the visuals fixture, set throttle or
 * surface and advance by fixed steps; the flipbook and turbo tests attach the component under test
 * to simpler objects. Static state such as the sound volume outlives a single test, so fixtures
 * that change it put it back in teardown. Components are mostly wired before the first frame runs,
 * because that is when they look up their partners.
 */
#include <memory>

#include "BareCar.h"
#include "CarVisualsFixture.h"
#include "car/vehicle/AnimateTexture.h"
#include "car/vehicle/CarAnimations.h"
#include "car/vehicle/SkidChange.h"
#include "car/vehicle/SpecialActionGroup.h"
#include "car/vehicle/Turbo.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "startup/SceneParameters.h"

using engine::Vector3;

namespace {

class CarEffectsTest : public CarVisualsFixture {};

TEST_F(CarEffectsTest, ExhaustFlameShowsWithThrottleAndHidesAtZero) {
    VisualCar car = SpawnVisual();
    engine::GameObject* fire = car.visuals->accelerateFire;
    // With no throttle applied yet, the flame has to be hidden after the first steps, so the loop
    // below starts from a known off state.
    Steps(5);
    EXPECT_FALSE(fire->activeSelf());
    // The order covers switching on, staying on while the throttle changes (0.3 to 1.0), switching
    // off, then a second on and off, so a flame that works just once would fail.
    for (const float throttle : {0.3f, 1.0f, 0.0f, 0.5f, 0.0f}) {
        car.control->motorInput = throttle;
        Steps(1);
        EXPECT_EQ(fire->activeSelf(), throttle > 0.0f) << throttle;
    }
}

class FlipbookTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* g = engine::GameObject::Create("Flame");
        renderer = g->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture")));
        flipbook = g->AddComponent<AnimateTexture>();
        // Four separate texture objects, though equal in size, let Shown tell frames apart by
        // pointer. The renderer is deliberately not assigned to the flipbook here; tests that need
        // it do so themselves.
        for (int i = 0; i < 4; ++i) flipbook->textures.push_back(std::make_shared<engine::Texture2D>(2, 2));
    }
    // Finds the displayed frame by looking up the material's main texture in the list. It
    // dereferences the flipbook's material, so call it after StartEffect has succeeded; -1 means
    // the texture is none of the frames.
    int Shown() const {
        const auto t = flipbook->material->GetTexture("_MainTex");
        for (std::size_t i = 0; i < flipbook->textures.size(); ++i)
            if (flipbook->textures[i] == t) return static_cast<int>(i);
        return -1;
    }
    engine::MeshRenderer* renderer = nullptr;
    AnimateTexture* flipbook = nullptr;
};

TEST_F(FlipbookTest, FourFramesAtTenPerSecondComeBackToFrameZeroAfterFourTenths) {
    flipbook->myRenderer = renderer;
    flipbook->StartEffect();
    // Must stop the test here on failure, since Shown reads through this pointer.
    ASSERT_TRUE(flipbook->material);
    EXPECT_EQ(Shown(), 0);
    // At 60 rendered frames per second a 0.1 s flipbook frame spans six of them, so the whole
    // cycle of four takes 24, or 0.4 s.
    const double dt = 1.0 / 60.0;
    double t = 0.0, back = -1.0;
    int last = 0;
    std::vector<int> order;
    // Gives up after 40 frames (about 0.67 s). If the cycle never closes, back stays -1 and the
    // lower time bound fails instead of the loop running on.
    for (int i = 0; i < 40 && back < 0.0; ++i) {
        RunFrames(1, dt);
        t += dt;
        const int shown = Shown();
        // Records changes, not samples: six renders of frame 1 add one entry. A skipped or
        // repeated frame therefore shows up in the final comparison.
        if (shown != last) order.push_back(shown);
        if (shown == 0 && last != 0) back = t;
        last = shown;
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0}));
    // The return to frame 0 can be noticed up to one rendered frame late, so the accepted window
    // is 0.4 to about 0.4167 s. The 1e-6 absorbs rounding from summing dt.
    EXPECT_GE(back, 0.4 - 1e-6);
    EXPECT_LE(back, 0.4 + dt + 1e-6);
}

TEST_F(FlipbookTest, WithoutARendererOrFramesItSaysSoAndSwitchesOff) {
    DebugLogCapture debug;
    flipbook->StartEffect();
    EXPECT_TRUE(debug.Has("no Renderer is assigned"));
    EXPECT_FALSE(flipbook->enabled());

    // The first failure switched the component off, so it is switched on again; otherwise the last
    // check would pass without the second failure doing anything.
    flipbook->SetEnabled(true);
    flipbook->myRenderer = renderer;
    flipbook->textures.clear();
    flipbook->StartEffect();
    EXPECT_TRUE(debug.Has("no textures are assigned"));
    EXPECT_FALSE(flipbook->enabled());
}

class TurboTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A static setting, so the value would leak into later tests if TearDown did not set it
        // back to 0.
        Settings::SFXVolume = 0.8f;
        car = BareCar::Make();
        auto* audio = engine::GameObject::Create("Audio");
        // The source sits on a child of the car and is never handed to the turbo, which has to
        // find it by itself; the test compares the result with this pointer.
        audio->transform()->SetParent(car.object->transform(), false);
        source = audio->AddComponent<engine::AudioSource>();
        effect = engine::GameObject::Create("TurboEffect");
        // Starts hidden, so seeing it active later proves that the turbo showed it.
        effect->SetActive(false);
        turbo = car.object->AddComponent<Turbo>();
        // 4410 samples at 44100 per second give a 0.1 s sound.
        turbo->Turbosound = engine::AudioClip::Create("blowoff", 4410, 1, 44100);
        turbo->Turboeffect = effect;
    }
    void TearDown() override {
        Settings::SFXVolume = 0.0f;
        EngineFixture::TearDown();
    }
    // Throttle for a frame, then frames until the blow-off has finished.
    void Throttle(float t) {
        car.control->motorInput = t;
        RunFrames(1);
        RunFrames(12);
    }
    BareCar car;
    engine::AudioSource* source = nullptr;
    engine::GameObject* effect = nullptr;
    Turbo* turbo = nullptr;
};

TEST_F(TurboTest, BlowsOffOnceWhenTheThrottleLiftsAtSpeedAndRearmsOnlyAtFullThrottle) {
    car.SetSpeedKmh(25.0f * 3.6f);   // 25 m/s, above TurboVelocity + 5
    // One frame lets the turbo pick up its audio source before any throttle is applied.
    RunFrames(1);
    EXPECT_EQ(turbo->mainAudio.get(), source);
    struct Step {
        float throttle;
        int blowOffs;
    };
    // Starts disarmed (Turbocount 1).
    for (const Step s : {Step{0.5f, 0}, Step{1.0f, 0}, Step{0.5f, 1}, Step{0.0f, 1}, Step{0.99f, 1}, Step{0.2f, 1},
                         Step{1.0f, 1}, Step{0.0f, 2}}) {
        // Traced: 0.5 does nothing while disarmed, 1.0 arms, 0.5 fires (1) and disarms. 0.0 adds
        // nothing, 0.99 is not enough to arm, so 0.2 stays at 1. The next 1.0 arms again and 0.0
        // fires the second.
        Throttle(s.throttle);
        EXPECT_EQ(turbo->blowOffs(), s.blowOffs) << s.throttle;
    }
    // The turbo's own counter and the sounds really started have to agree.
    EXPECT_EQ(source->oneShotsStarted(), 2);
    EXPECT_TRUE(effect->activeSelf());
    // Below TurboVelocity the effect hides; between it and +5 lifting does nothing.
    car.SetSpeedKmh(18.0f * 3.6f);
    // The same full throttle and lift that fired at 25 m/s is repeated at 18 m/s, and the count
    // must stay at 2.
    Throttle(1.0f);
    Throttle(0.0f);
    EXPECT_EQ(turbo->blowOffs(), 2);
    car.SetSpeedKmh(10.0f * 3.6f);
    RunFrames(1);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(CarEffectsTest, DirtProjectorShowsOnSnowAndSandInTheirColours) {
    struct Case {
        bool snow, sand, onGrass;
        bool shown;
        engine::Color colour;
    };
    const engine::Color none;
    // The third case shows grass hiding the dirt even on a sand level; the fourth shows snow
    // winning when both are set.
    for (const Case c : {Case{true, false, false, true, SkidChange::kSnowDirt}, Case{false, true, false, true, SkidChange::kSandDirt},
                         Case{false, true, true, false, none}, Case{true, true, false, true, SkidChange::kSnowDirt},
                         Case{false, false, false, false, none}}) {
        SetUp();
        auto* params = engine::GameObject::Create("Params")->AddComponent<SceneParameters>();
        if (c.snow) params->parameters.push_back({"Snow", "1"});
        // The colour stored with the key is a default one, while the expected result is kSandDirt:
        // the key's presence picks the colour, not its value.
        if (c.sand) params->colorParameter.push_back({"Sand", engine::Color()});
        VisualCar car = SpawnVisual();
        // Attached before the first step, so it is already in the hierarchy when the car's
        // components begin running.
        auto* dirt = engine::GameObject::Create("Projector_Dirt");
        dirt->transform()->SetParent(car.object->transform(), false);
        auto* projector = dirt->AddComponent<engine::Projector>();
        projector->material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
        Steps(2);
        car.object->GetComponent<SkidChange>()->OnGrass(c.onGrass);
        EXPECT_EQ(dirt->activeSelf(), c.shown) << c.snow << c.sand << c.onGrass;
        EXPECT_EQ(projector->enabled(), c.shown);
        if (c.shown) {
            const engine::Color got = projector->material->color();
            EXPECT_FLOAT_EQ(got.r, c.colour.r);
            EXPECT_FLOAT_EQ(got.g, c.colour.g);
            EXPECT_FLOAT_EQ(got.b, c.colour.b);
            EXPECT_FLOAT_EQ(got.a, c.colour.a);
        }
        TearDown();
    }
    // The loop leaves the last case torn down, but the test framework will call TearDown once more
    // after the body, so a fresh engine is set up for it.
    SetUp();
}

class PressRecorder : public engine::Behaviour {
public:
    // Registering the handler under its name lets a message sent by name reach it although it is
    // private. Releases (down false) are not counted.
    PressRecorder() { RegisterMessage("OnPress", &PressRecorder::OnPress); }
    int presses = 0;

private:
    void OnPress(bool down) {
        if (down) ++presses;
    }
};

TEST_F(CarEffectsTest, FireActiveActionPressesTheFirstActiveSpecialButton) {
    auto* group = engine::GameObject::Create("Specials")->AddComponent<SpecialActionGroup>();
    std::vector<PressRecorder*> buttons;
    // The first button is inactive and must be skipped; the third is active but must stay
    // unpressed, because the search ends at the second.
    for (const bool active : {false, true, true}) {
        auto* b = engine::GameObject::Create("Special");
        buttons.push_back(b->AddComponent<PressRecorder>());
        b->SetActive(active);
        group->specialbuttons.emplace_back(b);
    }
    ASSERT_EQ(SpecialActionGroup::instance(), group);
    SpecialActionGroup::instance()->FireActiveAction();
    EXPECT_EQ(buttons[0]->presses, 0);
    EXPECT_EQ(buttons[1]->presses, 1);
    EXPECT_EQ(buttons[2]->presses, 0);
}

TEST_F(CarEffectsTest, DoorsOpenAtStartWhileNotConnected) {
    DebugLogCapture debug;
    for (const bool startOnAwake : {true, false}) {
        auto* car = engine::GameObject::Create("Car");
        // Assembled while inactive, so the door and the start flag are in place before activation
        // lets the component run.
        car->SetActive(false);
        auto* door = engine::GameObject::Create("Door");
        door->transform()->SetParent(car->transform(), false);
        auto* animator = door->AddComponent<engine::Animator>();
        auto* animations = car->AddComponent<CarAnimations>();
        animations->shouldStartOnAwake = startOnAwake;
        car->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(animations->animator.get(), animator);
        EXPECT_EQ(animator->GetBool("openDoor"), startOnAwake);
        // Closing does not depend on the doors having been opened at start: both passes expect the
        // flag.
        animations->EndAnimation();
        EXPECT_TRUE(animator->GetBool("closeDoor"));
    }
    // Counted over both cars, so exactly one of the two passes may log it.
    EXPECT_EQ(debug.CountExact("====================================== not used ???????????????????????????"), 1u);
}

} // namespace
