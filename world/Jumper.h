#pragma once
// The jump effect under a car: a heat-wave object shown while the car is in a jump. The
// recorded jump shows it at take-off and hides it at the landing.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class NetworkRigidbody;

class Jumper : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> heatwave;
    engine::Ref<NetworkRigidbody> nbody;
    bool jumping = false;
    int jumpOnCalls = 0;

    void JumpOn();
    void JumpOff();

protected:
    void OnCreate() override;
};
