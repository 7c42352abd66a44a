#pragma once
// The number-plate regions of the scene: each region's city and country code. On the first
// run the plate region follows the player's country.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class NumbersPlatesPrefabs : public engine::Behaviour {
public:
    struct NPPrefab {
        std::string cityName;
        std::string countryCode;
    };

    static engine::Ref<NumbersPlatesPrefabs> Instance;
    static engine::Ref<NumbersPlatesPrefabs> numbersPlates;   // taken from Instance when unset
    std::vector<NPPrefab> NumbersPlates;

    // The first region of the protected "Country", unless the player chose one already or
    // the country is the default flag.
    static void SetDefaultPlate();

    // Puts the plate on a car model; recorded until the plate models exist.
    struct PlateLink {
        engine::Ref<engine::GameObject> car;
        std::string area, code, number;
    };
    void LinkToCar(engine::GameObject* car, const std::string& area, const std::string& code,
                   const std::string& number);
    std::vector<PlateLink> links;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
};
