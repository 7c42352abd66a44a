#pragma once
// The chat service client as the game uses it: the friend list whose statuses the service
// reports, and its channel subscriptions. A connection to the service implements it.
#include <string>
#include <vector>

class ChatClient {
public:
    virtual ~ChatClient() = default;
    // One call for the whole list.
    virtual void AddFriends(const std::vector<std::string>& ids) = 0;
    virtual void RemoveFriends(const std::vector<std::string>& ids) = 0;
    // Whether the request went out; the service answers it later.
    virtual bool Unsubscribe(const std::vector<std::string>& /*channels*/) { return false; }
};
