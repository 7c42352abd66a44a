/*
 * Swaps a counter's count for its badge, leaving both untouched without a badge.
 */
#include "profile/BuyCounter.h"

#include "engine/GameObject.h"

void BuyCounter::UpdateLabel() {
    if (!badge) return;
    badge->SetActive(true);
    if (nosObj) nosObj->SetActive(false);
}

void BuyCounter::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(nosObj);
    map.Remap(badge);
}
