/*
 * Turns a track's nodes into smooth curves for position, rotation, banking, edges and speed, and
 * answers queries at a fraction t along the path. ApplyChanges splits the nodes into one
 * control-point array per quantity, then works out rotations, speed limits and edge positions from
 * them. The Interpolate methods read those cached arrays, which are built on first use and stay as
 * they are until ApplyChanges runs again, so it must be called after nodes, sectors or closedPath
 * are edited. Sectors divide the same 0 to 1 range and supply the look-ahead, grip and
 * deceleration that the speed calculation uses.
 */
#include "ai/BaseRacingLine.h"

#include <cmath>

#include "ai/AngularInterpolation.h"
#include "ai/FloatSpline.h"
#include "ai/MathHelper.h"
#include "ai/Vector3Spline.h"
#include "engine/Mathf.h"
#include "engine/physics/Physics.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Brings t into the sectors' range: [0, 1) on a loop, [0, 1] on an open path.
float SectorFraction(float t, bool closedPath) {
    // An open path has nothing beyond its ends, so 1.3 becomes 1 and still finds the closing
    // sector.
    if (!closedPath) return engine::Mathf::Clamp(t, 0.0f, 1.0f);
    // On a loop 1.25 becomes 0.25 and -0.25 becomes 0.75; exactly 1 becomes 0, the start of the
    // first sector.
    if (t >= 1.0f || t < 0.0f) t = t - std::floor(t);   // as repeated steps of 1, without a hang on huge t
    return t;
}

} // namespace

// Reading the list can change it: with no node or just one, three default nodes are appended, so a
// single existing node is kept and the list grows to four. Callers can therefore count on at least
// two nodes and divide by the size.
std::vector<RacingLineNode>& BaseRacingLine::nodes() {
    if (_nodes.size() <= 1) {
        for (const Vector3& p : {Vector3(0, 0, -10), Vector3(10, 0, 0), Vector3(0, 0, 10)}) {
            RacingLineNode n;
            n.position = p;
            _nodes.push_back(n);
        }
    }
    return _nodes;
}

// An empty list gets one default sector here, which is what lets SectorOrLast and AverageOrLast
// call back() without a check.
std::vector<TrackSector>& BaseRacingLine::sectors() {
    if (_sectors.empty()) _sectors.emplace_back();
    return _sectors;
}

// An empty array is the only sign that the curves are not built yet. A filled one is returned as
// it is, even if the nodes have changed since.
const std::vector<Vector3>& BaseRacingLine::Positions(std::vector<Vector3>& array) {
    if (array.empty()) ApplyChanges();
    return array;
}

const std::vector<float>& BaseRacingLine::Numbers(std::vector<float>& array) {
    if (array.empty()) ApplyChanges();
    return array;
}

// These accessors return references to the members, so a later ApplyChanges replaces the contents
// under a caller that still holds one.
const std::vector<Vector3>& BaseRacingLine::racingLinePositionControlPoints() { return Positions(_racingLinePositionControlPoints); }
const std::vector<Vector3>& BaseRacingLine::leftBorderPositionControlPoints() { return Positions(_leftBorderPositionControlPoints); }
const std::vector<Vector3>& BaseRacingLine::rightBorderPositionControlPoints() { return Positions(_rightBorderPositionControlPoints); }
const std::vector<Vector3>& BaseRacingLine::leftWallPositionControlPoints() { return Positions(_leftWallPositionControlPoints); }
const std::vector<Vector3>& BaseRacingLine::rightWallPositionControlPoints() { return Positions(_rightWallPositionControlPoints); }
const std::vector<float>& BaseRacingLine::bankingControlPoints() { return Numbers(_bankingControlPoints); }
const std::vector<float>& BaseRacingLine::maxSpeedControlPoints() { return Numbers(_maxSpeedControlPoints); }
const std::vector<float>& BaseRacingLine::leftBorderDistanceControlPoints() { return Numbers(_leftBorderDistanceControlPoints); }
const std::vector<float>& BaseRacingLine::rightBorderDistanceControlPoints() { return Numbers(_rightBorderDistanceControlPoints); }
const std::vector<float>& BaseRacingLine::leftWallDistanceControlPoints() { return Numbers(_leftWallDistanceControlPoints); }
const std::vector<float>& BaseRacingLine::rightWallDistanceControlPoints() { return Numbers(_rightWallDistanceControlPoints); }

