#pragma once
// The editor's move handle: dragging it slides the selected decal, releasing it drops it.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"

class DecalGizmo : public engine::Behaviour {
public:
    DecalGizmo();

    void OnDrag(engine::Vector2 delta);
    void OnPress(bool pressed);

private:
    void RegisterNames();
};
