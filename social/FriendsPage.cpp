/*
 * Passes the accepted friends of a received list to Select.
 */
#include "social/FriendsPage.h"

#include "social/IMResponeFriend.h"

void FriendsPage::OnReceiveIMFriend(const FriendList& list) {
    Select(list, [](IMResponeFriend& f) { return f.isFriend(); }, true);
}
