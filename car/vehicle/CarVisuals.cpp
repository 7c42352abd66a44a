/*
 * Computes what the car shows and what its sounds listen to: wheel spin, skid marks, smoke,
 * suspension stress, wheel and steering wheel poses, impacts and scrapes. OnFrame works through
 * the wheels first, then publishes their values, and only then settles the collisions gathered
 * since the last frame. Collision callbacks sort contacts into impacts, which are summed until a
 * batch is released, and scrapes, which are blended in at once. Worn tyres are burst near the end
 * of the frame. Per-wheel data is indexed front left, front right, rear left, rear right
 * throughout.
 */
#include "car/vehicle/CarVisuals.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarSettings.h"
#include "car/vehicle/CarWheel.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "car/vehicle/SkidManager.h"
#include "car/vehicle/Skidmarks.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "world/carTyrePuncher.h"

using engine::Mathf;
using engine::Vector3;

// Shared by all cars. While it is off, tyres neither wear nor burst.
bool CarVisuals::tyreBurstable = false;

namespace {
constexpr int kIgnoreRaycastLayer = 2;
constexpr float kRad2Deg = 57.29578f;

// clamp01 over a window; a zero range gives 0.
float Window(float value, float begin, float range) {
    return range == 0.0f ? 0.0f : Mathf::Clamp01((value - begin) / range);
}

bool OnEngineWheel(const engine::Collider* c) {
    return c && c->gameObject() && c->gameObject()->GetComponent<engine::WheelCollider>();
}
} // namespace

// One turn covers 2 * pi * radius and a minute has 60 seconds, hence the 30: 300 rpm at radius
// 0.35 is about 11 m/s.
float CarVisuals::RpmToMs(float rpm, float radius) { return rpm * Mathf::PI * radius / 30.0f; }

float CarVisuals::MsToRpm(float speed, float radius) { return radius == 0.0f ? 0.0f : speed * 30.0f / (Mathf::PI * radius); }

// Compresses large values and keeps the sign: 9 becomes about 2.3 and -9 about -2.3.
float CarVisuals::Lin2Log(float x) { return Mathf::Sign(x) * std::log(1.0f + std::fabs(x)); }

Vector3 CarVisuals::Lin2Log(Vector3 v) {
    const float length = v.magnitude();
    const float shortened = std::log(1.0f + length);
    // Scales the length only, so the direction stays. A zero vector fails the test and is returned
    // as it is, which avoids dividing by its length.
    return shortened < length ? v * (shortened / length) : v;
}

// The index must be 0 to 3, as it is not checked. The result is null without a controller or when
// that wheel is not set.
CarWheel* CarVisuals::Tyre(int index) const {
    const CarControl* car = m_Car.get();
    if (!car) return nullptr;
    const engine::Ref<CarWheel>* wheels[4] = {&car->WheelFL, &car->WheelFR, &car->WheelRL, &car->WheelRR};
    return wheels[index]->get();
}

engine::Transform* CarVisuals::Pivot(int index) const {
    const engine::Ref<engine::Transform>* pivots[4] = {&PivotFL, &PivotFR, &PivotRL, &PivotRR};
    return pivots[index]->get();
}

void CarVisuals::OnStart() {
    m_Car = GetComponent<CarControl>();
    m_skidmarks = engine::FindObjectOfType<Skidmarks>();
    for (int i = 0; i < 4; ++i) {
        WheelVisualData& wd = m_wheelData[static_cast<std::size_t>(i)];
        wd = WheelVisualData{};
        CarWheel* tyre = Tyre(i);
        engine::Transform* pivot = Pivot(i);
        // The x part in the car's space is the sideways gap between the visible wheel and its
        // physics wheel. DoWheelPosition adds it back, so the visible wheel keeps its place.
        if (tyre && pivot)
            wd.colliderOffset = transform()->InverseTransformDirection(pivot->position() - tyre->transform()->position()).x;
        const bool left = i == 0 || i == 2;
        // Left wheels subtract and right wheels add, so one setting shifts the marks symmetrically
        // on both sides.
        wd.skidmarkOffset = left ? wd.colliderOffset - skidmarksOffset : wd.colliderOffset + skidmarksOffset;
        if (tyre) wd.health = tyre->health;
    }
    if (SteeringWheel) m_steeringWheelRest = SteeringWheel->localRotation();
    m_ignoredLayers.reserve(ignoredColliders.size());
}

