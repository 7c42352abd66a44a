#pragma once
// A synthetic ten-minute two-against-two recording: four cars and the ball sampled every
// 0.2 s, with goals, nitro, drifts, jumps, ball hits and the clock (benchmarks share it).
#include "replay/GameSessionData.h"

namespace synthetic {

constexpr float kMatchSeconds = 600.0f;
constexpr int kCars = 4;

GameSessionData BuildMatch();

} // namespace synthetic
