/*
 * Turns the relay's driver values into gear, motor and brake for the car, and supplies the
 * steering spring and nitro percentage, keeping no state between calls.
 */
#include "car/input/RelayMath.h"

#include <algorithm>
#include <cmath>

#include "engine/Mathf.h"

float RelaySmooth(float value, float target, float tau, float dt) {
    float velocity = 0.0f;
    return engine::Mathf::SmoothDamp(value, target, velocity, tau, dt);
}

CarWriteValues ComputeCarWrite(float forwardValue, float reverseValue, float brakeValue, float nosValue, int gear) {
    CarWriteValues out;
    // The opposite pedal changes direction only when pressed alone: gear 1, forward 0 and reverse
    // 0.6 give gear -1 and motor 0.6. With both pressed the gear stays and the opposing pedal
    // brakes.
    if (forwardValue == 0.0f && reverseValue > 0.0f && gear >= 0) gear = -1;
    else if (forwardValue > 0.0f && reverseValue == 0.0f && gear <= 0) gear = 1;
    if (nosValue > 0.0f) gear = 1;
    out.gear = gear;
    if (gear >= 1) {
        out.motor = std::max(forwardValue, nosValue);
        out.brake = brakeValue != 0.0f ? brakeValue : reverseValue;
    } else if (gear <= -1) {
        out.motor = reverseValue;
        out.brake = brakeValue != 0.0f ? brakeValue : forwardValue;
    }
    return out;
}

int NosBarProgress(float readyTimeNos, float nosTankMax) {
    // Written as a negation so that NaN also gives 0.
    if (!(nosTankMax > 0.0f)) return 0;
    const float ratio = readyTimeNos / nosTankMax * 100.0f;
    if (!std::isfinite(ratio)) return 0;
    return engine::Mathf::RoundToInt(ratio);
}
