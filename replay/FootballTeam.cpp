/*
 * Maps a team to fixed text in a switch; an unlisted value falls through to its number.
 */
#include "replay/FootballTeam.h"

std::string FootballTeamName(FootballTeam team) {
    switch (team) {
        case FootballTeam::None: return "None";
        case FootballTeam::Red: return "Red";
        case FootballTeam::Blue: return "Blue";
        case FootballTeam::Green: return "Green";
    }
    return std::to_string(static_cast<std::int32_t>(team));
}
