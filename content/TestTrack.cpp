#include "content/DevRaceTools.h"
#include "content/TestTrack.h"

#include <cmath>
#include <vector>

#include "content/RaceNewsBoard.h"
#include "content/SectorTuningScene.h"
#include "content/TestTrackLapTimes.h"
#include "content/CareerParkedCars.h"
#include "content/tracks/TrackBuilder.h"

using engine::Quaternion;
using engine::Vector3;

namespace content {
namespace {

// The circuit: two circles on the z axis joined by their outer tangents, driven clockwise
// seen from above (right-hand corners). The wide corner turns round (0, 0, 0), the tight one
// round (0, 0, kCentreDistance); both straights run about 189 m. Node 0 is the middle of
// the left straight (x < 0), heading towards the tight corner.
constexpr float kWideRadius = 45.0f;
constexpr float kTightRadius = 25.0f;
constexpr float kCentreDistance = 190.0f;
constexpr float kNodeSpacing = 8.0f;
constexpr float kPi = 3.14159265f;

using tracks::TrackPoint;

TrackPoint OnCircle(float cz, float radius, float angle) { return {radius * std::cos(angle), cz + radius * std::sin(angle)}; }

// Points from a (included) to b (excluded), about kNodeSpacing apart.
void Straight(TrackPoint a, TrackPoint b, std::vector<TrackPoint>& out) {
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    const int pieces = static_cast<int>(std::lround(length / kNodeSpacing));
    for (int i = 0; i < pieces; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(pieces);
        out.push_back({a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f});
    }
}

// Clockwise arc (falling angle) from `from` to `to` radians, end excluded.
void Arc(float cz, float radius, float from, float to, std::vector<TrackPoint>& out) {
    const int pieces = static_cast<int>(std::lround(radius * (from - to) / kNodeSpacing));
    for (int i = 0; i < pieces; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(pieces);
        out.push_back(OnCircle(cz, radius, from + (to - from) * f));
    }
}

std::vector<TrackPoint> CircuitPoints() {
    const float gamma = std::asin((kWideRadius - kTightRadius) / kCentreDistance);
    const TrackPoint wideLeft = OnCircle(0.0f, kWideRadius, kPi - gamma);
    const TrackPoint wideRight = OnCircle(0.0f, kWideRadius, gamma);
    const TrackPoint tightLeft = OnCircle(kCentreDistance, kTightRadius, kPi - gamma);
    const TrackPoint tightRight = OnCircle(kCentreDistance, kTightRadius, gamma);
    const TrackPoint start{(wideLeft.x + tightLeft.x) * 0.5f, (wideLeft.z + tightLeft.z) * 0.5f};
    std::vector<TrackPoint> points;
    Straight(start, tightLeft, points);
    Arc(kCentreDistance, kTightRadius, kPi - gamma, gamma, points);
    Straight(tightRight, wideRight, points);
    Arc(0.0f, kWideRadius, gamma, -kPi - gamma, points);
    Straight(wideLeft, start, points);
    return points;
}

} // namespace

tracks::TrackSpec TestTrackSpec() {
    tracks::TrackSpec spec;
    spec.name = "TestTrack";
    spec.centre = CircuitPoints();
    spec.halfWidth = 6.0f;
    spec.wallDistance = 10.0f;
    spec.nodeSpacing = kNodeSpacing;
    // Chosen once so the AI test car laps cleanly: it lifts early for the tight corner (the car
    // only coasts down) and carries speed through the wide one.
    spec.sectors = {
        {0.030f, 0.045f, 1.20f, 0.08f},   // left straight
        {0.157f, 0.150f, 0.12f, 0.08f},   // lifting for the tight corner: looks far into it
        {0.280f, 0.035f, 1.00f, 0.08f},   // tight corner
        {0.596f, 0.045f, 1.20f, 0.08f},   // right straight
        {0.850f, 0.040f, 1.10f, 0.08f},   // wide corner
        {1.000f, 0.045f, 1.20f, 0.08f},   // left straight
    };
    spec.palette.runOff = spec.palette.ground;
    spec.soloOnStartLine = true;   // the trials and their tests start on the line
    return spec;
}

RacingLine* BuildTestTrackLine(engine::GameObject* holder) { return tracks::BuildTrackLine(TestTrackSpec(), holder); }

engine::GameObject* BuildTestTrack() { return tracks::BuildTrack(TestTrackSpec()).root; }

void RegisterTestTrackScene() {
    tracks::RegisterTrackScene(TestTrackSpec(), [](const tracks::TrackSpec& spec, engine::GameObject* root) {
        AddTestTrackLapTiming();
        AddParkedCars(spec, root);
        AddRaceNewsBoard(root, TestTrackStartPosition(), TestTrackStartRotation());
        AddDecorativeTerrain(root);
    });
    RegisterSectorTuningScene();   // the developers' tuning of the circuit's sectors
}

Vector3 TestTrackStartPosition() {
    const TrackPoint p = CircuitPoints().front();
    return Vector3(p.x, 0.5f, p.z);
}

Quaternion TestTrackStartRotation() {
    const std::vector<TrackPoint> points = CircuitPoints();
    return Quaternion::LookRotation(Vector3(points[1].x - points[0].x, 0.0f, points[1].z - points[0].z));
}

} // namespace content
