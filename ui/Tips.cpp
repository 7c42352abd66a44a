/*
 * Advances the stored tip index on activation and enables just that label.
 */
#include "ui/Tips.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/UILabel.h"

// With count 3, -1 gives 0, 1 gives 2, and 2 gives 0; a count of 0 also gives 0.
int Tips::NextIndex(int current, int count) { return current + 1 < count ? current + 1 : 0; }

void Tips::OnActivated() {
    const int next = NextIndex(engine::PlayerPrefs::GetInt("currentTip", -1), static_cast<int>(tips.size()));
    engine::PlayerPrefs::SetInt("currentTip", next);
    for (std::size_t i = 0; i < tips.size(); ++i)
        if (tips[i]) tips[i]->SetEnabled(static_cast<int>(i) == next);
}

void Tips::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& tip : tips) map.Remap(tip);
}
