#pragma once
// The chat service client as the game uses it: the friend list whose statuses the service
// reports. A connection to the service implements it.
#include <string>
#include <vector>

class ChatClient {
public:
    virtual ~ChatClient() = default;
    // One call for the whole list.
    virtual void AddFriends(const std::vector<std::string>& ids) = 0;
    virtual void RemoveFriends(const std::vector<std::string>& ids) = 0;
};
