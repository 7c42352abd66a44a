#pragma once
// A frame-swap animation: one of `frames` is shown at a time, all of them over `duration`.
// Normal wraps around; PingPong turns at either end, showing the end frame twice.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CrowdAnimation : public engine::Behaviour {
public:
    enum class AnimationType : std::int32_t { Normal = 0, PingPong = 1 };

    AnimationType type = AnimationType::Normal;
    std::vector<engine::Ref<engine::GameObject>> frames;
    std::int32_t startFrame = 0;
    float duration = 0.5f;
    float frameTime = 0.0f;
    float elapsed = 0.0f;
    std::int32_t currentFrame = 0;
    bool isforward = true;

    // Moves one frame on (the per-frame step once `frameTime` has passed).
    void Step();

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ShowOnly(std::int32_t frame);
};
