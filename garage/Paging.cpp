/*
 * Keeps a row of marker buttons in step with the item selected in a chooser. The message handler
 * unpacks the selected object, MarkerIndex turns it into a position through the button component
 * that fits type, and Select tells the markers. Items that give no usable index lead to the first
 * marker.
 */
#include "garage/Paging.h"

#include "core/MessageArg.h"
#include "engine/GameObject.h"
#include "garage/PagingIndex.h"
#include "menus/DifficultyButton.h"
#include "menus/LanguageButton.h"
#include "menus/ModeButton.h"
#include "menus/PhotonModeButton.h"
#include "menus/TrackButton.h"
#include "profile/OfferItem.h"
#include "ui/PaggingButtonClick.h"

Paging::Paging() { RegisterMessage("OnSelectItem", &Paging::OnSelectItemMessage); }

void Paging::OnSelectItemMessage(MessageArg arg) { OnSelectItem(arg.Get<engine::GameObject*>(nullptr)); }

int Paging::MarkerIndex(engine::GameObject* item) const {
    if (!item) return 0;
    int index = 0;
    switch (type) {
    case ModeType::Mode:
        if (auto* b = item->GetComponent<ModeButton>()) index = b->index;
        break;
    case ModeType::Difficulty:
        if (auto* b = item->GetComponent<DifficultyButton>()) index = b->index;
        break;
    case ModeType::Offer:
        if (auto* b = item->GetComponent<OfferItem>()) index = b->index;
        break;
    case ModeType::Track:
        // A TrackButton takes precedence; PhotonTrackButton is asked only when the item has none.
        if (auto* b = item->GetComponent<TrackButton>()) index = b->guiIndex;
        else if (auto* p = item->GetComponent<PhotonTrackButton>()) index = p->guiIndex;
        break;
    case ModeType::Language:
        if (auto* b = item->GetComponent<LanguageButton>()) index = b->index;
        break;
    }
    // With 5 buttons, index 4 stays 4, while 5 and -1 become 0.
    return paging::WithinMarkers(index, static_cast<int>(buttons.size()));
}

void Paging::OnSelectItem(engine::GameObject* item) {
    // Needed because MarkerIndex gives 0 even for an empty list, which would then be read out of
    // bounds.
    if (buttons.empty()) return;
    Select(buttons[static_cast<std::size_t>(MarkerIndex(item))].get());
}

void Paging::Select(PaggingButtonClick* marker) {
    // The chosen marker is told "DeSelect" too, so its "Select" must come last. A null marker
    // leaves the whole row deselected.
    for (const auto& b : buttons)
        if (b) b->gameObject()->SendMessage("DeSelect", engine::SendMessageOptions::DontRequireReceiver);
    if (marker) marker->gameObject()->SendMessage("Select", engine::SendMessageOptions::DontRequireReceiver);
}

void Paging::RemapReferences(const engine::ReferenceMap& map) { map.Remap(buttons); }
