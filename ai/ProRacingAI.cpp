/*
 * Drives a car by turning its pose into throttle, brake and steering, either along a racing line
 * or straight at an override destination. Init or SetRacingLine must run first: they sample each
 * line into evenly spaced nodes with a k-d tree over them. GetInput then finds the nearest node,
 * converts it to a fraction of the track, looks ahead for a target speed and angle, and afterwards
 * updates the stuck timers, respawning and lap count. Each call adds one fixed time step to those
 * timers, so it belongs once in every physics step. While an override destination is set,
 * GetInput, Respawn and Draw take their other branch.
 */
#include "ai/ProRacingAI.h"

#include <cmath>
#include <string>

#include "ai/BaseRacingLine.h"
#include "ai/KDTree.h"
#include "ai/MathHelper.h"
#include "ai/RacingLine.h"
#include "ai/Vector3Spline.h"
#include "core/Debug.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/NavMeshAgent.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kDegToRad = 0.0174532924f;

// The sector values at t and over t1..t2; the last sector where the line has none.
TrackSector SectorAt(BaseRacingLine& line, float t) {
    if (auto s = line.GetTrackInformation(t)) return *s;
    // Needs a line with at least one sector, since back() on an empty list is undefined.
    return line.sectors().back();
}

TrackSector SectorOver(BaseRacingLine& line, float t1, float t2) {
    if (auto s = line.GetTrackInformation(t1, t2)) return *s;
    return line.sectors().back();
}

// Edge avoidance share between 0.75 x border and 0.75 x wall.
float EdgeShare(float d, float border, float wall) {
    const float lo = 0.75f * border;
    const float hi = 0.75f * wall;
    // Equal limits would divide by zero. With border 4 and wall 8 the share rises from 0 at
    // distance 3 to 1 at 6, so 4.5 gives 0.5.
    if (hi == lo) return 0.0f;
    return Mathf::Clamp((d - lo) / (hi - lo), 0.0f, 1.0f);
}

} // namespace

// Rebuilds the list of lines from racingLineFiles, or from the scene when there are none. A null
// body is accepted and leaves transform empty, which makes GetInput return early.
void ProRacingAI::Init(engine::Rigidbody* body) {
    rigidbody = engine::Ref<engine::Rigidbody>(body);
    transform = engine::Ref<engine::Transform>(body ? body->transform() : nullptr);
    racingLineInformation.clear();
    if (racingLineFiles.empty()) {
        for (BaseRacingLine* line : engine::FindObjectsOfType<BaseRacingLine>()) {
            RacingLineInformation info;
            info.racingLine = engine::Ref<BaseRacingLine>(line);
            racingLineInformation.push_back(std::move(info));
        }
    } else {
        for (const auto& asset : racingLineFiles) {
            RacingLineInformation info;
            if (asset) {
                auto* holder = engine::GameObject::Create(asset->name());
                info.racingLine = engine::Ref<BaseRacingLine>(BaseRacingLine::FromJson(asset->text(), holder));
            }
            // Pushed even for an empty asset, so positions in this list keep matching those in
            // racingLineFiles.
            racingLineInformation.push_back(std::move(info));
        }
    }
    for (RacingLineInformation& info : racingLineInformation)
        if (info.racingLine) Sample(info);
    // Has to be last, because the index is clamped against the finished list.
    SetCurrentRacingLine(_currentRacingLine);
}

// Appends to info.nodes, so it expects a fresh entry. Node i lies at fraction i * step, the
// relation GetInput uses to turn a tree index back into a place on the track.
void ProRacingAI::Sample(RacingLineInformation& info) const {
    BaseRacingLine& line = *info.racingLine;
    info.trackLength = Vector3Spline::instance()->GetDistance(line.racingLinePositionControlPoints(), line.closedPath, 0.0f, 1.0f);
    // Written as a negation so that NaN is caught too. Returning here leaves no nodes and no tree,
    // and GetInput then does nothing for this line.
    if (!(info.trackLength > 0.0f) || !std::isfinite(info.trackLength)) {
        Debug::LogWarning("ProRacingAI : the racing line has no length, it cannot be driven");
        return;
    }
    // The spacing as a fraction of the line: a margin of 2 on a length of 1000 gives 0.002, about
    // 500 nodes.
    info.step = marginOfError / info.trackLength;
    float t = 0.0f;
    do {
        info.nodes.push_back(line.GetNode(t));
        const float next = t + info.step;
        // A step that is zero, negative, NaN or too small to change a float near t would otherwise
        // loop forever.
        if (!(next > t)) {
            Debug::LogWarning("ProRacingAI : the sampling step no longer moves along the line, sampling stopped");
            break;
        }
        t = next;
    } while (t < 1.0f);
    std::vector<Vector3> points;
    points.reserve(info.nodes.size());
    for (const RacingLineNode& n : info.nodes) points.push_back(n.position);
    // The points go in node order, so an index returned by the tree is also an index into nodes.
    info.nodeTree = KDTree::MakeFromPoints(points);
}

