/*
 * Shows the known clubs as a scrolling list, ordered by SortedClubs. Activation takes the
 * manager's last search result or, when that is empty, starts a blank search whose answer leads to
 * the same Refill. Refill must store the sorted copy before it tells the list its length, because
 * the UpdateItems message reads that copy to bind rows.
 */
#include "social/ClubListGUI.h"

#include "engine/GameObject.h"
#include "social/ClubItem.h"
#include "social/ClubPageRules.h"
#include "social/DriftClubManager.h"
#include "ui/BetterList.h"

ClubListGUI::ClubListGUI() { RegisterMessage<ClubListGUI, int>("UpdateItems", &ClubListGUI::UpdateItems); }

void ClubListGUI::RemapReferences(const engine::ReferenceMap& map) { map.Remap(clubsBetterList); }

void ClubListGUI::OnActivated() {
    auto* manager = DriftClubManager::instance();
    if (!manager) return;
    // The list of the last search serves a second visit; a first one searches for every club.
    if (manager->availableDriftClubs.empty()) {
        const engine::Ref<ClubListGUI> self(this);
        // The answer can arrive after the page is gone, so the callback goes through a Ref and
        // checks it.
        manager->SearchClub("", [self] {
            if (auto* page = self.get()) page->Refill();
        });
        return;
    }
    Refill();
}

void ClubListGUI::Refill() {
    auto* manager = DriftClubManager::instance();
    if (!manager) return;
    clubs = club_pages::SortedClubs(manager->availableDriftClubs);
    if (auto* list = clubsBetterList.get()) list->DoFilling(static_cast<int>(clubs.size()));
}

void ClubListGUI::UpdateItems(int index) {
    if (!clubsBetterList) return;
    const auto rows = clubsBetterList->gameObject()->GetComponentsInChildren<ClubItem>(true);
    const int count = static_cast<int>(clubs.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int entry = club_pages::RowEntry(index, i, count);
        // Rows outside the list still get a Setup call, with null and -1, so they do not keep an
        // earlier club.
        rows[static_cast<std::size_t>(i)]->Setup(entry < 0 ? nullptr : clubs[static_cast<std::size_t>(entry)], entry);
    }
}
