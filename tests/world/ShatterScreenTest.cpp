/*
 * Tests a screen that breaks when a car hits it, the blast of its TNT variant, and a preloader
 * that breaks a copy of a chosen effect ahead of time. A hit swaps the intact look for the broken
 * one at once, and a TNT screen pushes the cars around it about a tenth of a second later. The
 * material or the trail colours change during the last half second, and after three seconds the
 * object is destroyed. The tests call OnCarHit or drive a car into the screen, then step the time
 * to just before and just after these moments. Screens come from the loaded level or are built
 * separately, far from its other objects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "content/TestLevel.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/GameSession.h"
#include "startup/SceneParameters.h"
#include "world/ShatterScreen.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class ShatterScreenTest : public LevelFixture {
protected:
    // A car hanging still in the air (no gravity), where only the push moves it.
    NetworkRigidbody* AirCar(int id, Vector3 at) {
        NetworkRigidbody* car = MakeCar(id, false, at);
        car->rigidbody()->SetUseGravity(false);
        return car;
    }
    // A TNT screen high above the arena, away from everything.
    ShatterScreen* AirScreen(Vector3 at) {
        GameObject* g = content::BuildShatterScreen("AirTNT", true);
        g->transform()->SetPosition(at);
        auto* screen = g->GetComponent<ShatterScreen>();
        screen->collider()->SetEnabled(false);   // only the test's hits
        return screen;
    }
    static Vector3 Push(float s, Vector3 carPos, Vector3 effect) {
        const float d = Vector3::Distance(carPos, effect);
        // The push is up minus the direction towards the effect, that is, up and away. A car 10
        // units along -x has the direction (1, 0, 0) and gets (-1, 1, 0). Closer than 0.5 the
        // direction is too small to trust, so down takes its place and the push becomes (0, 2, 0).
        const Vector3 u = d < 0.5f ? Vector3::down() : (effect - carPos).normalized();
        return (Vector3::up() - u) * s;
    }
};

TEST_F(ShatterScreenTest, TheStrengthFadesFromTheInnerToTheOuterRadius) {
    ShatterScreen* screen = Level("TNTScreen")->GetComponent<ShatterScreen>();
    struct Case { float d, s; };
    // Between the radii 10 and 20 the strength falls linearly: at 15 it is (20 - 15) / (20 - 10) =
    // 0.5.
    for (const Case& c : {Case{0, 1}, Case{5, 1}, Case{10, 1}, Case{15, 0.5f}, Case{20, 0}, Case{30, 0}})
        EXPECT_FLOAT_EQ(screen->PushStrength(c.d), c.s) << c.d;
    // Equal radii: full strength up to the radius, none beyond, never NaN.
    screen->tntMinRadius = screen->tntMaxRadius = 10.0f;
    for (const Case& c : {Case{0, 1}, Case{10, 1}, Case{10.5f, 0}})
        EXPECT_EQ(screen->PushStrength(c.d), c.s) << c.d;
}

TEST_F(ShatterScreenTest, TheBlastThrowsEachCarByDistanceAndTheOwnerByItsOwnForce) {
    const Vector3 effect(500, 60, 500);
    ShatterScreen* screen = AirScreen(effect);
    screen->tntForceOnOwner = 3.0f;
    struct Case { Vector3 offset; float s; };
    // The second car is the one handed to OnCarHit, so its full strength of 1 is multiplied by the
    // owner's force of 3. The others get what their distance gives: 0.5 at 15 units and nothing
    // from 20 on.
    const Case cases[] = {{{0.3f, 0, 0}, 1}, {{0, 0, 5}, 3}, {{-10, 0, 0}, 1}, {{0, 0, -15}, 0.5f}, {{20, 0, 0}, 0}, {{0, 0, 25}, 0}};
    std::vector<NetworkRigidbody*> cars;
    for (std::size_t i = 0; i < std::size(cases); ++i) cars.push_back(AirCar(-10 - static_cast<int>(i), effect + cases[i].offset));
    Step();
    // An empty reference at the front must be logged and passed over; a loop that stopped there
    // would leave the cars behind it without a push.
    session->cars.insert(session->cars.begin(), engine::Ref<NetworkRigidbody>());
    screen->OnCarHit(nullptr, cars[1]);
    screen->OnCarHit(nullptr, nullptr);   // broken already: nothing more
    // The push is delayed: after 0.06 s the cars still hang still, after 0.16 s they have been
    // thrown.
    StepSeconds(0.06);
    for (NetworkRigidbody* car : cars) EXPECT_LT(car->rigidbody()->velocity().magnitude(), 1e-3f);
    StepSeconds(0.1);
    EXPECT_EQ(debugLog.CountExact("car is null "), 1u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Vector3 expected = Push(cases[i].s, effect + cases[i].offset, effect);
        const Vector3 got = cars[i]->rigidbody()->velocity();
        EXPECT_LT(Vector3::Distance(got, expected), 0.05f) << i << ": " << got.x << " " << got.y << " " << got.z;
        EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z));
    }
    // The car 0.3 units from the centre takes the straight-down direction, and up minus down gives
    // a speed of 2.
    EXPECT_NEAR(cars[0]->rigidbody()->velocity().y, 2.0f, 0.05f);
}

TEST_F(ShatterScreenTest, AHitSwapsTheLookOnceAndTheScreenGoesThreeSecondsLater) {
    GameObject* g = Level("GlassScreen");
    auto* screen = g->GetComponent<ShatterScreen>();
    ASSERT_NE(screen->m, nullptr);
    // The pieces share one material object, so changing that one fades the whole screen.
    for (const auto& piece : screen->pieces) EXPECT_EQ(piece->sharedMaterial(), screen->m);
    screen->OnCarHit(nullptr, nullptr);
    EXPECT_FALSE(screen->shatter->activeSelf());
    EXPECT_TRUE(screen->breakableShatter->activeSelf());
    EXPECT_FALSE(screen->collider()->enabled());
    EXPECT_TRUE(screen->audio()->isPlaying());
    // A second hit changes nothing.
    screen->shatter->SetActive(true);
    screen->OnCarHit(nullptr, nullptr);
    EXPECT_TRUE(screen->shatter->activeSelf());
    // The reference turns false when the object is destroyed, whereas the plain pointer could no
    // longer be used.
    engine::Ref<GameObject> alive(g);
    StepSeconds(2.5);
    // The fade starts about 2.5 s after the hit and takes half a second. At 2.74 s it is near the
    // middle, 0.05 + 4.95 × 0.5 = 2.525.
    EXPECT_NEAR(screen->m->GetFloat("_FresnelPower"), 0.05f, 0.25f);
    StepSeconds(0.24);
    EXPECT_NEAR(screen->m->GetFloat("_FresnelPower"), 0.05f + 4.95f * 0.5f, 0.25f);
    // Now at 2.96 s the screen still exists; the next step ends at 3.02 s, beyond its three
    // seconds.
    StepSeconds(0.22);
    EXPECT_TRUE(alive);
    StepSeconds(0.06);
    EXPECT_FALSE(alive);
}

TEST_F(ShatterScreenTest, TrailColoursFadeToZeroKeepingAlpha) {
    GameObject* g = content::BuildShatterScreen("Trails", false, true);
    auto* template0 = g->GetComponentInChildren<engine::TrailRenderer>(true)->sharedMaterial().get();
    // The colours are set before the first frame, in which the screen gives the trails their own
    // copies, so the copies start from these values.
    for (auto* trail : g->GetComponentsInChildren<engine::TrailRenderer>(true))
        trail->sharedMaterial()->SetColor(engine::Color(1.0f, 0.8f, 0.6f, 0.7f));
    Step();
    auto* screen = g->GetComponent<ShatterScreen>();
    ASSERT_TRUE(screen->hasTrailRenderer);
    ASSERT_EQ(screen->trails.size(), 4u);
    // With trails present the screen prepares no material for the pieces; the fade works on the
    // trail colours instead.
    EXPECT_EQ(screen->m, nullptr);
    EXPECT_NE(screen->trails[0]->sharedMaterial().get(), template0);
    EXPECT_NE(screen->trails[0]->sharedMaterial(), screen->trails[1]->sharedMaterial());
    screen->OnCarHit(nullptr, nullptr);
    StepSeconds(2.76);
    const engine::Color half = screen->trails[2]->sharedMaterial()->color();
    // The fade subtracts the same amount from each channel instead of scaling it: half-way, red
    // goes from 1.0 to 0.5 and blue from 0.6 to 0.1, where scaling would leave 0.3.
    EXPECT_NEAR(half.r, 0.5f, 0.05f);
    EXPECT_NEAR(half.b, 0.1f, 0.05f);
    EXPECT_FLOAT_EQ(half.a, 0.7f);
    engine::Ref<engine::TrailRenderer> last = screen->trails[3];
    // Holding the material keeps it readable at 3.0 s, when the screen and its trails may already
    // be gone.
    auto material = last->sharedMaterial();
    StepSeconds(0.24);
    const engine::Color end = material->color();
    // Blue and green would pass zero before the end, so exact zeros show that the channels stop
    // there. Alpha is left out of the fade.
    EXPECT_EQ(end.r, 0.0f);
    EXPECT_EQ(end.g, 0.0f);
    EXPECT_EQ(end.b, 0.0f);
    EXPECT_FLOAT_EQ(end.a, 0.7f);
}

TEST_F(ShatterScreenTest, ThePiecesGetTheScenesCubeMap) {
    auto cube = std::make_shared<engine::Texture2D>(4, 4);
    SceneParameters::Instance()->cubmap = cube;
    GameObject* g = content::BuildShatterScreen("Shiny", false);
    Step();
    auto* screen = g->GetComponent<ShatterScreen>();
    ASSERT_NE(screen->m, nullptr);
    EXPECT_EQ(screen->m->GetTexture("_Cube"), cube);
    // The level's screen started before the cube map was set and still has none, so the cube map
    // is taken at the start and not looked up later.
    EXPECT_EQ(Level("GlassScreen")->GetComponent<ShatterScreen>()->m->GetTexture("_Cube"), nullptr);
}

TEST_F(ShatterScreenTest, ACarDrivingInBreaksTheScreenWithItsOwner) {
    ShatterScreen* tnt = Level("TNTScreen")->GetComponent<ShatterScreen>();
    // With an owner force of 0 the car that breaks the screen gets no push, which also shows that
    // the collision passed the driver on as the owner.
    tnt->tntForceOnOwner = 0.0f;
    const Vector3 at = Level("TNTScreen")->transform()->position();
    // 40 units up the car is outside the blast's reach, so it gets a push just if the blast looks
    // at positions later than the hit.
    NetworkRigidbody* bystander = AirCar(-3, at + Vector3(0, 40, 5));
    tnt->transform()->SetPosition(at);
    NetworkRigidbody* driver = MakeCar(-1, true, at + Vector3(0, -1.5f, -10));
    Step();
    // The driver starts 10 units away and is then placed inside the screen, so that this step
    // finds the contact.
    driver->transform()->SetPosition(at + Vector3(0, -1.5f, 0));
    Step();
    EXPECT_TRUE(tnt->destroyed);
    // Moved to 5 units between the hit and the blast: distances are measured when the push
    // happens, not when the screen breaks.
    bystander->transform()->SetPosition(at + Vector3(0, 0, 5));
    StepSeconds(0.14);
    EXPECT_GT(bystander->rigidbody()->velocity().magnitude(), 0.5f);
    EXPECT_LT(driver->rigidbody()->velocity().y, 0.3f);
}

class PreloadEffectsTest : public ShatterScreenTest {
protected:
    // Builds an inactive preloader with three inactive children to choose from: a TNT screen, a
    // glass screen and a bare object without the parts the preloader needs. Activating it starts
    // the work, so position and children have to be complete by then.
    GameObject* Preloader(Vector3 at) {
        GameObject* g = GameObject::Create("Preloader");
        g->SetActive(false);
        g->transform()->SetPosition(at);
        for (const char* name : {"TNT", "Glass"}) {
            GameObject* effect = content::BuildShatterScreen(name, std::string(name) == "TNT");
            effect->SetActive(false);
            effect->transform()->SetParent(g->transform(), false);
        }
        GameObject* bare = GameObject::Create("Bare");
        bare->SetActive(false);
        bare->transform()->SetParent(g->transform(), false);
        g->AddComponent<PreloadEffects>();
        return g;
    }
};

TEST_F(PreloadEffectsTest, TheChosenEffectBreaksOnceSilently) {
    // The level's own preloader ran with the default.
    ASSERT_EQ(CountNamed("TNT(Clone)"), 1);
    EXPECT_NE(Level("PreloadEffects")->GetComponent<PreloadEffects>()->flame_preload, nullptr);
    struct Case { const char* stored; const char* copy; const char* error; };
    // The stored name must match a child exactly, upper and lower case included, so glass is not
    // found although Glass exists. Bare is found but lacks the screen and the audio source, so an
    // error is logged.
    const Case cases[] = {{"Glass", "Glass(Clone)", nullptr},
                          {"Fire", nullptr, "Fire not found !!"},
                          {"glass", nullptr, "glass not found !!"},
                          {"Bare", nullptr, "PreloadEffects : Bare needs a ShatterScreen and an audio source"}};
    for (const Case& c : cases) {
        // The preference has to be stored before the activation, because the preloader picks its
        // effect from it in the frame that follows.
        EncryptedPlayerPrefs::SetString("EffectPrefab", c.stored);
        Preloader(Vector3(700, 2, 700))->SetActive(true);
        Step();
        if (c.copy) {
            ASSERT_EQ(CountNamed(c.copy), 1) << c.stored;
            auto* copy = engine::GameObject::Find(c.copy);
            EXPECT_TRUE(copy->GetComponent<ShatterScreen>()->destroyed);
            // The copy really breaks, with all that goes with it, but at volume 0, so the player
            // hears nothing.
            EXPECT_EQ(copy->GetComponent<engine::AudioSource>()->volume, 0.0f);
        }
        if (c.error) {
            EXPECT_TRUE(debugLog.Has(c.error)) << c.stored;
        }
        // An unsuitable effect must leave no copy in the scene.
        EXPECT_EQ(CountNamed("Bare(Clone)"), 0);
    }
    // Broken copies live three seconds like other screens, so after 3.1 s the level's own TNT copy
    // and the Glass copy have cleaned themselves up.
    StepSeconds(3.1);
    EXPECT_EQ(CountNamed("TNT(Clone)") + CountNamed("Glass(Clone)"), 0);
}

TEST_F(PreloadEffectsTest, ATntCopyPushesCarsNearThePreloaderAfterATenth) {
    const Vector3 at(800, 60, 800);
    NetworkRigidbody* near = AirCar(-4, at + Vector3(0, 0, 5));
    Step();
    EncryptedPlayerPrefs::SetString("EffectPrefab", "TNT");
    Preloader(at)->SetActive(true);
    StepSeconds(0.06);
    EXPECT_LT(near->rigidbody()->velocity().magnitude(), 1e-3f);
    StepSeconds(0.1);
    // The blast is centred on the preloader. The car 5 units along z is inside the inner radius
    // and belongs to nobody's hit, so it gets strength 1 and a push of (0, 1, 1).
    EXPECT_LT(Vector3::Distance(near->rigidbody()->velocity(), Push(1.0f, at + Vector3(0, 0, 5), at)), 0.05f);
}

} // namespace
