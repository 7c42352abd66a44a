#pragma once
// Per-graphic draw state of the canvas model; every graphic gets one.
#include "engine/Component.h"

namespace engine {

class CanvasRenderer : public Component {
public:
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }

private:
    float alpha_ = 1.0f;
};

} // namespace engine
