// A jumper that makes its blast when it starts shows the first jump's blast exactly as one that
// loads it at the jump, and allocates nothing for it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"
#include "world/Jumper.h"
#include "world/particles/EllipsoidParticleEmitter.h"
#include "world/particles/ParticleAnimator.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// At this step the blast's 1.5 s of showing last 75 frames, and the 100-frame runs below cover 2
// s.
constexpr double kPreloadFrame = 0.02;

// Something with a frame hook, started between the blast's making and the jump.
class FrameProbe : public engine::Behaviour {
protected:
    void OnFrame() override {}
};

// Gives the position of a behaviour in the world's list of frame hooks, which stands for its turn
// within a frame. A behaviour that is not listed gives -1 and so compares as earlier than any
// listed one.
std::ptrdiff_t FrameHookIndex(const engine::Behaviour* b) {
    const auto& list = engine::World::Get().HookList(engine::World::HookSlot(engine::Behaviour::kNoFrame));
    const auto it = std::find(list.begin(), list.end(), b);
    return it == list.end() ? -1 : it - list.begin();
}

class JumperPreloadTest : public EngineFixture {
protected:
    // Registers a blast template that counts its builds and emits one fixed burst, so that two
    // jumpers can be compared particle for particle. The factory captures this fixture, which is
    // why TearDown has to replace it before the fixture goes away.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RenderSystem::SetEnabled(false);
        engine::Resources::RegisterTemplate(Jumper::kAirBlast, [this] {
            ++builds;
            GameObject* root = GameObject::Create("AirBlast");
            auto* e = root->AddComponent<Halvori4::EllipsoidParticleEmitter>();
            e->oneShot = true;
            e->emit = true;
            e->minEmission = e->maxEmission = 18.0f;   // the same burst from either jumper
            // Equal minimum and maximum again, so the particles of both blasts run out at the same
            // time and the counts can be compared in every frame.
            e->minEnergy = e->maxEnergy = 0.5f;
            root->AddComponent<Halvori4::ParticleAnimator>();
            return root;
        });
    }
    // Drops the factory and turns drawing back on while the engine still stands; the base teardown
    // comes last.
    void TearDown() override {
        engine::Resources::RegisterTemplate(Jumper::kAirBlast, nullptr);
        engine::RenderSystem::SetEnabled(true);
        EngineFixture::TearDown();
    }
    // Builds a car with a "Jumper" child and returns the component on the child. Tests therefore
    // move or destroy the car through the jumper's parent. preloadBlast is set before any frame
    // runs, so the jumper's start already sees it.
    Jumper* MakeJumper(const char* name, bool preload) {
        GameObject* car = GameObject::Create(name);
        GameObject* child = GameObject::Create("Jumper");
        child->transform()->SetParent(car->transform(), false);
        auto* jumper = child->AddComponent<Jumper>();
        jumper->preloadBlast = preload;
        return jumper;
    }
    // A jumper with no blast yet counts as 0 particles, so one that has not loaded can be compared
    // with one that has.
    static std::size_t Particles(const Jumper* j) {
        const GameObject* blast = j->airBlastObj.get();
        const auto* e = blast ? blast->GetComponent<Halvori4::EllipsoidParticleEmitter>() : nullptr;
        return e ? e->particles.size() : 0;
    }
    static bool Showing(const Jumper* j) { return j->airBlastObj && j->airBlastObj->activeSelf(); }
    // Counts runs of the template factory, not blasts: several copies can come from one build.
    int builds = 0;
};

