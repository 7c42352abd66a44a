/*
 * Measures how far the object moved since the last frame, turns that into a speed share, and uses
 * the share as both weight and playback speed of the waving clip. The start-up step picks the clip
 * by the name of the parent car and disables the component when the car or the clip is missing.
 */
#include "world/GhutraAnimation.h"

#include <algorithm>
#include <cctype>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "multiplayer/NetworkRigidbody.h"

namespace {

constexpr float kShortestFrame = 0.001f;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

float GhutraAnimation::SpeedFor(float distance, float frameTime, float previous) {
    // The negated test also catches a NaN frame time, which keeps the previous value.
    if (!(frameTime >= kShortestFrame)) return previous;
    // A move of 1 in 0.02 s is a speed of 50 and gives 5; from a speed of 100 upward the result
    // stays at 10.
    return std::clamp(distance / frameTime / 10.0f, 0.0f, 10.0f);
}

bool GhutraAnimation::IsSpecialCar(const std::string& carName, const std::vector<std::string>& specialCars) {
    const std::string name = Lower(carName);
    return std::any_of(specialCars.begin(), specialCars.end(),
                       [&](const std::string& s) { return name.find(Lower(s)) != std::string::npos; });
}

void GhutraAnimation::OnStart() {
    auto* rigid = gameObject()->GetComponentInParent<NetworkRigidbody>();
    if (!rigid) {
        Debug::LogError("rigid is null", this);
        SetEnabled(false);
        return;
    }
    isSpecial = IsSpecialCar(rigid->gameObject()->name(), specialCars);
    if (!anim) anim = GetComponent<engine::Animation>();
    engine::Animation* a = anim.get();
    const char* waveName = isSpecial ? "Animated01" : "Animated";
    if (a) {
        a->Blend("GhuthraIdle");
        a->Blend(waveName);
    }
    idle = a ? a->GetState("GhuthraIdle") : nullptr;
    wave = a ? a->GetState(waveName) : nullptr;
    // Stopping here is what lets OnFrame use wave without a null test; a missing idle clip is
    // tolerated and tested there.
    if (!wave) {
        Debug::LogError("wave animation not found", this);
        SetEnabled(false);
        return;
    }
    oldPos = transform()->position();
}

void GhutraAnimation::OnFrame() {
    const float dt = engine::Time::deltaTime();
    // The early return leaves oldPos alone, so the distance of a skipped frame is counted in the
    // next one.
    if (dt < kShortestFrame || !anim) return;
    const engine::Vector3 now = transform()->position();
    animSpeed = SpeedFor((now - oldPos).magnitude(), dt, animSpeed);
    wave->weight = animSpeed;
    wave->speed = animSpeed;
    if (idle) {
        idle->weight = 1.0f - animSpeed;
        idle->speed = 1.0f;
    }
    oldPos = now;
}

void GhutraAnimation::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(anim);
    // The states belong to the original's animation; a copy finds its own when it starts.
    idle = wave = nullptr;
}
