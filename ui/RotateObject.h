#pragma once
// Turning objects. RotateObject: its transform about a local axis each frame. RotateOnSelect:
// a carousel item that turns its target while selected, fades its sprites when not, and
// selects itself in its carousel when the toolkit selects it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class UIGridSelected;

class RotateObject : public engine::Behaviour {
public:
    float speed = 0.01f;                    // degrees per second
    engine::Vector3 axes{0.0f, 1.0f, 0.0f};

protected:
    void OnFrame() override;
};

class RotateOnSelect : public engine::Behaviour {
public:
    RotateOnSelect();
    RotateOnSelect(const RotateOnSelect&) = default;

    engine::Ref<engine::GameObject> target;
    bool changeAlpa = true;
    float speed = 0.0f;                     // degrees per second
    engine::Ref<UIGridSelected> grid;

    void OnSelectItem();
    void OnUnSelectItem();

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnSelect(bool isSelected);
};
