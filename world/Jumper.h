#pragma once
// The jump effect under a car: a heat-wave object shown while the car is in a jump and a
// one-off air blast ("AirBlast", loaded on first use) where each jump starts. The recorded
// jump shows it at take-off and hides it at the landing.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class NetworkRigidbody;

class Jumper : public engine::Behaviour {
public:
    static constexpr const char* kAirBlast = "AirBlast";
    static constexpr float kBlastTime = 1.5f;

    engine::Ref<engine::GameObject> heatwave;
    engine::Ref<NetworkRigidbody> nbody;
    engine::Ref<engine::GameObject> airBlastObj;
    bool isLoading = false;

    void JumpOn();
    void JumpOff();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine AirBlast();
};
