#pragma once
// A track as authored: a closed centre line on the ground, the ground's slope, the road's size,
// the racing AI's sectors and the colours of what the builder draws.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector3.h"

namespace content::tracks {

// A point of the centre line seen from above (x, z).
struct TrackPoint {
    float x = 0.0f, z = 0.0f;
};

// A corner of an outline: the centre line rounds it with an arc of this radius.
struct OutlineCorner {
    float x = 0.0f, z = 0.0f;
    float radius = 0.0f;
};

// A point of the ground's profile along z: its height there.
struct SlopePoint {
    float z = 0.0f, height = 0.0f;
};

// A stretch of the racing line ending at a track fraction, with the racing AI's modifiers.
struct SectorPlan {
    float end = 1.0f;
    float lookAhead = 0.045f, grip = 1.1f, deceleration = 0.08f;
};

struct TrackPalette {
    engine::Color sky{0.52f, 0.72f, 0.92f, 1.0f};
    engine::Color ground{0.27f, 0.50f, 0.22f, 1.0f};
    engine::Color runOff{0.55f, 0.52f, 0.45f, 1.0f};
    engine::Color asphalt{0.24f, 0.24f, 0.26f, 1.0f};
    engine::Color kerbA{0.80f, 0.12f, 0.10f, 1.0f};
    engine::Color kerbB{0.92f, 0.92f, 0.90f, 1.0f};
    engine::Color barrier{0.70f, 0.72f, 0.76f, 1.0f};
    engine::Color barrierTop{0.95f, 0.55f, 0.10f, 1.0f};
    engine::Color startLine{0.95f, 0.95f, 0.95f, 1.0f};
    engine::Color sun{1.0f, 0.97f, 0.9f, 1.0f};
    engine::Color ambient{0.45f, 0.48f, 0.55f, 1.0f};
    engine::Vector3 sunAngles{50.0f, -30.0f, 0.0f};
    float sunIntensity = 1.0f;
};

struct TrackSpec {
    std::string name;
    // Closed: the last point joins the first; node 0 is the start line, driven towards point 1.
    std::vector<TrackPoint> centre;
    float halfWidth = 6.0f;        // centre to the road's edge
    float wallDistance = 10.0f;    // centre to the barrier's face
    float wallHeight = 1.5f;
    float nodeSpacing = 8.0f;      // the longest gap between two centre points
    bool kerbs = true;
    std::vector<SectorPlan> sectors;
    int maxPlayers = 6;
    // The single-player car starts on the start line itself instead of the grid's first place.
    bool soloOnStartLine = false;
    // The run-off's own surface (a physics material's name, e.g. "Snow") and its friction: the
    // tyres keep (friction + 1) / 2 of their grip on it. Empty: the run-off is the bare ground.
    std::string vergeSurface;
    float vergeFriction = 0.6f;
    // The ground's profile, points in increasing z, eased from one height to the next and level
    // before the first and after the last. Empty: the track lies flat at height 0.
    std::vector<SlopePoint> slope;
    TrackPalette palette;
};

// The ground's height under (x, z), and its upward normal there.
float GroundHeight(const TrackSpec& spec, float x, float z);
engine::Vector3 GroundNormal(const TrackSpec& spec, float x, float z);
// The point over (p.x, p.z) `lift` metres above the ground.
engine::Vector3 OnGround(const TrackSpec& spec, engine::Vector3 p, float lift = 0.0f);

// The centre line of a closed outline, corners rounded by their arcs, points about `spacing`
// apart, starting at the middle of the first side (from corner 0 to corner 1).
std::vector<TrackPoint> RoundedOutline(const std::vector<OutlineCorner>& corners, float spacing);

} // namespace content::tracks
