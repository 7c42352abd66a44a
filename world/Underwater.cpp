/*
 * Switches the scene's global fog by the camera's height and runs sun shafts only below the water
 * surface. On activation the surface component equips the main camera with the shafts and the fog
 * switch and hands them its settings. From then on each works per frame by its own height test:
 * the fog switch against its stored level, the shafts against the surface's current height.
 */
#include "world/Underwater.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

using engine::RenderSettings;

// The saved values are what OnFrame writes back above water, so scene fog changed after this point
// is overwritten on the next frame spent there.
void Underwater::OnStart() {
    defaultFog = RenderSettings::fog;
    defaultFogColor = RenderSettings::fogColor;
    defaultFogDensity = RenderSettings::fogDensity;
    defaultFogMod = RenderSettings::fogMode;
}

void Underwater::OnFrame() {
    if (transform()->position().y < UnderwaterLevel) {
        RenderSettings::fog = true;
        RenderSettings::fogColor = FogColor;
        RenderSettings::fogDensity = FogDensity;
        RenderSettings::fogMode = FogMode;
    } else {
        RenderSettings::fog = defaultFog;
        RenderSettings::fogColor = defaultFogColor;
        RenderSettings::fogDensity = defaultFogDensity;
        RenderSettings::fogMode = defaultFogMod;
        RenderSettings::fogStartDistance = -300.0f;
    }
}

void UnderwaterPostEffects::OnActivated() {
    cam = engine::Camera::main();
    // Without a main camera nothing is set up, and OnFrame returns early until an activation finds
    // one.
    if (!cam) return;
    engine::GameObject* camera = cam->gameObject();
    // A surface activated again reuses what it added while that still exists.
    if (!SunShafts || SunShafts->gameObject() != camera) SunShafts = camera->AddComponent<engine::SunShafts>();
    SunShafts->sunShaftIntensity = SunShuftsIntensity;
    if (!target_) {
        target_ = engine::GameObject::Create("SunShaftTarget");
        target_->transform()->SetParent(cam->transform(), false);
    }
    // The target is a child of the camera, so this offset keeps the shafts' source in the same
    // place relative to the view.
    target_->transform()->SetLocalPosition(SunShaftTargetPosition);
    SunShafts->sunTransform = target_->transform();
    SunShafts->screenBlendMode = SunShuftsScreenBlendMode;
    if (engine::Shader::Exists("Hidden/SunShaftsComposite")) SunShafts->sunShaftsShader = engine::Shader::Find("Hidden/SunShaftsComposite");
    if (engine::Shader::Exists("Hidden/SimpleClear")) SunShafts->simpleClearShader = engine::Shader::Find("Hidden/SimpleClear");
    if (!underwater_ || underwater_->gameObject() != camera) underwater_ = camera->AddComponent<Underwater>();
    // Copied at activation only; a surface that moves later shifts the shaft test in OnFrame but
    // not this fog level.
    underwater_->UnderwaterLevel = transform()->position().y;
    underwater_->FogColor = FogColor;
    underwater_->FogDensity = FogDensity;
}

void UnderwaterPostEffects::OnFrame() {
    if (!cam || !SunShafts) return;
    const bool below = cam->transform()->position().y < transform()->position().y;
    if (SunShafts->enabled() != below) SunShafts->SetEnabled(below);
}
