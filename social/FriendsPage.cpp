#include "social/FriendsPage.h"

#include "engine/GameObject.h"
#include "social/InboxItem.h"
#include "social/InboxManager.h"
#include "ui/BetterList.h"

FriendsPage::FriendsPage() { RegisterMessage("UpdateItems", &FriendsPage::UpdateItems); }

void FriendsPage::Refresh() {
    friends.clear();
    if (InboxManager* inbox = InboxManager::Current())
        for (const auto& f : *inbox->allIMFriends)
            if (f && f->isFriend()) friends.push_back(f);
    if (emptyNote) emptyNote->SetActive(friends.empty());
    if (betterList) betterList->DoFilling(static_cast<int>(friends.size()));
    else UpdateItems(0);
}

void FriendsPage::UpdateItems(int index) {
    engine::GameObject* parent = betterList ? betterList->gameObject() : gameObject();
    const auto rows = parent->GetComponentsInChildren<InboxItem>(true);
    const int count = static_cast<int>(friends.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int item = index + static_cast<int>(i) - 1;
        rows[i]->Setup(item < 0 || item >= count ? nullptr : friends[static_cast<std::size_t>(item)], item);
    }
}

void FriendsPage::OnActivated() {
    friends_ = InboxManager::OnReceiveIMFriends.Subscribe([this](const InboxManager::FriendList&) { Refresh(); });
    Refresh();
}

void FriendsPage::OnDeactivated() { friends_.Reset(); }

void FriendsPage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(betterList);
    map.Remap(emptyNote);
}
