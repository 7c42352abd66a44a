/*
 * Shows one slide of a list at a time. OnStart shows the first by calling NextImage, which later
 * messages call again; it advances the index, hides all slides and activates the chosen one.
 */
#include "ui/CycleImages.h"

#include "engine/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

CycleImages::CycleImages() { RegisterMessage("NextImage", &CycleImages::NextImage); }

void CycleImages::OnStart() { NextImage(); }

void CycleImages::NextImage() {
    if (allImages.empty()) return;
    const int last = static_cast<int>(allImages.size()) - 1;
    // Starting at -1, three slides give 0, 1, 2 and then 0 again, with or without loopImages.
    imageIndex = imageIndex >= last ? 0 : imageIndex + 1;
    enableImages(false);
    if (auto& slide = allImages[static_cast<std::size_t>(imageIndex)]) slide->SetActive(true);
    // The button may be missing, or have no label; the slide still changes.
    if (!loopImages && imageIndex == last && cycleButton)
        if (auto* label = cycleButton->gameObject()->GetComponentInChildren<engine::UILabel>(true)) label->SetText("continue");
}

void CycleImages::enableImages(bool flag) {
    for (auto& slide : allImages)
        if (slide) slide->SetActive(flag);
}

void CycleImages::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(allImages);
    map.Remap(cycleButton);
}
