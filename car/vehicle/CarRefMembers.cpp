// The float members of the car's components, by name, for live tuning.
#include "car/vehicle/CarRefMembers.h"

#include "car/vehicle/CarSettings.h"
#include "car/vehicle/CarWheel.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "car/vehicle/UlvekCarControl.h"
#include "engine/ComponentTypes.h"

namespace {

// The nested table for both friction properties. ControlMembers stores its address, so it has to
// be a static that outlives the call. It is finished before the control table that points to it,
// and so is destroyed after it.
const ZDRefTable& CurveMembers() {
    static const ZDRefTableOf<CarFrictionCurve> table = ZDRefTableOf<CarFrictionCurve>()
        .Field("grip", &CarFrictionCurve::grip)
        .Field("gripRange", &CarFrictionCurve::gripRange)
        .Field("drift", &CarFrictionCurve::drift)
        .Field("driftSlope", &CarFrictionCurve::driftSlope);
    return table;
}

// Only floats and the two curves are listed; the gear, the lights and the ground flags are not.
// The curves are properties because the control holds them by pointer: the getter hands out a
// copy, and a change to one member takes effect only when the whole curve goes back through the
// setter. Inputs and steering angles can be written too, but last only until their usual writer
// runs, such as CalculateSteerAngles for m_steerL.
ZDRefTableOf<UlvekCarControl> ControlMembers() {
    using C = UlvekCarControl;
    // The strings are what lookups match, so renaming a C++ member alone leaves its key as it was.
    ZDRefTableOf<C> t;
    // The control's own tuning and the shared control fields, all reachable by name.
    t.Field("suspenssionForceDamping", &C::suspenssionForceDamping).Field("fixForwardForce", &C::fixForwardForce)
        .Field("fixSideForce", &C::fixSideForce).Field("steerMax", &C::steerMax).Field("motorMax", &C::motorMax)
        .Field("steerInput", &C::steerInput).Field("motorInput", &C::motorInput).Field("brakeInput", &C::brakeInput)
        .Field("handbrakeInput", &C::handbrakeInput).Field("maxSpeed", &C::maxSpeed).Field("stableValue", &C::stableValue)
        .Field("DunesDrag", &C::DunesDrag).Field("m_steerL", &C::m_steerL).Field("m_steerR", &C::m_steerR)
        .Field("m_steerAngleMax", &C::m_steerAngleMax).Field("motorPerformancePeak", &C::motorPerformancePeak)
        .Field("airDrag", &C::airDrag).Field("sidewaysDriftFriction", &C::sidewaysDriftFriction)
        .Field("rearSidewaysGrip", &C::rearSidewaysGrip)
        .Property("ForwardWheelFriction", &C::forwardFriction, &C::SetForwardFriction, &CurveMembers())
        .Property("SidewaysWheelFriction", &C::sidewaysFriction, &C::SetSidewaysFriction, &CurveMembers())
        .Field("brakeMax", &C::brakeMax).Field("pingFactor", &C::pingFactor).Field("autoSteerLevel", &C::autoSteerLevel)
        .Field("antiRollLevel", &C::antiRollLevel).Field("motorForceFactor", &C::motorForceFactor)
        .Field("motorBalance", &C::motorBalance).Field("brakeForceFactor", &C::brakeForceFactor)
        .Field("brakeBalance", &C::brakeBalance).Field("staticFrictionMax", &C::staticFrictionMax)
        .Field("frontSidewaysGrip", &C::frontSidewaysGrip).Field("frictionDrag", &C::frictionDrag)
        .Field("rollingFrictionSlip", &C::rollingFrictionSlip).Field("m_motorSlip", &C::m_motorSlip)
        .Field("m_brakeSlip", &C::m_brakeSlip).Field("m_frontMotorSlip", &C::m_frontMotorSlip)
        .Field("m_frontBrakeSlip", &C::m_frontBrakeSlip).Field("m_rearMotorSlip", &C::m_rearMotorSlip)
        .Field("m_rearBrakeSlip", &C::m_rearBrakeSlip).Field("m_maxRollAngle", &C::m_maxRollAngle);
    return t;
}

// Each table has its own names, so motorInput here is the wheel's value and does not clash with
// the control's motorInput.
ZDRefTableOf<CarWheel> WheelMembers() {
    using W = CarWheel;
    ZDRefTableOf<W> t;
    t.Field("stabilityValue", &W::stabilityValue).Field("motorInput", &W::motorInput).Field("brakeInput", &W::brakeInput)
        .Field("motorForceFactor", &W::motorForceFactor).Field("brakeForceFactor", &W::brakeForceFactor)
        .Field("sidewaysForceFactor", &W::sidewaysForceFactor).Field("sidewaysDriftFriction", &W::sidewaysDriftFriction)
        .Field("performancePeak", &W::performancePeak).Field("staticFrictionMax", &W::staticFrictionMax)
        .Field("health", &W::health).Field("m_forwardSlipRatio", &W::m_forwardSlipRatio)
        .Field("m_sidewaysSlipRatio", &W::m_sidewaysSlipRatio).Field("m_driftFactor", &W::m_driftFactor)
        .Field("m_DeltaTimeFactor", &W::m_DeltaTimeFactor);
    return t;
}

// Properties go through the collider's own functions, while plain fields are reached directly with
// no setter run. rpm, forwardSlip and sidewaysSlip have a null setter, so they can be read but not
// written; the fields beside them, such as m_sidewaysSlip, have no such limit.
ZDRefTableOf<Halvori4::WheelCollider> ColliderMembers() {
    using H = Halvori4::WheelCollider;
    ZDRefTableOf<H> t;
    t.Property("radius", &H::radius, &H::SetRadius).Property("suspensionDistance", &H::suspensionDistance, &H::SetSuspensionDistance)
        .Property("mass", &H::mass, &H::SetMass).Property("motorTorque", &H::motorTorque, &H::SetMotorTorque)
        .Property("brakeTorque", &H::brakeTorque, &H::SetBrakeTorque).Property("steerAngle", &H::steerAngle, &H::SetSteerAngle)
        .Property("rpm", &H::rpm, nullptr).Property("forwardSlip", &H::forwardSlip, nullptr)
        .Property("sidewaysSlip", &H::sidewaysSlip, nullptr)
        .Field("m_forwardSlip_byMoving", &H::m_forwardSlip_byMoving).Field("m_forwardSlip_byMotor", &H::m_forwardSlip_byMotor)
        .Field("m_forwardSlip_byBrake", &H::m_forwardSlip_byBrake).Field("m_total_forwardSlip", &H::m_total_forwardSlip)
        .Field("m_sidewaysSlip", &H::m_sidewaysSlip).Field("m_angularVelocity", &H::m_angularVelocity)
        .Field("m_suspensionCompression", &H::m_suspensionCompression)
        .Field("m_suspensionCompressionPrev", &H::m_suspensionCompressionPrev).Field("worldRadius", &H::worldRadius)
        .Field("worldSuspensionDistance", &H::worldSuspensionDistance).Field("springForce", &H::springForce)
        .Field("oldSpringForce", &H::oldSpringForce).Field("forward_force", &H::forward_force)
        .Field("side_force", &H::side_force);
    return t;
}

// UseOldPhysics sets stabilizerFactor to 4, so a value tuned before that conversion is lost.
ZDRefTableOf<CarSettings> SettingsMembers() {
    ZDRefTableOf<CarSettings> t;
    t.Field("stabilizerFactor", &CarSettings::stabilizerFactor).Field("espLevel", &CarSettings::espLevel);
    return t;
}

} // namespace

