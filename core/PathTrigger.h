#pragma once
// Registers a named list of path nodes when enabled; paths are found by name in lower case.
// Registrations last for the run (a destroyed trigger's nodes stay readable).
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Vector3.h"

class PathTrigger : public engine::Behaviour {
public:
    std::string pathName;
    engine::Color pathColor{0, 1, 1, 1};
    std::vector<engine::Vector3> nodes = std::vector<engine::Vector3>(2);
    // Authoring fields; nothing reads them while the game runs.
    int nodeCount = 0;
    bool initialized = false;
    std::string initialName;

    // A copy of the nodes registered under the name (any letter case), or none.
    static std::optional<std::vector<engine::Vector3>> GetPath(const std::string& name);
    static void ResetForTests();

protected:
    void OnActivated() override;
    void OnDestroyed() override;
    void OnZoneEnter(engine::Collider* other) override;
    void OnZoneExit(engine::Collider* other) override;
};
