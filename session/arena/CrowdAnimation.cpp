/*
 * Plays a list of objects as animation frames, one switched on and the rest off. OnStart derives
 * the time per frame, OnFrame adds up delta time against it, and Step picks the next index for
 * ShowOnly.
 */
#include "session/arena/CrowdAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void CrowdAnimation::OnStart() {
    if (frames.empty()) return;
    // For example, 0.5 s over 10 frames gives 0.05 s each.
    frameTime = duration / static_cast<float>(frames.size());
    currentFrame = startFrame;
    ShowOnly(currentFrame);
}

void CrowdAnimation::OnFrame() {
    if (frames.empty()) return;   // nothing to show, and no frame time to divide by
    elapsed += engine::Time::deltaTime();
    if (elapsed < frameTime) return;
    // The excess is dropped and one call moves a single frame, so a low frame rate stretches the
    // animation.
    elapsed = 0.0f;
    Step();
}

void CrowdAnimation::Step() {
    const auto last = static_cast<std::int32_t>(frames.size()) - 1;
    if (last < 0) return;
    // With three frames, PingPong shows 0, 1, 2, 2, 1, 0, 0, 1.
    currentFrame += isforward ? 1 : -1;
    if (currentFrame > last) {
        if (type == AnimationType::Normal) {
            currentFrame = 0;
        } else {
            isforward = false;
            currentFrame = last;
        }
    } else if (currentFrame < 0) {
        if (type == AnimationType::Normal) {
            currentFrame = last;
        } else {
            isforward = true;
            currentFrame = 0;
        }
    }
    ShowOnly(currentFrame);
}

void CrowdAnimation::ShowOnly(std::int32_t frame) {
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (engine::GameObject* f = frames[i].get()) f->SetActive(static_cast<std::int32_t>(i) == frame);
}

void CrowdAnimation::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& f : frames) map.Remap(f);
}
