#pragma once
// The race on a built track: three computer drivers on the grid's front places, the player
// behind them, two laps on the race system with its board and the result panel at the finish.
#include <vector>

#include "content/tracks/TrackBuilder.h"

namespace content::tracks {

// The mode page's race against the computer drivers.
inline constexpr const char* kRaceMode = "race";
inline constexpr int kRaceLaps = 2;
inline constexpr int kRaceDrivers = 3;

// The grid place the player starts from in the race: behind the computer drivers.
SpawnPose RacePlayerPlace(const std::vector<SpawnPose>& grid);
// Adds the race to the scene being built; it starts once the player's car is on the grid.
void AddTrackRace(const std::vector<SpawnPose>& grid);

} // namespace content::tracks
