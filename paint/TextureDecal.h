#pragma once
// One image or text picture projected onto a car's body by its projector: a box in the car's
// local space (position, rotation, scale) projected along the box's forward axis, optionally
// mirrored onto the car's other side. Pictures are resources below "theme1/HD/".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {
class RenderTexture;
class Texture2D;
} // namespace engine

class TextureProjector;
struct TextureDecalSnapshot;

class TextureDecal {
public:
    static constexpr const char* kImageFolder = "theme1/HD/";

    std::int32_t index = 0;
    engine::Ref<TextureProjector> owner;
    bool enabled = false;
    bool mirror = false;
    bool flipX = false;
    bool flipY = false;
    std::string imageFile;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool isText = false;
    float minScale = 0.0f;
    float maxScale = 0.0f;
    std::shared_ptr<engine::Texture2D> image;
    bool imageChanged = false;
    engine::Vector3 localPosition = engine::Vector3::zero();
    engine::Quaternion localRotation = engine::Quaternion::identity();
    engine::Vector3 localScale = engine::Vector3::one();
    bool paintThrough = false;
    bool colored = false;
    std::int32_t groupId = 0;
    engine::Ref<engine::RenderTexture> db;
    engine::Matrix4x4 v, pv, mirror_v, mirror_pv;
    bool isDepthCalculated = false;

    // World space, through the owner's transform.
    engine::Vector3 position() const;
    void SetPosition(engine::Vector3 world);
    engine::Quaternion rotation() const;
    void SetRotation(engine::Quaternion world);
    engine::Vector3 forward() const { return rotation() * engine::Vector3::forward(); }
    engine::Vector3 up() const { return rotation() * engine::Vector3::up(); }
    engine::Vector3 right() const { return rotation() * engine::Vector3::right(); }
    // The box's world size. Written sizes are ignored: the editor sets localScale.
    engine::Vector3 scale() const;
    void SetScale(engine::Vector3) {}

    bool ImageChanged() const { return imageChanged; }
    // True reloads the picture and refits the height; the owner's decal materials are dropped.
    void SetImageChanged(bool value);
    engine::Texture2D* GetImage();
    // Height fitted to the picture's aspect.
    void ForceFixAspect();
    // A copy without own depth texture, group or computed depth.
    std::shared_ptr<TextureDecal> Clone() const;

    void calculateNormalPV();
    void calculateMirrorPV();

    TextureDecalSnapshot Snapshot() const;
    void SetSnapshot(const TextureDecalSnapshot& snapshot);

private:
    void calculatePV(engine::Matrix4x4& view, engine::Matrix4x4& viewProjection, engine::Vector3 p,
                     engine::Quaternion r, engine::Vector3 s) const;
    void LoadImage();
};
