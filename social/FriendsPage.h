#pragma once
// The inbox's friends list: the accepted friends of the inbox client in a virtual list whose
// rows are InboxItems; the empty-list note shows while there are none.
#include "social/InboxHandler.h"

class FriendsPage : public InboxHandler {
public:
    FriendsPage() = default;
    FriendsPage(const FriendsPage&) = default;
    void OnReceiveIMFriend(const FriendList& list) override;
};
