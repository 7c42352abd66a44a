#pragma once
// Runs engine frames until a condition holds, waiting on the network thread (never sleeping)
// while a web request is in flight and nothing has come back yet.
#include <functional>

#include "engine/Time.h"

// Each frame advances the manual clock by dt (0 keeps game time still). False when the
// condition still fails after maxFrames frames.
bool StepUntil(engine::ManualClock& clock, const std::function<bool()>& done, int maxFrames = 5000, double dt = 0.0);
