/*
 * Runs one particle effect twice from the same random seed and requires the particles and the
 * meshes drawn from them to agree bit for bit, then checks that another seed differs. Run builds
 * the scene, drives the effect through 600 frames, copies its state at intervals and takes the
 * scene down again. The runs share the engine's random generator and its scene, so each has to
 * seed the first and clear the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "content/ParticleEffects.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "support/EngineFixture.h"
#include "world/ParticleTestKit.h"

using engine::Vector3;

namespace {

// The state of one emitter at one moment. These are copies, because the store and the mesh change
// with the next frame.
struct Snapshot {
    std::vector<Halvori4::ParticleEmitter::Particle> particles;
    std::vector<Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color> colors;
};

// The check for zero comes first because empty vectors may return a null pointer from data(),
// which memcmp must not be given.
bool SameBytes(const void* a, const void* b, std::size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // Bytes are stricter than ==: 0 and -0 count as different, and a NaN matches itself when its
    // bits agree.
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size() * sizeof(T));
}

// "Effects/NosGround" switched on and driven in a circle for 600 frames under a camera.
class ParticleDeterminismTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DrawEveryFrame();
    }
    std::vector<Snapshot> Run(int seed) {
        content::RegisterParticleEffects();
        // Seeded before the effect is instantiated, so that a draw made during its creation is
        // repeatable too.
        engine::Random::InitState(seed);
        engine::RenderTexture target(160, 90, 24);
        auto* camObject = engine::GameObject::Create("Cam");
        camObject->transform()->SetPosition(Vector3(0, 3, -8));
        camObject->transform()->LookAt(Vector3::zero());
        camObject->AddComponent<engine::Camera>()->targetTexture = &target;
        engine::GameObject* effect = engine::Instantiate(engine::Resources::LoadTemplate("Effects/NosGround"));
        if (!effect) return {};
        auto emitters = effect->GetComponentsInChildren<Halvori4::ParticleEmitter>();
        EXPECT_EQ(emitters.size(), 2u);
        for (auto* e : emitters) e->emit = true;
        std::vector<Snapshot> out;
        for (int frame = 1; frame <= 600; ++frame) {
            // 0.02 radians a frame on a circle of radius 4 is about 0.08 units of travel; 600
            // frames make 12 radians, nearly two rounds.
            const float angle = static_cast<float>(frame) * 0.02f;
            effect->transform()->SetPosition(Vector3(std::cos(angle) * 4.0f, 0.0f, std::sin(angle) * 4.0f));
            RunFrames(1);
            // Ten of the 600 frames are kept, with two emitters each, which gives the 20 snapshots
            // expected below.
            if (frame % 60 != 0) continue;
            for (auto* e : emitters) {
                auto* r = e->GetComponent<Halvori4::ParticleRenderer>();
                out.push_back({e->particles, r->mesh->vertices, r->mesh->uv, r->mesh->colors});
            }
        }
        // Clears the scene at once, so the next run does not meet leftovers, and removes the
        // camera before the local texture it draws into goes out of scope.
        engine::DestroyImmediate(effect);
        engine::DestroyImmediate(camObject);
        return out;
    }
};

TEST_F(ParticleDeterminismTest, NosGroundIsBitIdenticalForOneSeed) {
    engine::Screen::SetSize(640, 360);
    const auto a = Run(1234);
    const auto b = Run(1234);
    ASSERT_EQ(a.size(), 20u);
    ASSERT_EQ(b.size(), a.size());
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameBytes(a[i].particles, b[i].particles));
        EXPECT_TRUE(SameBytes(a[i].vertices, b[i].vertices));
        EXPECT_TRUE(SameBytes(a[i].uv, b[i].uv));
        EXPECT_TRUE(SameBytes(a[i].colors, b[i].colors));
        // Two empty effects would compare equal too, so there must be particles here and drawn
        // vertices below.
        EXPECT_FALSE(a[i].particles.empty());
        drawn += a[i].vertices.size();
    }
    EXPECT_GT(drawn, 0u);
    // Another seed gives another effect.
    const auto c = Run(99);
    EXPECT_FALSE(SameBytes(a.back().particles, c.back().particles));
}

} // namespace