void CarVisuals::OnFrame() {
    CarControl* car = m_Car.get();
    // With the controller off, nothing is updated and the published values stay at their last
    // state.
    if (!car || !car->enabled()) return;
    const float dt = engine::Time::deltaTime();

    // 1-2. Wheels.
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) sum += DoWheelVisuals(i, Tyre(i));
    // A skid shows at full value at once and fades only afterwards. A wheel waiting for its next
    // mark reports 0, and the fade bridges those frames. Below 0.01 the value is set to zero,
    // which the smoothing alone would only approach.
    if (sum > 0.0f) {
        skidSumValue = sum;
    } else {
        skidSumValue = Mathf::Lerp(skidSumValue, 0.0f, Mathf::Clamp01(dt * 5.0f));
        if (skidSumValue < 0.01f) skidSumValue = 0.0f;
    }
    const auto& w = m_wheelData;
    // CarSound reads these copies, not the wheel data itself.
    spinRateFL = w[0].angularVelocity, spinRateFR = w[1].angularVelocity;
    spinRateRL = w[2].angularVelocity, spinRateRR = w[3].angularVelocity;
    skidValueFL = w[0].skidValue, skidValueFR = w[1].skidValue, skidValueRL = w[2].skidValue, skidValueRR = w[3].skidValue;
    suspensionStressFL = w[0].suspensionStress, suspensionStressFR = w[1].suspensionStress;
    suspensionStressRL = w[2].suspensionStress, suspensionStressRR = w[3].suspensionStress;

    // 3. Impacts and scrape decay.
    ProcessImpacts();
    // The flag was raised by contacts since the last frame. If there were none the scrape velocity
    // decays, and the flag is then cleared for the next round of contacts.
    if (!m_scraped) ProcessDrags(Vector3::zero(), Vector3::zero(), false);
    m_scraped = false;

    // 4. Wheel positions, with the car's own colliders hidden from the rays.
    m_ignoredLayers.resize(ignoredColliders.size());
    // Each old layer is saved at the same position as its collider, with 0 standing in for a
    // missing one.
    for (std::size_t i = 0; i < ignoredColliders.size(); ++i) {
        engine::Collider* c = ignoredColliders[i].get();
        m_ignoredLayers[i] = c ? c->gameObject()->layer() : 0;
        if (c) c->gameObject()->SetLayer(kIgnoreRaycastLayer);
    }
    DoWheelPosition(0, car->m_steerL);
    DoWheelPosition(1, car->m_steerR);
    DoWheelPosition(2, 0.0f);
    DoWheelPosition(3, 0.0f);
    // Restored backwards because two colliders may sit on one object. The second save then holds
    // the ignore layer, for example 8 followed by 2, and only the reverse order writes the 8 last.
    for (std::size_t i = ignoredColliders.size(); i-- > 0;)
        if (engine::Collider* c = ignoredColliders[i].get()) c->gameObject()->SetLayer(m_ignoredLayers[i]);

    // 5. Steering wheel.
    if (engine::Transform* sw = SteeringWheel.get()) {
        // The sides have their own steering angles, so the one for the direction being steered is
        // used. Half of steerMax turns the wheel by half of steeringWheelMax, with the opposite
        // sign.
        const float a = car->steerInput < 0.0f ? car->m_steerL : car->m_steerR;
        const float angle = car->steerMax == 0.0f ? 0.0f : -steeringWheelMax * a / car->steerMax;
        sw->SetLocalRotation(m_steeringWheelRest * engine::Quaternion::Euler(0.0f, 0.0f, angle));
    }

    // 6-7.
    if (explodedTyres < maxExplodableTyres) checkTyresState();
    if (engine::GameObject* fire = accelerateFire.get()) {
        // Switches only on a change. Negative input does not light the fire, but it does not put
        // out one already burning either.
        if (fire->activeSelf() && car->motorInput == 0.0f) fire->SetActive(false);
        else if (!fire->activeSelf() && car->motorInput > 0.0f) fire->SetActive(true);
    }
}

