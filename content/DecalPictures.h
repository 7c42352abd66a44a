#pragma once
// The decal pictures of the garage editor: generated shapes, stripes, numbers, letters and
// flags, each a texture "theme1/HD/" + its file, grouped in the editor's categories.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"

namespace content {

struct DecalCategory {
    std::string name;               // "shapes", "stripes", ...
    std::string storeId;            // the category's store item, empty when free
    bool isText = false;            // numbers and letters
    bool colored = false;           // keeps its own colours (flags) instead of taking a tint
    std::vector<std::string> files; // picture files, e.g. "decals/shapes_1"
};

const std::vector<DecalCategory>& DecalCategories();
// Registers every category's pictures. Once, with the garage's content.
void RegisterDecalPictures();
// A flag of three bands (across, or along when vertical), first band at the top or left.
std::shared_ptr<engine::Asset> BandFlagPicture(bool vertical, engine::Color a, engine::Color b, engine::Color c,
                                               int width, int height);

} // namespace content
