/*
 * Adapts the platform's chat service client to the ChatClient interface by forwarding each call
 * unchanged, so screens need not know the service's own class.
 */
#pragma once
// The chat client the game's screens see, over the service's own client.
#include <memory>
#include <string>

#include "platform/ChatServiceClient.h"
#include "social/ChatClient.h"

class ChatClientLink : public ChatClient {
public:
    // The listener is passed on by reference and not owned here.
    ChatClientLink(platform::ChatListener& listener, const std::string& host)
        : service(std::make_unique<platform::ChatClient>(listener, host)) {}
    void AddFriends(const std::vector<std::string>& ids) override { service->AddFriends(ids); }
    void RemoveFriends(const std::vector<std::string>& ids) override { service->RemoveFriends(ids); }
    bool Unsubscribe(const std::vector<std::string>& channels) override { return service->Unsubscribe(channels); }

    // Owned by the link and public, so the service's other calls can be reached directly.
    std::unique_ptr<platform::ChatClient> service;
};
