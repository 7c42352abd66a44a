#pragma once
// The on-screen controls layout editor. So far the resize its scale handle asks for.
#include "engine/Behaviour.h"

class ControlsLayout : public engine::Behaviour {
public:
    // Resizes the selected control by a signed drag length; recorded until the editor exists.
    void Scale(float delta);
    float lastScale = 0.0f;
    int scaleCalls = 0;
};
