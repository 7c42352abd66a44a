/*
 * Places and turns the map camera from its target's transform, with position and heading switched
 * separately.
 */
#include "race_view/cameras/MiniMap.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

void MiniMap::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(target);
    for (auto& o : others) map.Remap(o);
}

void MiniMap::Follow() {
    if (!target) return;
    engine::Transform* t = target->transform();
    if (followTargetPosition) {
        pos = t->position() + engine::Vector3(0.0f, kHeight, 0.0f);
        transform()->SetPosition(pos);
    }
    if (followTargetRotation) {
        const engine::Vector3 f = t->forward();
        // The target's flattened forward serves as the up direction, so its heading points to the
        // top of the picture.
        transform()->SetLocalRotation(engine::Quaternion::LookRotation(engine::Vector3::down(), engine::Vector3(f.x, 0.0f, f.z)));
    }
}
