#pragma once
// Roll assist: once the car rolls or pitches past a threshold, it moves the centre-of-mass
// marker sideways and down and caps the spin; after a respawn it damps rotation for 30 frames.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class UlvekCarControl;
namespace engine { class Rigidbody; }

// How far past the threshold an angle is, as a fraction of the range up to maxRoll
// (signed like the angle); 0 for an empty range.
float RollAssistFraction(float angle, float rollThreshold, float maxRoll);
// An angle in degrees mapped into -180..180.
float SignedAngle180(float degrees);

class CarAntiRollBar2 : public engine::Behaviour {
public:
    static constexpr int kRespawnFrames = 30;

    engine::Ref<engine::GameObject> centerOffMass;
    engine::Vector3 orginalCenterPos = engine::Vector3::zero();
    float maxRoll = 60.0f;
    float rollThreshold = 20.0f;
    float sideRange = 0.5f;
    float downRange = 0.3f;
    engine::Ref<UlvekCarControl> control;
    float currentAngleX = 0.0f;
    float currentAngleZ = 0.0f;
    float currentAngularVel = 0.0f;
    int respawned = 0;
    float angularDrag = 0.0f;

    void OnCarRespawned();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Rigidbody* rigidbody() const;
    void CountDown(engine::Rigidbody& rb);
    void PlaceMarker(engine::Vector3 local);
};