// The pointer leads into the vector and is valid only until the list is rebuilt. An index of -1,
// set for an empty list, gives null.
const ProRacingAI::RacingLineInformation* ProRacingAI::Current() const {
    if (_currentRacingLine < 0 || _currentRacingLine >= static_cast<int>(racingLineInformation.size())) return nullptr;
    return &racingLineInformation[static_cast<std::size_t>(_currentRacingLine)];
}

BaseRacingLine* ProRacingAI::racingLine() const { return Current() ? Current()->racingLine.get() : nullptr; }
const std::vector<RacingLineNode>* ProRacingAI::nodes() const { return Current() ? &Current()->nodes : nullptr; }
const KDTree* ProRacingAI::nodeTree() const { return Current() ? Current()->nodeTree.get() : nullptr; }
float ProRacingAI::step() const { return Current() ? Current()->step : 0.0f; }
float ProRacingAI::trackLength() const { return Current() ? Current()->trackLength : 0.0f; }

void ProRacingAI::SetCurrentRacingLine(int index) {
    const int count = static_cast<int>(racingLineInformation.size());
    _currentRacingLine = count == 0 ? -1 : Mathf::Clamp(index, 0, count - 1);
    // A fraction from another line would make GetInput's jump test compare unrelated places; -1
    // switches that test off for the next call.
    previousTrackPercentage = -1.0f;
}

// Replaces the whole list with this one line, so whatever index was current becomes 0. A null line
// still takes an entry, which GetInput and Respawn skip.
void ProRacingAI::SetRacingLine(BaseRacingLine* line) {
    racingLineInformation.clear();
    RacingLineInformation info;
    info.racingLine = engine::Ref<BaseRacingLine>(line);
    if (info.racingLine) Sample(info);
    racingLineInformation.push_back(std::move(info));
    previousTrackPercentage = -1.0f;
    _trackPercentage = -1.0f;
    timeStuck = 0.0f;
    timeWrongWay = 0.0f;
    SetCurrentRacingLine(_currentRacingLine);
    Debug::Log("Current Racing Line is : " + std::to_string(_currentRacingLine) + "  " +
               std::to_string(racingLineInformation.size()));
}

engine::Transform* ProRacingAI::OvrideDest() const { return mOvrideDest.get(); }

void ProRacingAI::SetOvrideDest(engine::Transform* destination) {
    mOvrideDest = engine::Ref<engine::Transform>(destination);
    // Looked up only while no agent is held. A null destination ends the override but leaves the
    // agent's own destination as it was.
    if (!navMeshAgent && transform)
        navMeshAgent = engine::Ref<engine::NavMeshAgent>(transform->gameObject()->GetComponent<engine::NavMeshAgent>());
    if (navMeshAgent && destination) navMeshAgent->SetDestination(destination->position() - Vector3(0.0f, 105.0f, 0.0f));
}

// Requires a transform; without a rigidbody the car counts as standing still.
ProRacingAI::Pose ProRacingAI::CarPose() const {
    Pose pose;
    pose.position = transform->position();
    pose.rotation = transform->rotation();
    pose.velocity = rigidbody ? rigidbody->velocity() : Vector3::zero();
    pose.forward = pose.rotation * Vector3::forward();
    pose.up = pose.rotation * Vector3::up();
    return pose;
}

// T must be above zero. For T = 20 throttle is full below 18, falls to 0.5 at 19.5 and reaches 0
// at 21; the brake starts there, is 0.5 at 21.5 and full from 22. The ramps meet at 21, so neither
// control jumps.
void ProRacingAI::SpeedControl(float v, float T, Controls& c) {
    if (v < 0.9f * T) {
        c.throttle = 1.0f;
        c.brake = 0.0f;
    } else if (v < 1.05f * T) {
        c.throttle = 1.0f - (v - 0.9f * T) / (0.15f * T);
        c.brake = 0.0f;
    } else {
        c.throttle = 0.0f;
        c.brake = v < 1.1f * T ? (v - 1.05f * T) / (0.05f * T) : 1.0f;
    }
}

