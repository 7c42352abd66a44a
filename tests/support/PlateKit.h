#pragma once
// Number plates for tests: a region list whose plate templates carry the two plate labels,
// plate anchors on a car and the texts a car's plate shows.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class NumbersPlatesPrefabs;

namespace platekit {

struct RegionSpec {
    std::string city, country;
    bool frontAndBack = false;   // own front and back plates besides the wide and tall ones
};

// A "Plates" object with a NumbersPlatesPrefabs listing the regions. Templates are named
// city + "_Wide", "_Tall", "_Front", "_Back".
// With buttons the plates carry a NumberPlateClass (the garage car's plate buttons).
NumbersPlatesPrefabs* MakeRegions(const std::vector<RegionSpec>& regions, bool buttons = true);
// An empty anchor child of car.
engine::GameObject* AddAnchor(engine::GameObject* car, const std::string& name);
// The plate under the anchor: its name, or "" when none.
std::string PlateOn(engine::GameObject* car, const std::string& anchor);
// The text of the plate's label (label "code" or "number"), or "<none>".
std::string PlateText(engine::GameObject* car, const std::string& anchor, const std::string& label);

} // namespace platekit
