#pragma once
// The test track's parked cars: six boxes outside the walls of the start straight, of which
// the chosen difficulty keeps two (Easy), four (Medium) or all (Hard).
#include <vector>

#include "engine/Vector3.h"

namespace engine {
class GameObject;
}
namespace content::tracks {
struct TrackSpec;
}

namespace content {

// The boxes' centres, the kept ones of Easy first, then those Medium and Hard add.
std::vector<engine::Vector3> ParkedCarPlaces(const tracks::TrackSpec& spec);
// "ParkedCars" under root with its difficulty filter.
void AddParkedCars(const tracks::TrackSpec& spec, engine::GameObject* root);

} // namespace content
