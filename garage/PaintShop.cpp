/*
 * Keeps two paint panels and the camera rig's arrow in step with one flag, paintsVisible. A click
 * flips the flag and applies it, while creation and deactivation force the closed state. The live
 * shop publishes itself through Instance from OnCreate until it is destroyed.
 */
#include "garage/PaintShop.h"

#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformations.h"
#include "garage/PaintPalette.h"
#include "ui/BackKeyTarget.h"

engine::Ref<PaintShop> PaintShop::Instance;

PaintShop::PaintShop() { RegisterMessage("OnClick", &PaintShop::OnClick); }

void PaintShop::OnCreate() {
    Instance = this;
    ShowPanels(false);
    paintsVisible = false;
    Debug::Log("PaintPalette.instance.colors.Count" + std::to_string(PaintPalette::instance().colors.size()));
}

void PaintShop::OnDestroyed() {
    // Cleared only by its current holder, so a shop created later keeps its registration when an
    // older one goes.
    if (Instance.get() == this) Instance = nullptr;
}

void PaintShop::ShowPanels(bool visible) {
    // The shown panels take the back key: it closes them as this button does.
    if (visible && primaryPaint && !primaryPaint->GetComponent<BackKeyTarget>())
        primaryPaint->AddComponent<BackKeyTarget>()->target = gameObject();
    if (primaryPaint) primaryPaint->SetActive(visible);
    if (secondaryPaint) secondaryPaint->SetActive(visible);
}

void PaintShop::OnClick() {
    paintsVisible = !paintsVisible;
    ShowPanels(paintsVisible);
    if (CameraRotate* rig = CameraRotate::instance.get()) {
        if (paintsVisible) rig->HideArrow();
        else rig->ShowArrow();
    }
}

void PaintShop::OnDeactivated() {
    paintsVisible = false;
    ShowPanels(false);
    // The shop may be deactivated with its panels open and the arrow hidden, so the arrow is
    // brought back here.
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->ShowArrow();
}

void PaintShop::Setup(CarInformations* car) { carInfo = car; }

void PaintShop::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(primaryPaint);
    map.Remap(secondaryPaint);
    map.Remap(carInfo);
}
