#pragma once
// Fades a whole subtree of the canvas model: alphas multiply down the tree.
#include <cmath>

#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;

    float GetAlpha() const { return alpha; }
    // Kept within 0..1; a value that is not a number is ignored.
    void SetAlpha(float value) {
        if (std::isnan(value)) return;
        alpha = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
    }
};

} // namespace engine
