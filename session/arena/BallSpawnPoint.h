#pragma once
// A scene point that creates a ball template: through the room service in a room (group 0,
// every client sees it), as a local copy otherwise; destroyed again after destroyAfter.
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class BallSpawnPoint : public engine::Behaviour {
public:
    BallSpawnPoint();

    std::string templateName;
    int destroyAfter = -1;   // seconds; -1 keeps the object, below -1 destroys at once
    engine::Ref<engine::GameObject> created;
    std::int32_t createdViewId = 0;   // the networked creation's view, 0 when none

    void Spawn();
    // Destroys what Spawn made (through the room service when it was networked).
    void DestroyCreated();
};
