#pragma once
// What the player sees of the soccer arena: a striped pitch with its lines, the walls with
// team boards, the ceiling's frame, goal frames with nets, the ball, and a dark blob under
// every car and ball so their height reads. Generated colours only.
#include <vector>

namespace engine { class GameObject; }

namespace content {

struct SoccerArenaLook {
    std::vector<float> mouths;   // x centres of the goal mouths at each end
    bool night = false;
};

// The pitch, walls, ceiling frame, goals, light and sky; the blobs follow every car.
void BuildSoccerArenaLooks(const SoccerArenaLook& look);
// The ball's sphere and its blob (on the ball's "shadow" child, which the ball hides with itself).
void AddSoccerBallLooks(engine::GameObject* ball, float radius);

} // namespace content
