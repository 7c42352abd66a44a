#pragma once
// A leftover drift helper: it only reports that it is still in use.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Rigidbody; }

class DriftBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> rb;
    void OnStart() override;
};
