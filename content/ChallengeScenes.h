#pragma once
// The single-player challenges: the lap race's cars and speed cameras on "track1", the
// follow-the-line scene "PathChallenge" and the driving school "DrivingTutorial".
class RacingSystem;
namespace engine { class GameObject; }

namespace content {

// The lap race's computer cars, speed cameras, music and wiring, for the race scene's builder:
// the player starts behind the computer cars, the minimap camera follows the player.
void AddLapRaceContent(RacingSystem* race, engine::GameObject* spawnPoint, engine::GameObject* spawner,
                       engine::GameObject* mapCamera);
// The race HUD's speed-fine counter; the HUD's board hides at the finish.
void AddLapRaceHud(RacingSystem* race, engine::GameObject* hudRoot);
void RegisterChallengeScenes();

} // namespace content
