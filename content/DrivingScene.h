#pragma once
// What every driving scene carries: the session object "MAIN" (session, input relay, key
// forwarding, the mode starter and the two single-player set-ups), the arena markers, the
// chase camera rig and the race HUD. Builders of track and arena scenes call it after their
// ground.
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine { class GameObject; }

namespace content {

struct DrivingSceneLayout {
    engine::Vector3 carSpawn{0.0f, 0.5f, 0.0f};
    engine::Quaternion carSpawnRotation = engine::Quaternion::identity();
    engine::Vector3 centreSpawn{0.0f, 2.0f, 0.0f};
    engine::Vector3 arenaMin{-107.56f, 0.0f, -166.3f};
    engine::Vector3 arenaMax{107.56f, 53.0f, 166.3f};
};

// Built and activated; returns "MAIN".
engine::GameObject* BuildDrivingScene(const DrivingSceneLayout& layout = {});
// The session object alone, for scenes that bring their own HUD; built inactive.
engine::GameObject* BuildDrivingSessionObject();
// The template "FullReplayGUI", the panel a full replay's initialisation makes.
void RegisterDrivingSceneContent();
// The time a session and a time trial run (seconds).
constexpr float kTrialTime = 30.0f;
// Rows of each board of the score card; segments of each rpm bar of a car's dial.
constexpr int kScoreCardRows = 3;
constexpr int kDialSegments = 20;
// A race car's dial ("Speedo": its camera in a corner, two bars, both counters and needles,
// fed by the car's AttachSpeedo) and its nitro glow.
void AddRaceCarDial(engine::GameObject* car);

} // namespace content
