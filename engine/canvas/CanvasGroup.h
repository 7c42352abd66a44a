#pragma once
// Fades a whole subtree of the canvas model: alphas multiply down the tree.
#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
};

} // namespace engine