TEST_F(JumperPreloadTest, TheMadeBlastShowsFrameByFrameAsTheLoadedOne) {
    Jumper* made = MakeJumper("Made", true);
    Jumper* loaded = MakeJumper("Loaded", false);
    RunFrames(1, kPreloadFrame);
    ASSERT_TRUE(made->airBlastObj);     // made, hidden after its first frame
    EXPECT_FALSE(loaded->airBlastObj);
    RunFrames(5, kPreloadFrame);
    EXPECT_FALSE(made->airBlastObj->activeSelf());
    EXPECT_EQ(Particles(made), 0u);
    // The single build so far belongs to the preloading jumper, as the other one has no blast yet.
    EXPECT_EQ(builds, 1);

    // Two jumps, the second while the first blast still shows, then one after it hid.
    for (const int gap : {40, 100}) {
        // Both cars go to the same spot, (120, 0, 1) and then (300, 0, 1), so the blasts must
        // appear at equal positions. The first gap of 40 frames is 0.8 s, less than the 1.5 s a
        // blast shows, so the second jump finds it still visible. The second gap of 100 frames is
        // long enough to see it hide.
        made->transform()->parent()->SetPosition(Vector3(3.0f * gap, 0, 1));
        loaded->transform()->parent()->SetPosition(Vector3(3.0f * gap, 0, 1));
        made->JumpOn();
        loaded->JumpOn();
        // Compared before any frame runs: a made blast must report loading in the same way, or
        // callers could tell the two kinds of jumper apart.
        EXPECT_EQ(made->isLoading, loaded->isLoading);
        for (int f = 0; f < gap; ++f) {
            if (f == 3) {   // both move on: a blast stays where it appeared
                made->transform()->parent()->SetPosition(Vector3(-5, 0, 0));
                loaded->transform()->parent()->SetPosition(Vector3(-5, 0, 0));
            }
            RunFrames(1, kPreloadFrame);
            ASSERT_EQ(Showing(made), Showing(loaded)) << "frame " << f << " after the jump";
            ASSERT_EQ(made->isLoading, loaded->isLoading) << "frame " << f;
            ASSERT_EQ(Particles(made), Particles(loaded)) << "frame " << f;
            if (Showing(loaded)) {
                // Positions are compared just while the blasts show, as a hidden one may rest
                // anywhere.
                ASSERT_EQ(made->airBlastObj->transform()->position(), loaded->airBlastObj->transform()->position());
            }
        }
    }
    // The loading jumper took its copy from the template that was already built, so the factory
    // did not run again.
    EXPECT_EQ(builds, 1);
}

TEST_F(JumperPreloadTest, TheMadeBlastRunsAfterWhatStartedBeforeTheJumpAsAFreshCopyWould) {
    Jumper* made = MakeJumper("Made", true);
    RunFrames(3, kPreloadFrame);
    // The probe starts after the blast was made, so its hook is listed behind the emitter's. A
    // copy loaded at the jump would come after the probe instead.
    auto* probe = GameObject::Create("probe")->AddComponent<FrameProbe>();
    RunFrames(1, kPreloadFrame);
    const auto* emitter = made->airBlastObj->GetComponent<Halvori4::EllipsoidParticleEmitter>();
    ASSERT_LT(FrameHookIndex(emitter), FrameHookIndex(probe));
    made->JumpOn();
    RunFrames(1, kPreloadFrame);
    ASSERT_TRUE(made->airBlastObj->activeSelf());
    // Showing the made blast has to move its emitter to the end of the order. Without that, the
    // emitter would run before the probe, and a preloaded blast would differ from a loaded one
    // within the frame.
    EXPECT_GT(FrameHookIndex(emitter), FrameHookIndex(probe));
}

TEST_F(JumperPreloadTest, TheFirstJumpWithAMadeBlastAllocatesNothing) {
    Jumper* made = MakeJumper("Made", true);
    Jumper* warm = MakeJumper("Warm", true);
    RunFrames(3, kPreloadFrame);
    warm->JumpOn();   // the engine's first blast: its particle store and routine frames
    // Two seconds let the warm blast show, burst and hide, so its whole course is behind it before
    // the counter is read.
    RunFrames(100, kPreloadFrame);
    const long long before = AllocationProbe::TotalAllocations();
    made->JumpOn();
    // The measured span covers the show, the burst and the hiding after 1.5 s; the last check
    // confirms that the end was reached.
    RunFrames(100, kPreloadFrame);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    EXPECT_FALSE(made->airBlastObj->activeSelf());
}

TEST_F(JumperPreloadTest, DeactivatedBeforeItsFirstShowALaterJumpStillShowsTheMadeBlast) {
    Jumper* made = MakeJumper("Made", true);
    RunFrames(3, kPreloadFrame);
    made->JumpOn();
    EXPECT_TRUE(made->isLoading);
    made->gameObject()->SetActive(false);
    // Deactivation stops the pending show and must also clear the flag, since a jumper that still
    // counted as loading would not start a new show.
    EXPECT_FALSE(made->isLoading);
    RunFrames(2, kPreloadFrame);
    EXPECT_FALSE(made->airBlastObj->activeSelf());
    made->gameObject()->SetActive(true);
    made->JumpOn();
    RunFrames(2, kPreloadFrame);
    EXPECT_TRUE(made->airBlastObj->activeSelf());
    EXPECT_GT(Particles(made), 0u);
    // The Ref turns false once its object is destroyed, so it can be asked after the jumper that
    // held the blast is gone.
    engine::Ref<GameObject> blast(made->airBlastObj.get());
    engine::Destroy(made->transform()->parent()->gameObject());
    // Destroy takes effect while frames run, so the check has to wait for them.
    RunFrames(2, kPreloadFrame);
    EXPECT_FALSE(blast);   // the blast dies with its jumper
}

} // namespace
