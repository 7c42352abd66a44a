/*
 * Drives a MusicManager through simulated time and scripted random numbers to check when it
 * starts, switches and replaces clips. SetUp registers the clips by name, Make puts those names
 * into the menu and level lists, and each test then advances time and reads the clip held by the
 * audio source. Tests that care which clip is picked fill random.next before the manager draws.
 */
#include <memory>
#include <string>

#include "MenusFixture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/MusicManager.h"

namespace {

class MusicManagerTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // 10000 samples at 1000 per second make each clip 10 s long, which the end-of-clip test
        // counts on.
        for (const char* name : {"menu0", "menu1", "level0", "level1", "level2"})
            engine::Resources::RegisterAsset(name, [name] { return engine::AudioClip::Create(name, 10000, 1, 1000); });
    }
    void TearDown() override {
        // Empty loaders replace the clips, including the zero-length ones a test puts under level0
        // and level1, so none carries over.
        for (const char* name : {"menu0", "menu1", "level0", "level1", "level2"}) engine::Resources::RegisterAsset(name, {});
        MenusFixture::TearDown();
    }
    MusicManager* Make() {
        auto* go = engine::GameObject::Create("Music");
        auto* music = go->AddComponent<MusicManager>();
        music->menueMusics = {"menu0", "menu1"};
        music->levelMusics = {"level0", "level1", "level2"};
        return music;
    }
    std::string Current(MusicManager* m) const { return m->audio->clip ? m->audio->clip->name() : ""; }
};

TEST_F(MusicManagerTest, StartsTheMenuMusicAfterATenthOfASecond) {
    random.next = {1, 2};
    auto* music = Make();
    EXPECT_FLOAT_EQ(music->audio->volume, 0.5f);
    // 0.05 s falls short of the 0.1 s delay; the next step takes the total to 0.15 s, past it.
    RunSeconds(0.05);
    EXPECT_EQ(music->currentType, MusicManager::MusicType::None);
    RunSeconds(0.1);
    EXPECT_EQ(music->currentType, MusicManager::MusicType::MenuMusic);
    EXPECT_EQ(Current(music), "menu1");
    EXPECT_TRUE(music->audio->isPlaying());

    RunSeconds(2);
    music->Play(MusicManager::MusicType::MenuMusic);   // again: nothing
    // A restart would have put the play time back to zero.
    EXPECT_GT(music->audio->time(), 1.5f);

    // A draw of 2 picks the third of the three level clips.
    random.next = {2};
    music->Play(MusicManager::MusicType::LevelMusic);
    RunFrames(1);
    EXPECT_EQ(Current(music), "level2");
    EXPECT_LT(music->audio->time(), 0.1f);
}

TEST_F(MusicManagerTest, PicksAgainOnceTheClipEnded) {
    random.next = {0, 1};
    auto* music = Make();
    RunSeconds(0.2);
    EXPECT_EQ(Current(music), "menu0");
    RunSeconds(10.1);   // ends after 10 s, noticed at the next 5 s check
    EXPECT_EQ(Current(music), "menu1");
}

TEST_F(MusicManagerTest, ASourceThatNeverPlaysKeepsFramesGoing) {
    auto* music = Make();
    music->menueMusics = {"missing"};
    RunSeconds(0.2);
    EXPECT_EQ(music->audio->clip, nullptr);   // no clip: silent, no message
    music->levelMusics = {"level0", "level1"};
    music->audio->clip = nullptr;
    engine::Resources::RegisterAsset("level0", [] { return engine::AudioClip::Create("level0", 0, 1, 1000); });
    engine::Resources::RegisterAsset("level1", [] { return engine::AudioClip::Create("level1", 0, 1, 1000); });
    music->audio->SetEnabled(false);   // a disabled source
    music->Play(MusicManager::MusicType::LevelMusic);
    // Twelve seconds cover two of the 5 s checks, yet the message may appear once only.
    RunSeconds(12);
    EXPECT_EQ(debugLog.CountContaining("the music source does not play"), 1);
}

} // namespace
