#pragma once
// A hint object shown exactly while a text field is empty.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIInputDynamic;

class UIInputHint : public engine::Behaviour {
public:
    UIInputHint() = default;
    UIInputHint(const UIInputHint&) = default;

    engine::Ref<UIInputDynamic> uiInput;
    engine::Ref<engine::GameObject> hint;

    void refresh();

protected:
    void OnLateFrame() override { refresh(); }
    void RemapReferences(const engine::ReferenceMap& map) override;
};
