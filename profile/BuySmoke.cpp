/*
 * Previews tyre smoke colours on the garage's tyres and keeps the chosen set in encrypted
 * preferences. Choosing a ColorButton stores its progress bar's colours as Base64 text and paints
 * them on the preview; BuySmoke reads the same text back at its next start. The tyres must have
 * their own materials before they are painted, which OnStart ensures.
 */
#include "profile/BuySmoke.h"

#include <string>

#include "core/Base64Bytes.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "garage/DirectorGarage.h"
#include "profile/BuyCurrencyButton.h"
#include "race_view/hud/progressBarGUI.h"

namespace {

constexpr float kPressHold = 0.2f, kDragHold = 0.1f;

// Copies of materials 1 to 3, so a preview colour never reaches a material others share.
void OwnTyreMaterials(engine::GameObject* tyre) {
    auto* renderer = tyre ? tyre->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    // Slot 0 stays shared. A renderer with three materials gets copies of slots 1 and 2 only, and
    // null slots are skipped.
    for (std::size_t i = 1; i < 4 && i < renderer->sharedMaterials.size(); ++i)
        if (const auto& shared = renderer->sharedMaterials[i]) renderer->sharedMaterials[i] = std::make_shared<engine::Material>(*shared);
}

// The preview of the item's own screen, else the scene's.
BuySmoke* FindPreview(engine::Component* item) {
    // Preferred so that an item paints its own screen's tyres when several previews exist.
    if (auto* own = item->GetComponentInParent<BuySmoke>()) return own;
    return engine::FindObjectOfType<BuySmoke>();
}

} // namespace

// ---- BuySmoke

BuySmoke::BuySmoke() { RegisterMessage("OnClick", &BuySmoke::OnClick); }

BuySmoke::BuySmoke(const BuySmoke& other) : engine::Behaviour(other), cameraObj(other.cameraObj), tyres(other.tyres) {
    RegisterMessage("OnClick", &BuySmoke::OnClick);
}

void BuySmoke::OnClick() {
    if (DirectorGarage::instance) return;
    if (cameraObj) cameraObj->SendMessage("ShowBuySmokeGUI");
}

void BuySmoke::UpdateLabel() {
    engine::GameObject* count = engine::GameObject::Find("SmokeCount");
    auto* label = count ? count->GetComponent<engine::UILabel>() : nullptr;
    if (label) label->SetText(std::to_string(BuyCurrencyButton::Balance("SMOKE", "ConsumedSmoke")));
}

void BuySmoke::OnStart() {
    for (std::size_t i = 0; i < tyres.size(); ++i) {
        // Replaces whatever reference was there: index 0 looks for "smoke_tyre1". A missing object
        // leaves that tyre unpainted.
        tyres[i] = engine::GameObject::Find("smoke_tyre" + std::to_string(i + 1));
        OwnTyreMaterials(tyres[i].get());
    }
    const auto stored = StoredColors();
    // With nothing stored, or nothing readable, the tyres keep the colours of their materials.
    if (!stored.empty()) SettyresColor(stored);
}

void BuySmoke::SettyresColor(const std::vector<engine::Color>& colors) {
    for (auto& tyre : tyres) {
        auto* renderer = tyre ? tyre->GetComponent<engine::Renderer>() : nullptr;
        if (!renderer) continue;
        for (std::size_t slot = 1; slot < 4; ++slot) {
            // Slots 1, 2 and 3 take colours 0, 2 and 4. With four colours, slot 3 would need index
            // 4 and is left as it was.
            const std::size_t colour = (slot - 1) * 2;
            if (colour >= colors.size() || slot >= renderer->sharedMaterials.size()) continue;
            if (const auto& material = renderer->sharedMaterials[slot]) material->SetColor(colors[colour]);
        }
    }
}

// An empty result stands for both no choice yet and text that cannot be decoded, so callers need a
// single check.
std::vector<engine::Color> BuySmoke::StoredColors() {
    const std::string text = EncryptedPlayerPrefs::GetString(kPrefKey, "");
    if (text.empty()) return {};
    const auto bytes = Base64Bytes::Decode(text);
    if (!bytes) {
        Debug::LogError(std::string("\"") + kPrefKey + "\" is not Base64 text");
        return {};
    }
    auto colours = ZDUtiles::DeserializeColor(*bytes);
    return colours ? *colours : std::vector<engine::Color>{};
}

void BuySmoke::StoreColors(const std::vector<engine::Color>& colors) {
    const auto bytes = ZDUtiles::Serialize(&colors);
    // When serializing yields nothing, the colours stored earlier remain.
    if (bytes) EncryptedPlayerPrefs::SetString(kPrefKey, Base64Bytes::Encode(*bytes));
}

void BuySmoke::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(cameraObj);
    for (auto& tyre : tyres) map.Remap(tyre);
}

// ---- ColorButton

engine::Ref<BuySmoke> ColorButton::buyButton;

ColorButton::ColorButton() {
    RegisterMessage("OnPress", &ColorButton::OnPress);
    RegisterMessage("OnDrag", &ColorButton::OnDrag);
    RegisterMessage("OnSelectItem", &ColorButton::OnSelectItem);
}

ColorButton::ColorButton(const ColorButton& other)
    : engine::Behaviour(other), ppg(other.ppg), cameraRotate(other.cameraRotate) {
    RegisterMessage("OnPress", &ColorButton::OnPress);
    RegisterMessage("OnDrag", &ColorButton::OnDrag);
    RegisterMessage("OnSelectItem", &ColorButton::OnSelectItem);
}

void ColorButton::OnStart() {
    if (!ppg) ppg = GetComponent<progressBarGUI>();
    if (!buyButton) buyButton = FindPreview(this);
}

void ColorButton::Hold(float seconds) {
    if (!cameraRotate) cameraRotate = CameraRotate::instance;
    // Keeps the larger of the two values, so a drag's 0.1 does not shorten a press's 0.2.
    if (CameraRotate* rig = cameraRotate.get(); rig && rig->DisableRotating < seconds) rig->DisableRotating = seconds;
}

void ColorButton::OnPress(bool pressed) {
    if (pressed) Hold(kPressHold);
}

void ColorButton::OnDrag(engine::Vector2) { Hold(kDragHold); }

void ColorButton::OnSelectItem() {
    if (!ppg) ppg = GetComponent<progressBarGUI>();
    // Without a progress bar there are no colours, so the stored choice is left alone.
    if (!ppg) return;
    // Stored before the preview is sought, so the choice is kept even when there is no preview to
    // paint.
    BuySmoke::StoreColors(ppg->colors);
    if (!buyButton) buyButton = FindPreview(this);
    if (BuySmoke* preview = buyButton.get()) preview->SettyresColor(ppg->colors);
}

// The reference is shared, so the other items lose it too and search again on their next
// selection.
void ColorButton::OnDestroyed() { buyButton = nullptr; }

// buyButton is static and belongs to no single item, so it is not remapped here.
void ColorButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(ppg);
    map.Remap(cameraRotate);
}
