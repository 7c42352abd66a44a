#pragma once
// The inbox's contact list pages: a base that keeps the page's contacts, refreshes on the
// inbox client's events and binds them to the recycled rows of its BetterList, and the pages'
// selection rules (conversations, received requests, blocked players).
#include <functional>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class BetterList;
struct IMResponeFriend;

class InboxHandler : public engine::Behaviour {
public:
    using Friend = std::shared_ptr<IMResponeFriend>;
    using FriendList = std::vector<Friend>;

    InboxHandler();
    InboxHandler(const InboxHandler& o) : Behaviour(o), betterList(o.betterList), defaultMsg(o.defaultMsg) {}

    FriendList friends;
    engine::Ref<BetterList> betterList;
    engine::Ref<engine::GameObject> defaultMsg;   // the note for an empty list
    bool update = false;

    // The page's selection rule.
    virtual void OnReceiveIMFriend(const FriendList& list);
    // Newest conversation first (times as text, stable), then refills the rows.
    void Refresh();
    void UpdateItems(int index);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    // Merges the list's contacts that belong into friends and drops those that no longer do;
    // update tells whether anything changed.
    void Select(const FriendList& list, const std::function<bool(IMResponeFriend&)>& belongs, bool showNote);

private:
    engine::EventToken friends_, online_, messages_;
};

// The conversations: contacts with at least one message that are not blocked; the rule runs
// on the page's next frame on the newest list received.
class InboxPage : public InboxHandler {
public:
    InboxPage() = default;
    InboxPage(const InboxPage&) = default;
    bool updateFriends = false;
    FriendList iMFriends;
    void OnReceiveIMFriend(const FriendList& list) override;

protected:
    void OnFrame() override;
};

class FriendRequestsPage : public InboxHandler {
public:
    FriendRequestsPage() = default;
    FriendRequestsPage(const FriendRequestsPage&) = default;
    void OnReceiveIMFriend(const FriendList& list) override;
    // Rebuilt from the client's received requests.
    void RefreshRequests();

protected:
    void OnStart() override { RefreshRequests(); }
};

class BlockListPage : public InboxHandler {
public:
    BlockListPage() = default;
    BlockListPage(const BlockListPage&) = default;
    void OnReceiveIMFriend(const FriendList& list) override;
};
