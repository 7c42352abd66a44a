#pragma once
// One ready-made look of a car: a customisation text the projector paints instead of the
// player's own decals, free or to be bought. Selection and ownership live in the profile.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class TextAsset;
}

struct Livery {
    std::string carId;
    std::string id;                 // "basic" names the car's basic livery
    int upgradeLevel = 0;           // 0: free
    std::string displayName;
    std::shared_ptr<engine::TextAsset> decal;   // may be absent
    std::string decalName;          // the asset's name, for the log line

    static Livery* SelectedLivery;  // the livery selected last in the garage

    std::string uniqueId() const { return carId + "_" + id; }
    bool Free() const { return upgradeLevel == 0; }
    bool Basic() const { return id == "basic" && upgradeLevel == 0; }
    bool Purchased() const;
    void SetPurchased(bool value);
    bool Selected() const;
    // Only ever given true: makes this the selected livery of its car.
    void SetSelected();
    std::string decalData() const;
    std::string ToString() const;

    static std::string GenerateUniqueId(const std::vector<std::string>& parts);
};

struct DefaultLivery {
    std::string carId;
    std::string defaultId;
};