float CarVisuals::DoWheelVisuals(int index, CarWheel* tyre) {
    if (!tyre) return 0.0f;
    Halvori4::WheelCollider* collider = tyre->getWheelCollider();
    if (!collider) return 0.0f;
    WheelVisualData& wd = m_wheelData[static_cast<std::size_t>(index)];
    float reported = 0.0f;
    if (!disableWheelVisuals && tyre->getGrounded()) {
        reported = GroundedWheel(index, *tyre, tyre->getGroundHit());
    } else {
        // Also taken on the ground when wheel visuals are disabled, so the strip of marks ends and
        // the smoke dies down in that case too.
        AirWheel(wd, *tyre);
        wheelSparks[static_cast<std::size_t>(index)] = 0.0f;
    }
    const engine::Ref<engine::Transform>* meshes[4] = {&MeshFL, &MeshFR, &MeshRL, &MeshRR};
    // Runs for grounded and airborne wheels alike, since both paths have just set the spin. The
    // angle is this frame's share, in degrees.
    if (engine::Transform* mesh = meshes[index]->get())
        mesh->Rotate(Vector3(wd.angularVelocity * kRad2Deg * engine::Time::deltaTime(), 0.0f, 0.0f));
    wd.health = tyre->health;
    return reported;
}

// Derives spin, skid value, marks and smoke for a wheel on the ground and returns the skid value,
// or 0 on frames that wait for the next mark. Load and spin are refreshed every frame, while the
// rest follows the pace of the marks.
float CarVisuals::GroundedWheel(int index, CarWheel& tyre, const engine::WheelHit& hit) {
    WheelVisualData& wd = m_wheelData[static_cast<std::size_t>(index)];
    const Halvori4::WheelCollider& collider = *tyre.getWheelCollider();
    const float dt = engine::Time::deltaTime();

    // 1. Load and ground speed.
    wd.suspensionStress = hit.force - wd.lastSuspensionForce;
    // Stress is the change since the previous frame. AirWheel leaves 0 here, so a landing shows
    // the whole new load as stress, which is what makes the bump sound.
    wd.lastSuspensionForce = hit.force;
    const engine::Rigidbody* body = m_Car->rigidbody();
    wd.wheelVelocity = body ? body->GetPointVelocity(hit.point) : Vector3::zero();
    const engine::Transform* pivot = Pivot(index);
    // In the wheel's own frame z runs along its heading, steering included, and x is sideways
    // slip. Without a pivot the tyre's frame is used.
    wd.groundSpeed = (pivot ? pivot : tyre.transform())->InverseTransformDirection(wd.wheelVelocity);
    wd.groundSpeed.y = 0.0f;

    // 2-3. Surface speed and spin.
    const float d = std::fabs(tyre.motorInput) - std::max(tyre.brakeInput, 0.0f);
    const float peak = tyre.getForwardPeakSlip();
    const float maxSlip = tyre.getForwardMaxSlip();
    const float radius = collider.radius() * tyre.transform()->lossyScale().y;
    float s;
    // In service mode the spin comes straight from the physics wheel. Otherwise it is worked out
    // from d, the drive left after braking.
    if (tyre.serviceMode) {
        s = RpmToMs(collider.rpm(), radius);
    } else if (d >= 0.0f) {
        s = wd.groundSpeed.z;
        // Drive beyond the grip peak becomes extra spin. With d = 3, peak 1 and ground speed 10
        // the surface runs at 12, in the direction of the motor input. At or below the peak the
        // wheel just rolls with the ground.
        if (d > peak) s = std::copysign((d - peak) + std::fabs(wd.groundSpeed.z), tyre.motorInput);
    } else {
        // The range is negative, so the factor falls as braking grows. With peak 1 and maximum 3,
        // net braking of 1 rolls freely, 2 turns at half speed and 3 locks the wheel.
        s = wd.groundSpeed.z * Window(-d, maxSlip, peak - maxSlip);
    }
    wd.angularVelocity = radius == 0.0f ? 0.0f : s / radius;

    // 4. At most one mark per fixed step.
    if (wd.lastSkidmark != -1 && wd.skidmarkTime < engine::Time::fixedDeltaTime()) {
        // While waiting, the skid value, marks and smoke keep their last state. A wheel without a
        // running strip does not wait.
        wd.skidmarkTime += dt;
        return 0.0f;
    }
    // The time since the last mark, or this frame's time if none was saved up. Mark placement and
    // smoke both use it, so they do not depend on how many frames were skipped.
    const float t = wd.skidmarkTime > 0.0f ? wd.skidmarkTime : dt;
    wd.skidmarkTime = 0.0f;

    // 5. Skid value and mark intensity.
    const float forwardRatio = std::fabs(tyre.getForwardSlipRatio());
    const float lockBegin = std::min(forwardSkidmarksBegin, 2.0f);
    float forward = Window(forwardRatio, forwardSkidmarksBegin, forwardSkidmarksRange);
    if (d < 0.0f && forwardRatio >= lockBegin)
        forward = Window(std::fabs(lockBegin + wd.groundSpeed.z), forwardSkidmarksBegin, forwardSkidmarksRange);
    const float sideways = Window(std::fabs(tyre.getSidewaysSlipRatio()), sidewaysSkidmarksBegin, sidewaysSkidmarksRange);
    const auto& spring = collider.suspensionSpring();
    // A collider without a spring gives no load, and with it no skid.
    const float k = spring ? spring->spring() : 0.0f;
    const float load = k > 0.0f ? Mathf::Clamp01(hit.force / k) : 0.0f;
    // The stronger of the two slips counts, not their sum. The load share scales it, so a wheel
    // carrying little weight barely skids: force 3000 on a spring of 12000 gives a quarter.
    wd.skidValue = std::max(forward, sideways) * load;
    float intensity = wd.skidValue;
    // Changes only how marks are drawn. The skid value, and so the sound, still depends on real
    // slip.
    if (alwaysDrawSkidmarks && wd.groundSpeed.magnitude() > 0.01f) intensity = load;

    // 6. Marks.
    Skidmarks* set = MarkSet(tyre);
    if (intensity > 0.0f && set) {
        // Wear is one point per mark, and checkTyresState bursts the tyre once its health falls
        // below zero.
        if (tyreBurstable) tyre.health -= 1.0f;
        wheelSparks[static_cast<std::size_t>(index)] = 1.0f;
        // The last mark's index means something only within the set that returned it, so changing
        // to another set starts a new strip.
        if (wd.markSet != set) wd.lastSkidmark = -1;
        // Placed ahead of the contact point by the distance covered in t, then shifted sideways to
        // the visible wheel.
        const Vector3 at = hit.point + wd.wheelVelocity * t + transform()->right() * wd.skidmarkOffset;
        wd.lastSkidmark = set->AddSkidMark(at, hit.normal, intensity, skidmarksWidth, wd.lastSkidmark);
        wd.markSet = set;
    } else {
        // Ends the strip, so the next skid does not join up with this one.
        wd.lastSkidmark = -1;
        wheelSparks[static_cast<std::size_t>(index)] = 0.0f;
    }

    // 7. Smoke.
    UpdateSmoke(wd, tyre, hit, d, t);
    return wd.skidValue;
}

