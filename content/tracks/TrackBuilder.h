#pragma once
// The one way a track is built: a closed centre line becomes the road with kerbs on its
// corners, run-off, barriers at the wall distances, a start line, the racing line with its
// nodes and sectors, and the grid of spawn places behind the start line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/tracks/TrackSpec.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class RacingLine;
namespace engine {
class GameObject;
class Mesh;
}

namespace content::tracks {

struct SpawnPose {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

// The centre line's frame at each point: the way along the road and its right.
struct TrackFrame {
    engine::Vector3 position, forward, right;
    float leftWall = 0.0f, rightWall = 0.0f;   // the barrier's distance on each side
};
std::vector<TrackFrame> TrackFrames(const TrackSpec& spec);

// `maxPlayers` places in two staggered rows behind the start line, facing along the road.
std::vector<SpawnPose> TrackSpawns(const TrackSpec& spec);
// The asphalt: one band, two vertices per centre point, closed over the start.
std::shared_ptr<engine::Mesh> BuildRoadMesh(const TrackSpec& spec);
// Ground, run-off, kerbs on the corners, the barriers' looks at the line's walls and the start
// line, in one mesh.
std::shared_ptr<engine::Mesh> BuildRoadsideMesh(const TrackSpec& spec, RacingLine& line);
// The racing line on `holder`: a node per centre point, the road's borders, the walls, the sectors.
RacingLine* BuildTrackLine(const TrackSpec& spec, engine::GameObject* holder);

struct BuiltTrack {
    engine::GameObject* root = nullptr;
    RacingLine* line = nullptr;
    std::vector<SpawnPose> spawns;
    std::string error;   // the centre line's fault; nothing is built then
};
// Ground, road and looks, barriers with their colliders, the object "RacingLine" and the sun.
BuiltTrack BuildTrack(const TrackSpec& spec);

// What a track adds around its road (buildings, trees, lights), under the track's root.
using TrackScenery = std::function<void(const TrackSpec&, engine::GameObject* root)>;
// The driving scene named after the track: the track, its scenery, the session, camera and HUD,
// the single-player start on the first spawn place and the rooms' team places on the grid.
void RegisterTrackScene(const TrackSpec& spec, TrackScenery scenery = {});

} // namespace content::tracks
