/*
 * Checks the scenery objects that react to a touch: a car removes them and sets off an effect, the
 * player's own car also makes the phone vibrate, and anything else only sets off the effect. The
 * component keeps its vibrator and its warm-up flag in statics, so each test calls FreshRun to
 * reset them and start a new object on a chosen platform. Vibrations are read back from the test
 * double of the Android activity, and effects are counted by object name. Collisions are made by
 * moving an object into a crate of the level and stepping the world.
 */
#include <gtest/gtest.h>

#include <optional>

#include "LevelFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Handheld.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/AndroidVibration.h"
#include "world/CollidableFXObject.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class CollidableFXTest : public LevelFixture {
protected:
    // A fresh run on that platform: the statics reset and a new object started.
    CollidableFXObject* FreshRun(engine::RuntimePlatform platform, bool withEffect = true) {
        // Both resets and the platform come before the object is made. Its start fetches the
        // vibrator and makes the warm-up copy, so a later reset would wipe out what the tests
        // count.
        CollidableFXObject::ResetStatics();
        platform::AndroidActivity::ResetForTests();
        engine::Application::SetPlatform(platform);
        GameObject* g = GameObject::Create("Crate");
        g->transform()->SetPosition(Vector3(-90, 1, 40));
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(2, 2, 2));
        box->SetIsTrigger(true);
        auto* fx = g->AddComponent<CollidableFXObject>();
        // Set before the step below, because the warm-up copy is made at the start and only when
        // an effect is present.
        if (withEffect) fx->CollisionEffect = engine::Resources::LoadTemplate("CrashEffect");
        Step();
        return fx;
    }
    const std::vector<std::int64_t>& Vibrations() const { return platform::AndroidActivity::deviceVibrator()->calls(); }
    // Teleports the object to half a unit below the target's centre, and one step then lets
    // physics notice the overlap.
    void Into(GameObject* car, GameObject* target) {
        car->transform()->SetPosition(target->transform()->position() + Vector3(0, -0.5f, 0));
        Step();
    }
};

TEST_F(CollidableFXTest, TheVibrationSettingAndThePlatformDecide) {
    struct Case { std::optional<const char*> stored; engine::RuntimePlatform platform; bool vibrates; };
    const auto android = engine::RuntimePlatform::Android, linux = engine::RuntimePlatform::LinuxPlayer;
    // Only the exact text "false" switches vibration off. Another spelling, a zero or a missing
    // key leaves it on, and a platform other than Android gets none whatever the setting says.
    const Case cases[] = {{"false", android, false}, {"true", android, true},  {"False", android, true},
                          {"0", android, true},      {std::nullopt, android, true}, {"true", linux, false}};
    for (const Case& c : cases) {
        FreshRun(c.platform);
        // Written after the object has started, so the expected results hold only if the setting
        // is read at the call to Vibrate.
        if (c.stored) PlayerPrefsWrapper::SetString("Vibration", *c.stored);
        else PlayerPrefsWrapper::DeleteKey("Vibration");
        CollidableFXObject::Vibrate(100);
        EXPECT_EQ(Vibrations(), c.vibrates ? std::vector<std::int64_t>{100} : std::vector<std::int64_t>{})
            << c.stored.value_or("(none)") << " " << engine::RuntimePlatformName(c.platform);
    }
}

TEST_F(CollidableFXTest, ThePlayersOwnCarVibratesRemovesTheObjectAndPlaysTheEffect) {
    FreshRun(engine::RuntimePlatform::Android);
    // The warm-up copy may still be alive, so the test compares with a count taken beforehand and
    // not with zero.
    const int before = CountNamed("CrashEffect");
    NetworkRigidbody* car = MakeCar(-1, true, Vector3(-80, 0.5f, -20));
    Step();
    // A Ref turns empty when its object is destroyed, which is how the test sees the removal; a
    // plain pointer would dangle.
    engine::Ref<GameObject> crate(Level("FxCrate1"));
    Into(car->gameObject(), crate.get());
    Step();
    EXPECT_FALSE(crate);
    EXPECT_GT(CountNamed("CrashEffect"), before);
    EXPECT_EQ(Vibrations(), std::vector<std::int64_t>{100});
    // Each copy lives EffectLifeTime.
    StepSeconds(1.1);
    EXPECT_EQ(CountNamed("CrashEffect"), 0);
}