float ProRacingAI::SteeringCurve(float angle) const {
    const float sign = angle >= 0.0f ? 1.0f : -1.0f;
    // The sign is kept apart because pow of a negative base with a fractional exponent is NaN.
    // Sensibility 1 gives exponent 1, so 30 degrees steers 0.5; sensibility 0.5 gives exponent 1.5
    // and about 0.35. Past 90 degrees the sine falls again, so 150 degrees steers like 30.
    return sign * std::pow(std::fabs(std::sin(angle * kDegToRad)), (1.0f / traits.steeringSensibility + 1.0f) * 0.5f);
}

// Corrects controls that are already set: throttle can only go down and brake only up, so it has
// to run after SpeedControl and the steering choice.
void ProRacingAI::Drift(const Vector3& forward, const Vector3& velocity, const Vector3& up, Controls& c) {
    const float dt = engine::Time::fixedDeltaTime();
    if (velocity.magnitude() <= 4.0f) {
        _driftingTime = 0.0f;
        return;
    }
    const float s = std::sin(MathHelper::GetAngle(forward, velocity, up) * kDegToRad);
    if (std::fabs(s) > std::sin(traits.driftThreshold * kDegToRad)) {
        // With driftBraking 1 and a slip of 30 degrees, s and x are both 0.5: throttle is capped
        // at 0.25 and brake raised to at least 0.25.
        const float x = (traits.driftBraking + 1.0f) * 0.5f * s;
        c.throttle = Mathf::Min(c.throttle, std::fabs(1.0f - x) * 0.5f);
        c.brake = Mathf::Max(c.brake, std::fabs(x) * 0.5f);
        // s has the sign of the slip angle, so this steers towards the direction of travel.
        c.steering = c.steering + (traits.driftCounterSteering + 1.0f) * 0.5f * s;
        _driftingTime += dt;
    } else {
        _driftingTime = 0.0f;
    }
}

