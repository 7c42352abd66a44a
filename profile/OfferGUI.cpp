/*
 * Fills one offers layout from the shared offers list. OfferManager broadcasts a setup message
 * with the index to select; each offer then gets a card and, if paging is present, a dot linked to
 * that card. Once everything is laid out the carousel selects the requested card. The small layout
 * also runs a repeating timer that advances the carousel, and releasing a preview card restarts
 * that timer.
 */
#include "profile/OfferGUI.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIPanel.h"
#include "garage/Paging.h"
#include "profile/OfferItem.h"
#include "profile/OfferManager.h"
#include "ui/PaggingButtonClick.h"
#include "ui/UIGridSelected.h"

OfferGUI::OfferGUI() {
    RegisterMessage("SetupBig", &OfferGUI::SetupBig);
    RegisterMessage("SetupSmall", &OfferGUI::SetupSmall);
    RegisterMessage("AutoScroll", &OfferGUI::AutoScroll);
    RegisterMessage("ResetAutoScroll", &OfferGUI::ResetAutoScroll);
}

void OfferGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(offset);
    map.Remap(dragCamera);
    map.Remap(paging);
    map.Remap(grid);
}

void OfferGUI::OnCreate() {
    // Only a fallback: a grid that is already assigned is kept.
    if (!grid && dragCamera) grid = dragCamera->GetComponent<UIGridSelected>();
}

void OfferGUI::SetupBig(int selectedIndex) { Setup(selectedIndex, false); }
void OfferGUI::SetupSmall(int selectedIndex) { Setup(selectedIndex, true); }

void OfferGUI::Setup(int selectedIndex, bool small) {
    // Stops a timer left from an earlier setup, so two chains of AutoScroll never run side by
    // side.
    CancelInvoke("AutoScroll");
    engine::GameObject* table = offset.get();
    auto* card = engine::Resources::LoadTemplate(cardTemplate);
    if (!table || !card) return;
    // The dot template is optional: without it, or without paging, the cards are still built.
    auto* dot = engine::Resources::LoadTemplate(pagingIcon);
    engine::GameObject* chosen = nullptr;
    const int count = static_cast<int>(OfferManager::AllOffers.size());
    for (int i = 0; i < count; ++i) {
        auto* item = engine::Instantiate(card, table->transform());
        item->SetName("Offer" + std::to_string(i));
        // Copies the template's own scale after parenting, so the card does not depend on what the
        // table did to it.
        item->transform()->SetLocalScale(card->transform()->localScale());
        if (auto* offer = item->GetComponent<OfferItem>()) offer->Setup(i, small);
        if (auto* panel = item->GetComponent<engine::UIPanel>()) engine::Destroy(panel);
        if (dot && paging) {
            auto* marker = engine::Instantiate(dot, paging->transform());
            marker->transform()->SetLocalScale(dot->transform()->localScale());
            // A dot needs its card and the carousel to act on a click, and is registered in card
            // order.
            if (auto* click = marker->GetComponent<PaggingButtonClick>()) {
                click->targetObject = item;
                click->grid = grid;
                paging->buttons.emplace_back(click);
            }
        }
        // An index outside the list matches no card, so chosen stays null and no selection is
        // forced.
        if (i == selectedIndex) chosen = item;
    }
    // Cards are placed before the carousel sorts them, and it sorts before ForceSelected, which
    // needs the finished arrangement.
    if (auto* rows = table->GetComponent<engine::UIGrid>()) rows->Reposition();
    if (paging)
        if (auto* dots = paging->gameObject()->GetComponent<engine::UIGrid>()) dots->Reposition();
    if (auto* carousel = grid.get()) {
        carousel->CalculatedSorted();
        if (chosen) carousel->ForceSelected(chosen);
    }
    if (small) Invoke("AutoScroll", autoScrollTime);
}

void OfferGUI::AutoScroll() {
    if (grid) grid->gameObject()->SendMessage("GoNext", engine::Value(true));
    // Each step schedules the next one, so the scrolling goes on until CancelInvoke, even if grid
    // is missing.
    Invoke("AutoScroll", autoScrollTime);
}

void OfferGUI::ResetAutoScroll() {
    // Drops the pending step first, giving the player a full autoScrollTime after the touch.
    CancelInvoke("AutoScroll");
    Invoke("AutoScroll", autoScrollTime);
}
