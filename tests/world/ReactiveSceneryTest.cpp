/*
 * Exercises scenery components that react to a score value, to sound or to elapsed time: banners,
 * fireworks, sound-driven animation, ambient noise and clip playlists. The tests build their
 * objects with Make, set the component's public fields, advance simulated frames with Step and
 * read back active flags, mute flags, clip names or animation times. Frames last a fixed 0.02 s,
 * so frame counts translate directly into seconds. The random generator is seeded before each
 * test, which keeps the random toggles and ranges repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "platform/AudioVisualizer.h"
#include "support/EngineFixture.h"
#include "world/ReactiveScenery.h"
#include "world/TextureAnimators.h"

using engine::GameObject;

namespace scenery_tests {

class ReactiveScenery : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Seeding after the base set-up fixes the sequence the random tests draw from, whatever
        // the base step did to the generator.
        engine::Random::InitState(11);
    }
    // At 0.02 s a frame, 50 frames make one second; the frame counts in the tests below rely on
    // this.
    void Step(int frames = 1) { RunFrames(frames, 0.02); }
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        return g;
    }
    static std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->SetName(name);
        clip->SetLength(length);
        // Once lets a clip come to an end, which the playlist test needs: a 0.1 s clip is over
        // after about five frames.
        clip->wrapMode = engine::WrapMode::Once;
        return clip;
    }
};

TEST_F(ReactiveScenery, TheCrowdShowsEachBannerFromItsLevelWithTheValueHeldTo100) {
    auto* crowd = Make("Crowd")->AddComponent<reactionManager>();
    std::vector<GameObject*> banners;
    for (int level : {0, 30, 60, 90}) {
        GameObject* b = Make("Banner" + std::to_string(level));
        b->AddComponent<AnimTextureUV>();
        banners.push_back(b);
        crowd->rectionObjects.push_back({level, {b}});
    }
    struct Case { int value, stored; bool shown[4]; };
    // A banner shows when the value reaches its level, the level itself included: 45 passes 0 and
    // 30 but not 60, while 90 lights the last one. 150 is held to 100 and -5 to 0, so the banner
    // at level 0 still shows.
    const Case cases[] = {
        {0, 0, {true, false, false, false}},
        {45, 45, {true, true, false, false}},
        {90, 90, {true, true, true, true}},
        {150, 100, {true, true, true, true}},
        {-5, 0, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        crowd->controlValue = c.value;
        Step();
        // The clamped number is written back to the input field as well, so a caller that set 150
        // reads 100 after the frame.
        EXPECT_EQ(crowd->controlValue, c.stored);
        EXPECT_EQ(crowd->l_controlValue, c.stored);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(banners[static_cast<std::size_t>(i)]->activeSelf(), c.shown[i]) << c.value << " " << i;
    }
    // A change restarts the flip-book of what stays on.
    banners[0]->GetComponent<AnimTextureUV>()->index = 5;
    // The last case left the value at 0, so 10 is a change that crosses no level. The restart
    // therefore comes from the new value itself, not from the banner being switched on.
    crowd->controlValue = 10;
    Step();
    EXPECT_LE(banners[0]->GetComponent<AnimTextureUV>()->index, 0);
}

TEST_F(ReactiveScenery, FireworksShowAboveZeroAndEveryNewValueRestartsThem) {
    auto* show = Make("Show")->AddComponent<soundFirworksControl>();
    GameObject* rocket = Make("Rocket");
    auto* book = rocket->AddComponent<AnimTextureUV>();
    GameObject* speaker = Make("Cheer");
    auto* cheer = speaker->AddComponent<engine::AudioSource>();
    GameObject* low = Make("Quiet");
    GameObject* high = Make("Roar");
    show->fireworks = {book};
    show->sounds = {speaker};
    show->lowScoreObject = {low};
    show->hiScoreObject = {high};
    // Without a score set, the first frame puts the show in its zero look: rocket and cheer off,
    // the low-score object on, the high-score one off.
    Step();
    EXPECT_FALSE(rocket->activeSelf());
    EXPECT_FALSE(cheer->enabled());
    EXPECT_TRUE(low->activeSelf());
    EXPECT_FALSE(high->activeSelf());
    // No Step follows before the checks, so the setter must apply the look itself instead of
    // leaving it to the next frame.
    show->SetcontrolValue(5);
    EXPECT_TRUE(rocket->activeSelf()) << "applied at once";
    EXPECT_TRUE(cheer->enabled());
    EXPECT_FALSE(low->activeSelf());
    EXPECT_TRUE(high->activeSelf());
    Step(3);
    book->index = 2;
    // 5 and 7 are both above zero, so no active flag changes; the index going from 2 to -1 is the
    // sole sign that the new value was handled.
    show->SetcontrolValue(7);
    EXPECT_EQ(book->index, -1) << "same look, the flip-book restarted";
    EXPECT_TRUE(rocket->activeSelf());
    book->index = 2;
    show->SetcontrolValue(7);
    EXPECT_EQ(book->index, 2) << "the same value does nothing";
}

TEST_F(ReactiveScenery, ALouderSourceMovesItsModifierFurtherAndSilenceRestsAtTheMinimum) {
    struct Case { float amplitude; bool playing; };
    std::vector<float> times;
    // The last two cases use the same loud clip and differ just in whether it plays, so the rest
    // position is tied to silence and not to the clip.
    for (const Case c : {Case{0.05f, true}, Case{0.6f, true}, Case{0.6f, false}}) {
        GameObject* speaker = Make("Speaker");
        auto* source = speaker->AddComponent<engine::AudioSource>();
        source->clip = engine::AudioClip::Tone("beat", 220.0f, 4.0f, 44100, c.amplitude);
        source->loop = true;
        source->playOnAwake = c.playing;
        // The modifier sits on a child of the speaker and is given no source; the check below
        // proves that it finds the one on its parent.
        GameObject* cone = Make("Cone", speaker);
        auto* anim = cone->AddComponent<engine::Animation>();
        anim->AddClip(Clip("pump", 1.0f), "pump");
        auto* modifier = cone->AddComponent<platform::VisualizerStateModifier>();
        modifier->stateName = "pump";
        modifier->minControllerValue = 0.1f;
        modifier->maxControllerValue = 0.9f;
        Step(10);
        EXPECT_EQ(modifier->source.get(), source);
        times.push_back(anim->GetState("pump")->normalizedTime());
        engine::Destroy(speaker);
        // The extra frame lets the destruction take effect before the next speaker is built.
        Step();
    }
    // The entries follow the case order: quiet, loud, silent. The modifier's limits are 0.1 and
    // 0.9, so the silent case lands exactly on the lower one.
    EXPECT_GT(times[1], times[0] + 0.2f) << "louder is further";
    EXPECT_GT(times[0], 0.1f);
    EXPECT_LE(times[1], 0.9f);
    EXPECT_FLOAT_EQ(times[2], 0.1f) << "silent";
    EXPECT_EQ(platform::ClipRms(nullptr, 0.0f), 0.0f);
    auto loud = engine::AudioClip::Tone("loud", 220.0f, 1.0f, 44100, 1.0f);
    // A full-scale sine has an RMS of 1/√2, about 0.707; the tolerance absorbs a measuring window
    // that does not cover whole periods.
    EXPECT_NEAR(platform::ClipRms(loud.get(), 0.5f), 1.0f / std::sqrt(2.0f), 0.01f);
    EXPECT_EQ(platform::ClipRms(loud.get(), 5.0f), 0.0f) << "past the end";
}

TEST_F(ReactiveScenery, TheEqualizerGivesEachModifierARangeWithinItsBounds) {
    GameObject* rack = Make("Rack");
    for (int i = 0; i < 6; ++i) Make("Bar", rack)->AddComponent<platform::VisualizerStateModifier>();
    auto* eq = rack->AddComponent<EqualizerCtrl>();
    // The modifiers already hang under the rack, so the equalizer can collect them in this first
    // frame and hand out the ranges. The lowest maximum, 0.4, stays above the highest minimum,
    // 0.2, so a range cannot be inverted.
    Step();
    ASSERT_EQ(eq->vaspms.size(), 6u);
    for (auto* m : eq->vaspms) {
        EXPECT_GE(m->minControllerValue, -0.2f);
        EXPECT_LE(m->minControllerValue, 0.2f);
        EXPECT_GE(m->maxControllerValue, 0.4f);
        EXPECT_LE(m->maxControllerValue, 1.0f);
    }
}

TEST_F(ReactiveScenery, AmbientSoundTogglesAtRandomAndTheHornWaitsItsDelay) {
    GameObject* birds = Make("Birds");
    auto* chirp = birds->AddComponent<engine::AudioSource>();
    auto* random = birds->AddComponent<SoundRandom>();
    random->RandomStart = 1.0f;
    random->RandomEnd = 2.0f;
    GameObject* horn = Make("Horn");
    auto* honk = horn->AddComponent<engine::AudioSource>();
    honk->playOnAwake = false;
    honk->clip = engine::AudioClip::Tone("honk", 400.0f, 2.0f);
    horn->AddComponent<PlayAfterDelay>()->delay = 1.0f;
    Step(2);
    EXPECT_TRUE(chirp->mute) << "the first toggle comes in the first frame";
    // nextSoundChange is a point in time, not an interval: the toggle in the first frame adds 1 to
    // 2 s to a clock that is still near zero, hence the small margin up to 2.1.
    EXPECT_GE(random->nextSoundChange, 1.0f);
    EXPECT_LE(random->nextSoundChange, 2.1f);
    EXPECT_FALSE(honk->isPlaying());
    int toggles = 0;
    bool was = chirp->mute;
    // 500 frames are 10 s. With gaps of 1 to 2 s that gives roughly 5 to 10 toggles, and the lower
    // bound of 4 leaves room for gaps rounded up to whole frames.
    for (int i = 0; i < 500; ++i) {
        Step();
        if (chirp->mute != was) ++toggles;
        was = chirp->mute;
        // With the two frames before the loop this is frame 53, or 1.06 s: just past the 1 s delay
        // and well inside the 2 s honk.
        if (i == 50) {
            EXPECT_TRUE(honk->isPlaying());
        }
    }
    EXPECT_GE(toggles, 4);
    EXPECT_LE(toggles, 10);
}

TEST_F(ReactiveScenery, APlaylistPlaysItsClipsInTurnAndReplaysALoneClip) {
    GameObject* sock = Make("Windsock");
    auto* anim = sock->AddComponent<engine::Animation>();
    std::vector<std::shared_ptr<engine::AnimationClip>> clips = {Clip("calm", 0.1f), Clip("gust", 0.1f), Clip("storm", 0.1f)};
    anim->clip = clips[0];
    auto* list = sock->AddComponent<AnimationPlaylist>();
    list->clips = clips;
    std::vector<std::string> played;
    // Five clips of 0.1 s need about 25 frames; the limit of 60 ends the loop if the playlist gets
    // stuck.
    for (int i = 0; i < 60 && played.size() < 5; ++i) {
        Step();
        const std::string now = anim->clip ? anim->clip->name() : "";
        // A name is noted when it differs from the last one, so a clip lasting several frames
        // counts once. The expected list runs past storm to show that the order wraps to calm.
        if (anim->isPlaying() && (played.empty() || played.back() != now)) played.push_back(now);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"calm", "gust", "storm", "calm", "gust"}));

    GameObject* flag = Make("Flag");
    auto* lone = flag->AddComponent<engine::Animation>();
    lone->clip = Clip("flap", 0.1f);
    flag->AddComponent<AnimationPlaylist>();   // no clips: the current clip replays
    // 30 frames are 0.6 s, six times the length of this Once clip, so it can still be playing just
    // because it was started again.
    Step(30);
    EXPECT_TRUE(lone->isPlaying());
    EXPECT_EQ(lone->clip->name(), "flap");
}

} // namespace scenery_tests
