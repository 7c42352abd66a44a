#pragma once
// A two-state switch that shows one of two objects. A state written before its first frame
// is kept instead of the default.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIToggle : public engine::Behaviour {
public:
    bool state = false;
    bool defaultValue = false;
    engine::Ref<engine::GameObject> on, off;
    bool stateIsChanged = false;

    bool State() const { return state; }
    void SetState(bool value);
    void Refresh();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
