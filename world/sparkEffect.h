#pragma once
// Follows its parent (at offset, unrotated) and, while the ground is within half a metre
// under the parent, emits sparks there in proportion to the distance moved.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine { class GameObject; }

class sparkEffect : public engine::Behaviour {
public:
    static constexpr float kRayLength = 0.5f;

    engine::Vector3 offset;
    engine::Vector3 lastPos;
    engine::Vector2 size = engine::Vector2(1.0f, 1.0f);

    // True when neither the object nor an ancestor carries the computer driver's physics.
    static bool notTheCar(const engine::GameObject* object);

protected:
    void OnStart() override;
    void OnFrame() override;
};
