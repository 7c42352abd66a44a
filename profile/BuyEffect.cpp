/*
 * Opens the effect shop, shows the effect balance and stores the name of the chosen effect. Items
 * also hold back the garage camera's rotation while they are pressed or dragged. They share one
 * buyButton reference, looked up when it is empty.
 */
#include "profile/BuyEffect.h"

#include "core/EncryptedPlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "garage/DirectorGarage.h"
#include "profile/BuyCurrencyButton.h"
#include "race_view/hud/progressBarGUI.h"

namespace {
// Seconds for which a press or a drag holds the rotation.
constexpr float kEffectPressHold = 0.2f, kEffectDragHold = 0.1f;
}

// ---- BuyEffect

BuyEffect::BuyEffect() { RegisterMessage("OnClick", &BuyEffect::OnClick); }

BuyEffect::BuyEffect(const BuyEffect& other) : engine::Behaviour(other), cameraObj(other.cameraObj) {
    RegisterMessage("OnClick", &BuyEffect::OnClick);
}

void BuyEffect::OnClick() {
    if (DirectorGarage::instance) return;
    if (cameraObj) cameraObj->SendMessage("ShowBuyEffectGUI");
}

void BuyEffect::UpdateLabel() {
    // Found by name on each call, so no reference is kept; without the object or its label nothing
    // is written.
    engine::GameObject* count = engine::GameObject::Find("EffectCount");
    auto* label = count ? count->GetComponent<engine::UILabel>() : nullptr;
    if (label) label->SetText(std::to_string(BuyCurrencyButton::Balance("EFFECT", "ConsumedEffect")));
}

// ---- EffectButton

engine::Ref<BuyEffect> EffectButton::buyButton;

EffectButton::EffectButton() {
    RegisterMessage("OnPress", &EffectButton::OnPress);
    RegisterMessage("OnDrag", &EffectButton::OnDrag);
    RegisterMessage("OnSelectItem", &EffectButton::OnSelectItem);
}

EffectButton::EffectButton(const EffectButton& other)
    : engine::Behaviour(other), Left(other.Left), Right(other.Right), ppg(other.ppg), cameraRotate(other.cameraRotate),
      effect(other.effect) {
    RegisterMessage("OnPress", &EffectButton::OnPress);
    RegisterMessage("OnDrag", &EffectButton::OnDrag);
    RegisterMessage("OnSelectItem", &EffectButton::OnSelectItem);
}

void EffectButton::OnStart() {
    if (!ppg) ppg = GetComponent<progressBarGUI>();
    if (!buyButton) buyButton = engine::FindObjectOfType<BuyEffect>();
}

void EffectButton::Hold(float seconds) {
    if (!cameraRotate) cameraRotate = CameraRotate::instance;
    // Only ever raises the value: at 0.15, a drag's 0.1 changes nothing, while a press raises it
    // to 0.2. A short hold thus cannot cut a longer one.
    if (CameraRotate* rig = cameraRotate.get(); rig && rig->DisableRotating < seconds) rig->DisableRotating = seconds;
}

void EffectButton::OnPress(bool pressed) {
    // Release is ignored, so the hold is not ended early.
    if (pressed) Hold(kEffectPressHold);
}

void EffectButton::OnDrag(engine::Vector2) { Hold(kEffectDragHold); }

void EffectButton::OnSelectItem() {
    if (!ppg) ppg = GetComponent<progressBarGUI>();
    // Only a name: the race looks the effect up among what it preloads.
    EncryptedPlayerPrefs::SetString(BuyEffect::kPrefKey, effect);
    // Looked up again because another item's destruction may have emptied the shared reference
    // since OnStart.
    if (!buyButton) buyButton = engine::FindObjectOfType<BuyEffect>();
}

// Clears it for the remaining items too; the next start or selection finds it again.
void EffectButton::OnDestroyed() { buyButton = nullptr; }

void EffectButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Left);
    map.Remap(Right);
    map.Remap(ppg);
    map.Remap(cameraRotate);
}
