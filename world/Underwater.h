#pragma once
// Water surfaces: below the surface's height the camera sees coloured fog and sun shafts.
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderSettings.h"

namespace engine { class Camera; class GameObject; class Material; }

// On the camera: under-water fog below UnderwaterLevel, the scene's fog above it.
class Underwater : public engine::Behaviour {
public:
    float UnderwaterLevel = 0.0f;
    engine::Color FogColor{0.0f, 0.4f, 0.7f, 1.0f};
    float FogDensity = 0.04f;
    engine::FogMode FogMode = engine::FogMode::Exponential;
    bool defaultFog = false;
    engine::Color defaultFogColor;
    float defaultFogDensity = 0.0f;
    engine::FogMode defaultFogMod = engine::FogMode::Exponential;
    std::shared_ptr<engine::Material> defaultSkybox;

protected:
    void OnStart() override;
    void OnFrame() override;
};

// On the water surface: equips the main camera with sun shafts and an Underwater switch.
class UnderwaterPostEffects : public engine::Behaviour {
public:
    engine::Color FogColor{0.34117648f, 0.74509805f, 0.85882354f, 1.0f};
    float FogDensity = 0.05f;
    bool UseSunShafts = true;
    float SunShuftsIntensity = 1.5f;
    engine::SunShafts::SunShaftsScreenBlendMode SunShuftsScreenBlendMode = engine::SunShafts::SunShaftsScreenBlendMode::Screen;
    engine::Vector3 SunShaftTargetPosition{0.0f, 7.0f, 10.0f};
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::SunShafts> SunShafts;

protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    engine::Ref<Underwater> underwater_;
    engine::Ref<engine::GameObject> target_;
};
