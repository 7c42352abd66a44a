#pragma once
// The inbox's private chat page. So far only the id of the contact whose chat is open.
#include <string>

#include "engine/Behaviour.h"

class InboxChatRoom : public engine::Behaviour {
public:
    std::string currentChatUserId;   // "" while no private chat is open
};
