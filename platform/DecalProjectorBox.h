#pragma once
// One projector of the mesh-decal library: a box in the world that prints a picture onto
// the meshes it encloses. In its own space the box spans -0.5..0.5 on every axis: x runs
// along the picture's width, z along its height and y is the depth; the picture is cast
// along -y, so faces whose normal points along +y take it head-on.
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace platform {

class DecalProjectorBox {
public:
    DecalProjectorBox(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale, float cullingAngle,
                      float meshOffset, int uv1RectangleIndex, int uv2RectangleIndex);

    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;         // size of the box
    float cullingAngle = 180.0f;   // faces turned further than this from +y are dropped; 180 keeps all
    float meshOffset = 0.0f;       // lift of the decal surface off the mesh
    int uv1RectangleIndex = 0;
    int uv2RectangleIndex = 0;

    // False for a box with a side that is zero, negative or not finite: it prints nothing.
    bool IsValid() const;
    engine::Matrix4x4 ProjectorToWorld() const;
    engine::Matrix4x4 WorldToProjector() const;
    // The box's +y axis in the world: the normal of a face that takes the picture head-on.
    engine::Vector3 FacingNormal() const;
};

} // namespace platform
