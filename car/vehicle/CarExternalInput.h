#pragma once
// Base of a component that drives the car in place of the player.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UlvekCarControl;
namespace engine { class Rigidbody; }

class CarExternalInput : public engine::Behaviour {
public:
    engine::Ref<UlvekCarControl> m_CarControl;

    engine::Rigidbody* rigidbody();
    void OnCreate() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::Rigidbody> rigidbody_;
};
