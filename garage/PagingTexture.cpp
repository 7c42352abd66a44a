/*
 * Shows the selected item of a chooser by tinting one picture in a row. The message handler passes
 * the object on, PictureIndex reads its position from the component that fits type, and Select
 * recolours the row.
 */
#include "garage/PagingTexture.h"

#include "core/MessageArg.h"
#include "engine/GameObject.h"
#include "engine/ui/UITexture.h"
#include "garage/PagingIndex.h"
#include "menus/DifficultyButton.h"
#include "menus/LanguageButton.h"
#include "menus/ModeButton.h"
#include "menus/TrackButton.h"

PagingTexture::PagingTexture() { RegisterMessage("OnSelectItem", &PagingTexture::OnSelectItemMessage); }

void PagingTexture::OnSelectItemMessage(MessageArg arg) { OnSelectItem(arg.Get<engine::GameObject*>(nullptr)); }

int PagingTexture::PictureIndex(engine::GameObject* item) const {
    // No item counts as the first picture, so a message without an object still highlights one.
    if (!item) return 0;
    int index = 0;
    switch (type) {
    case ModeType::Mode:
        if (auto* b = item->GetComponent<ModeButton>()) index = b->index;
        break;
    case ModeType::Track:
        if (auto* b = item->GetComponent<TrackButton>()) index = b->index;
        break;
    case ModeType::Difficulty:
        if (auto* b = item->GetComponent<DifficultyButton>()) index = b->index;
        break;
    case ModeType::Language:
        if (auto* b = item->GetComponent<LanguageButton>()) index = b->index;
        break;
    }
    // With 3 pictures, index 2 stays 2, while 3 and -1 become 0.
    return paging::WithinMarkers(index, static_cast<int>(Modes.size()));
}

void PagingTexture::OnSelectItem(engine::GameObject* item) {
    // An empty row has no element 0 for the fallback index to use.
    if (Modes.empty()) return;
    Select(Modes[static_cast<std::size_t>(PictureIndex(item))].get());
}

void PagingTexture::Select(engine::UITexture* picture) {
    // The whole row is reset before the chosen picture is tinted; the other way round, the reset
    // would wipe the highlight. A null picture leaves no highlight.
    for (const auto& m : Modes)
        if (m) m->SetColor(defaultColor);
    if (picture) picture->SetColor(selectedColor);
}

void PagingTexture::RemapReferences(const engine::ReferenceMap& map) { map.Remap(Modes); }
