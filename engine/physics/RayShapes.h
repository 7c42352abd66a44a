#pragma once
// Engine-internal: exact ray and swept-sphere tests against boxes, spheres and capsules in
// their own frame. The direction is a unit vector; a start inside (or, for sweeps, touching)
// the shape is no hit.
#include <LinearMath/btVector3.h>

namespace engine::rayshapes {

struct Hit {
    float t = 0.0f;          // distance along the direction
    btVector3 normal{0, 0, 0};
};

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float maxT, Hit& hit);
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& center, float r, float maxT, Hit& hit);
bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, float r, float maxT,
                Hit& hit);
// A sphere of radius s moving from o along d against the box.
bool SweepSphereBox(const btVector3& o, const btVector3& d, const btVector3& half, float s, float maxT, Hit& hit);

} // namespace engine::rayshapes
