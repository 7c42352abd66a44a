#pragma once
// A widget area that keeps drags on it from orbiting the garage camera.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"

class DragDummy : public engine::Behaviour {
public:
    DragDummy();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);
};
