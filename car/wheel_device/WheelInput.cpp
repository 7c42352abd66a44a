#include "car/wheel_device/WheelInput.h"

WheelInput* WheelInput::Instance() { return nullptr; }

void WheelInput::PlayConstantForce(int, int forceDirection) {
    lastConstantForce = forceDirection;
    constantForcePlaying = true;
}

void WheelInput::StopConstantForce(int) { constantForcePlaying = false; }

void WheelInput::SetForceCoordinate(int, float forceDirection) { lastForceCoordinate = forceDirection; }