// The early returns leave p untouched, so the caller keeps its previous values.
void ProRacingAI::GetInput(InputParameters& p) {
    if (mOvrideDest) {
        GetInputO(p);
        return;
    }
    const RacingLineInformation* info = Current();
    if (!info || !info->nodeTree || !info->racingLine || !transform) return;
    BaseRacingLine& line = *info->racingLine;
    const Pose car = CarPose();
    const int nearest = info->nodeTree->FindNearest(car.position);
    if (nearest < 0) return;   // farther than the search reaches from every node
    // Releases the hand brake once after an override ends; later calls leave handBreak to the
    // caller.
    if (overrideHandBrakeSet_) {
        p.handBreak = 0.0f;
        overrideHandBrakeSet_ = false;
    }
    const float dt = engine::Time::fixedDeltaTime();
    const float g = engine::Physics::gravity().magnitude();
    const bool flat = distance == Distance::Distance2D;

    // Track fraction, held to the distance travelled when the nearest node jumps.
    float t = info->step * static_cast<float>(nearest);
    if (previousTrackPercentage >= 0.0f && !respawn.allowShortcuts) {
        const float e = std::fabs(t - previousTrackPercentage);
        // The smaller of e and 1 - e is the distance round a loop, so 0.98 to 0.02 counts as 0.04
        // and passes. A move from 0.3 to 0.5 is refused; at speed 20, a 0.02 time step and length
        // 1000 the fraction advances by 0.0004 instead.
        if (Mathf::Min(e, 1.0f - e) > 0.1f) t = previousTrackPercentage + car.velocity.magnitude() * dt / info->trackLength;
    }
    previousTrackPercentage = t;

    const TrackSector s1 = SectorAt(line, t);
    // Traits scale as (trait + 1) / 2: 0 gives half the sector value, 1 all of it. The floors keep
    // the look-ahead above zero and grip usable as a divisor.
    const float a1 = Mathf::Max(s1.lookAheadDistance * 0.5f * (traits.anticipation + 1.0f), 0.0001f);
    // The first look-ahead only sets the stretch over which sector values are gathered; the result
    // supplies the look-ahead, grip and deceleration actually used.
    const TrackSector s2 = SectorOver(line, t, t + a1);
    const float a2 = Mathf::Max(s2.lookAheadDistance * 0.5f * (traits.anticipation + 1.0f), 0.0001f);
    const float grip = Mathf::Max(s2.gripModifier * 0.5f * (traits.speed + 1.0f), 0.0001f);
    const float decel = Mathf::Max(s2.decelerationModifier * 0.5f * (traits.aggressiveness + 1.0f), 0.0001f);

    // Of the current node its position, rotation and edges are used; of the look-ahead node
    // only its position and speed.
    RacingLineNode N;
    N.position = line.InterpolateRacingLinePosition(t);
    N.rotation = line.InterpolateRacingLineRotation(t);
    line.InterpolateEdgeDistances(t, N.leftBorderDistance, N.rightBorderDistance, N.leftWallDistance, N.rightWallDistance);
    RacingLineNode N2;
    N2.position = line.InterpolateRacingLinePosition(t + a2);
    N2.maxSpeed = line.InterpolateMaxSpeed(t + a2);
    // Kept as members because Draw shows them later.
    originPosition = car.position;
    originRotation = car.rotation;
    destinationPosition = N2.position;
    currentNodePosition = N.position;
    currentNodeRotation = N.rotation;
    Vector3 BL = N.GetLeftBorderPosition(), BR = N.GetRightBorderPosition();
    Vector3 WL = N.GetLeftWallPosition(), WR = N.GetRightWallPosition();
    Vector3 V = car.velocity;
    // Must follow the border and wall positions, which need the node's full rotation, and precede
    // every distance and angle below. Putting all points at the car's height and levelling both
    // rotations makes those measurements purely horizontal.
    if (flat) {
        for (Vector3* h : {&destinationPosition, &currentNodePosition, &BL, &BR, &WL, &WR}) h->y = car.position.y;
        V.y = 0.0f;
        originRotation = MathHelper::Facing(Vector3(car.forward.x, 0.0f, car.forward.z));
        Vector3 nodeForward = currentNodeRotation * Vector3::forward();
        nodeForward.y = 0.0f;
        currentNodeRotation = MathHelper::Facing(nodeForward);
    }

    const float v = V.magnitude();
    const MathHelper::Turn turn = MathHelper::GetTurn(originPosition, originRotation, destinationPosition);
    const float T = MathHelper::GetMaxSpeed(originPosition, originRotation, destinationPosition, N2.maxSpeed, grip, decel, g,
                                            turn);
    const float Rg = turn.radius;
    const float Rv = MathHelper::GetCircleRadius(v, grip, g);

    const Vector3 F1 = originRotation * Vector3::forward();
    const Vector3 U1 = originRotation * Vector3::up();
    const float angle = turn.angle;
    const float sign = angle >= 0.0f ? 1.0f : -1.0f;
    // Negative means the car is on the left border's side of the line, positive the right; the
    // edge and wall tests depend on this sign.
    const float side = MathHelper::GetAngle(currentNodeRotation * Vector3::forward(), originPosition - currentNodePosition,
                                            currentNodeRotation * Vector3::up());
    const float d = (currentNodePosition - originPosition).magnitude();
    const float lb = (currentNodePosition - BL).magnitude();
    const float rb = (currentNodePosition - BR).magnitude();
    const float lw = (currentNodePosition - WL).magnitude();
    const float rw = (currentNodePosition - WR).magnitude();

    Controls c;
    // 3.6 turns metres per second into km/h. A car moving faster than 10 keeps normal driving even
    // when it faces away from the destination.
    if (std::fabs(angle) < 90.0f || v * 3.6f > 10.0f) {
        SpeedControl(v, T, c);
        // If grip at this speed needs a wider circle than the path offers, steer fully. At speed
        // 20 with grip 1 and gravity 9.81, Rv is 40.8, so a path radius of 30 gives full lock. An
        // infinite or NaN Rg fails the comparison and uses the curve.
        c.steering = Rv > Rg ? sign : SteeringCurve(angle);
        if (traits.avoidTrackLimits && d > vehicleSize * 0.25f) {
            const float kb = traits.trackLimitsBraking * 0.1f;
            // -1 means no edge is near, as EdgeShare itself returns 0 to 1.
            float k = -1.0f;
            float direction = 0.0f;
            if (side < 0.0f && d > 0.75f * lb) {
                k = EdgeShare(d, lb, lw);
                direction = 1.0f;
            } else if (side > 0.0f && d > 0.75f * rb) {
                k = EdgeShare(d, rb, rw);
                direction = -1.0f;
            }
            if (k >= 0.0f) {
                // With trackLimitsBraking 1 and k 0.5, throttle is multiplied by 0.95 and brake by
                // 1.05; a brake of 0 stays 0. The steering term points back towards the line.
                c.throttle *= 1.0f - kb * k;
                c.brake *= 1.0f + kb * k;
                c.steering += direction * traits.trackLimitsSteering * k;
            }
        }
    } else {
        // Facing away from the destination at walking pace: turn round.
        const float a3 = MathHelper::GetAngle(F1, currentNodePosition - originPosition, U1);
        // Judged against the current node, not the look-ahead destination.
        const bool ahead = std::fabs(a3) < 40.0f;
        c.throttle = ahead ? 1.0f : 0.0f;
        c.brake = ahead ? 0.0f : 1.0f;
        c.steering = angle < 0.0f && ahead ? -1.0f : 1.0f;
    }
    Drift(F1, V, U1, c);

    if (respawn.respawnOnStuck && v < respawn.maxRespawnSpeed / 3.6f) timeStuck += dt;
    else timeStuck = 0.0f;
    if (std::fabs(angle) > 90.0f && respawn.respawnOnStuck) {
        // The timer is zero only at the start of a wrong-way spell, so each spell is counted once.
        if (timeWrongWay == 0.0f) ++_wrongWayCount;
        timeWrongWay += dt;
    } else {
        timeWrongWay = 0.0f;
    }
    // Written before any respawn, so the step that respawns still hands over its driving commands.
    p.throttle = c.throttle;
    p.brake = c.brake;
    p.steering = c.steering;

    const bool beyondWall = (side < 0.0f && d > lw) || (side > 0.0f && d > rw);
    if ((respawn.respawnOnStuck && timeStuck > respawn.timeStuckTillRespawn) ||
        (respawn.respawnOnWrongWay && timeWrongWay > respawn.timeWrongWayTillRespawn) ||
        (respawn.respawnOutOfLimits && beyondWall))
        Respawn();

    _trackPercentage = t;
    _racingLineDistance = d;
    _isOutOfTrack = (side < 0.0f && d > lb) || (side > 0.0f && d > rb);

    if (t >= 0.98f && !line.closedPath) {
        Debug::Log("Respawn Respawn Respawn");
        // Cleared before the call so that Respawn picks its node by the car's position instead of
        // by fraction.
        previousTrackPercentage = -1.0f;
        _trackPercentage = -1.0f;
        Respawn();
    }
    CountLaps();
}

