#pragma once
// The jump effect under a car: a heat-wave object shown while the car is in a jump and a
// one-off air blast ("AirBlast", loaded on first use) where each jump starts. The recorded
// jump shows it at take-off and hides it at the landing.
#include <utility>
#include <vector>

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
    // Makes the blast, hidden, when the jumper starts: the first jump shows it as a loaded one
    // would, a frame later, without loading or copying anything during play.
    bool preloadBlast = false;

    void JumpOn();
    void JumpOff();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine AirBlast();
    void PrepareBlast();
    engine::Routine HidePreparedBlast();
    void ShowPreparedBlast();
    void HoldEmitters(bool hold);

    // The made blast until its first show: its behaviours in start order and its emitters'
    // own emit flags, held off until then.
    std::vector<engine::Ref<engine::Behaviour>> preparedBehaviours_;
    std::vector<std::pair<engine::Ref<engine::Behaviour>, bool>> preparedEmitters_;
    bool blastPrepared_ = false;
};
