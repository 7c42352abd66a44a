/*
 * Sweeps a sphere from the look point toward the camera and turns the blocked length into a local
 * z offset, which is stored, returned and applied to the registered instance. Without an instance
 * it still computes the offset, with radius 0.2.
 */
#include "race_view/cameras/CameraObstruct.h"

#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

engine::Ref<CameraObstruct> CameraObstruct::Instance;
engine::Vector3 CameraObstruct::targetPosition = engine::Vector3::zero();

void CameraObstruct::OnCreate() { Instance = this; }

void CameraObstruct::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}

engine::Vector3 CameraObstruct::AvoidObst(engine::Vector3 camPos, engine::Vector3 targetPos, int obsLayer) {
    CameraObstruct* self = Instance.get();
    const float r = self ? self->radius : 0.2f;
    float z = r;
    engine::RaycastHit hit;
    const float distance = engine::Vector3::Distance(camPos, targetPos);
    // At zero distance there is no direction to sweep. A hit 3 units from the camera with radius
    // 0.2 gives z = 0.2 + 3 + 0.1 = 3.3.
    if (distance > 0.0f && engine::Physics::SphereCast(targetPos, r, camPos - targetPos, hit, distance, obsLayer))
        z = r + engine::Vector3::Distance(hit.point, camPos) + 0.1f;
    targetPosition = engine::Vector3(0.0f, 0.0f, z);
    if (self) self->transform()->SetLocalPosition(targetPosition);
    return targetPosition;
}

int CameraObstruct::LayerBits(const std::vector<std::string>& names) {
    unsigned bits = 0;
    for (const std::string& name : names) {
        const int layer = engine::LayerMask::NameToLayer(name);
        // Adding 32 before the second modulo keeps the shift within 0 to 31 for negative numbers
        // too: -1 becomes 31.
        bits |= 1u << static_cast<unsigned>(((layer % 32) + 32) % 32);
    }
    return static_cast<int>(bits);
}
