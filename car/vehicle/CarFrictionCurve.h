#pragma once
// Tyre curve parameters of a car, shared by reference with its four tyres.

struct CarFrictionCurve {
    float grip = 800.0f;       // force value at the grip peak
    float gripRange = 5.0f;    // the drift plateau begins at (gripRange + 1) x the peak slip
    float drift = 150.0f;      // force value on the drift plateau
    float driftSlope = 0.0f;   // keeps the force rising beyond the plateau
};
