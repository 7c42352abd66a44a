/*
 * Fills one leaderboard row from a score record and keeps a copy of that record in the row;
 * without a record the row is squashed to zero height instead.
 */
#include "social/ResultItem.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "ui/UITextureDynamic.h"

void ResultItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(rank);
    map.Remap(name);
    map.Remap(points);
    map.Remap(flag);
}

void ResultItem::Setup(const GetScorePlayer3* shown, int index) {
    OnCreated();
    resultIndex = index;
    if (!shown) {
        result.reset();
        engine::Vector3 collapsed = targetScale;
        collapsed.y = 0.0f;
        transform()->SetLocalScale(collapsed);
        return;
    }
    result = *shown;
    transform()->SetLocalScale(targetScale);
    if (auto* l = name.get()) l->SetText(shown->name);
    // The index counts from zero and the place from one: index 0 shows "1".
    if (auto* l = rank.get()) l->SetText(std::to_string(index + 1));
    if (auto* l = points.get()) l->SetText(std::to_string(shown->score));
    SetFlag(shown->country_code);
}

void ResultItem::SetFlag(const std::string& code) {
    if (code.empty() || !flag) return;
    const std::string file = "flags/flag_" + code;
    // Refilling a row with the same country keeps the file already set and avoids another SetFile.
    if (flag->file != file) flag->SetFile(file);
}
