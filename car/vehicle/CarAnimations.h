#pragma once
// Opens the car's doors when it starts offline, and closes them on request.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Animator; }

class CarAnimations : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    bool shouldStartOnAwake = true;

    void StartAnimation();
    void EndAnimation();
    // The room service's callback when it creates this car.
    void OnRoomInstantiate();

    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
