/*
 * Moves a target along a list of points, a step each frame, and keeps a registry of running
 * tweens. OnCreate lists a tween; OnFrame advances it and, at the end, delists and destroys it,
 * while OnDestroyed delists one removed any other way. The registry holds Refs, so a destroyed
 * tween reads null and is pruned before counting.
 */
#include "engine/PathTween.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {
std::vector<Ref<PathTween>>& Registry() {
    static std::vector<Ref<PathTween>> running;
    return running;
}

void Prune() {
    std::erase_if(Registry(), [](const Ref<PathTween>& t) { return !t; });
}

Vector3 PointAt(const std::vector<Vector3>& path, float fraction) {
    if (path.empty()) return Vector3::zero();
    if (path.size() == 1 || fraction <= 0.0f) return path.front();
    if (fraction >= 1.0f) return path.back();
    // Each segment gets an equal share of the time, whatever its length: with 5 points, fraction
    // 0.6 gives scaled 2.4, which is 40% of the way from path[2] to path[3].
    const float scaled = fraction * static_cast<float>(path.size() - 1);
    const auto i = static_cast<std::size_t>(scaled);
    return Vector3::Lerp(path[i], path[i + 1], scaled - static_cast<float>(i));
}
} // namespace

PathTween* PathTween::MoveTo(GameObject* target, std::vector<Vector3> points, float seconds) {
    if (!target) return nullptr;
    auto* tween = target->AddComponent<PathTween>();
    if (!tween) return nullptr;
    tween->path = std::move(points);
    tween->time = seconds;
    return tween;
}

int PathTween::StopAll() {
    Prune();
    const int count = static_cast<int>(Registry().size());
    std::vector<Ref<PathTween>> stopping;
    // The registry is emptied first, since OnDestroyed erases from it and must not disturb this
    // loop.
    stopping.swap(Registry());
    for (const auto& tween : stopping) {
        if (!tween) continue;
        tween->SetEnabled(false);
        Destroy(tween.get());
    }
    return count;
}

int PathTween::Running() {
    Prune();
    return static_cast<int>(Registry().size());
}

void PathTween::OnCreate() {
    Prune();
    Registry().emplace_back(this);
}

void PathTween::OnFrame() {
    elapsed += Time::deltaTime();
    // A time of zero or less jumps to the last point on the first frame.
    const float fraction = time > 0.0f ? elapsed / time : 1.0f;
    transform()->SetPosition(PointAt(path, fraction));
    if (fraction < 1.0f) return;
    std::erase_if(Registry(), [this](const Ref<PathTween>& t) { return !t || t.get() == this; });
    Destroy(this);
}

void PathTween::OnDestroyed() {
    std::erase_if(Registry(), [this](const Ref<PathTween>& t) { return !t || t.get() == this; });
}

} // namespace engine
