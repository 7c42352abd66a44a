#pragma once
// The vehicle controller: each physics step turns the driver inputs into motor and brake
// slips for the four tyres, steers the front wheels and applies drag; each frame it computes
// the Ackermann angles and the contact plane under the car.
#include <string>
#include <vector>

#include "car/vehicle/CarControl.h"
#include "core/ZDRef.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

class CarAntiRollBar;

enum class CarType { RearWheel = 0, FourWheel = 1 };

class UlvekCarControl : public ZDRefObject, public CarControl {   // ZDRefObject first: its tables cast from its address
public:
    std::vector<std::string> wheelsHitMaterial;
    engine::Ref<CarAntiRollBar> AntiRollFront;
    engine::Ref<CarAntiRollBar> AntiRollRear;
    engine::Ref<engine::GameObject> CenterOfMass;
    bool optimized = false;
    float brakeMax = 1.0f;
    float pingFactor = 1.0f;
    float autoSteerLevel = 1.0f;
    bool autoMotorMax = true;
    bool autoBrakeMax = true;
    float antiRollLevel = 1.0f;
    float motorForceFactor = 1.0f;
    float motorBalance = 0.5f;
    float brakeForceFactor = 1.5f;
    float brakeBalance = 0.5f;
    float staticFrictionMax = 1500.0f;
    float frontSidewaysGrip = 1.0f;
    float frictionDrag = 30.0f;
    float rollingFrictionSlip = 0.075f;
    bool tractionV3 = false;
    int stopFrictionDragMax = 4000;
    int runFrictionDragMax = 30;
    CarType carType = CarType::FourWheel;
    float m_motorSlip = 0.0f;
    float m_brakeSlip = 0.0f;
    float m_frontMotorSlip = 0.0f;
    float m_frontBrakeSlip = 0.0f;
    float m_rearMotorSlip = 0.0f;
    float m_rearBrakeSlip = 0.0f;
    float m_maxRollAngle = 45.0f;
    bool wheelFlOnWall = false;
    bool wheelFrOnWall = false;
    bool wheelRlOnWall = false;
    bool wheelRrOnWall = false;

    // The curve records by value, for tuning by name (writes keep them shared with the tyres).
    CarFrictionCurve forwardFriction() const;
    void SetForwardFriction(CarFrictionCurve curve);
    CarFrictionCurve sidewaysFriction() const;
    void SetSidewaysFriction(CarFrictionCurve curve);
    const ZDRefTable& RefMembers() const override;

    void FixCenterOfMass() override;
    void DisableCar() override;
    void SelectCar() override;

    std::string getGear() const;
    float getMaxRollAngle() const { return m_maxRollAngle; }
    void setSirenOn(bool on);
    void setLightsOn(bool on);
    void setHazardsOn(bool on);
    void setFlagOut(bool on);
    void setHonkHorn(bool on);

    void ApplyCommonParameters(CarWheel& wheel);
    void ApplyFrontParameters(CarWheel& wheel);
    void ApplyRearParameters(CarWheel& wheel);
    void ApplyTraction(CarWheel& wheel, float motorSlip, float brakeSlip, float handbrake, int wheelIndex);
    void ApplyEnabled(CarWheel* wheel, bool enabled);

    void OnActivated() override;
    void OnDeactivated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine StartUp();
};
