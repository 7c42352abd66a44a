// The arena's extras: crowd frames, the robot crowd dressed per level and hidden in the
// garage, the stands' collider loader, and the progress picture with its shader.
#include <gtest/gtest.h>

#include "content/CaptureFieldHud.h"
#include "content/CrowdContent.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "session/arena/CollisionLoader.h"
#include "session/arena/CrowdAnimation.h"
#include "session/arena/SoccerProgressiveImage.h"
#include "session/arena/SoccerRobotCrowd.h"
#include "support/EngineFixture.h"
#include "support/GlRenderFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::GameObject;

// Runs the arena's extras frame by frame in an engine without a real clock: the crowd animation,
// the robot crowd that outlives scene loads, the delayed stand colliders and the progress picture.
// Tests either build a bare object with one component or load a registered scene through
// LoadArena(), then advance time with RunFrames() and look at what became active, appeared or went
// away. The robot crowd and the collider object are reached through static members, so their state
// carries over from one scene or loader to the next.
class ArenaExtras : public EngineFixture {
protected:
    // Frames: objects "f0".."f<n-1>"; the animation's own first frame is 0.
    CrowdAnimation* Crowd(int frames, CrowdAnimation::AnimationType type) {
        auto* crowd = GameObject::Create("Crowd")->AddComponent<CrowdAnimation>();
        crowd->type = type;
        for (int i = 0; i < frames; ++i) crowd->frames.emplace_back(GameObject::Create("f" + std::to_string(i)));
        return crowd;
    }
    // Gives the index of the one active frame, or -2 when none or several are active, so a
    // sequence of indices also proves that the frames never overlap.
    static int Shown(const CrowdAnimation& crowd) {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < crowd.frames.size(); ++i)
            if (crowd.frames[i]->activeSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -2;
    }
    // Registration has to come before LoadScene(), which finds the scene by name. The two frames
    // afterwards give the new objects time to start and update.
    void LoadArena(const char* scene) {
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::RegisterSoccerArena();
        engine::SceneManager::LoadScene(scene);
        RunFrames(2);
    }
};

TEST_F(ArenaExtras, CrowdFramesStepEveryShareOfTheDurationAndPingPongTurnsAtTheEnds) {
    const struct {
        CrowdAnimation::AnimationType type;
        std::vector<int> shown;
    } cases[] = {{CrowdAnimation::AnimationType::PingPong, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1}},
                 {CrowdAnimation::AnimationType::Normal, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}}};
    for (const auto& c : cases) {
        CrowdAnimation* crowd = Crowd(4, c.type);
        // A first tiny step lets the component start without using up a frame's share, so the
        // sequence begins at frame 0.
        RunFrames(1, 0.001);
        // Four frames at 0.125 s each make a cycle of half a second.
        EXPECT_FLOAT_EQ(crowd->frameTime, 0.125f);
        std::vector<int> seen{Shown(*crowd)};
        for (std::size_t i = 1; i < c.shown.size(); ++i) {
            // 0.13 s is just over one share, so each run advances exactly one frame. The surplus
            // over all nine runs is about 0.045 s, too little to add a step even if it is carried
            // along. In ping-pong order the end frames show twice, as 3, 3 and 0, 0.
            RunFrames(1, 0.13);
            seen.push_back(Shown(*crowd));
        }
        EXPECT_EQ(seen, c.shown);
        // Removed at once, so this crowd no longer updates while the next case runs its frames.
        engine::DestroyImmediate(crowd->gameObject());
    }
}

TEST_F(ArenaExtras, ACrowdWithoutFramesDoesNothing) {
    CrowdAnimation* crowd = Crowd(0, CrowdAnimation::AnimationType::Normal);
    RunFrames(5, 0.2);
    EXPECT_EQ(crowd->currentFrame, 0);
    // A full second passes, yet not even the timer moves: with no frames the update stops before
    // it counts time.
    EXPECT_FLOAT_EQ(crowd->elapsed, 0.0f);
}

TEST_F(ArenaExtras, AnArenaDressesTheRobotCrowdTheGarageHidesItAndAnUnknownSceneLeavesIt) {
    // The two extra scenes hold only a plain object each, so whatever the crowd does there is its
    // reaction to the scene's name.
    engine::SceneRegistry::Add("MainmenuGarage", [] { GameObject::Create("Garage"); });
    engine::SceneRegistry::Add("Elsewhere", [] { GameObject::Create("Elsewhere"); });
    LoadArena("SoccerDrift_Night");
    SoccerRobotCrowd* crowd = SoccerRobotCrowd::instance.get();
    ASSERT_TRUE(crowd);
    // The lists must not be empty: shownAll() would accept an empty one for either state, and
    // renderers[0] is indexed below.
    ASSERT_FALSE(crowd->subObjects.empty());
    ASSERT_FALSE(crowd->renderers.empty());
    // True only if every sub-object is in the given state, so a crowd that is partly shown fails
    // both ways.
    auto shownAll = [crowd](bool on) {
        for (auto& sub : crowd->subObjects)
            if (sub->gameObject()->activeSelf() != on) return false;
        return true;
    };
    EXPECT_TRUE(shownAll(true));
    EXPECT_TRUE(crowd->sound->isPlaying());
    const auto night = crowd->renderers[0]->sharedMaterial();
    EXPECT_EQ(night->shader()->name(), "Unlit/Texture");

    engine::SceneManager::LoadScene("MainmenuGarage");
    RunFrames(2);
    // This must stop the test on failure, since the checks below go on using the crowd pointer
    // taken in the first scene.
    ASSERT_EQ(SoccerRobotCrowd::instance.get(), crowd);   // kept across the load
    EXPECT_TRUE(shownAll(false));
    EXPECT_FALSE(crowd->sound->isPlaying());

    // Loaded while the crowd is hidden, so a fallback that dressed and showed it for any scene
    // would be noticed.
    engine::SceneManager::LoadScene("Elsewhere");
    RunFrames(2);
    EXPECT_TRUE(shownAll(false));   // no entry: as the garage left it

    engine::SceneManager::LoadScene("SoccerDrift");
    RunFrames(2);
    EXPECT_TRUE(shownAll(true));
    // The arena has now been loaded twice, but the crowd that survived the first load must stay
    // the only one.
    EXPECT_EQ(engine::FindObjectsOfType<SoccerRobotCrowd>().size(), 1u);   // not made twice
    // A different level brings a different material, which shows that the crowd was dressed again
    // and not merely switched on.
    EXPECT_NE(crowd->renderers[0]->sharedMaterial(), night);
}

