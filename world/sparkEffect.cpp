/*
 * Keeps its object at a world-axis offset from the parent and turns the distance moved between
 * frames into a spark count. OnStart seeds lastPos, so the first frame measures from where the
 * object started. OnFrame then places the object, measures the move, casts a short ray down from
 * the parent and hands the hit point to the sparkMesh on the same object.
 */
#include "world/sparkEffect.h"

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "world/particles/ParticleMath.h"
#include "world/puncherTyrePose.h"
#include "world/sparkMesh.h"

bool sparkEffect::notTheCar(const engine::GameObject* object) {
    return object && !object->GetComponentInParent<AI4UlvekVehiclePhysics>();
}

void sparkEffect::OnStart() { lastPos = transform()->position(); }

void sparkEffect::OnFrame() {
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    engine::Transform* self = transform();
    engine::Vector3 origin, position;
    // The parent's chain read once for its position and the follow.
    PoseChain chain;
    if (chain.Collect(parent)) {
        origin = chain.Position(0);
        // The offset is added in world space, so it does not turn with the parent.
        const engine::Vector3 local = chain.InverseTransformPoint(0, origin + offset);
        self->SetLocalPosition(local);
        // Times the identity leaves a finite rotation without zeros as it is, bit for bit.
        const engine::Quaternion inverse = PoseChain::Inverse(chain.Rotation(0));
        self->SetLocalRotation(PoseChain::PassesIdentity(inverse) ? inverse : inverse * engine::Quaternion::identity());
        position = chain.TransformPoint(0, local);
    } else {
        origin = parent->position();
        self->SetPosition(origin + offset);
        self->SetRotation(engine::Quaternion::identity());
        position = self->position();
    }
    // A NaN or huge distance saturates instead of wrapping.
    const int amount = Halvori4::SaturatingInt(engine::Vector3::Distance(position, lastPos) * 100.0f);
    engine::RaycastHit hit;
    // Moving 0.25 units asks for 25 sparks; without movement the ray is not cast.
    if (amount > 0 && engine::Physics::Raycast(origin, engine::Vector3(0.0f, -1.0f, 0.0f), hit, kRayLength))
        if (engine::Collider* collider = hit.collider.get(); collider && notTheCar(collider->gameObject()))
            if (auto* sparks = GetComponent<sparkMesh>()) sparks->Emit(hit.point, amount);
    // Stored even when nothing was emitted, so distance covered off the ground does not swell the
    // next burst.
    lastPos = position;
}
