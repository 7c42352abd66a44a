/*
 * Declares one car's visual side as a component driven by the start, frame, hit and hit-stay
 * callbacks. Settings come first, then per-wheel and body results as public fields that other code
 * can read directly, then private running state. Wheels are handled by an int index into
 * four-entry arrays, while the pivots, meshes and suspension parts are separate named references.
 */
#pragma once
// The car as seen: places, steers and spins the visible wheels, lays skid marks, computes
// per-wheel skid, smoke and suspension-stress values, collects body impacts and scrapes for
// the car sound, bursts tyres in the modes that allow it and switches the exhaust flame.
#include <array>
#include <vector>

#include "car/vehicle/WheelVisualData.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

// Declared by name only, which is enough for the pointers, references and Ref members below. A
// source file that uses their members must include the full headers itself.
class CarControl;
class CarWheel;
class Skidmarks;
namespace engine {
class Collider;
class Transform;
struct WheelHit;
}

class CarVisuals : public engine::Behaviour {
public:
    bool onGrass = false;
    engine::Ref<engine::Transform> PivotFL, PivotFR, PivotRL, PivotRR;
    engine::Ref<engine::Transform> MeshFL, MeshFR, MeshRL, MeshRR;
    // The order here is right before left, unlike the pivots and meshes above. Assign these by
    // name and never by position.
    engine::Ref<engine::Transform> SuspFR, SuspFL, SuspRR, SuspRL;
    engine::Ref<engine::Transform> SteeringWheel;
    std::vector<engine::Ref<engine::Collider>> ignoredColliders;
    float suspensionoffset = 0.2f;
    float forwardSkidmarksBegin = 1.5f;
    float forwardSkidmarksRange = 1.0f;
    float sidewaysSkidmarksBegin = 1.5f;
    float sidewaysSkidmarksRange = 1.0f;
    float skidmarksWidth = 0.275f;
    float skidmarksOffset = 0.0f;
    bool alwaysDrawSkidmarks = false;
    float forwardSmokeBegin = 5.0f;
    float forwardSmokeRange = 3.0f;
    float sidewaysSmokeBegin = 4.0f;
    float sidewaysSmokeRange = 3.0f;
    float smokeStartTime = 2.0f;
    float smokePeakTime = 8.0f;
    float smokeMaxTime = 10.0f;
    float wheelGroundedBias = 0.02f;
    float steeringWheelMax = 520.0f;
    float impactThreeshold = 0.6f;
    float impactInterval = 0.2f;
    float impactIntervalRandom = 0.4f;
    float impactMinSpeed = 2.0f;
    bool disableRaycast = false;
    bool disableWheelVisuals = false;
    // The default equals the number of entries in wheelExploded, so at 4 it sets no limit below
    // the full set of wheels.
    int maxExplodableTyres = 4;
    // The empty braces zero the sparks and clear the exploded flags, so a new car starts with
    // whole tyres.
    std::array<float, 4> wheelSparks{};
    std::array<bool, 4> wheelExploded{};
    engine::Color smokeColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    float smokeFactor = 1.0f;
    engine::Ref<engine::GameObject> accelerateFire;
    // Static, so one switch is shared by every car: changing it for one changes it for all. It
    // needs a single definition in a source file.
    static bool tyreBurstable;

    float spinRateFL = 0.0f, spinRateFR = 0.0f, spinRateRL = 0.0f, spinRateRR = 0.0f;
    float skidValueFL = 0.0f, skidValueFR = 0.0f, skidValueRL = 0.0f, skidValueRR = 0.0f;
    float suspensionStressFL = 0.0f, suspensionStressFR = 0.0f, suspensionStressRL = 0.0f, suspensionStressRR = 0.0f;
    float skidSumValue = 0.0f;
    // Position, velocity and the soft-surface flag describe one impact, so read them as a set. The
    // drag fields below repeat the pattern, but the discrete drag pair has no flag of its own.
    engine::Vector3 localImpactPosition = engine::Vector3::zero();
    engine::Vector3 localImpactVelocity = engine::Vector3::zero();
    bool localImpactSoftSurface = false;
    engine::Vector3 localDragPosition = engine::Vector3::zero();
    engine::Vector3 localDragVelocity = engine::Vector3::zero();
    bool localDragSoftSurface = false;
    engine::Vector3 localDragPositionDiscrete = engine::Vector3::zero();
    engine::Vector3 localDragVelocityDiscrete = engine::Vector3::zero();
    int explodedTyres = 0;
    bool smokeButtonDisabled = false;

    engine::Ref<CarControl> m_Car;
    engine::Ref<Skidmarks> m_skidmarks;
    // Four entries, so a valid wheel index is 0 to 3; the array's plain indexing does not check
    // this.
    std::array<WheelVisualData, 4> m_wheelData{};

    // Hands out a raw pointer that is null while no skid mark set is assigned, so test it before
    // use.
    Skidmarks* getSkidMark() const { return m_skidmarks.get(); }
    static float RpmToMs(float rpm, float radius);
    static float MsToRpm(float speed, float radius);
    static float Lin2Log(float x);
    static engine::Vector3 Lin2Log(engine::Vector3 v);
    static bool IsHardSurface(const engine::Collider* collider) { return true; }

    void checkTyresState();

    void OnStart() override;
    void OnFrame() override;
    void OnHit(const engine::Collision& collision) override;
    void OnHitStay(const engine::Collision& collision) override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    CarWheel* Tyre(int index) const;
    engine::Transform* Pivot(int index) const;
    // Takes the tyre by pointer, so a wheel without one can be passed in. The grounded, air and
    // smoke helpers take a reference instead, so the null test has to come before they are called.
    float DoWheelVisuals(int index, CarWheel* tyre);
    float GroundedWheel(int index, CarWheel& tyre, const engine::WheelHit& hit);
    void AirWheel(WheelVisualData& wd, CarWheel& tyre);
    void UpdateSmoke(WheelVisualData& wd, CarWheel& tyre, const engine::WheelHit& hit, float d, float t);
    Skidmarks* MarkSet(const CarWheel& tyre) const;
    void DoWheelPosition(int index, float steerAngle);
    void ProcessImpacts();
    void ProcessDrags(engine::Vector3 position, engine::Vector3 velocity, bool scraped);
    void Classify(const engine::Collision& collision, bool first);
    void SmokeButtonCheck();

    // The count and the two sums belong together: they start at zero as a group and must be reset
    // as a group, or a mean taken from them would mix old and new hits.
    int m_impactCount = 0;
    engine::Vector3 m_sumImpactPosition = engine::Vector3::zero();
    engine::Vector3 m_sumImpactVelocity = engine::Vector3::zero();
    float m_lastImpactTime = 0.0f;
    bool m_scraped = false;
    engine::Quaternion m_steeringWheelRest = engine::Quaternion::identity();
    std::vector<int> m_ignoredLayers;
};
