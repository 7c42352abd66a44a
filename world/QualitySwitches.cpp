/*
 * Switches objects, effects and camera features by device quality, platform, visibility or time.
 * Some classes decide once after start, others check again on each frame and write a state only
 * when it differs. The classes don't depend on each other and share just the two small helpers at
 * the top.
 */
#include "world/QualitySwitches.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "startup/NetworkChecker.h"
#include "startup/QualityManager.h"
#include "world/MotionBlurEdge.h"

namespace {

// Compares the object's own flag, not whether its parents are active, so per-frame callers don't
// set the same state again. Null is ignored.
void SetActiveIfChanged(engine::GameObject* g, bool active) {
    if (g && g->activeSelf() != active) g->SetActive(active);
}

// Unset effects are skipped, so a controller may hold just some of them.
template <class T>
void EnableIfSet(const engine::Ref<T>& effect, bool on) {
    if (effect && effect->enabled() != on) effect->SetEnabled(on);
}

} // namespace

void DestroyWhenQualityLessThan::OnStart() { StartRoutine(Check()); }

engine::Routine DestroyWhenQualityLessThan::Check() {
    while (!NetworkChecker::ReadyToPlayOffline()) co_await engine::WaitForSeconds(1.0f);
    // Read only after the wait above has ended. An equal score keeps the object: with quality 3, a
    // device scoring 2 loses it and one scoring 3 doesn't.
    if (QualityManager::DeviceQuality() < quality) engine::Destroy(gameObject());
}

void HideForPlatform::OnStart() {
    if (std::find(platforms.begin(), platforms.end(), engine::Application::platform()) != platforms.end())
        gameObject()->SetActive(false);
}

void LODGroupEx::OnFrame() {
    // The renderer must not sit inside its own obj, or it would be hidden along with it.
    for (auto& g : groups)
        if (g.renderer) SetActiveIfChanged(g.obj.get(), g.renderer->isVisible());
}

// An n outside the list, such as -1, hides every group. Where a group has a renderer, OnFrame sets
// its object by visibility again.
void LODGroupEx::EnableGroup(int n) {
    for (int i = 0; i < static_cast<int>(groups.size()); ++i)
        SetActiveIfChanged(groups[i].obj.get(), i == n);
}

void EffectController::OnFrame() {
    // Read on each frame, so a changed quality level takes effect without a restart.
    const bool on = engine::QualitySettings::GetQualityLevel() >= 3;
    EnableIfSet(generate2dReflection, on);
    EnableIfSet(glowEffect, on);
    EnableIfSet(motionBlur, on);
    EnableIfSet(colorCorrection, on);
}

engine::Camera* EnableDepthTexture::Own() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
    return _camera.get();
}

void EnableDepthTexture::OnActivated() {
    if (engine::Camera* c = Own()) c->depthTextureMode = engine::DepthTextureMode::Depth;
}

void EnableDepthTexture::OnDeactivated() {
    // Sets None whatever the mode was before activation; an earlier mode isn't restored.
    if (engine::Camera* c = Own()) c->depthTextureMode = engine::DepthTextureMode::None;
}

void SetDepthCamera::OnStart() {
    if (engine::Camera* c = engine::Camera::main()) c->depthTextureMode = engine::DepthTextureMode::Depth;
}

void CameraFlashRandom::OnFrame() {
    // nextSoundChange starts at 0, so the first switch comes right away.
    if (engine::Time::time() < nextSoundChange) return;
    bool on = false;
    if (auto* flare = GetComponent<engine::LensFlare>()) {
        flare->SetEnabled(!flare->enabled());
        on = flare->enabled();
    } else {
        if (!_light) _light = GetComponent<engine::Light>();
        // With neither flare nor light no time is set, so the lookup is repeated on the next
        // frame.
        if (!_light) return;
        _light->SetEnabled(!_light->enabled());
        on = _light->enabled();
    }
    // The new state picks the range: by default on lasts 1 to 2 s and off 10 to 20 s. OnStart here
    // is the float field, not the start handler other behaviours override.
    nextSoundChange = engine::Time::time() +
                      (on ? engine::Random::Range(OnStart, OnStart + OnLength) : engine::Random::Range(OffStart, OffStart + OffLength));
}
