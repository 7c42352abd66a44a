#pragma once
// A start-line trigger: keeps the rigid bodies of the vehicles that entered it, each once.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Rigidbody; }

class BaseStartTimeCollider : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody>> vehicles;

protected:
    void OnZoneEnter(engine::Collider* other) override;
};
