#pragma once
// Plays the legacy animations under an object's topmost ancestor backwards from their ends,
// the way closing screens and dialogs run their opening animations in reverse.
#include <vector>

namespace engine {
class Animation;
class GameObject;
}

namespace BackwardAnimations {

// Every active and enabled legacy animation under the topmost ancestor of obj.
std::vector<engine::Animation*> UnderRoot(const engine::GameObject* obj);
// Starts each default clip at its end with speed -1; returns the longest clip length.
float PlayBackwards(const std::vector<engine::Animation*>& anims);

} // namespace BackwardAnimations