// Rebuilds all the cached arrays, and overwrites the nodes' rotation and maxSpeed on the way, so
// values set there by hand do not survive.
void BaseRacingLine::ApplyChanges() {
    std::vector<Vector3> positions;
    std::vector<float> leftBorder, rightBorder, leftWall, rightWall, banking, maxSpeed;
    for (const RacingLineNode& n : nodes()) {
        positions.push_back(n.position);
        leftBorder.push_back(n.leftBorderDistance);
        rightBorder.push_back(n.rightBorderDistance);
        leftWall.push_back(n.leftWallDistance);
        rightWall.push_back(n.rightWallDistance);
        banking.push_back(n.banking);
        maxSpeed.push_back(n.maxSpeed);
    }
    const Vector3Spline& v = *Vector3Spline::instance();
    const FloatSpline& f = *FloatSpline::instance();
    _racingLinePositionControlPoints = v.GenerateControlPoints(positions, closedPath);
    _leftBorderDistanceControlPoints = f.GenerateControlPoints(leftBorder, closedPath);
    _rightBorderDistanceControlPoints = f.GenerateControlPoints(rightBorder, closedPath);
    _leftWallDistanceControlPoints = f.GenerateControlPoints(leftWall, closedPath);
    _rightWallDistanceControlPoints = f.GenerateControlPoints(rightWall, closedPath);
    _bankingControlPoints = AngularInterpolation::instance()->GenerateControlPoints(banking, closedPath);
    _maxSpeedControlPoints = f.GenerateControlPoints(maxSpeed, closedPath);

    // Needs the position and banking control points assigned above, since the accessors it reads
    // would otherwise return the old curves.
    CalculateRotations();
    CalculateMaxSpeeds();

    // The edge positions are taken from the nodes only now, once their rotations match the new
    // curve.
    std::vector<Vector3> lb, rb, lw, rw;
    for (const RacingLineNode& n : nodes()) {
        lb.push_back(n.GetLeftBorderPosition());
        rb.push_back(n.GetRightBorderPosition());
        lw.push_back(n.GetLeftWallPosition());
        rw.push_back(n.GetRightWallPosition());
    }
    _leftBorderPositionControlPoints = v.GenerateControlPoints(lb, closedPath);
    _rightBorderPositionControlPoints = v.GenerateControlPoints(rb, closedPath);
    _leftWallPositionControlPoints = v.GenerateControlPoints(lw, closedPath);
    _rightWallPositionControlPoints = v.GenerateControlPoints(rw, closedPath);
}

RacingLineNode BaseRacingLine::GetNode(float t) {
    RacingLineNode n;
    n.position = InterpolateRacingLinePosition(t);
    n.rotation = InterpolateRacingLineRotation(t);
    n.leftBorderDistance = InterpolateLeftBorderDistance(t);
    n.rightBorderDistance = InterpolateRightBorderDistance(t);
    n.leftWallDistance = InterpolateLeftWallDistance(t);
    n.rightWallDistance = InterpolateRightWallDistance(t);
    n.banking = InterpolateBanking(t);
    n.maxSpeed = InterpolateMaxSpeed(t);
    return n;
}

// Takes the first sector whose end is not below t, so the sectors must be in ascending order of
// their ends. A boundary belongs to the earlier sector: with ends 0.5 and 1, t = 0.5 gives 0 and t
// = 0.51 gives 1. The result is -1 when t lies past the last end.
int BaseRacingLine::GetSectorIndex(float t) {
    t = SectorFraction(t, closedPath);
    const std::vector<TrackSector>& s = sectors();
    for (std::size_t i = 0; i < s.size(); ++i)
        if (t <= s[i].percentageEndOfSector) return static_cast<int>(i);
    return -1;
}

// The argument type picks the overload: an int is a node number, so 1 here means the second node,
// not the end of the path.
int BaseRacingLine::GetSectorIndex(int node) {
    const int n = static_cast<int>(nodes().size());
    return GetSectorIndex(static_cast<float>(node) / static_cast<float>(n + (closedPath ? 1 : 0)));
}

std::optional<TrackSector> BaseRacingLine::GetTrackInformation(float t) {
    const int k = GetSectorIndex(t);
    if (k < 0) return std::nullopt;
    return sectors()[static_cast<std::size_t>(k)];
}

