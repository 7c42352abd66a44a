#pragma once
// Holds a texture for a trail; it has no behaviour.
#include <memory>

#include "engine/Behaviour.h"

namespace engine {
class Texture2D;
}

namespace QVStandardExt::HUD {

class MouseTrail : public engine::Behaviour {
public:
    std::shared_ptr<engine::Texture2D> texture2d;
};

} // namespace QVStandardExt::HUD