void ProRacingAI::CountLaps() {
    // A change above 0.1 in one step is taken as crossing the start: 0.99 to 0.01 adds a lap. Its
    // reverse, or another large jump, takes one off.
    if (std::fabs(_trackPercentage - _oldTrackPercentage) > 0.1f) {
        if (_trackPercentage < 0.1f && _oldTrackPercentage > 0.9f) {
            ++_lapNumber;
        } else {
            --_lapNumber;
            Debug::LogWarning("There is wrong : may be you did not start driving car from start point or you drive in wrong way");
        }
    }
    _oldTrackPercentage = _trackPercentage;
}

// Relies on GetInput having checked mOvrideDest.
void ProRacingAI::GetInputO(InputParameters& p) {
    if (!transform) return;
    const Pose car = CarPose();
    const float dt = engine::Time::fixedDeltaTime();
    const Vector3 D = mOvrideDest->position() - car.position;
    const float angle = MathHelper::GetAngle(car.forward, D, car.up);
    const float dist = D.magnitude();
    const float v = car.velocity.magnitude();
    // Within 20 degrees the target of 100 leaves throttle full up to speed 90; otherwise the car
    // slows to 5 or 7 to turn.
    const float T = std::fabs(angle) <= 20.0f ? 100.0f : (dist < 10.0f ? 5.0f : 7.0f);

    Controls c;
    SpeedControl(v, T, c);
    c.steering = SteeringCurve(angle);
    float handBreak = 0.0f;
    if (std::fabs(angle) > 90.0f || (std::fabs(angle) > 10.0f && dist < 10.0f)) {
        // Amplifies the curve for a tight turn: at sensibility 1, 30 degrees goes from 0.5 to 5.
        c.steering *= 10.0f;
        handBreak = 1.0f;
    }
    Drift(car.forward, car.velocity, car.up, c);
    if (v < respawn.maxRespawnSpeed / 3.6f) timeStuck += dt;
    else timeStuck = 0.0f;
    if (timeStuck > respawn.timeStuckTillRespawn) {
        Respawn();
        // Replaces the commands worked out above, so the car is held after being placed.
        c.steering = 0.0f;
        c.throttle = 0.0f;
        c.brake = 1.0f;
    }
    p.throttle = c.throttle;
    p.brake = c.brake;
    p.steering = c.steering;
    p.handBreak = handBreak;
    overrideHandBrakeSet_ = true;
}