// The smoke intensity is a running time: it grows by t while the tyre slips, shrinks by t
// otherwise, and is held between 0 and smokeMaxTime.
void CarVisuals::UpdateSmoke(WheelVisualData& wd, CarWheel& tyre, const engine::WheelHit& hit, float d, float t) {
    const float forwardRatio = std::fabs(tyre.getForwardSlipRatio());
    const float lockBegin = std::min(forwardSmokeBegin, 2.0f);
    float f = Window(forwardRatio, forwardSmokeBegin, forwardSmokeRange);
    const float g = Window(std::fabs(tyre.getSidewaysSlipRatio()), sidewaysSmokeBegin, sidewaysSmokeRange) * tyre.getDriftFactor();
    // Drifting lifts the smoke at once instead of letting it build up: g = 0.5 gives at least half
    // of smokePeakTime. Smoke that is already stronger is not reduced.
    if (g > 0.0f) wd.skidSmokeIntensity = std::max(wd.skidSmokeIntensity, g * smokePeakTime);
    if (d < 0.0f && forwardRatio >= lockBegin) {
        f = Window(std::fabs(lockBegin + wd.groundSpeed.z), forwardSmokeBegin, forwardSmokeRange);
        // Smoke from braking starts no lower than this, so it does not have to build from zero.
        if (f > 0.0f) wd.skidSmokeIntensity = std::max(wd.skidSmokeIntensity, smokeStartTime);
    }
    wd.skidSmokeIntensity += std::max(f, g) > 0.0f ? t : -t;
    wd.skidSmokeIntensity = Mathf::Clamp(wd.skidSmokeIntensity, 0.0f, smokeMaxTime);
    const float radius = tyre.getWheelCollider()->radius() * tyre.transform()->lossyScale().y;
    // Half a wheel radius above the contact point, with the same sideways shift as the marks.
    wd.skidSmokePos = hit.point + transform()->up() * (radius * 0.5f) + transform()->right() * wd.skidmarkOffset;
    wd.skidSmokeTime = engine::Time::time();
}

