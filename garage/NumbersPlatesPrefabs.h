#pragma once
// The number-plate regions of the scene: each region's city, country code and plate templates.
// Puts the player's (or a peer's) plate on a car's anchors; on the first run the plate region
// follows the player's country.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class NumbersPlatesPrefabs : public engine::Behaviour {
public:
    struct NPPrefab {
        std::string cityName{};
        engine::Ref<engine::GameObject> TallNP{};
        engine::Ref<engine::GameObject> WideNP{};
        engine::Ref<engine::GameObject> FrontPlate{};   // may be absent
        engine::Ref<engine::GameObject> BackPlate{};    // may be absent
        std::string countryCode{};
    };

    static engine::Ref<NumbersPlatesPrefabs> Instance;
    static engine::Ref<NumbersPlatesPrefabs> numbersPlates;   // taken from Instance when unset
    std::vector<NPPrefab> NumbersPlates;

    // The first region of the protected "Country", unless the player chose one already or
    // the country is the default flag.
    static void SetDefaultPlate();

    // The named region's plates (the first region when unknown); the display car (one without
    // a network component) also stores the region's country. Does nothing with no regions.
    bool LinkToCar(engine::GameObject* car, const std::string& cityName, const std::string& code,
                   const std::string& number);
    bool LinkToCar(engine::GameObject* car, const NPPrefab& region, const std::string& code, const std::string& number);
    void ShowFlagOnGarageDriver();

    // The region of that name, else the first; null for an empty list.
    const NPPrefab* Region(const std::string& cityName) const;
    // Sets the text of the label of that name among root's descendants.
    static void SetPlateLabel(engine::GameObject* root, const std::string& name, const std::string& text);
    // The flag country: "car_CountryCode", else the protected "Country" (default flag).
    static std::string FlagCountry();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    static void PutPlate(engine::GameObject* car, const char* anchorName, engine::GameObject* plate,
                         const std::string& code, const std::string& number);
};
