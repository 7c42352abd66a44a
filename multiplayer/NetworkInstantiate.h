#pragma once
// Networked creation of object templates: the creator's client makes its copy at once and
// every other client in the room (joiners too) makes its own, with the view's id, owner
// and interest group set and the object's networked behaviours told.
#include <cstdint>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine { class GameObject; }
namespace platform { class RoomClient; }

class NetworkInstantiate {
public:
    // The local copy, owned by the local player; null (logged) outside a room or without
    // the template.
    static engine::GameObject* Create(const std::string& templ, engine::Vector3 position,
                                      engine::Quaternion rotation, std::uint8_t group,
                                      platform::RoomClient* client = nullptr);
    // Makes the client build the copies others create (and remove them when destroyed);
    // safe to repeat.
    static void Install(platform::RoomClient& client);
    // The object made for a view on that client (the game's by default), or null.
    static engine::GameObject* Find(std::int32_t viewId, const platform::RoomClient* client = nullptr);
};