void CarVisuals::AirWheel(WheelVisualData& wd, CarWheel& tyre) {
    const Halvori4::WheelCollider& collider = *tyre.getWheelCollider();
    // One rpm is 6 degrees per second, and the last factor turns degrees into radians: 60 rpm is
    // about 6.28 rad/s.
    wd.angularVelocity = collider.rpm() * 6.0f * 0.017453292f;
    // The first airborne frame shows the lost load as negative stress. After that the saved force
    // is 0, and so is the stress.
    wd.suspensionStress = -wd.lastSuspensionForce;
    wd.lastSuspensionForce = 0.0f;
    wd.skidValue = 0.0f;
    wd.lastSkidmark = -1;
    wd.skidSmokeTime = engine::Time::time();
    const float radius = collider.radius() * tyre.transform()->lossyScale().y;
    // There is no contact point in the air, so the smoke sits at the bottom of the wheel.
    wd.skidSmokePos = tyre.transform()->position() - tyre.transform()->up() * radius;
    wd.skidSmokeIntensity = std::max(0.0f, wd.skidSmokeIntensity - engine::Time::deltaTime());
}

Skidmarks* CarVisuals::MarkSet(const CarWheel& tyre) const {
    // When a manager exists its sets are used, even if the chosen one is missing; the scene's own
    // set serves only without a manager. Grass marks need both the car's and the tyre's grass
    // flag.
    if (SkidManager* manager = SkidManager::instance.get())
        return (onGrass && tyre.onGrass) ? manager->skidMarkGrass.get() : manager->skidMark.get();
    return m_skidmarks.get();
}

