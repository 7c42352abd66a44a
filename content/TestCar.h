#pragma once
// The test car: a four-wheel car on the game's scripted wheels, used by tests, benchmarks
// and the game until real car content exists. Its constants are in TestCar.cpp.
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine { class GameObject; }

namespace content {

struct TestCarOptions {
    bool carSettings = false;   // add the assist panel (it rewrites balance and assists every frame)
    bool visualsAndSound = false;   // add the visible wheels, effects and sounds (TestCarVisuals.h)
    bool assists = false;           // add the bars, roll assist, gravity, level box and counters (TestCarAssists.h)
    bool physicsPresets = false;    // add the handling presets (TestCarAssists.h)
    bool effects = false;           // add sparks, flames, jump effect, horn, lights, distance detail (CarEffects.h)
};

// Built and activated at the pose; the car's wheels reach the ground from y = 0.5 on a flat floor.
engine::GameObject* BuildTestCar(engine::Vector3 position, engine::Quaternion rotation = engine::Quaternion::identity(),
                                 const TestCarOptions& options = {});
// The template "Cars/TestCar" (for Instantiate).
void RegisterTestCarTemplate();

} // namespace content
