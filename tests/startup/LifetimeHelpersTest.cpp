// Scene-object lifetime helpers and the manager's one-shot sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/ControlAudioVolume.h"
#include "menus/Settings.h"
#include "platform/UrlOpener.h"
#include "startup/CreateManager.h"
#include "startup/CreateOnAwake.h"
#include "startup/DestroyAfter.h"
#include "startup/DestroyForever.h"
#include "startup/Manager.h"
#include "startup/UpdateGame.h"
#include "support/SceneFlowFixture.h"

// Registers a "Crate" template for each test. The registry is static, so TearDown registers a null
// maker in its place before the base fixture finishes.
class LifetimeHelpersTest : public SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        engine::Resources::RegisterTemplate("Crate", [] { return engine::GameObject::Create("Crate"); });
        crate = engine::Resources::LoadTemplate("Crate");
    }
    void TearDown() override {
        engine::Resources::RegisterTemplate("Crate", nullptr);
        SceneFlowFixture::TearDown();
    }
    engine::GameObject* crate = nullptr;
};

TEST_F(LifetimeHelpersTest, CreateOnAwakeMakesWhatIsMissingOnly) {
    auto* holder = engine::GameObject::Create("Holder");
    auto* create = holder->AddComponent<CreateOnAwake>();   // created empty: nothing to make
    CreateOnAwake::prefabRef child;
    child.prefab = crate;
    child.localPosition = {0, 1, 0};
    child.localRotation = {0, 90, 0};
    // This entry has no prefab. It must be passed over, leaving its instance empty, without
    // stopping the entry after it.
    CreateOnAwake::prefabRef missing;
    CreateOnAwake::prefabRef root;
    root.prefab = crate;
    root.toMainRoot = true;
    create->prefabs = {child, missing, root};

    CreateOnAwake::RunAll();
    // The second run must find the instances of the first and add nothing; otherwise the counts
    // below would be 2.
    CreateOnAwake::RunAll();
    EXPECT_EQ(CountNamed("Crate"), 1);
    EXPECT_EQ(CountNamed("_inst_Crate"), 1);
    EXPECT_FALSE(create->prefabs[1].instance);

    engine::GameObject* made = create->prefabs[0].instance.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), holder);
    // The rotation is given in degrees: 90 about y turns the forward axis (0, 0, 1) into (1, 0,
    // 0).
    const engine::Vector3 forward = made->transform()->localRotation() * engine::Vector3{0, 0, 1};
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    // toMainRoot places the instance at the top of the scene and not under the holder.
    EXPECT_EQ(create->prefabs[2].instance->Parent(), nullptr);
}

TEST_F(LifetimeHelpersTest, DisabledCreateOnAwakeMakesNothing) {
    auto* create = engine::GameObject::Create("Holder")->AddComponent<CreateOnAwake>();
    CreateOnAwake::prefabRef entry;
    entry.prefab = crate;
    create->prefabs = {entry};
    create->SetEnabled(false);
    CreateOnAwake::RunAll();
    // The loaded template itself is not counted by name, so 0 means that no copy was made.
    EXPECT_EQ(CountNamed("Crate"), 0);
}

TEST_F(LifetimeHelpersTest, FirstDestroyForeverToStartSurvives) {
    engine::Ref<engine::GameObject> first(engine::GameObject::Create("first"));
    first->AddComponent<DestroyForever>();
    // The frame between the two objects lets the first one start alone, which decides who
    // survives. A Ref turns false once its object is destroyed.
    RunFrames(1);
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("second"));
    second->AddComponent<DestroyForever>();
    RunFrames(1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

TEST_F(LifetimeHelpersTest, DestroyAfterDestroysAtOnceAfterItsSeconds) {
    engine::Ref<engine::GameObject> go(engine::GameObject::Create("timed"));
    go->AddComponent<DestroyAfter>()->sec = 2.0f;
    RunFrames(1);   // first frame
    // 1.9 and then 0.2 more seconds straddle the limit of 2, so destroying too early and too late
    // would both fail.
    RunGameSeconds(1.9);
    EXPECT_TRUE(go);
    RunGameSeconds(0.2);
    EXPECT_FALSE(go);
}

TEST_F(LifetimeHelpersTest, OneShotSoundFollowsTheEffectsVolume) {
    // 4410 samples at 44100 per second last 0.1 s, so the sound object must be gone after the 0.2
    // s run below.
    auto clip = engine::AudioClip::Create("click", 4410, 1, 44100);
    // A volume of exactly 0.1 still counts as silent and makes no object; 0.11 is just above the
    // limit.
    Settings::SFXVolume = 0.1f;
    Manager::PlayOneShotSound(clip);
    EXPECT_EQ(CountNamed("sound_click"), 0);

    Settings::SFXVolume = 0.11f;
    Manager::PlayOneShotSound(clip);
    ASSERT_EQ(CountNamed("sound_click"), 1);
    auto* sound = engine::GameObject::Find("sound_click");
    EXPECT_EQ(sound->GetComponent<engine::AudioSource>()->priority, 10);
    ASSERT_NE(sound->GetComponent<ControlAudioVolume>(), nullptr);
    RunGameSeconds(0.2);
    EXPECT_EQ(CountNamed("sound_click"), 0);

    // The explicit types pick the overload: a null clip and a name that cannot be loaded are each
    // logged.
    Manager::PlayOneShotSound(std::shared_ptr<engine::AudioClip>{});
    EXPECT_TRUE(log.Contains("clip is null "));
    Manager::PlayOneShotSound(std::string("nosuchsound"));
    EXPECT_TRUE(log.Contains("Can not load sound nosuchsound"));
}

TEST_F(LifetimeHelpersTest, UpdateGameOpensTheStorePage) {
    auto* update = engine::GameObject::Create("Update")->AddComponent<UpdateGame>();
    update->gameObject()->SendMessage("OnClick");
    EXPECT_EQ(platform::UrlOpener::opened(), (std::vector<std::string>{ConfigFile::GooglePlayUrl}));
}

TEST_F(LifetimeHelpersTest, CreateManagerMakesOneOnlyWhenThereIsNone) {
    engine::GameObject::Create("Opener")->AddComponent<CreateManager>();
    // The manager is there as soon as the component is added; no frame has run yet.
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    engine::GameObject::Create("Again")->AddComponent<CreateManager>();
    EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 1u);
    EXPECT_EQ(Manager::Instance(), made);
}

TEST_F(LifetimeHelpersTest, OneShotSoundByNameLivesForTheClipsLength) {
    // One second of samples: the object must outlast 0.9 s and be gone after 1.1 s.
    engine::Resources::RegisterAsset("beep", [] { return engine::AudioClip::Create("beep", 44100, 1, 44100); });
    Manager::PlayOneShotSound(std::string("beep"));
    ASSERT_EQ(CountNamed("sound_beep"), 1);
    EXPECT_TRUE(engine::GameObject::Find("sound_beep")->GetComponent<engine::AudioSource>()->isPlaying());
    RunGameSeconds(0.9);
    EXPECT_EQ(CountNamed("sound_beep"), 1);
    RunGameSeconds(0.2);
    EXPECT_EQ(CountNamed("sound_beep"), 0);
    engine::Resources::RegisterAsset("beep", nullptr);
}
