#pragma once
// The control component on every drivable car: driver inputs written by input sources, and
// the contact state the vehicle model writes back. UlvekCarControl implements it.
#include <memory>

#include "car/vehicle/CarFrictionCurve.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarWheel;
namespace engine { class Rigidbody; }

class CarControl : public engine::Behaviour {
public:
    CarControl();

    float suspenssionForceDamping = 0.9f;
    float fixForwardForce = 8.0f;
    float fixSideForce = 8.0f;
    float steerMax = 45.0f;
    float motorMax = 1.0f;
    float steerInput = 0.0f;
    float motorInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;
    int gearInput = 1;
    bool flagOut = false;
    bool honkHorn = false;
    bool _lightOn = false;
    bool hazardsOn = false;
    bool sirenOn = false;
    float maxSpeed = 40.0f;
    bool isOnGround = false;
    bool grounded = false;
    bool wallWalk = false;
    int wheelWallCount = 0;
    bool wheelFrOnGround = true;
    bool wheelFlOnGround = true;
    bool wheelRrOnGround = true;
    bool wheelRlOnGround = true;
    bool enableStability = false;
    float stableValue = 0.5f;
    bool autoBrake = false;
    float DunesDrag = 0.0f;
    engine::Ref<CarWheel> WheelFL;
    engine::Ref<CarWheel> WheelFR;
    engine::Ref<CarWheel> WheelRL;
    engine::Ref<CarWheel> WheelRR;
    float m_steerL = 0.0f;
    float m_steerR = 0.0f;
    float m_steerAngleMax = 0.0f;
    bool serviceMode = false;
    float motorPerformancePeak = 5.0f;
    float airDrag = 6.6f;
    std::shared_ptr<CarFrictionCurve> ForwardWheelFriction;
    std::shared_ptr<CarFrictionCurve> SidewaysWheelFriction;
    float sidewaysDriftFriction = 0.35f;
    float rearSidewaysGrip = 1.0f;
    bool readUserInput = false;
    engine::Vector3 contactNoraml = engine::Vector3::zero();
    engine::Vector3 contactForward = engine::Vector3::zero();

    virtual void FixCenterOfMass() = 0;
    virtual void DisableCar() = 0;
    virtual void SelectCar() = 0;

    engine::Rigidbody* rigidbody();
    bool lightsOn() const { return _lightOn; }
    void SetLightsOn(bool on) { _lightOn = on; }
    float getSteerL() const { return m_steerL; }
    float getSteerR() const { return m_steerR; }

    void CalculateSteerAngles();
    void Reset();
    void ResetWheels();
    // Inputs, flags, contact state, limits, drag and grip values, steering and both curve
    // records (shared, not copied); not the force tuning, wheels or body.
    void CopyTo(CarControl& other) const;
    // Converts a car built with the engine's wheel colliders to the scripted wheel.
    void UseOldPhysics();

    // A copy (Instantiate) points at its own wheels and gets curve records of its own.
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::Rigidbody> rigidbody_;
};
