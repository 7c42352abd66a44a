// The garage's music comes from one source, the run's sound manager: after the garage loads,
// after it loads again, and with a second copy of the manager made (it goes).
#include <string>

#include "content/SoundContent.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/ControlAudioVolume.h"
#include "menus/SoundManager.h"
#include "support/SceneFlowFixture.h"

namespace {

class SceneMusicTest : public SceneFlowFixture {
protected:
    // The sources of the music channel that are playing, and the first of them.
    static int PlayingMusic(engine::AudioSource*& first) {
        int playing = 0;
        first = nullptr;
        for (auto* volume : engine::FindObjectsOfType<ControlAudioVolume>()) {
            if (volume->audioType != ControlAudioVolume::AudioType::Music) continue;
            for (auto* source : volume->gameObject()->GetComponents<engine::AudioSource>()) {
                if (!source->isPlaying()) continue;
                if (!first) first = source;
                ++playing;
            }
        }
        return playing;
    }
};

TEST_F(SceneMusicTest, OneMusicSourcePlaysInTheGarageAfterEachLoad) {
    content::PlaceSoundManager();   // as the first scene does
    RunFrames(1);
    ASSERT_TRUE(SoundManager::Instance);
    engine::Instantiate(SoundManager::Instance->gameObject());   // a second copy of the manager
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        LoadNow("MainmenuGarage");
        RunSeconds(1.5);   // the manager starts the garage's music a second after the load
        EXPECT_EQ(engine::FindObjectsOfType<SoundManager>().size(), 1u);
        engine::AudioSource* source = nullptr;
        EXPECT_EQ(PlayingMusic(source), 1);
        ASSERT_TRUE(source && source->clip);
        EXPECT_EQ(source, SoundManager::Instance->audio());
        EXPECT_EQ(source->clip->name().rfind("Music/Garage_", 0), 0u) << source->clip->name();
    }
}

} // namespace
