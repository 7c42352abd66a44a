#pragma once
// In a race scene: keeps only the children that belong to the chosen difficulty.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class DifficultyDetector : public engine::Behaviour {
public:
    struct CarsInluded {
        std::vector<engine::Ref<engine::Transform>> cars;
    };
    std::vector<CarsInluded> Levels;   // Easy, Medium, Hard

    // "Medium" 1, "Hard" 2, anything else 0 (exact spelling).
    static int LevelIndex(const std::string& difficulty);

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
