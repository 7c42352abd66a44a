#pragma once
// Brings in the arena's stand colliders a few seconds after the scene starts, once per scene:
// a second loader in a scene that has them removes itself.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class CollisionLoader : public engine::Behaviour {
public:
    std::string resourceName = "Soccer_Drift_Ground_Walls_quarters";
    float loadDelay = 3.0f;
    bool useAsyncLoad = true;
    static engine::Ref<engine::GameObject> collisionObj;

protected:
    void OnStart() override;

private:
    engine::Routine Load();
};
