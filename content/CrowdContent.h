#pragma once
// The soccer arena's crowd: galleries high on the side walls whose fans cheer frame by frame,
// the robot crowd over the goals (kept across scene loads, dressed per level and hidden in the
// garage and on the other tracks), and the loader of the stands' colliders outside the walls.
#include <string>
#include <vector>

namespace engine { class GameObject; }

namespace content {

constexpr const char* kStandCollidersTemplate = "Soccer_Drift_Ground_Walls_quarters";

// Registers the stands' collider template. Once, with the arena's scenes.
void RegisterCrowdContent();
// The galleries and their fans, the robot crowd when there is none yet, and the loader.
void BuildSoccerArenaCrowd();
// Scenes where the robot crowd stands, and those where it hides.
const std::vector<std::string>& CrowdArenaScenes();
const std::vector<std::string>& CrowdHiddenScenes();

} // namespace content
