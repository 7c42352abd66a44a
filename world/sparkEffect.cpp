#include "world/sparkEffect.h"

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "world/particles/ParticleMath.h"
#include "world/sparkMesh.h"

bool sparkEffect::notTheCar(const engine::GameObject* object) {
    return object && !object->GetComponentInParent<AI4UlvekVehiclePhysics>();
}

void sparkEffect::OnStart() { lastPos = transform()->position(); }

void sparkEffect::OnFrame() {
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    const engine::Vector3 origin = parent->position();
    transform()->SetPosition(origin + offset);
    transform()->SetRotation(engine::Quaternion::identity());
    const engine::Vector3 position = transform()->position();
    // A NaN or huge distance saturates instead of wrapping.
    const int amount = Halvori4::SaturatingInt(engine::Vector3::Distance(position, lastPos) * 100.0f);
    engine::RaycastHit hit;
    if (amount > 0 && engine::Physics::Raycast(origin, engine::Vector3(0.0f, -1.0f, 0.0f), hit, kRayLength))
        if (engine::Collider* collider = hit.collider.get(); collider && notTheCar(collider->gameObject()))
            if (auto* sparks = GetComponent<sparkMesh>()) sparks->Emit(hit.point, amount);
    lastPos = position;
}
