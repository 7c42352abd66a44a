/*
 * Draws one filter button and hands its taps to EffectsManager, which decides what to switch. Each
 * activation refreshes the caption and the atlas cell, while Select only changes the look.
 */
#include "race_view/cameras/EffectsItem.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UITexture.h"
#include "race_view/cameras/EffectsManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

// Goes on below a match and through inactive children, so nested markers are switched too.
void SelectBelow(engine::Transform* t, bool flag) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (child->gameObject()->name() == "icon_d") child->gameObject()->SetActive(flag);
        SelectBelow(child, flag);
    }
}

} // namespace

EffectsItem::EffectsItem() { RegisterMessage("OnClick", &EffectsItem::OnClick); }

std::vector<engine::Vector2> EffectsItem::CellCorners(int n) {
    // Cells count left to right from the top row, while v grows upward, hence 3 - r. Cell 5 is
    // column 1, row 2: u from 0.5 to 1, v from 0.25 to 0.5.
    const int c = n % 2, r = n / 2;
    const float u0 = static_cast<float>(c) * 0.5f, u1 = u0 + 0.5f;
    const float v0 = static_cast<float>(3 - r) * 0.25f, v1 = v0 + 0.25f;
    return {{u1, v1}, {u1, v0}, {u0, v0}, {u0, v1}};
}

void EffectsItem::Select(bool flag) { SelectBelow(transform(), flag); }

void EffectsItem::OnClick() {
    if (EffectsManager* manager = EffectsManager::instance()) manager->EnableFilter(this);
}

void EffectsItem::OnCreate() {
    if (iosOnly) gameObject()->SetActive(false);
}

void EffectsItem::OnActivated() {
    if (label) label->SetTextKey(title);
    if (!icon) return;
    icon->uv = CellCorners(atlasId);
    // The corners are stored in the icon and also passed to its texture when there is one;
    // MarkAsChanged then follows in either case.
    if (engine::UITexture* t = icon->Texture()) t->SetUVs(icon->uv);
    icon->MarkAsChanged();
}

void EffectsItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(label);
    map.Remap(icon);
    map.Remap(icon_d);
}
