#pragma once
// The chase camera's camera types.
#include <cstdint>

enum class CamType : std::int32_t { None = 0, BallCam = 1, FrontCam = 2, DriftCam = 3, DashCam = 4, FixedCam = 5, CutScene = 6 };
