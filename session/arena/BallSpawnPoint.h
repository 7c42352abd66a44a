#pragma once
// A scene point that creates a ball template on request.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class BallSpawnPoint : public engine::Behaviour {
public:
    std::string templateName;
    int destroyAfter = -1;   // seconds; -1 keeps the object
    engine::Ref<engine::GameObject> created;

    void Spawn();
};
