/*
 * Drives a navigation agent and a synchronised animation layer frame by frame and checks the state
 * after a known stretch of time. With frames of 0.02 seconds, expected speeds and phases follow
 * from simple arithmetic.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "support/EngineFixture.h"

using engine::Vector3;

namespace {

class NavMeshAgentTest : public EngineFixture {
protected:
    void Step(int frames = 1) { RunFrames(frames, 0.02); }
};

TEST_F(NavMeshAgentTest, ItRampsUpToItsSpeedOnTheFlatAndStopsAtTheDestination) {
    engine::GameObject* g = engine::GameObject::Create("Walker");
    auto* agent = g->AddComponent<engine::NavMeshAgent>();
    Step();
    agent->SetDestination(Vector3(10, 5, 0));   // the height is not walked
    Step();
    // One frame at acceleration 8 gives a speed of 0.16.
    EXPECT_NEAR(agent->velocity().magnitude(), 8.0f * 0.02f, 1e-4f) << "acceleration";
    Step(50);
    // Reaching 3.5 takes about 0.44 seconds, or 22 frames, so after 50 more the agent is cruising.
    EXPECT_NEAR(agent->velocity().magnitude(), 3.5f, 1e-4f);
    EXPECT_EQ(g->transform()->position().y, 0.0f);
    EXPECT_GT(Vector3::Dot(g->transform()->forward(), Vector3::right()), 0.99f) << "turned towards its motion";
    agent->Stop();
    const Vector3 held = g->transform()->position();
    Step(10);
    EXPECT_EQ(g->transform()->position(), held);
    // No new destination is given: Resume has to carry on with the old one. 300 frames are 6
    // seconds, ample for 10 units at 3.5.
    agent->Resume();
    Step(300);
    EXPECT_LT(Vector3::Distance(g->transform()->position(), Vector3(10, 0, 0)), 0.02f);
    EXPECT_EQ(agent->velocity().magnitude(), 0.0f);
    // Off: the agent plans but leaves the object where it is.
    agent->updatePosition = false;
    agent->SetDestination(Vector3(-10, 0, 0));
    Step(20);
    EXPECT_LT(Vector3::Distance(g->transform()->position(), Vector3(10, 0, 0)), 0.02f);
}

TEST_F(NavMeshAgentTest, ASynchronisedLayerFollowsItsHeaviestState) {
    engine::GameObject* g = engine::GameObject::Create("Figure");
    auto* anim = g->AddComponent<engine::Animation>();
    for (const char* name : {"walk", "run"}) {
        auto clip = std::make_shared<engine::AnimationClip>();
        // Walk lasts 1 second and run 2, so left alone they would drift to phases 0.2 and 0.1
        // after ten frames.
        clip->SetLength(name[0] == 'w' ? 1.0f : 2.0f);
        clip->wrapMode = engine::WrapMode::Loop;
        anim->AddClip(clip, name);
        anim->GetState(name)->layer = 1;
    }
    anim->SyncLayer(1);
    anim->Blend("walk", 1.0f, 0.0f);
    anim->Blend("run", 0.3f, 0.0f);
    Step(10);
    const float lead = anim->GetState("walk")->normalizedTime();
    EXPECT_GT(lead, 0.1f);
    // Walk has the greater weight, 1 against 0.3, so run must take over its phase.
    EXPECT_FLOAT_EQ(anim->GetState("run")->normalizedTime(), lead);
}

} // namespace
