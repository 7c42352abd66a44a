#pragma once
// The single-player challenges: the lap race's cars and speed cameras on "track1", the
// follow-the-line scene "PathChallenge" and the driving school "DrivingTutorial".
class RacingSystem;
namespace engine { class GameObject; }

namespace content {

// The lap race's computer cars, speed cameras, music and wiring, for the race scene's builder.
void AddLapRaceContent(RacingSystem* race);
void RegisterChallengeScenes();

} // namespace content
