#pragma once
// The capture camera's settings of the cubemap maker.
#include "engine/Color.h"

struct CameraOptions {
    bool useBackground = false;
    engine::Color background{0.0f, 0.0f, 0.0f, 1.0f};
    float farClipping = 1000.0f;
    float fov = 45.0f;   // vertical, degrees
};
