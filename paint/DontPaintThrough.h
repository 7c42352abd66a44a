#pragma once
// Marks a mesh of a car that shadows decals without taking them.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Renderer;
}

class DontPaintThrough : public engine::Behaviour {
public:
    // The renderer on the same object, looked up on first use.
    engine::Renderer* renderer();

private:
    engine::Ref<engine::Renderer> renderer_;
    bool looked_ = false;
};
