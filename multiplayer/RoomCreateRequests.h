#pragma once
// The older lobby's room-creation entry, which so far only records each request until the
// older lobby screens create rooms.
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class GameObject;
}

struct RoomCreateRequest {
    engine::Ref<engine::GameObject> sender;
    std::string successMessage;
    std::string failureMessage;
    std::string password;   // the lobby's password when asked
};

class ButtonMultiplayerCreate {
public:
    static inline std::vector<RoomCreateRequest> requests;
    static void Create(engine::GameObject* sender, const std::string& success, const std::string& failure);
};
