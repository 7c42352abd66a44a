#pragma once
// Draws the particles of the emitter on the same object as one mesh of quads, rebuilt each
// time a camera renders the object: camera-facing, sorted, stretched along their motion or
// lying in a plane, with a screen-relative size limit and frame-sheet animation.
#include <memory>
#include <vector>

#include "engine/Matrix4x4.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Vector4.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Camera;
class GameObject;
class Mesh;
class Transform;
} // namespace engine

namespace Halvori4 {

class ParticleEmitter;

enum class ParticleRenderMode : int {
    Billboard = 0,
    Stretch2D = 1,
    SortedBillboard = 2,
    Stretch = 3,
    HorizontalBillboard = 4,
    VerticalBillboard = 5,
    // Working modes of the drawing loop, not authored.
    BillboardRotated = 1000,
    BillboardFixedRotated = 1001,
};

class ParticleRenderer : public engine::Renderer {
public:
    struct UVAnimation {
        int xTile = 0;
        int yTile = 0;
        float cycles = 0.0f;     // frame sequences per particle life
    };

    // The base's sharedMaterials are the materials (the first draws), castShadows,
    // receiveShadows, sortingOrder, lightmapIndex and lightmapScaleOffset its own.
    bool useLightProbes = false;
    engine::Ref<engine::Transform> lightProbeAnchor;
    float cameraVelocityScale = 0.0f;
    float scaleInLightmap = 0.0f;
    int sortingLayerID = 0;
    engine::Ref<engine::GameObject> staticBatchRoot;
    ParticleRenderMode stretchParticles = ParticleRenderMode::Billboard;
    float lengthScale = 0.0f;
    float velocityScale = 0.0f;
    float maxParticleSize = 0.0f;
    UVAnimation uVAnimation;
    int numUVFrames = 0;
    std::vector<engine::Rect> uVFrames;
    std::vector<int> subsetIndices;
    engine::Ref<ParticleEmitter> emitter;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<float> s_Dist;

    // Sheets larger than this many frames are cut to it.
    static constexpr int kMaxUVFrames = 65536;

    // The first material itself, never an instance copy; SetMaterial stores into entry 0.
    std::shared_ptr<engine::Material> material() const { return sharedMaterial(); }

    ParticleRenderMode particleRenderMode() const { return stretchParticles; }
    void SetParticleRenderMode(ParticleRenderMode mode) { stretchParticles = mode; }

    void GenerateUVFrames();
    void UpdateParticleRenderer() {}
    // Builds the mesh for this camera and draws it; logs and draws nothing on bad input.
    void Draw(engine::Camera& camera);

    static float FastInvSqrt(float f);
    static engine::Vector2 NormalizeFast(engine::Vector2 v);
    static engine::Vector2 Calculate2DLineExtrusion(engine::Vector3 p0, engine::Vector3 delta, float halfWidth);

    engine::Bounds bounds() const override;
    bool drawsItself() const override { return true; }

protected:
    void OnStart() override;
    void OnRenderPass(engine::Camera* camera) override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool Build(engine::Camera& camera);
    void Sort(const engine::Matrix4x4& m);
    std::vector<int> indices_;
};

} // namespace Halvori4
