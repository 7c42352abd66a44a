/*
 * Turns a projector's position, rotation and size into the matrices between its unit box and the
 * world. Callers should check IsValid() first, since a zero side leaves no inverse.
 */
#include "platform/DecalProjectorBox.h"

#include <cmath>

namespace platform {

DecalProjectorBox::DecalProjectorBox(engine::Vector3 position_, engine::Quaternion rotation_, engine::Vector3 scale_,
                                     float cullingAngle_, float meshOffset_, int uv1RectangleIndex_,
                                     int uv2RectangleIndex_)
    : position(position_), rotation(rotation_), scale(scale_), cullingAngle(cullingAngle_), meshOffset(meshOffset_),
      uv1RectangleIndex(uv1RectangleIndex_), uv2RectangleIndex(uv2RectangleIndex_) {}

bool DecalProjectorBox::IsValid() const {
    for (float s : {scale.x, scale.y, scale.z})
        if (!std::isfinite(s) || s <= 0.0f) return false;
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

engine::Matrix4x4 DecalProjectorBox::ProjectorToWorld() const {
    // Scale applies first, then rotation, then position: unrotated at (10, 0, 0) with size (2, 1,
    // 4), corner (0.5, 0.5, 0.5) lands at (11, 0.5, 2).
    return engine::Matrix4x4::TRS(position, rotation, scale);
}

engine::Matrix4x4 DecalProjectorBox::WorldToProjector() const { return ProjectorToWorld().inverse(); }

engine::Vector3 DecalProjectorBox::FacingNormal() const { return rotation * engine::Vector3::up(); }

} // namespace platform
