/*
 * Drives the camera's field of view, radial blur and shake animation from two switches,
 * shouldCamBoost and shouldCamShake. _BoostCamera and _ShakeCam set the switches, and Step reads
 * them each frame, taking BoostStep while the boost is on and NormalStep otherwise. Both work on a
 * local copy of the field of view that Step writes back. AnimatorRule then decides whether the
 * animator has to be turned on again.
 */
#include "race_view/cameras/BoostCamera.h"

#include <algorithm>

#include "car/input/RelayGUIInput.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "race_view/cameras/EffectsManager.h"
#include "race_view/cameras/SoccerCamera.h"
#include "startup/QualityManager.h"

namespace {

constexpr float kBlurRate = 0.05f;

// The relay's rumble handlers, by name (a relay may stand in for them).
void Rumble(const char* call) {
    if (RelayGUIInput* relay = RelayGUIInput::instance.get()) relay->ReceiveMessage(call, engine::Value{});
}

} // namespace

BoostCamera::BoostCamera() { RegisterMessage("StopShake", &BoostCamera::StopShake); }

void BoostCamera::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(cameraControl);
    map.Remap(_theCamera);
    map.Remap(thisAnimator);
    map.Remap(blur);
}

// Fills just the references that are still empty. The two switch methods call it too, so they work
// even when they are used before OnStart.
void BoostCamera::FindParts() {
    if (!_theCamera) _theCamera = gameObject()->GetComponentInChildren<engine::Camera>(true);
    if (!thisAnimator) thisAnimator = gameObject()->GetComponentInParent<engine::Animator>();
    if (!cameraControl) cameraControl = gameObject()->GetComponentInParent<SoccerCamera>();
}

void BoostCamera::OnStart() {
    FindParts();
    deviceQuality = QualityManager::DeviceQuality();
    // At 50 or below blurAllowed() is false whatever blur holds, so the filter is not looked up. A
    // missing filter or one of another type leaves blur null, which also turns the blur steps off.
    if (deviceQuality <= 50) return;
    if (EffectsManager* manager = EffectsManager::instance())
        blur = dynamic_cast<engine::RadialBlur*>(manager->Filter(EffectsManager::kRadialBlur));
}

void BoostCamera::_BoostCamera(bool ff) {
    FindParts();
    shouldCamBoost = ff;
    if (thisAnimator) thisAnimator->SetBool("shaky", ff);
}

void BoostCamera::_ShakeCam(bool ff) {
    FindParts();
    shouldCamShake = ff;
    if (thisAnimator) thisAnimator->SetBool("shaky", ff);
    // Drops the pending stop first; otherwise a second shake would be cut short by the timer of
    // the one before.
    CancelInvoke("StopShake");
    Invoke("StopShake", 1.0f);
    Rumble("FFB_StartRumble");
}

void BoostCamera::StopShake() {
    shouldCamShake = false;
    if (thisAnimator) thisAnimator->SetBool("shaky", false);
    Rumble("FFB_StopRumble");
}

bool BoostCamera::isDashCam() const { return cameraControl && cameraControl->Current() == CamType::DashCam; }

bool BoostCamera::isFixedCam() const { return cameraControl && cameraControl->Current() == CamType::FixedCam; }

void BoostCamera::OnFrame() { Step(engine::Time::deltaTime()); }

void BoostCamera::Step(float dt) {
    if (!enabled() || !_theCamera) return;
    float fov = _theCamera->fieldOfView;
    if (shouldCamBoost) {
        BoostStep(dt, fov);
        _theCamera->fieldOfView = fov;
        AnimatorRule();
        return;
    }
    const bool ended = NormalStep(dt, fov);
    _theCamera->fieldOfView = fov;
    // When the view is pinned, NormalStep has already set the animator's state, and AnimatorRule
    // could turn it straight back on.
    if (!ended) AnimatorRule();
}

void BoostCamera::BoostStep(float dt, float& fov) {
    // Dash and fixed cameras jump to their own angle, while other cameras widen gradually. With
    // the defaults, going from 50 to 55 degrees at 1 degree a second takes 5 seconds; a last step
    // past the end is corrected on the next frame.
    if (isDashCam()) fov = inCarFOV;
    else if (isFixedCam()) fov = originalCamFieldValue;
    else if (fov < finalCamFieldValue) fov += dt * camSpeed;
    else fov = finalCamFieldValue;
    if (!blurAllowed()) return;
    // Starts the blur from zero when the filter was off, so an old strength does not flash up.
    if (!blur->enabled()) {
        blur->SetEnabled(true);
        blur->blurStrength = 0.0f;
    }
    // At 0.05 a second the default MaxValue of 0.02 is reached after 0.4 seconds.
    blur->blurStrength = std::clamp(blur->blurStrength + kBlurRate * dt, 0.0f, MaxValue);
}

// True when the frame ends with the view pinned (no animator rule).
bool BoostCamera::NormalStep(float dt, float& fov) {
    const float goal = isDashCam() ? inCarFOV : originalCamFieldValue;
    if (blurAllowed()) {
        // Fades at the rate it grew. The last subtraction may fall slightly below zero, and the
        // next frame then resets the strength and turns the filter off.
        if (blur->blurStrength > 0.0f && blur->enabled()) {
            blur->blurStrength -= kBlurRate * dt;
        } else {
            blur->SetEnabled(false);
            blur->blurStrength = 0.0f;
        }
    }
    if (fov > goal) {
        if (isDashCam() || isFixedCam()) fov = originalCamFieldValue;
        else fov -= dt * camSpeed;
        return false;
    }
    fov = originalCamFieldValue;
    if (isDashCam()) fov = inCarFOV;
    if (thisAnimator) thisAnimator->SetEnabled(shouldCamShake && !thisAnimator->enabled() ? true : false);
    return true;
}

// This method can turn the animator on but not off: for a shake on any camera, or at any time on
// cameras other than dash and fixed.
void BoostCamera::AnimatorRule() {
    if (!thisAnimator) return;
    if (shouldCamShake && !thisAnimator->enabled()) thisAnimator->SetEnabled(true);
    else if (!isDashCam() && !isFixedCam() && !thisAnimator->enabled()) thisAnimator->SetEnabled(true);
}
