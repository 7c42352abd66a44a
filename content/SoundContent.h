#pragma once
// The run's one sound manager, the one music source of the garages and driving scenes, and
// the radio's stations.
#include <string>
#include <vector>

namespace content {

// Creates the manager unless one is running.
void PlaceSoundManager();
// The race radio's stations: generated clips registered as "Radio/Station1" to "Radio/Station3".
std::vector<std::string> RadioStations();

} // namespace content
