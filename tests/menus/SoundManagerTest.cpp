/*
 * Checks how the sound manager shares one audio source between direct plays, a queue, repeating
 * clips and the clips tied to scenes. Play replaces what sounds at once, while queued clips wait
 * for the current one to end. A scene load starts that scene's opening clip after a one-second
 * delay. The tests use clips of known length and step time just short of or just past their ends,
 * so changing a clip's length means reworking the waits.
 */
#include <memory>
#include <string>

#include "MenusFixture.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/SoundManager.h"

namespace {

// At 1000 samples a second in one channel, the sample count is the length in milliseconds: 2 s
// gives 2000 samples.
std::shared_ptr<engine::AudioClip> ClipOf(const std::string& name, float seconds) {
    return engine::AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
}

class SoundManagerTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        engine::SceneRegistry::Add("MainmenuGarage", [] {});
        engine::SceneRegistry::Add("SoccerDrift", [] {});
        engine::SceneRegistry::Add("Other", [] {});
        auto* go = engine::GameObject::Create("SoundManager");
        source = go->AddComponent<engine::AudioSource>();
        // Keeps the source silent until the manager starts something.
        source->playOnAwake = false;
        sound = go->AddComponent<SoundManager>();
        sound->GarageStart = ClipOf("GarageStart", 2);
        sound->GarageLoop = ClipOf("GarageLoop", 3);
        sound->GameStart = ClipOf("GameStart", 2);
        sound->GameLoop = ClipOf("GameLoop", 3);
        RunFrames(1);
    }
    void TearDown() override {
        // The instance is static and would otherwise point at a destroyed manager in the next
        // test.
        SoundManager::Instance = nullptr;
        MenusFixture::TearDown();
    }
    // The clip can be null, as it is after StopAllAudio, and then reads as an empty name.
    std::string Current() const { return source->clip ? source->clip->name() : ""; }
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        RunFrames(1);
    }

    engine::AudioSource* source = nullptr;
    SoundManager* sound = nullptr;
    std::shared_ptr<engine::AudioClip> a = ClipOf("A", 1), b = ClipOf("B", 1), x = ClipOf("X", 1), y = ClipOf("Y", 1),
                                       z = ClipOf("Z", 1), loopClip = ClipOf("MenuLoop", 1);
};

TEST_F(SoundManagerTest, TheFirstQueuedClipFollowsAndTheRestIsDropped) {
    EXPECT_EQ(SoundManager::Instance.get(), sound);
    sound->Play(x);
    sound->AddToQueue(a);
    sound->AddToQueue(b);
    // X ends at 1.0 s and A takes over. The queue is emptied at that point, so B is lost, and by
    // 2.6 s A has ended with nothing after it.
    RunSeconds(1.1);
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(sound->audioQueue.empty());
    RunSeconds(1.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Current(), "A");
}

TEST_F(SoundManagerTest, PlayCutsInAndKeepsTheQueue) {
    sound->Play(a);
    sound->AddToQueue(y);
    RunSeconds(0.5);
    // X cuts A off at 0.5 s and ends at 1.5 s; Y, still queued, is playing by 1.6 s.
    sound->Play(x);
    EXPECT_TRUE(sound->IsAudioPlaying(x));
    EXPECT_EQ(sound->audioQueue.size(), 1u);
    RunSeconds(1.1);
    EXPECT_EQ(Current(), "Y");
}

TEST_F(SoundManagerTest, ALoopClipRepeatsUntilSomethingIsQueued) {
    sound->Play(loopClip);
    EXPECT_TRUE(sound->loop);
    // The repeat is made by the manager starting the clip again, not by the source, which is how a
    // queued clip can get in between passes.
    EXPECT_FALSE(source->loop);
    for (int pass = 0; pass < 3; ++pass) {
        RunSeconds(1.0);
        EXPECT_TRUE(sound->IsAudioPlaying(loopClip)) << "pass " << pass;
    }
    RunSeconds(0.5);
    // Queued at about 3.5 s, in the middle of the fourth pass. That pass still plays out to 4.0 s,
    // so MenuLoop is current at 3.9 s and Z at 4.2 s.
    sound->AddToQueue(z);
    RunSeconds(0.4);
    EXPECT_EQ(Current(), "MenuLoop");
    RunSeconds(0.3);
    EXPECT_EQ(Current(), "Z");
    EXPECT_FALSE(sound->loop);
    RunSeconds(1.5);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundManagerTest, PauseResumeAndStopAll) {
    sound->Play(x);
    sound->Pause();
    EXPECT_FALSE(sound->IsAudioPlaying(x));
    // Twice the clip's length passes, yet X is neither finished nor replaced while paused.
    RunSeconds(2);
    EXPECT_EQ(Current(), "X");
    sound->Resume();
    EXPECT_TRUE(sound->IsAudioPlaying(x));

    sound->Play(loopClip);
    sound->AddToQueue(a);
    sound->StopAllAudio();
    EXPECT_TRUE(sound->loop);   // kept, yet nothing sounds
    RunSeconds(3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip, nullptr);
    // Stopping everything does not disable the manager: the next scene load starts its clip as
    // usual.
    Load("MainmenuGarage");
    RunSeconds(1.1);
    EXPECT_TRUE(sound->IsAudioPlaying(sound->GarageStart));
}

TEST_F(SoundManagerTest, SceneLoadsStartTheirStartClipAfterASecond) {
    Load("MainmenuGarage");
    // The two waits straddle the one-second delay, at about 0.9 s and 1.1 s.
    RunSeconds(0.9);
    EXPECT_FALSE(source->isPlaying());
    RunSeconds(0.2);
    EXPECT_TRUE(sound->IsAudioPlaying(sound->GarageStart));
    ASSERT_EQ(sound->audioQueue.size(), 1u);
    EXPECT_EQ(sound->audioQueue.front(), sound->GarageLoop);

    // Loaded again while the start clip still plays: left alone.
    RunSeconds(0.2);
    const float position = source->time();
    Load("MainmenuGarage");
    RunSeconds(0.5);
    EXPECT_EQ(sound->audioQueue.size(), 1u);
    // The position has moved on rather than gone back, so the clip was not restarted, and the loop
    // clip was not queued twice.
    EXPECT_GT(source->time(), position);

    Load("SoccerDrift");
    // GameStart cuts in at about 2.8 s, before GarageStart reaches its end at about 3.0 s, so
    // GarageLoop has not left the queue.
    RunSeconds(1.1);
    EXPECT_TRUE(sound->IsAudioPlaying(sound->GameStart));
    ASSERT_EQ(sound->audioQueue.size(), 2u);   // the garage loop still waits in front
    EXPECT_EQ(sound->audioQueue.back(), sound->GameStart);
    EXPECT_NE(sound->audioQueue.back(), sound->GameLoop);

    sound->StopAllAudio();
    Load("Other");
    // Longer than the start delay, so a clip for this scene would have begun by now.
    RunSeconds(1.5);
    EXPECT_FALSE(source->isPlaying());
}

} // namespace
