#pragma once
// Objects that belong to rear-wheel or four-wheel drive. The drive hooks are notifications
// only: nothing is shown or hidden.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class AxleSupport : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> ActivateOnRearWheel;
    std::vector<engine::Ref<engine::GameObject>> ActivateOnFourWheel;

    void OnRearWheel() {}
    void OnFourWheel() {}

    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(ActivateOnRearWheel);
        map.Remap(ActivateOnFourWheel);
    }
};