TEST_F(ArenaExtras, TheStandsCollidersArriveAfterTheDelayOnceAndASecondLoaderRemovesItself) {
    DebugLogCapture log;
    LoadArena("SoccerDrift");
    EXPECT_FALSE(CollisionLoader::collisionObj);
    RunFrames(40, 0.1);   // past the 3 s delay
    ASSERT_TRUE(CollisionLoader::collisionObj);
    EXPECT_NE(CollisionLoader::collisionObj->GetComponentInChildren<engine::BoxCollider>(), nullptr);
    // The loader's own object is gone once the colliders exist; the static pointer is what tells
    // later loaders that the work is done.
    EXPECT_EQ(engine::GameObject::Find("CollisionLoader"), nullptr);
    EXPECT_TRUE(log.HasPrefix("Collision load time is: "));
    EXPECT_NE(engine::GameObject::Find("SideWall"), nullptr);   // the pitch walls stay

    // collisionObj is still set at this point, so the new loader finds the colliders present and
    // removes its object within two frames, without waiting for the delay.
    GameObject* second = GameObject::Create("SecondLoader");
    second->AddComponent<CollisionLoader>();
    RunFrames(2);
    EXPECT_EQ(engine::GameObject::Find("SecondLoader"), nullptr);
    EXPECT_EQ(log.CountExact("Collision load time is: "), 0u);
}

TEST_F(ArenaExtras, PixelIndexDrivesTheMaterialOfTheRendererOrAWidgetCopy) {
    content::RegisterProgressiveImageShader();
    auto* go = GameObject::Create("Bar");
    go->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(engine::Mesh::Quad());
    auto shared = std::make_shared<engine::Material>(engine::Shader::Find("Custom/ProgressiveImage"));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    auto* image = go->AddComponent<SoccerProgressiveImage>();
    image->PixelIndex = 0.25f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(image->material()->GetFloat("_PixelIndex"), 0.25f);
    // Writing the value into the shared material would move the bar of every renderer that uses
    // it.
    EXPECT_NE(image->material(), shared);   // the renderer's own copy
    image->PixelIndex = 0.75f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(image->material()->GetFloat("_PixelIndex"), 0.75f);

    // Without a renderer there is no material to drive. The update has to cope with that, and
    // material() stays null.
    auto* bare = GameObject::Create("Nothing")->AddComponent<SoccerProgressiveImage>();
    RunFrames(1);
    EXPECT_EQ(bare->material(), nullptr);
}

TEST_F(ArenaExtras, TheProgressShaderDrawsOnlyLeftOfItsShare) {
    content::RegisterProgressiveImageShader();
    engine::Material material(engine::Shader::Find("Custom/ProgressiveImage"));
    material.SetMainTexture(engine::Texture2D::whiteTexture());
    material.SetFloat("_PixelIndex", 0.4f);
    // 0.39 and 0.41 lie close on either side of the 0.4 share, so a cut that is slightly off is
    // caught as well as one that is reversed.
    for (float u : {0.1f, 0.39f, 0.41f, 0.9f}) {
        // A new input for each sample, because a discard flag left from the previous one could
        // hide a missing write.
        engine::ShaderInput in;
        in.material = &material;
        in.u = u;
        in.v = 0.5f;
        material.shader()->Shade(0, in);
        EXPECT_EQ(in.discard, u > 0.4f) << u;
    }
}

class ArenaExtrasGl : public gltest::GlRenderFixture {};

TEST_F(ArenaExtrasGl, TheProgressShaderMatchesOnBothBackends) {
    content::RegisterProgressiveImageShader();
    MakeCamera(engine::Vector3(0, 0, -5), engine::Color(0.1f, 0.1f, 0.2f, 1));
    auto* bar = Object(std::make_shared<engine::Mesh>(engine::Mesh::Quad()), "Custom/ProgressiveImage",
                       engine::Color(0.9f, 0.7f, 0.2f, 1), engine::Vector3(0, 0, 0), engine::Vector3(4, 1, 1),
                       engine::Texture2D::whiteTexture());
    // The bar is 4 units wide and centred, so a share of 0.3 ends at x = -2 + 0.3 * 4 = -0.8, left
    // of the middle.
    bar->sharedMaterial()->SetFloat("_PixelIndex", 0.3f);
    const auto cpu = Frame(false);
    const auto gpu = Frame(true);
    const gltest::Difference d = gltest::Compare(cpu, gpu);
    // The backends need not agree on every pixel; the number over the tolerance may reach a fixed
    // share of the picture.
    EXPECT_LE(d.over, static_cast<int>(cpu.size() * gltest::kPixelShare)) << "worst channel difference " << d.worst;
    // Two blank pictures would also match, so this compares a point inside the drawn share with
    // one beyond it on the same row.
    EXPECT_NE(At(gpu, 320, 110, 90), At(gpu, 320, 200, 90));   // drawn left of the share only
}

} // namespace