// Averages the modifiers between t1 and t2, each sector weighted by the length it covers. With
// ends 0.5 and 1 and grips 1 and 2, the stretch 0.4 to 0.7 gives (0.1 * 1 + 0.2 * 2) / 0.3, about
// 1.67. There is no result if either end lies in no sector.
std::optional<TrackSector> BaseRacingLine::GetTrackInformation(float t1, float t2) {
    const int k1 = GetSectorIndex(t1);
    const int k2 = GetSectorIndex(t2);
    if (k1 < 0 || k2 < 0) return std::nullopt;
    const std::vector<TrackSector>& s = sectors();
    const TrackSector& last = s[static_cast<std::size_t>(k2)];
    TrackSector out;
    // Within one sector there is nothing to average. This also catches t1 == t2, which would make
    // the span below zero and the division meaningless.
    if (k1 == k2) {
        out = s[static_cast<std::size_t>(k1)];
        out.percentageEndOfSector = t2;
        return out;
    }
    float look = 0.0f, grip = 0.0f, decel = 0.0f;
    float a = t1;
    // The modulo carries the walk from the last sector to the first when the stretch crosses the
    // start of a loop.
    for (int k = k1; k != k2; k = (k + 1) % static_cast<int>(s.size())) {
        const TrackSector& sk = s[static_cast<std::size_t>(k)];
        const float w = sk.percentageEndOfSector - a;
        look += w * sk.lookAheadDistance;
        grip += w * sk.gripModifier;
        decel += w * sk.decelerationModifier;
        a = sk.percentageEndOfSector;
    }
    // t2 is used unwrapped. From 0.9 to 1.1 with ends 0.5 and 1, the loop adds 0.1 for the second
    // sector and leaves a at 1, so the first sector gets 1.1 - 1 = 0.1 and the weights add up to
    // the span of 0.2.
    const float w = t2 - a;
    look += w * last.lookAheadDistance;
    grip += w * last.gripModifier;
    decel += w * last.decelerationModifier;
    const float span = t2 - t1;
    out.lookAheadDistance = look / span;
    out.gripModifier = grip / span;
    out.decelerationModifier = decel / span;
    out.percentageEndOfSector = t2;
    out.color = last.color;   // read by nobody: the closing sector's
    return out;
}

// Falls back to the last sector where GetSectorIndex finds none, so the speed calculation has
// modifiers for every node. The reference points into the sector list and is good only until that
// list changes.
const TrackSector& BaseRacingLine::SectorOrLast(float t) {
    const int k = GetSectorIndex(t);
    const std::vector<TrackSector>& s = sectors();
    return k < 0 ? s.back() : s[static_cast<std::size_t>(k)];
}

// In the fallback the last sector is returned whole, with its own end rather than t2.
TrackSector BaseRacingLine::AverageOrLast(float t1, float t2) {
    if (auto info = GetTrackInformation(t1, t2)) return *info;
    return sectors().back();
}

Vector3 BaseRacingLine::InterpolateRacingLinePosition(float t) {
    return Vector3Spline::instance()->Interpolate(racingLinePositionControlPoints(), closedPath, t);
}

// Banking is an input here because direction comes from the position curve while roll comes from
// the banking curve.
Quaternion BaseRacingLine::InterpolateRacingLineRotation(float t) {
    const auto& positions = racingLinePositionControlPoints();
    return Vector3Spline::instance()->InterpolateRotation(positions, bankingControlPoints(), closedPath, t);
}

