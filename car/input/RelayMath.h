#pragma once
// The input relay's arithmetic, free of the engine.

// One step of the critically damped spring toward target with smoothing time tau, from zero
// speed, never passing the target.
float RelaySmooth(float value, float target, float tau, float dt);

// The throttle, reverse and brake values the car gets for the relay's driver values.
struct CarWriteValues {
    int gear = 1;
    float motor = 0.0f;
    float brake = 0.0f;
};
CarWriteValues ComputeCarWrite(float forwardValue, float reverseValue, float brakeValue, float nosValue, int gear);

// The nitro bar's whole percentage, halves to even; 0 for an empty or zero-sized tank.
int NosBarProgress(float readyTimeNos, float nosTankMax);
