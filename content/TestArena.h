#pragma once
// A flat test arena: one big ground slab with its top at y = 0 and four walls far out.
namespace engine { class GameObject; }

namespace content {

constexpr float kTestArenaHalfSize = 1000.0f;

struct TestArenaOptions {
    // The skid-mark meshes "Skidmarks" and "SkidmarksGrass" and their "SkidManager".
    bool skidMarks = false;
    // A jump ramp ahead of the origin (CarEffects.h).
    bool ramp = false;
};

engine::GameObject* BuildTestArena(const TestArenaOptions& options = {});
// The scene "TestArena": the arena alone.
void RegisterTestArenaScene();

} // namespace content
