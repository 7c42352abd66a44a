/*
 * Turns a helmet picked in the row into a stored choice and a change on the driver. Keys move the
 * grid's selection through the buttons' Left and Right links, and a selection message leads to
 * OnSelectItem and then reset, which labels, saves and applies the helmet. Other code reaches the
 * market through the cached instance.
 */
#include "garage/AvatarMarket.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Input.h"
#include "engine/ui/UICamera.h"
#include "garage/DriverCustomizer.h"
#include "garage/HelmetButton.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"

engine::Ref<AvatarMarket> AvatarMarket::cached_;

AvatarMarket::AvatarMarket() { RegisterMessage("OnSelectItem", &AvatarMarket::OnSelectItem); }

AvatarMarket* AvatarMarket::instance() {
    if (!cached_) cached_ = engine::FindObjectOfType<AvatarMarket>();
    AvatarMarket* market = cached_.get();
    // Checked on every call, so a driver that appears after the market was cached is still found.
    if (market && !market->customizer) market->customizer = engine::FindObjectOfType<DriverCustomizer>(true);
    return market;
}

void AvatarMarket::OnStart() {
    for (auto& go : disableGui)
        if (go) go->SetActive(false);
}

void AvatarMarket::OnDestroyed() {
    // Turns each object on whatever its state was before OnStart hid it.
    for (auto& go : disableGui)
        if (go) go->SetActive(true);
    // Another market may be the cached one, so only this market's own entry is cleared.
    if (cached_.get() == this) cached_ = nullptr;
}

void AvatarMarket::OnSelectItem(engine::GameObject* item) {
    if (!item) return;
    Debug::Log("selected: " + item->name());
    reset(item);
}

void AvatarMarket::reset(engine::GameObject* item) {
    if (!item) return;
    if (helmetLabel)
        if (auto* button = item->GetComponent<HelmetButton>()) helmetLabel->SetTextKey(button->helmetName);
    // The object's name is the stored value. It is written before ChangeHelmet, which is passed no
    // helmet.
    PlayerPrefsWrapper::SetString("driver_helmet_texture", item->name());
    PlayerPrefsWrapper::Save();
    if (!customizer) customizer = engine::FindObjectOfType<DriverCustomizer>(true);
    if (customizer) customizer->ChangeHelmet();
}

void AvatarMarket::UpdateMarket() {
    // Forces the current selection again, although it hasn't changed.
    if (helmets && helmets->Selected()) helmets->ForceSelected(helmets->Selected());
}

engine::GameObject* AvatarMarket::SelectedItem() const { return helmets ? helmets->Selected() : nullptr; }

void AvatarMarket::SelectNeighbour(bool right) {
    // No selection, no HelmetButton on it or no link on that side means no step. A found neighbour
    // also implies that helmets is set.
    auto* current = getSelected<HelmetButton>();
    HelmetButton* next = current ? (right ? current->Right.get() : current->Left.get()) : nullptr;
    if (next) helmets->SetSelected(next->gameObject());
}

void AvatarMarket::OnFrame() {
    using engine::Input;
    using engine::KeyCode;
    // Left and right are tested independently, so pressing both in one frame makes both steps,
    // left first.
    if (Input::GetKeyDown(KeyCode::A) || Input::GetKeyDown(KeyCode::LeftArrow)) SelectNeighbour(false);
    if (Input::GetKeyDown(KeyCode::D) || Input::GetKeyDown(KeyCode::RightArrow)) SelectNeighbour(true);
    if (Input::GetKeyDown(KeyCode::Return)) engine::UICamera::SetSelectedObject(nullptr);
}

void AvatarMarket::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(helmets);
    map.Remap(helmetLabel);
    map.Remap(customizer);
    for (auto& go : disableGui) map.Remap(go);
}
