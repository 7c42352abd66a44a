/*
 * Keeps the contacts of a list page and shows them in rows. Activation or a contact event passes a
 * list to the page's OnReceiveIMFriend, whose rule goes through Select to add and drop entries in
 * friends. Changes set update, and OnFrame then calls Refresh, which sorts the contacts and asks
 * BetterList to refill. UpdateItems binds a window of friends to the rows.
 */
#include "social/InboxHandler.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "social/IMResponeFriend.h"
#include "social/InboxItem.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "ui/BetterList.h"

InboxHandler::InboxHandler() { RegisterMessage("UpdateItems", &InboxHandler::UpdateItems); }

// Stands in for a page without a rule of its own; the pages below override it.
void InboxHandler::OnReceiveIMFriend(const FriendList&) { Debug::LogError("VIRTUAL OnReceiveIMFriend"); }

// An id already held keeps its present record, and an id repeated in list is added once. The
// removal runs over the whole of friends, so a list with a single contact is enough to clear out
// entries that no longer belong.
void InboxHandler::Select(const FriendList& list, const std::function<bool(IMResponeFriend&)>& belongs, bool showNote) {
    bool changed = false;
    for (const auto& f : list) {
        if (!f || !belongs(*f)) continue;
        const std::string id = f->friendID.value_or("");
        const bool there = std::any_of(friends.begin(), friends.end(),
                                       [&](const Friend& g) { return g && g->friendID.value_or("") == id; });
        if (!there) {
            friends.push_back(f);
            changed = true;
        }
    }
    const auto gone = std::remove_if(friends.begin(), friends.end(), [&](const Friend& g) { return !g || !belongs(*g); });
    if (gone != friends.end()) {
        friends.erase(gone, friends.end());
        changed = true;
    }
    if (showNote && defaultMsg) defaultMsg->SetActive(friends.empty());
    update = changed;
}

void InboxHandler::OnActivated() {
    friends_ = InboxManager::OnReceiveIMFriends.Subscribe([this](const FriendList& l) { OnReceiveIMFriend(l); });
    online_ = InboxManager::OnReceiveIMFriendOnline.Subscribe([this](const IMFriendOnline&) { update = true; });
    messages_ = InboxManager::OnReceiveIMMessages.Subscribe([this](const std::vector<IMMessage>&) { update = true; });
    if (InboxManager* client = InboxManager::instance()) {
        InboxManager::SortFriends(*client->allIMFriends);
        OnReceiveIMFriend(*client->allIMFriends);
    }
    Refresh();
    if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->Reset();
}

void InboxHandler::OnDeactivated() {
    friends_.Reset();
    online_.Reset();
    messages_.Reset();
}

void InboxHandler::OnFrame() {
    if (!update) return;
    update = false;
    Refresh();
}

void InboxHandler::Refresh() {
    std::vector<std::pair<std::string, Friend>> keyed;
    keyed.reserve(friends.size());
    // The time is read once per contact, so the keys stay fixed during the sort.
    for (const auto& f : friends) keyed.emplace_back(f ? f->lastNewMsgTime() : "0", f);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    FriendList sorted;
    sorted.reserve(keyed.size());
    for (auto& k : keyed) sorted.push_back(std::move(k.second));
    friends = std::move(sorted);
    if (betterList) betterList->DoFilling(static_cast<int>(friends.size()));
    else UpdateItems(0);
}

void InboxHandler::UpdateItems(int index) {
    engine::GameObject* parent = betterList ? betterList->gameObject() : gameObject();
    const auto rows = parent->GetComponentsInChildren<InboxItem>(true);
    const int count = static_cast<int>(friends.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row 0 sits one place ahead of index: at index 0 it gets -1 and is emptied, while row 1
        // takes friend 0. At index 5 the rows start with friend 4.
        const int at = index + static_cast<int>(i) - 1;
        if (at >= 0 && at < count) rows[i]->Setup(friends[static_cast<std::size_t>(at)], at);
        else rows[i]->Setup(nullptr, -1);
    }
}

void InboxHandler::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(betterList);
    map.Remap(defaultMsg);
}

// ---- the pages

void InboxPage::OnReceiveIMFriend(const FriendList& list) {
    iMFriends = list;
    updateFriends = true;
}

void InboxPage::OnFrame() {
    // The base runs first, so a change found by Select below is drawn a frame later: a list
    // received before frame 10 is selected in frame 10 and drawn in frame 11.
    InboxHandler::OnFrame();
    if (!updateFriends) return;
    updateFriends = false;
    InboxManager* client = InboxManager::instance();
    Select(
        iMFriends,
        [client](IMResponeFriend& f) {
            // With no client nothing belongs, so the page empties.
            return client && !f.isBlocked() && !client->GetUserMessages(f.friendID.value_or("")).empty();
        },
        true);
}

void FriendRequestsPage::OnReceiveIMFriend(const FriendList& list) {
    Select(list, [](IMResponeFriend& f) { return f.isFriendRequestReceived(); }, false);
}

void FriendRequestsPage::RefreshRequests() {
    // Emptied first, so the requests returned count as new and Select sets update.
    friends.clear();
    if (InboxManager* client = InboxManager::instance()) OnReceiveIMFriend(client->GetAllFriendRequests());
}

void BlockListPage::OnReceiveIMFriend(const FriendList& list) {
    Select(list, [](IMResponeFriend& f) { return f.isBlocked(); }, false);
}