// Without a record this reads as the default curve: grip 800, range 5, drift 150, slope 0.
CarFrictionCurve UlvekCarControl::forwardFriction() const { return ForwardWheelFriction ? *ForwardWheelFriction : CarFrictionCurve{}; }
// Copies into the existing record instead of replacing the pointer, so every holder of it gets the
// new values. Without a record the value is dropped.
void UlvekCarControl::SetForwardFriction(CarFrictionCurve c) {
    if (ForwardWheelFriction) *ForwardWheelFriction = c;
}
CarFrictionCurve UlvekCarControl::sidewaysFriction() const { return SidewaysWheelFriction ? *SidewaysWheelFriction : CarFrictionCurve{}; }
void UlvekCarControl::SetSidewaysFriction(CarFrictionCurve c) {
    if (SidewaysWheelFriction) *SidewaysWheelFriction = c;
}

// Built on the first call and shared by all instances, since it describes members and holds no
// per-object values.
const ZDRefTable& UlvekCarControl::RefMembers() const {
    static const ZDRefTableOf<UlvekCarControl> table = ControlMembers();
    return table;
}
const ZDRefTable& CarWheel::RefMembers() const {
    static const ZDRefTableOf<CarWheel> table = WheelMembers();
    return table;
}
const ZDRefTable& Halvori4::WheelCollider::RefMembers() const {
    static const ZDRefTableOf<Halvori4::WheelCollider> table = ColliderMembers();
    return table;
}
const ZDRefTable& CarSettings::RefMembers() const {
    static const ZDRefTableOf<CarSettings> table = SettingsMembers();
    return table;
}

// Ties each type to the text it is looked up by, so this has to run before the first lookup by
// name. The scripted collider is registered with a dot, not the C++ double colon, so lookups must
// use that spelling.
void RegisterCarComponentTypes() {
    engine::ComponentTypes::Register<UlvekCarControl>("UlvekCarControl");
    engine::ComponentTypes::Register<CarWheel>("CarWheel");
    engine::ComponentTypes::Register<Halvori4::WheelCollider>("Halvori4.WheelCollider");
    engine::ComponentTypes::Register<CarSettings>("CarSettings");
}
