#pragma once
// The test circuit: a closed loop of about 600 m on the flat arena, two straights joined by
// a wide and a tight corner, built by the track builder.
#include "content/tracks/TrackSpec.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class RacingLine;
namespace engine { class GameObject; }

namespace content {

tracks::TrackSpec TestTrackSpec();
// The circuit's racing line, nodes and sectors as authored, on `holder`.
RacingLine* BuildTestTrackLine(engine::GameObject* holder);
// Ground, walls and the object "RacingLine" with the line; returns the root.
engine::GameObject* BuildTestTrack();
// The scene "TestTrack", and the developers' "SectorTuning" on the same circuit.
void RegisterTestTrackScene();

// A car pose at the line's start (node 0), facing along the line, wheels above the ground.
engine::Vector3 TestTrackStartPosition();
engine::Quaternion TestTrackStartRotation();

} // namespace content