// Two kinds of car must stay silent: one steered by the computer and one that belongs to a remote
// player. Each gets a crate of its own, since the first touch removes the crate.
TEST_F(CollidableFXTest, OtherCarsRemoveTheObjectWithoutVibration) {
    FreshRun(engine::RuntimePlatform::Android);
    NetworkRigidbody* computer = MakeCar(-2, false, Vector3(-80, 0.5f, -20));
    NetworkRigidbody* remote = MakeCar(-3, false, Vector3(-70, 0.5f, -20));
    computer->SetIsAI(true);
    remote->SetIsAI(false);
    remote->SetIsMine(false);
    Step();
    int crateIndex = 1;
    for (NetworkRigidbody* car : {computer, remote}) {
        engine::Ref<GameObject> crate(Level("FxCrate" + std::to_string(crateIndex++)));
        // Taken again for each car, as copies from the previous round can still be alive.
        const int before = CountNamed("CrashEffect");
        Into(car->gameObject(), crate.get());
        Step();
        EXPECT_FALSE(crate);
        EXPECT_GT(CountNamed("CrashEffect"), before);
    }
    EXPECT_TRUE(Vibrations().empty());
}

TEST_F(CollidableFXTest, ALooseColliderPlaysTheEffectEachTimeAndTheObjectStays) {
    FreshRun(engine::RuntimePlatform::Android);
    GameObject* crate = Level("FxCrate1");
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.5f, 0.5f, 0.5f));
    // Without gravity the ball moves only when the test moves it, so each entry into the crate is
    // deliberate.
    ball->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    StepSeconds(1.1);   // the warm-up copy has gone
    for (int i = 1; i <= 2; ++i) {
        Into(ball, crate);
        // Taking the ball out again makes the next round a new entry. Both rounds fit within the
        // life of one copy, so the count grows from 1 to 2.
        ball->transform()->SetPosition(Vector3(0, 20, 0));
        Step();
        EXPECT_EQ(CountNamed("CrashEffect"), i);
    }
    EXPECT_NE(Level("FxCrate1"), nullptr);
    EXPECT_TRUE(Vibrations().empty());
}

TEST_F(CollidableFXTest, OneWarmUpCopyAndOneServiceFetchPerRun) {
    StepSeconds(1.1);   // the level's own warm-up copy has gone
    FreshRun(engine::RuntimePlatform::Android);
    EXPECT_TRUE(CollidableFXObject::VibratorInited);
    EXPECT_TRUE(CollidableFXObject::dummyCreated);
    EXPECT_EQ(platform::AndroidActivity::serviceRequests(), 1);
    EXPECT_EQ(CountNamed("CrashEffect"), 1);
    // The warm-up copy sits at the origin, not at the object that made it.
    EXPECT_EQ(engine::GameObject::Find("CrashEffect(Clone)")->transform()->position(), Vector3::zero());
    // A further object starts while the statics are already set: it must neither ask for the
    // service again nor make another warm-up copy.
    GameObject* more = engine::Instantiate(Level("FxCrate1"));
    more->transform()->SetPosition(Vector3(-90, 1, 80));
    Step();
    EXPECT_EQ(platform::AndroidActivity::serviceRequests(), 1);
    EXPECT_EQ(CountNamed("CrashEffect"), 1);
    EXPECT_EQ(Level("FxCrate1")->GetComponent<CollidableFXObject>()->MAIN.get(), GameObject::Find("MAIN"));
    // Without an effect nothing is warmed up.
    FreshRun(engine::RuntimePlatform::Android, false);
    EXPECT_FALSE(CollidableFXObject::dummyCreated);
    // Dummy ends up at the handheld's plain vibration, which is counted apart from the vibrator
    // used elsewhere in these tests.
    Level("FxCrate1")->GetComponent<CollidableFXObject>()->Dummy();
    EXPECT_EQ(engine::Handheld::vibrateCount(), 1);
}

} // namespace
