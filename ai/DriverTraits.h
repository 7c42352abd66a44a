#pragma once
// The personality of one computer driver; every factor 0.5 x (trait + 1) is 1 at trait 1.
struct DriverTraits {
    float speed = 1.0f;                 // scales the sector's grip
    float aggressiveness = 1.0f;        // scales the sector's deceleration
    float anticipation = 1.0f;          // scales the sector's look-ahead
    float steeringSensibility = 1.0f;   // exponent of the steering curve
    float driftThreshold = 1.0f;        // degrees between heading and travel that count as a drift
    float driftBraking = 1.0f;
    float driftCounterSteering = 1.0f;
    bool avoidTrackLimits = true;
    float trackLimitsBraking = 1.0f;
    float trackLimitsSteering = 1.0f;
};
