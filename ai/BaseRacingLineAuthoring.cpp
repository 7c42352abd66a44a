/*
 * Edits a racing line's nodes and sectors in place. An operation that goes ahead changes the node
 * or sector list and then calls ApplyChanges, which rebuilds the splines; until that call
 * MeasuredLength still reads the control points from before the edit. Redistribution grows and
 * thins a sorted map of sampled nodes and installs it at the end. Sector generation walks the
 * curve, splits the two end sectors and then fills in the modifiers.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ai/AngularInterpolation.h"
#include "ai/BaseRacingLine.h"
#include "ai/MathHelper.h"
#include "ai/Vector3Spline.h"
#include "core/Debug.h"

using engine::Vector3;

namespace {

constexpr float kSectorProbe = 10.0f;      // metres between the shape walk's samples
constexpr float kStraightAngle = 2.5f;     // degrees
constexpr float kLookAheadMetres = 20.0f;
constexpr int kMostNodes = 1000;
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

struct Keyed {
    float key;
    RacingLineNode node;
    float toNext;   // measured length to the next key (the last: to 1.0)
};

// Growing: the longest interval is split at its midpoint until `target` entries.
void Grow(BaseRacingLine& r, std::vector<Keyed>& map, std::size_t target) {
    while (map.size() < target) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < map.size(); ++i)
            if (map[i].toNext > map[best].toNext) best = i;
        const float from = map[best].key;
        const float to = best + 1 < map.size() ? map[best + 1].key : 1.0f;
        const float mid = (from + to) * 0.5f;
        // Gives up when the longest interval has no length, or when its ends are so close that the
        // float midpoint falls on one of them; going on would only add duplicate keys.
        if (!(map[best].toNext > 0.0f) || mid == from || mid == to) {
            Debug::LogWarning("RedistributeNodes: no interval left to split at " + std::to_string(map.size()) + " nodes", &r);
            return;
        }
        // Both halves are measured anew, since the midpoint in track fraction need not be the
        // midpoint in metres.
        map[best].toNext = r.MeasuredLength(from, mid);
        map.insert(map.begin() + static_cast<std::ptrdiff_t>(best) + 1, Keyed{mid, r.GetNode(mid), r.MeasuredLength(mid, to)});
    }
}

// Thinning: the entry inside the shortest two-interval span goes until `target` entries.
void Thin(BaseRacingLine& r, std::vector<Keyed>& map, std::size_t target) {
    while (map.size() > target) {
        // Only inner entries can go, so two are the least that remain, even for a target of 0 or
        // 1.
        if (map.size() < 3) {
            Debug::LogWarning("RedistributeNodes: too few nodes left to thin to " + std::to_string(target), &r);
            return;
        }
        std::size_t best = 0;
        float shortest = 0.0f;
        for (std::size_t i = 0; i + 2 < map.size(); ++i) {
            const float end = i + 3 == map.size() ? 1.0f : map[i + 2].key;
            const float span = r.MeasuredLength(map[i].key, end);
            if (i == 0 || span < shortest) {
                best = i;
                shortest = span;
            }
        }
        // Takes out the middle entry of the span, so the first and last entries stay.
        map.erase(map.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
}

engine::Color Scaled(engine::Color c, float f) { return engine::Color(c.r * f, c.g * f, c.b * f, c.a * f); }
engine::Color Sum(engine::Color a, engine::Color b) { return engine::Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a); }

// The shape walk: a new sector at every change between straight and curved.
void ClassifySectors(BaseRacingLine& r, float step) {
    RacingLineNode prev = r.GetNode(0.0f);
    float t = step;
    RacingLineNode next = r.GetNode(step);
    bool firstChange = true, alternate = true, hasClass = false, previousStraight = false;
    for (;;) {
        const float a = MathHelper::GetAngle(prev.rotation * Vector3::forward(), next.position - prev.position,
                                             prev.rotation * Vector3::up());
        const bool straight = std::fabs(a) < kStraightAngle;
        if (!hasClass || previousStraight != straight) {
            // The first sample only sets the class and opens no sector, because sectors() already
            // supplies the one being walked.
            if (!firstChange) {
                // The border goes halfway between the two samples around the change: with step 0.1
                // and t at 0.4 the sector ends at 0.35.
                r.sectors().back().percentageEndOfSector = t - step / 2.0f;
                TrackSector added;
                if (!alternate) added.color = engine::Color(0.0f, 0.0f, 1.0f, 1.0f);
                r.sectors().push_back(added);
            }
            firstChange = false;
            alternate = !alternate;
        }
        t += step;
        if (t > 1.0f) return;
        previousStraight = straight;
        hasClass = true;
        prev = next;
        next = r.GetNode(t);
    }
}

// The first and last stretches each split in two.
void SplitEnds(std::vector<TrackSector>& sectors) {
    // Ends at 0.3 and 1.0 become 0.15, 0.3, 0.65 and 1.0; a single sector ending at 1.0 becomes
    // three, ending at 0.5, 0.75 and 1.0.
    TrackSector first;
    first.percentageEndOfSector = sectors.front().percentageEndOfSector * 0.5f;
    first.color = Scaled(Sum(sectors.back().color, sectors.front().color), 1.0f / 3.0f);
    sectors.insert(sectors.begin(), first);
    const TrackSector& last = sectors.back();
    const TrackSector& beforeLast = sectors[sectors.size() - 2];
    TrackSector closing;
    closing.percentageEndOfSector = (beforeLast.percentageEndOfSector + 1.0f) * 0.5f;
    closing.color = Scaled(Sum(last.color, beforeLast.color), 0.5f);
    sectors.insert(sectors.end() - 1, closing);
}

// Grip and deceleration from the tightest and the mean radius over the sector t1..t2.
void SectorModifiers(BaseRacingLine& r, TrackSector& sector, float t1, float t2, float step) {
    const float len = r.MeasuredLength(t1, t2);
    if (!(len > kTiny) || !std::isfinite(step)) {
        sector.gripModifier = 1.0f;
        return;
    }
    RacingLineNode prev = r.GetNode(t1);
    float t = t1, sum = 0.0f, minimum = std::numeric_limits<float>::infinity();
    int count = 0;
    // At least one step is taken, even in a sector shorter than the step, so count is not 0 below;
    // the last sample may lie past t2.
    do {
        t += step;
        const RacingLineNode next = r.GetNode(t);
        const float radius = MathHelper::GetCircleRadius(prev.position, prev.rotation, next.position);
        ++count;
        sum += radius;
        minimum = std::min(minimum, radius);
        prev = next;
    } while (t < t2);
    if (!std::isfinite(minimum)) {
        sector.gripModifier = 1.0f;
        return;
    }
    // A tightest radius of 50 over 100 m gives a grip of 0.25; with a mean radius of 100 the
    // deceleration is (100 - 50) * 20 / (100 * 100) = 0.1. A single infinite radius makes the mean
    // infinite, and the deceleration falls back to 0.01.
    sector.gripModifier = minimum * 0.5f / len;
    const float avg = sum / static_cast<float>(count);
    sector.decelerationModifier = std::isfinite(avg) && avg > 0.0f ? (avg - minimum) * kLookAheadMetres / (avg * len) : 0.01f;
}

bool TooFewToMove(BaseRacingLine* r) { return !r || r->nodes().size() <= 2; }

// Rotating through reverse iterators brings the last node to the front: A B C D becomes D A B C.
void RollLeftOnce(std::vector<RacingLineNode>& list) { std::rotate(list.rbegin(), list.rbegin() + 1, list.rend()); }
void RollRightOnce(std::vector<RacingLineNode>& list) { std::rotate(list.begin(), list.begin() + 1, list.end()); }

} // namespace

RacingLineNode RacingLineNode::GetDisplacedNode(float leftRightPercentage) const {
    RacingLineNode copy = *this;
    // 1 is the left border and 0 the right.
    const float p = std::clamp(leftRightPercentage, 0.0f, 1.0f);
    const Vector3 left = copy.GetLeftBorderPosition();
    const Vector3 right = copy.GetRightBorderPosition();
    copy.position = left * p + right * (1.0f - p);
    // The shift towards the left border, which the distances have to follow so that borders and
    // walls stay put. With 4 left, 6 right and p = 0.5 the new left distance is 5, e is -1, and
    // both border distances become 5.
    const float e = copy.leftBorderDistance - Vector3::Distance(left, copy.position);
    copy.leftBorderDistance -= e;
    copy.rightBorderDistance += e;
    copy.leftWallDistance -= e;
    copy.rightWallDistance += e;
    return copy;
}

void RacingLineNode::CenterNodes(std::vector<RacingLineNode>* nodes) {
    if (!nodes) return;
    for (RacingLineNode& n : *nodes) n = n.GetCenteredNode();
}

void RacingLineNode::CalculateNodeRotations(std::vector<RacingLineNode>* nodes, bool closedPath) {
    if (!nodes) return;
    std::vector<Vector3> positions;
    std::vector<float> banking;
    for (const RacingLineNode& n : *nodes) {
        positions.push_back(n.position);
        banking.push_back(n.banking);
    }
    const std::vector<Vector3> positionPoints = Vector3Spline::instance()->GenerateControlPoints(positions, closedPath);
    const std::vector<float> bankingPoints = AngularInterpolation::instance()->GenerateControlPoints(banking, closedPath);
    const float n = static_cast<float>(nodes->size());
    // Node i sits at fraction i / n: four nodes are sampled at 0, 0.25, 0.5 and 0.75.
    for (std::size_t i = 0; i < nodes->size(); ++i)
        (*nodes)[i].rotation = Vector3Spline::instance()->InterpolateRotation(positionPoints, bankingPoints, closedPath,
                                                                              static_cast<float>(i) / n);
}

float BaseRacingLine::MeasuredLength(float t1, float t2) {
    return Vector3Spline::instance()->GetDistance(racingLinePositionControlPoints(), closedPath, t1, t2);
}

void BaseRacingLine::CenterNodes(BaseRacingLine* r) {
    if (!r) return;
    RacingLineNode::CenterNodes(&r->nodes());
    r->ApplyChanges();
}

void BaseRacingLine::GenerateSectors(BaseRacingLine* r) {
    if (!r) return;
    // Emptied first, so that sectors() starts the walk from one default sector instead of the old
    // ones.
    r->SetSectors({});
    const float step = kSectorProbe / r->MeasuredLength(0.0f, 1.0f);
    // A line shorter than one 10 m probe is not walked and keeps the single default sector; a zero
    // length makes the step infinite.
    if (step <= 1.0f) ClassifySectors(*r, step);
    std::vector<TrackSector>& sectors = r->sectors();
    SplitEnds(sectors);
    float t1 = 0.0f;
    for (TrackSector& sector : sectors) {
        const float t2 = sector.percentageEndOfSector;
        const float len = r->MeasuredLength(t1, t2);
        // Turns 20 m into a track fraction at this sector's own scale: 0.2 of the track measuring
        // 100 m gives 0.04.
        if (len > 0.0f) sector.lookAheadDistance = (t2 - t1) * kLookAheadMetres / len;
        SectorModifiers(*r, sector, t1, t2, step);
        t1 = t2;
    }
    r->ApplyChanges();
}

void BaseRacingLine::RedistributeNodes(BaseRacingLine* r) {
    if (!r) return;
    const float length = r->MeasuredLength(0.0f, 1.0f);
    const std::size_t target = static_cast<std::size_t>(std::min(std::floor(length), static_cast<float>(kMostNodes)));
    const std::size_t n = r->nodes().size();
    std::vector<Keyed> map;
    map.reserve(std::max(n, target) + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const float key = static_cast<float>(i) / static_cast<float>(n);
        map.push_back({key, r->GetNode(key), 0.0f});
    }
    for (std::size_t i = 0; i < map.size(); ++i) map[i].toNext = r->MeasuredLength(map[i].key, i + 1 < map.size() ? map[i + 1].key : 1.0f);
    Grow(*r, map, target);
    // On an open line the last key is below 1, so the end would be lost without this entry. It
    // comes before Thin, which takes out an inner entry if the map is now over the target.
    if (!r->closedPath && map.back().key < 1.0f) map.push_back({1.0f, r->GetNode(1.0f), 0.0f});
    Thin(*r, map, target);
    std::vector<RacingLineNode> list;
    list.reserve(map.size());
    for (const Keyed& k : map) list.push_back(k.node);
    r->SetNodes(std::move(list));
    r->ApplyChanges();
}

void BaseRacingLine::Reverse(BaseRacingLine* r) {
    if (TooFewToMove(r)) return;
    std::vector<RacingLineNode>& list = r->nodes();
    // A B C D is reversed to D C B A, then the roll brings A back to the front: A D C B.
    std::reverse(list.begin(), list.end());
    RollLeftOnce(list);
    r->ApplyChanges();
}

void BaseRacingLine::RollNodesLeft(BaseRacingLine* r) {
    if (TooFewToMove(r)) return;
    RollLeftOnce(r->nodes());
    r->ApplyChanges();
}

void BaseRacingLine::RollNodesRight(BaseRacingLine* r) {
    if (TooFewToMove(r)) return;
    RollRightOnce(r->nodes());
    r->ApplyChanges();
}

void BaseRacingLine::RollNodesLeft(BaseRacingLine* r, int positions) {
    if (TooFewToMove(r)) return;
    if (positions < 0) return RollNodesRight(r, -positions);
    for (int i = 0; i < positions; ++i) RollLeftOnce(r->nodes());
    r->ApplyChanges();
}

void BaseRacingLine::RollNodesRight(BaseRacingLine* r, int positions) {
    if (TooFewToMove(r)) return;
    if (positions < 0) return RollNodesLeft(r, -positions);
    for (int i = 0; i < positions; ++i) RollRightOnce(r->nodes());
    r->ApplyChanges();
}
