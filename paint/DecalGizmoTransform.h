#pragma once
// The editor's rotate-and-scale handle: a drag turns (vertical) and resizes (horizontal)
// the selected decal.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"

class DecalGizmoTransform : public engine::Behaviour {
public:
    DecalGizmoTransform();

    void OnDrag(engine::Vector2 delta);
    void OnPress(bool pressed);

private:
    void RegisterNames();
};
