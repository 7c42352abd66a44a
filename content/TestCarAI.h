#pragma once
// The test car driven by the racing AI (template "Cars/TestCarAI").
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class AI4UlvekVehiclePhysics;
namespace engine { class GameObject; }

namespace content {

struct TestCarAIOptions {
    bool lineFromFile = true;   // the track file "TestTrack"; false: the racing lines of the scene
};

// Built and activated at the pose; its driver starts at once.
engine::GameObject* BuildTestCarAI(engine::Vector3 position, engine::Quaternion rotation = engine::Quaternion::identity(),
                                   const TestCarAIOptions& options = {});
// Sets the driver's traits, rules and track file as the template has them.
void ConfigureTestCarAI(AI4UlvekVehiclePhysics& driver, const TestCarAIOptions& options = {});
void RegisterTestCarAITemplate();

} // namespace content
