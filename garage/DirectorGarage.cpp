/*
 * Borrows the garage camera for zooming, switches picture filters and puts the camera back
 * afterwards. Open records the camera's transform and local z, stops the height clip if it is
 * running and hides the car's startup objects; the zoom handlers then move only that z, and Close
 * undoes what Open did. OnDestroyed goes through Close as well, so Close has to cope with having
 * no camera.
 */
#include "garage/DirectorGarage.h"

#include <algorithm>
#include <cmath>

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "engine/animation/Animation.h"
#include "garage/CarInformations.h"
#include "race_view/cameras/EffectsManager.h"
#include "race_view/hud/EveryplayManager.h"

engine::Ref<DirectorGarage> DirectorGarage::instance;

namespace {

void CarStartupObjects(bool active) {
    if (engine::GameObject* car = CarInformations::garageCar.get())
        QVStandardExt::UTILES::enableChildrenByName(car->transform(), active, "Startupobjects");
}

} // namespace

DirectorGarage::DirectorGarage() {
    RegisterMessage("ZoomIn", &DirectorGarage::ZoomIn);
    RegisterMessage("ZoomOut", &DirectorGarage::ZoomOut);
    RegisterMessage("FocusClicked", &DirectorGarage::FocusClicked);
    RegisterMessage("BlurClicked", &DirectorGarage::BlurClicked);
}

// heldHeightClip_ is left out on purpose of the list and stays false: the copy has not stopped the
// clip itself, so its Close must not start it.
DirectorGarage::DirectorGarage(const DirectorGarage& other)
    : engine::Behaviour(other), effectsPanel(other.effectsPanel), defaultEffects(other.defaultEffects),
      snapShotMode(other.snapShotMode), enableGui(other.enableGui), lastZ(other.lastZ), steps(other.steps),
      maxZoomOut(other.maxZoomOut), maxZoomIn(other.maxZoomIn), targetCam(other.targetCam),
      focusToggled(other.focusToggled), blurToggled(other.blurToggled), isOpen(other.isOpen) {
    RegisterMessage("ZoomIn", &DirectorGarage::ZoomIn);
    RegisterMessage("ZoomOut", &DirectorGarage::ZoomOut);
    RegisterMessage("FocusClicked", &DirectorGarage::FocusClicked);
    RegisterMessage("BlurClicked", &DirectorGarage::BlurClicked);
}

void DirectorGarage::OnCreate() { instance = this; }

void DirectorGarage::Open() {
    isOpen = true;
    if (EffectsManager* filters = EffectsManager::instance()) filters->ResetAll();
    if (CameraRotate* rig = CameraRotate::instance.get(); rig && rig->cameraObject) {
        targetCam = rig->cameraObject->transform();
        // The value Close returns to, however many zoom steps were taken in between.
        lastZ = targetCam->localPosition().z;
        // The rig's height clip poses the camera every frame: held while the zoom moves it.
        if (rig->animstate && rig->animstate->enabled) {
            rig->animstate->enabled = false;
            // Set only if the clip was running, so that Close does not start a clip that was
            // already off.
            heldHeightClip_ = true;
        }
    }
    CarStartupObjects(false);
}

void DirectorGarage::Close() {
    isOpen = false;
    EveryplayManager::StopRecord();
    if (EffectsManager* filters = EffectsManager::instance()) filters->ResetAll();
    // SetCameraZ uses targetCam unchecked, so the test comes first and the reference is dropped
    // only after the camera is back.
    if (targetCam) SetCameraZ(lastZ);
    targetCam = nullptr;
    if (CameraRotate* rig = CameraRotate::instance.get(); rig && rig->animstate && heldHeightClip_) rig->animstate->enabled = true;
    heldHeightClip_ = false;
    CarStartupObjects(true);
}

void DirectorGarage::OnDestroyed() {
    // May follow an earlier Close: by then targetCam is null and the held flag false, so camera
    // and clip are left alone.
    Close();
    // The garage interface hidden on the way in comes back.
    for (auto& go : enableGui)
        if (go) go->SetActive(true);
    snapShotMode = false;
    // Another object may have taken over instance in its own OnCreate; that one must stay
    // registered.
    if (instance.get() == this) instance = nullptr;
}

// A step is the whole range divided by count, and a count below 1 is taken as 1 to avoid dividing
// by zero. With in 0, out -25 and count 10 a step is 2.5: zooming in from -10 gives -7.5, and from
// -1 the sum 1.5 is clamped to 0. The tests take in as the larger limit; were it the smaller, a z
// between the two would jump straight to the limit.
float DirectorGarage::ZoomStep(float z, float in, float out, int count, bool towardsIn) {
    const float step = std::fabs(in - out) / static_cast<float>(std::max(count, 1));
    const float lo = std::min(in, out), hi = std::max(in, out);
    if (towardsIn) return z < in ? std::clamp(z + step, lo, hi) : in;
    return z > out ? std::clamp(z - step, lo, hi) : out;
}

void DirectorGarage::SetCameraZ(float z) {
    const engine::Vector3 p = targetCam->localPosition();
    targetCam->SetLocalPosition({p.x, p.y, z});
}

void DirectorGarage::ZoomIn() {
    if (targetCam) SetCameraZ(ZoomStep(targetCam->localPosition().z, maxZoomIn, maxZoomOut, steps, true));
}

void DirectorGarage::ZoomOut() {
    if (targetCam) SetCameraZ(ZoomStep(targetCam->localPosition().z, maxZoomIn, maxZoomOut, steps, false));
}

// A button that is absent or gone is passed over, so the filter still switches without its icon.
// The two children are shown in turn, "icon_d" while the filter is on.
void DirectorGarage::ShowFilterIcon(std::size_t button, bool on) {
    engine::GameObject* go = button < defaultEffects.size() ? defaultEffects[button].get() : nullptr;
    if (!go) return;
    QVStandardExt::UTILES::enableChildrenByName(go->transform(), on, "icon_d");
    QVStandardExt::UTILES::enableChildrenByName(go->transform(), !on, "icon");
}

void DirectorGarage::FocusClicked() {
    // The flag flips even without an EffectsManager, and the icon follows the flag.
    focusToggled = !focusToggled;
    if (EffectsManager* filters = EffectsManager::instance()) filters->ToggleFilter(EffectsManager::kFocus, focusToggled);
    ShowFilterIcon(0, focusToggled);
}

void DirectorGarage::BlurClicked() {
    blurToggled = !blurToggled;
    if (EffectsManager* filters = EffectsManager::instance()) filters->ToggleFilter(EffectsManager::kBlur, blurToggled);
    ShowFilterIcon(1, blurToggled);
}

void DirectorGarage::HideAllControls() {
    if (effectsPanel) effectsPanel->SetActive(false);
    for (auto& go : defaultEffects)
        if (go) go->SetActive(false);
}

void DirectorGarage::ShowAllControls() {
    if (effectsPanel) effectsPanel->SetActive(true);
    for (auto& go : defaultEffects)
        if (go) go->SetActive(true);
}

void DirectorGarage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(effectsPanel);
    for (auto& go : defaultEffects) map.Remap(go);
    for (auto& go : enableGui) map.Remap(go);
    map.Remap(targetCam);
}
