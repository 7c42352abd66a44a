// The ball's bounce sounds: a clip that is not there is looked for once, so bounce after
// bounce plays the clips there are without allocating.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "session/arena/SoccerBallBouncer.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

namespace {

using BallBounceAllocationTest = EngineFixture;

TEST_F(BallBounceAllocationTest, AMissingClipIsLookedForOnceAndBouncesAllocateNothing) {
    auto clip = engine::AudioClip::Create("BounceThere", 100, 1, 22050);
    engine::Resources::RegisterAsset("BounceThere", [clip] { return clip; });
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    auto* audio = ball->AddComponent<engine::AudioSource>();
    auto* bouncer = ball->AddComponent<SoccerBallBouncer>();
    bouncer->audio = audio;
    bouncer->audioClips = {"BounceMissing", "BounceThere"};
    RunFrames(2);
    for (int i = 0; i < 4; ++i) bouncer->playRandomAudio();

    const long long before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < 300; ++i) bouncer->playRandomAudio();
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    EXPECT_EQ(audio->clip, clip);   // the clip there is still plays
    engine::Resources::RegisterAsset("BounceThere", {});
}

} // namespace