void CarVisuals::DoWheelPosition(int index, float steerAngle) {
    CarWheel* tyre = Tyre(index);
    engine::Transform* pivot = Pivot(index);
    if (!tyre || !pivot || !tyre->getWheelCollider()) return;
    const Halvori4::WheelCollider& collider = *tyre->getWheelCollider();
    const engine::Transform* t = tyre->transform();
    const float scale = t->lossyScale().y;
    const Vector3 up = t->up();
    const Vector3 side = transform()->right() * m_wheelData[static_cast<std::size_t>(index)].colliderOffset;

    bool ground;
    Vector3 point;
    if (disableRaycast) {
        ground = tyre->getGrounded();
        point = tyre->getGroundHit().point;
    } else {
        engine::RaycastHit hit;
        // Reaches from the wheel's mount to the bottom of the tyre at full droop. OnFrame has
        // moved the ignored colliders to another layer by now, so that the ray does not stop at
        // the car itself.
        ground = engine::Physics::Raycast(t->position(), -up, hit, (collider.suspensionDistance() + collider.radius()) * scale);
        point = hit.point;
    }
    // The wheel's centre sits one radius above the ground, less a small bias that sinks it in:
    // radius 0.35 with a bias of 0.02 puts it 0.33 up. Off the ground it hangs at the full
    // suspension distance.
    if (ground) pivot->SetPosition(point + up * (collider.radius() * scale - wheelGroundedBias) + side);
    else pivot->SetPosition(t->position() - up * (collider.suspensionDistance() * scale + wheelGroundedBias) + side);
    const Vector3 e = t->localEulerAngles();
    // Steering is added to the tyre's own yaw, and roll about the x axis is left to the mesh,
    // which DoWheelVisuals turns.
    pivot->SetLocalRotation(engine::Quaternion::Euler(0.0f, e.y + steerAngle, e.z));

    const engine::Ref<engine::Transform>* susp[4] = {&SuspFL, &SuspFR, &SuspRL, &SuspRR};
    if (engine::Transform* part = susp[index]->get()) {
        Vector3 p = part->localPosition();
        // Suspension parts follow the wheel's height only and keep their own x and z.
        p.y = pivot->localPosition().y + suspensionoffset;
        part->SetLocalPosition(p);
    }
}

void CarVisuals::OnHit(const engine::Collision& collision) { Classify(collision, true); }

// Contacts that go on are classified too, by their normal speed alone, so scrapes along a
// wall keep feeding the scrape values.
void CarVisuals::OnHitStay(const engine::Collision& collision) { Classify(collision, false); }

void CarVisuals::Classify(const engine::Collision& collision, bool first) {
    CarControl* car = m_Car.get();
    // Without a controller the body on this object is used, so contacts can still be sorted.
    const engine::Rigidbody* body = car ? car->rigidbody() : GetComponent<engine::Rigidbody>();
    if (!body) return;
    int impacts = 0, scrapes = 0;
    Vector3 impactPoint, impactVelocity, scrapePoint, scrapeVelocity;
    // A fast first hit makes all its contacts impacts, even glancing ones whose normal speed is
    // small.
    const bool fast = first && collision.relativeVelocity.magnitude() > impactMinSpeed;
    for (const engine::ContactPoint& c : collision.contacts) {
        // Contacts with wheel colliders are left out, since bumps through the wheels are already
        // covered by the suspension stress.
        if (OnEngineWheel(c.thisCollider) || OnEngineWheel(c.otherCollider)) continue;
        const Vector3 v = body->GetPointVelocity(c.point);
        // Negative means moving into the surface. With a threshold of 0.6, -2 is an impact, 0.3 is
        // a scrape, and 2 is neither because the car is already leaving the surface.
        const float vn = Vector3::Dot(v, c.normal);
        if (vn < -impactThreeshold || fast) {
            ++impacts;
            impactPoint += c.point;
            impactVelocity += collision.relativeVelocity;
        } else if (vn < impactThreeshold) {
            ++scrapes;
            scrapePoint += c.point;
            scrapeVelocity += v;
        }
    }
    if (impacts > 0) {
        const float n = static_cast<float>(impacts);
        // Counts collisions, not contacts: each collision adds the mean of its own contacts. Sums
        // are kept in the car's space, so they stay valid while the car moves before the batch is
        // released.
        ++m_impactCount;
        m_sumImpactPosition += transform()->InverseTransformPoint(impactPoint / n);
        m_sumImpactVelocity += transform()->InverseTransformDirection(impactVelocity / n);
    }
    // One collision can have both kinds of contact, so this is not an alternative to the impact
    // branch.
    if (scrapes > 0) {
        const float n = static_cast<float>(scrapes);
        ProcessDrags(transform()->InverseTransformPoint(scrapePoint / n), transform()->InverseTransformDirection(scrapeVelocity / n),
                     true);
        m_scraped = true;
    }
}