float BaseRacingLine::InterpolateLeftBorderDistance(float t) {
    return FloatSpline::instance()->Interpolate(leftBorderDistanceControlPoints(), closedPath, t);
}
float BaseRacingLine::InterpolateRightBorderDistance(float t) {
    return FloatSpline::instance()->Interpolate(rightBorderDistanceControlPoints(), closedPath, t);
}
float BaseRacingLine::InterpolateLeftWallDistance(float t) {
    return FloatSpline::instance()->Interpolate(leftWallDistanceControlPoints(), closedPath, t);
}
float BaseRacingLine::InterpolateRightWallDistance(float t) {
    return FloatSpline::instance()->Interpolate(rightWallDistanceControlPoints(), closedPath, t);
}
// Evaluates the four edge distances at one t in a single spline call; the order of the curves must
// match the order in which out is unpacked.
void BaseRacingLine::InterpolateEdgeDistances(float t, float& leftBorder, float& rightBorder, float& leftWall,
                                              float& rightWall) {
    const std::vector<float>* curves[4] = {&leftBorderDistanceControlPoints(), &rightBorderDistanceControlPoints(),
                                           &leftWallDistanceControlPoints(), &rightWallDistanceControlPoints()};
    float out[4];
    FloatSpline::instance()->InterpolateEach(curves, 4, closedPath, t, out);
    leftBorder = out[0];
    rightBorder = out[1];
    leftWall = out[2];
    rightWall = out[3];
}
// Banking is read back with the same class that generated its control points, not with FloatSpline
// as the other numbers are.
float BaseRacingLine::InterpolateBanking(float t) {
    return AngularInterpolation::instance()->Interpolate(bankingControlPoints(), closedPath, t);
}
float BaseRacingLine::InterpolateMaxSpeed(float t) {
    return FloatSpline::instance()->Interpolate(maxSpeedControlPoints(), closedPath, t);
}
// The edge positions have splines of their own through the nodes' edge points, so between nodes
// they need not agree exactly with the racing line offset by the interpolated distance.
Vector3 BaseRacingLine::InterpolateLeftBorderPosition(float t) {
    return Vector3Spline::instance()->Interpolate(leftBorderPositionControlPoints(), closedPath, t);
}
Vector3 BaseRacingLine::InterpolateRightBorderPosition(float t) {
    return Vector3Spline::instance()->Interpolate(rightBorderPositionControlPoints(), closedPath, t);
}
Vector3 BaseRacingLine::InterpolateLeftWallPosition(float t) {
    return Vector3Spline::instance()->Interpolate(leftWallPositionControlPoints(), closedPath, t);
}
Vector3 BaseRacingLine::InterpolateRightWallPosition(float t) {
    return Vector3Spline::instance()->Interpolate(rightWallPositionControlPoints(), closedPath, t);
}

void BaseRacingLine::CalculateRotations() {
    const auto& positions = racingLinePositionControlPoints();
    const auto& banking = bankingControlPoints();
    std::vector<RacingLineNode>& list = nodes();
    const float n = static_cast<float>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].rotation = Vector3Spline::instance()->InterpolateRotation(positions, banking, closedPath, static_cast<float>(i) / n);
}

// Works in two passes: first each node gets the speed its own curve allows, then backward sweeps
// lower it wherever the car must already be slowing for the node ahead.
void BaseRacingLine::CalculateMaxSpeeds() {
    std::vector<RacingLineNode>& list = nodes();
    const std::size_t n = list.size();
    // The magnitude is taken so that the direction of gravity does not affect the sign of the
    // limit.
    const float g = engine::Physics::gravity().magnitude();
    const float divisor = static_cast<float>(n + (closedPath ? 1 : 0));
    std::vector<float> arc(n), decel(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / divisor;
        // The look-ahead is a fraction of the path, not a length, as it is added straight to t.
        const float L = SectorOrLast(t).lookAheadDistance;
        const Vector3 P = InterpolateRacingLinePosition(t);
        const Quaternion Q = InterpolateRacingLineRotation(t);
        const Vector3 D = InterpolateRacingLinePosition(t + L);
        const TrackSector stretch = AverageOrLast(t, t + L);
        list[i].maxSpeed = MathHelper::GetMaxSpeed(MathHelper::GetCircleRadius(P, Q, D), stretch.gripModifier, g);
        const float A = MathHelper::GetArcDistance(P, Q, D);
        // An infinite arc times a zero deceleration would be NaN, and a NaN arc would spread
        // through the sweeps, so both become a long finite distance that leaves the node
        // practically unrestricted by the next one.
        arc[i] = std::isinf(A) || std::isnan(A) ? 10000.0f : A;
        decel[i] = stretch.decelerationModifier;
    }
    // One sweep carries a limit back through all earlier nodes, but the last node reads node 0,
    // which is updated after it. Further sweeps pass that change on, ten at most.
    for (int sweep = 0; sweep < 10; ++sweep) {
        bool changed = false;
        // The test runs before the decrement, so i goes from n - 1 down to 0 without the unsigned
        // index wrapping.
        for (std::size_t i = n; i-- > 0;) {
            const float own = list[i].maxSpeed;
            const float next = list[(i + 1) % n].maxSpeed;
            // The allowance grows linearly with the arc: own 60, next 20, arc 50 and deceleration
            // 0.5 give min(60, 20 + 25) = 45. The floor of 10 also raises a node whose own limit
            // is lower.
            const float speed = engine::Mathf::Max(engine::Mathf::Min(own, next + arc[i] * decel[i]), 10.0f);
            if (!engine::Mathf::Approximately(own, speed)) changed = true;
            // Stored at once, so the node before this one sees the lowered value in the same
            // sweep.
            list[i].maxSpeed = speed;
        }
        if (!changed) break;
    }
}
