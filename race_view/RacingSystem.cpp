#include "race_view/RacingSystem.h"

void RacingSystem::CarObject(engine::GameObject* car) { car_ = car; }

void RacingSystem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(car_);
    for (auto& ai : aiCars) map.Remap(ai);
}
