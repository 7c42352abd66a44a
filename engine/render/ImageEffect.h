#pragma once
// Base of camera post-processes: a component on a camera's object whose OnImageEffect
// turns the rendered picture (source) into the next one (destination). Enabled effects
// run in component order.
#include "engine/Behaviour.h"

namespace engine {

class ImageEffect : public Behaviour {
public:
    void OnImageEffect(RenderTexture* source, RenderTexture* destination) override;
};

} // namespace engine
