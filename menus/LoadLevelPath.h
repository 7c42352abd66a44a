#pragma once
// A scene's path menu: opens its first path and shows which of its paths are unlocked.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class LoadLevelPath : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> paths;
    std::string initialUnlockedPath = "Curve";

    void checkPlayerProgress();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
