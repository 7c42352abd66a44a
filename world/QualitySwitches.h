#pragma once
// Objects and camera features switched by device quality, platform, visibility or time.
#include <vector>

#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Camera;
class ColorCorrection;
class GameObject;
class Glow;
class Light;
class Reflection2D;
class Renderer;
}
class MotionBlurEdge;

// Destroys its object on devices scoring below quality, once offline play is ready.
class DestroyWhenQualityLessThan : public engine::Behaviour {
public:
    int quality = 0;

protected:
    void OnStart() override;

private:
    engine::Routine Check();
};

class HideForPlatform : public engine::Behaviour {
public:
    std::vector<engine::RuntimePlatform> platforms;

protected:
    void OnStart() override;
};

// Objects shown while their renderer is visible to some camera.
class LODGroupEx : public engine::Behaviour {
public:
    struct LODGroup {
        engine::Ref<engine::Renderer> renderer;
        engine::Ref<engine::GameObject> obj;
    };
    std::vector<LODGroup> groups;

    // Shows group n's object and hides the others.
    void EnableGroup(int n);

protected:
    void OnFrame() override;
};

// The camera effects that run only at the top engine quality level.
class EffectController : public engine::Behaviour {
public:
    engine::Ref<engine::Reflection2D> generate2dReflection;
    engine::Ref<engine::Glow> glowEffect;
    engine::Ref<MotionBlurEdge> motionBlur;
    engine::Ref<engine::ColorCorrection> colorCorrection;

protected:
    void OnFrame() override;
};

// Its camera renders a depth texture while this is enabled.
class EnableDepthTexture : public engine::Behaviour {
public:
    bool EnableInEditor = true;
    engine::Ref<engine::Camera> _camera;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Camera* Own();
};

class SetDepthCamera : public engine::Behaviour {
protected:
    void OnStart() override;
};

// Flashes its lens flare (else its light) on for OnStart..OnStart+OnLength seconds and off
// for OffStart..OffStart+OffLength, drawn from the engine's random stream.
class CameraFlashRandom : public engine::Behaviour {
public:
    float OffStart = 10.0f;
    float OffLength = 10.0f;
    float OnStart = 1.0f;
    float OnLength = 1.0f;
    float nextSoundChange = 0.0f;
    engine::Ref<engine::Light> _light;

protected:
    void OnFrame() override;
};

// Light-beam mesh settings, a settings asset; nothing reads them at run time.
class LightbeamSettings : public engine::Asset {
public:
    float RadiusTop = 1.0f;
    float RadiusBottom = 5.0f;
    float Length = 10.0f;
    int Subdivisions = 25;
    int SubdivisionsHeight = 6;
};
