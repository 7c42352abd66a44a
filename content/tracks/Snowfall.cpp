#include "content/tracks/Snowfall.h"

#include <cmath>
#include <memory>

#include "content/HudLayout.h"
#include "content/tracks/MeshBatch.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

using engine::Vector3;

namespace content::tracks {
namespace {

// The flakes are a pattern that repeats every kPeriod metres across and kDepth metres up; the
// mesh holds kCells x kCells x kLayers of its cells, so the camera's cell always has one of
// the pattern's cells all round it.
constexpr float kPeriod = 20.0f;
constexpr float kDepth = 10.0f;
constexpr int kCells = 3;
constexpr int kLayers = 2;
constexpr int kFlakesPerCell = 120;
constexpr float kFlakeSize = 0.06f;
constexpr float kBelowCamera = 4.0f;   // the lowest flakes start this far under the camera
constexpr float kFallSpeed = 2.6f;
constexpr float kDriftX = 0.4f, kDriftZ = 0.2f;   // metres a second the wind carries them
constexpr int kSnowSeed = 7331;

// The camera drawing the world: the first enabled one that sees the world's layers.
engine::Camera* WorldCamera() {
    for (auto* camera : engine::FindObjectsOfType<engine::Camera>(false))
        if (camera->isActiveAndEnabled() && camera->cullingMask == kWorldCullingMask) return camera;
    return nullptr;
}

// A flake: a small octahedron, a white speck from every side.
void Flake(engine::Mesh& mesh, std::vector<int>& triangles, Vector3 at, float size, engine::Color colour) {
    const int base = static_cast<int>(mesh.vertices.size());
    const Vector3 tips[6] = {Vector3(size, 0, 0), Vector3(0, 0, size), Vector3(-size, 0, 0),
                             Vector3(0, 0, -size), Vector3(0, size, 0), Vector3(0, -size, 0)};
    for (const Vector3& c : tips) {
        mesh.vertices.push_back(at + c);
        mesh.normals.push_back(Vector3::Normalize(c));
        mesh.colors.push_back(colour);
    }
    // Four faces round the top tip and four round the bottom one, wound clockwise from outside.
    for (int k = 0; k < 4; ++k) {
        const int a = base + k, b = base + (k + 1) % 4;
        triangles.insert(triangles.end(), {base + 4, b, a, base + 5, a, b});
    }
}

std::shared_ptr<engine::Mesh> FlakeMesh() {
    engine::RandomStream stream(kSnowSeed);
    std::vector<Vector3> cell;
    for (int i = 0; i < kFlakesPerCell; ++i)
        cell.push_back(Vector3(stream.Range(0.0f, kPeriod), stream.Range(0.0f, kDepth), stream.Range(0.0f, kPeriod)));
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<int> triangles;
    for (int x = 0; x < kCells; ++x)
        for (int z = 0; z < kCells; ++z)
            for (int y = 0; y < kLayers; ++y)
                for (std::size_t i = 0; i < cell.size(); ++i) {
                    const float size = kFlakeSize * (0.8f + 0.4f * static_cast<float>(i % 3) / 2.0f);
                    const float tint = 0.94f + 0.06f * static_cast<float>(i % 2);
                    Flake(*mesh, triangles,
                          cell[i] + Vector3(kPeriod * static_cast<float>(x), kDepth * static_cast<float>(y), kPeriod * static_cast<float>(z)),
                          size, engine::Color(tint, tint, 1.0f, 1.0f));
                }
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

// The pattern's cell origin at or below `at` along one axis, for a pattern moved by `shift`.
float CellStart(float at, float shift, float period) { return std::floor((at - shift) / period) * period + shift; }

// Keeps the flakes round the camera: the mesh sits on the pattern's cells about it, moved by
// the fall and the wind, so the flakes stay put in the world while the car drives through.
class SnowFollow : public engine::Behaviour {
protected:
    void OnLateFrame() override {
        engine::Camera* camera = camera_.get();
        if (!camera || !camera->isActiveAndEnabled()) {
            camera = WorldCamera();
            camera_ = engine::Ref<engine::Camera>(camera);
        }
        if (!camera) return;
        const Vector3 eye = camera->transform()->position();
        const float t = engine::Time::time();
        const float fall = std::fmod(t * kFallSpeed, kDepth);
        const float driftX = std::fmod(t * kDriftX, kPeriod), driftZ = std::fmod(t * kDriftZ, kPeriod);
        transform()->SetPosition(Vector3(CellStart(eye.x, driftX, kPeriod) - kPeriod,
                                         CellStart(eye.y - kBelowCamera, -fall, kDepth),
                                         CellStart(eye.z, driftZ, kPeriod) - kPeriod));
    }

private:
    engine::Ref<engine::Camera> camera_;
};

} // namespace

engine::GameObject* AddSnowfall(engine::GameObject* parent) {
    engine::GameObject* g = DrawnMesh(parent, "Snowfall", FlakeMesh(), false);
    g->AddComponent<SnowFollow>();
    return g;
}

} // namespace content::tracks