// A scrape pulls the smoothed values towards it; without one the velocity decays.
void CarVisuals::ProcessDrags(Vector3 position, Vector3 velocity, bool scraped) {
    const float dt = engine::Time::deltaTime();
    if (scraped) {
        localDragPosition = Vector3::Lerp(localDragPosition, position, Mathf::Clamp01(dt * 10.0f));
        localDragVelocity = Vector3::Lerp(localDragVelocity, velocity, Mathf::Clamp01(dt * 20.0f));
        localDragSoftSurface = !IsHardSurface(nullptr);
    } else {
        // The position stays where it was, so the fading scrape is still heard from the last place
        // of contact.
        localDragVelocity = Vector3::Lerp(localDragVelocity, Vector3::zero(), Mathf::Clamp01(dt * 10.0f));
    }
}

void CarVisuals::ProcessImpacts() {
    const float now = engine::Time::time();
    // Impacts that come before the interval is over stay in the sums and go out with the next
    // batch.
    if (now - m_lastImpactTime >= impactInterval && m_impactCount > 0) {
        localImpactPosition = m_sumImpactPosition / static_cast<float>(m_impactCount);
        localImpactVelocity = m_sumImpactVelocity;
        localImpactSoftSurface = !IsHardSurface(nullptr);
        localDragPositionDiscrete = localDragPosition;
        localDragVelocityDiscrete = localDragVelocity;
        m_impactCount = 0;
        m_sumImpactPosition = Vector3::zero();
        m_sumImpactVelocity = Vector3::zero();
        // Moving the saved time varies the gap to the next batch: an interval of 0.2 with a random
        // part of 0.4 shifts it by up to 0.08 either way.
        m_lastImpactTime = now + impactInterval * engine::Random::Range(-impactIntervalRandom, impactIntervalRandom);
    } else {
        localImpactPosition = Vector3::zero();
        // An impact is therefore visible for a single frame, which is what lets the listener play
        // it once.
        localImpactVelocity = Vector3::zero();
        localDragVelocityDiscrete = Vector3::zero();
    }
}

void CarVisuals::checkTyresState() {
    if (!tyreBurstable) return;
    for (int i = 0; i < 4; ++i) {
        CarWheel* tyre = Tyre(i);
        auto& exploded = wheelExploded[static_cast<std::size_t>(i)];
        // The flag keeps a burst tyre from being handled again, even though its health stays below
        // zero.
        if (!tyre || exploded || tyre->health >= 0.0f) continue;
        exploded = true;
        auto* puncher = gameObject()->AddComponent<carTyrePuncher>();
        if (puncher) puncher->SendMessage("carPuncher", engine::Value(i), engine::SendMessageOptions::DontRequireReceiver);
        ++explodedTyres;
        SmokeButtonCheck();
        // At most one tyre bursts per call; another worn one waits for the next frame.
        return;
    }
}

void CarVisuals::SmokeButtonCheck() {
    const CarSettings* settings = GetComponent<CarSettings>();
    // Two burst tyres are enough on a car driven by the rear axle. Any other axle, or no settings
    // at all, needs four.
    const int needed = settings && settings->tractionAxle == 1 ? 2 : 4;
    if (smokeButtonDisabled || explodedTyres < needed) return;
    // Set before the message goes out and not cleared here, so the button is disabled only once.
    smokeButtonDisabled = true;
    if (engine::GameObject* main = engine::GameObject::Find("MAIN"))
        main->SendMessage("disableSmokeButton", engine::SendMessageOptions::DontRequireReceiver);
}

void CarVisuals::RemapReferences(const engine::ReferenceMap& map) {
    // These share one reference type, so a single loop covers them; the collider list, the fire
    // and the controller need calls of their own.
    for (auto* r : {&PivotFL, &PivotFR, &PivotRL, &PivotRR, &MeshFL, &MeshFR, &MeshRL, &MeshRR, &SuspFR, &SuspFL, &SuspRR,
                    &SuspRL, &SteeringWheel})
        map.Remap(*r);
    map.Remap(ignoredColliders);
    map.Remap(accelerateFire);
    map.Remap(m_Car);
}
