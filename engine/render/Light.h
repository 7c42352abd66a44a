#pragma once
// A light source; the headless renderer draws unlit, so lights are data for the game and
// the desktop backend.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"

namespace engine {

class Flare;

enum class LightType { Spot, Directional, Point, Area };
enum class LightShadows { None, Hard, Soft };
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };

class Light : public Behaviour {
public:
    Light() = default;
    Light(const Light& other) = default;
    ~Light() override;

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    LightRenderMode renderMode = LightRenderMode::Auto;
    int cullingMask = -1;
    // The lens-flare asset drawn at the light (none: no flare).
    std::shared_ptr<Flare> flare;

    // Lights that exist, enabled or not.
    static std::vector<Light*> GetLights(LightType type);
    static const std::vector<Light*>& All();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

} // namespace engine
