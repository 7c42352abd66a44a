// The music player's schedule once its tracks are loaded: picking the next track when one
// ends, and switching between lists, allocates nothing.
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/MusicManager.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

namespace {

// The first two names form the menu list and the last two the level list.
constexpr const char* kScheduleTracks[] = {"ScheduleMenu0", "ScheduleMenu1", "ScheduleLevel0", "ScheduleLevel1"};

class AudioMusicScheduleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : kScheduleTracks)   // one second each
            engine::Resources::RegisterAsset(name, [name] { return engine::AudioClip::Create(name, 1000, 1, 1000); });
    }
    void TearDown() override {
        // Puts an empty loader in place of each one, so these tracks are not made for later tests.
        for (const char* name : kScheduleTracks) engine::Resources::RegisterAsset(name, {});
        EngineFixture::TearDown();
    }
};

TEST_F(AudioMusicScheduleTest, PickingAndSwitchingTracksAllocatesNothingOnceLoaded) {
    auto* music = engine::GameObject::Create("Music")->AddComponent<MusicManager>();
    music->menueMusics = {kScheduleTracks[0], kScheduleTracks[1]};
    music->levelMusics = {kScheduleTracks[2], kScheduleTracks[3]};
    int picks = 0;
    std::shared_ptr<engine::AudioClip> last;
    // Runs frames of 0.1 s, so a one-second track ends after about ten of them. Every hundredth
    // frame also switches to the other list. A pick is counted when the clip changes, so the same
    // track chosen twice running is not seen.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (i % 100 == 99)
                music->Play(music->currentType == MusicManager::MusicType::MenuMusic ? MusicManager::MusicType::LevelMusic
                                                                                   : MusicManager::MusicType::MenuMusic);
            RunFrames(1, 0.1);
            if (music->audio->clip != last) {
                last = music->audio->clip;
                ++picks;
            }
        }
    };
    // Every track loaded up front: the random picks need not reach each one in the warm-up.
    std::vector<std::shared_ptr<engine::AudioClip>> loaded;
    // The list holds on to the clips, so they stay alive through the measured frames.
    for (const char* name : kScheduleTracks) loaded.push_back(engine::Resources::Load<engine::AudioClip>(name));
    frames(600);
    // Picks of the warm-up must not count towards the measured part.
    picks = 0;

    const long long before = AllocationProbe::ThreadAllocations();
    frames(300);
    EXPECT_EQ(AllocationProbe::ThreadAllocations() - before, 0);
    // The 300 frames cover 30 seconds and three switches. Without this check a player that did
    // nothing would pass as allocating nothing.
    EXPECT_GE(picks, 3);
    EXPECT_TRUE(music->audio->isPlaying());
}

} // namespace
