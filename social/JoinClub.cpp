/*
 * Searches for clubs and feeds the result to the rows of a BetterList. DoSearch empties the page
 * and asks DriftClubManager; the answer calls Refresh, which copies the sorted clubs and refills
 * the list, and UpdateItems then sets up the rows from them. The vector clubs is shared by these
 * steps and must be changed before each DoFilling.
 */
#include "social/JoinClub.h"

#include "engine/GameObject.h"
#include "engine/ui/UIInput.h"
#include "social/ClubItem.h"
#include "social/ClubPageRules.h"
#include "social/DriftClubManager.h"
#include "ui/BetterList.h"

engine::Ref<JoinClub> JoinClub::instance_;

JoinClub::JoinClub() {
    RegisterMessage("DoSearch", &JoinClub::DoSearch);
    RegisterMessage("DoReset", &JoinClub::DoReset);
    RegisterMessage("OnSearchInputChanged", &JoinClub::OnSearchInputChanged);
    RegisterMessage<JoinClub, int>("UpdateItems", &JoinClub::UpdateItems);
    RegisterMessage("Refresh", &JoinClub::Refresh);
}

// Normally OnCreate has registered the page; the lookup serves callers that come earlier. The
// result is null when no page is found.
JoinClub* JoinClub::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<JoinClub>(true);
    return instance_.get();
}

void JoinClub::OnCreate() { instance_ = this; }

void JoinClub::OnDestroyed() {
    // Only the registered page clears the reference, so destroying another copy doesn't unregister
    // it.
    if (instance_.get() == this) instance_ = nullptr;
}

void JoinClub::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(searchInput);
    map.Remap(searchButton);
    map.Remap(resetButton);
    map.Remap(myclubButton);
    map.Remap(createButton);
    map.Remap(betterList);
    map.Remap(emptyHint);
}

// Exactly one of the two buttons is switched on: the player's own club when joined, creating one
// otherwise.
void JoinClub::OnActivated() {
    DoReset();
    if (auto* manager = DriftClubManager::instance()) {
        const bool joined = manager->joinedClub != nullptr;
        if (auto* go = myclubButton.get()) go->SetActive(joined);
        if (auto* go = createButton.get()) go->SetActive(!joined);
    }
}

void JoinClub::OnDeactivated() { StopAllRoutines(); }

void JoinClub::DoReset() {
    // The field is emptied first because DoSearch reads its text from there.
    if (auto* input = searchInput.get()) input->SetText("");
    DoSearch();
}

void JoinClub::DoSearch() {
    clubs.clear();
    if (auto* list = betterList.get()) list->DoFilling(0);
    if (auto* hint = emptyHint.get()) hint->SetActive(true);
    lastSearch = searchInput ? searchInput->text() : std::string();
    if (auto* manager = DriftClubManager::instance()) {
        engine::Ref<JoinClub> self(this);
        // The answer may come after the page is gone, hence the tested reference instead of a
        // plain this.
        manager->SearchClub(lastSearch, [self] {
            if (auto* page = self.get()) page->Refresh();
        });
    }
    // Has to follow the assignment of lastSearch, which it compares with the field to choose
    // between the search and reset buttons.
    OnSearchInputChanged();
}

void JoinClub::OnSearchInputChanged() {
    const bool search = club_pages::SearchButtonShown(searchInput ? searchInput->text() : std::string(), lastSearch);
    if (auto* go = searchButton.get()) go->SetActive(search);
    if (auto* go = resetButton.get()) go->SetActive(!search);
}

void JoinClub::Refresh() {
    // An answer that reaches a hidden page is dropped; the next opening searches again through
    // OnActivated.
    if (!gameObject()->activeInHierarchy()) return;
    StopAllRoutines();
    auto* manager = DriftClubManager::instance();
    if (!manager) return;
    clubs = club_pages::SortedClubs(manager->availableDriftClubs);
    if (auto* list = betterList.get()) list->DoFilling(static_cast<int>(clubs.size()));
    if (auto* hint = emptyHint.get()) hint->SetActive(clubs.empty());
}

void JoinClub::UpdateItems(int index) {
    if (!betterList) return;
    const auto rows = betterList->gameObject()->GetComponentsInChildren<ClubItem>(true);
    const int count = static_cast<int>(clubs.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // A negative entry marks a row without a club, which is set up with null. Any other entry
        // is used as an index unchecked, so RowEntry must keep it below count.
        const int entry = club_pages::RowEntry(index, i, count);
        rows[static_cast<std::size_t>(i)]->Setup(entry < 0 ? nullptr : clubs[static_cast<std::size_t>(entry)], entry);
    }
}
