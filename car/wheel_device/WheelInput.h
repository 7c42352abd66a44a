#pragma once
// The wheel layer. So far the force calls the input relay makes; the device side comes
// with the wheel work.
class WheelInput {
public:
    static WheelInput* Instance();   // none without a wheel library

    void PlayConstantForce(int index, int forceDirection);
    void StopConstantForce(int index);
    void SetForceCoordinate(int index, float forceDirection);

    // What the last calls asked for; the tests' window until a device exists.
    int lastConstantForce = 0;
    float lastForceCoordinate = 0.0f;
    bool constantForcePlaying = false;
};
