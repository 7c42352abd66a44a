#pragma once
// The side of a car, player or goal in the ball modes.
#include <cstdint>
#include <string>

enum class FootballTeam : std::int32_t { None = 0, Red = 1, Blue = 2, Green = 3 };

// "None", "Red", "Blue", "Green", or the number for any other value.
std::string FootballTeamName(FootballTeam team);