void ProRacingAI::Respawn() {
    if (mOvrideDest) {
        RespawnO();
        return;
    }
    const RacingLineInformation* info = Current();
    if (!info || !info->racingLine || info->nodes.empty() || !transform) return;
    const Vector3 P = transform->position();
    RacingLineNode node;
    if (previousTrackPercentage >= 0.0f) {
        // The stored fraction is preferred because it has passed the jump test; position is used
        // only when there is none, with the first node as fallback.
        node = info->racingLine->GetNode(previousTrackPercentage);
    } else {
        const int i = info->nodeTree ? info->nodeTree->FindNearest(P) : -1;
        node = info->nodes[static_cast<std::size_t>(i >= 0 ? i : 0)];
    }
    timeStuck = 0.0f;
    timeWrongWay = 0.0f;
    // In 2D the car keeps its own height, since node heights are ignored there.
    const float height = distance == Distance::Distance3D ? node.position.y : P.y;
    Place(Vector3(node.position.x, height, node.position.z) + Vector3::up() * respawn.respawnHeightOffset, node.rotation);
}

void ProRacingAI::RespawnO() {
    if (!transform) return;
    const Vector3 P = transform->position();
    Vector3 target = P;
    engine::GameObject* arena = engine::GameObject::Find("AreanaCenter");
    if (arena && arena->transform()->childCount() > 0) {
        const Vector3 c = arena->transform()->position();
        const float radius = arena->transform()->GetChild(0)->localPosition().magnitude();
        const float dx = P.x - c.x, dz = P.z - c.z;
        // The first child's local offset sets the radius. With radius 50, an offset of (40, 40) is
        // 56.6 away and moves the car to the centre; inside the circle it stays where it is.
        if (std::sqrt(dx * dx + dz * dz) > radius) target = c;
    }
    if (distance == Distance::Distance2D) target.y = P.y;
    timeStuck = 0.0f;
    const Quaternion q = transform->rotation();
    // Turns the car's up axis onto the world's, righting it with the smallest rotation.
    Place(target + Vector3::up() * respawn.respawnHeightOffset, Quaternion::FromToRotation(q * Vector3::up(), Vector3::up()) * q);
}

// Goes through the rigidbody when there is one; otherwise transform must be set, which both
// callers check. Stopping afterwards keeps the old velocity from carrying the car away.
void ProRacingAI::Place(Vector3 position, Quaternion rotation) {
    if (rigidbody) {
        rigidbody->SetPosition(position);
        rigidbody->SetRotation(rotation);
    } else {
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    StopBody();
}

void ProRacingAI::ResetRigid() {
    timeStuck = 0.0f;
    timeWrongWay = 0.0f;
    StopBody();
}

void ProRacingAI::StopBody() {
    if (!rigidbody) return;
    rigidbody->SetVelocity(Vector3::zero());
    rigidbody->SetAngularVelocity(Vector3::zero());
    // A sleeping body is not simulated, so it is woken after the change.
    rigidbody->WakeUp();
}

void ProRacingAI::Draw() {
    const engine::Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    if (mOvrideDest) {
        if (transform) Debug::DrawLine(transform->position(), mOvrideDest->position(), blue);
        return;
    }
    const RacingLineInformation* info = Current();
    if (!info || !info->racingLine || info->nodes.empty()) return;
    const bool flat = distance == Distance::Distance2D;
    const auto at = [&](const RacingLineNode& n) {
        Vector3 p = n.position;
        // Uses the car height stored by the last GetInput, so the line is drawn level with the
        // car.
        if (flat) p.y = originPosition.y;
        return p;
    };
    // Starts at 1 because each segment needs a previous node; a single node draws none.
    for (std::size_t i = 1; i < info->nodes.size(); ++i)
        Debug::DrawLine(at(info->nodes[i - 1]), at(info->nodes[i]), engine::Color(0.0f, 1.0f, 1.0f, 1.0f));
    Debug::DrawLine(originPosition, destinationPosition, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    Debug::DrawLine(originPosition, currentNodePosition, blue);
}
