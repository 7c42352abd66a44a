#pragma once
// Networked creation by template name: every client of the room makes its own copy of the
// template at the pose the creation carries (its first two items, a vector and a rotation),
// with a network view of the creation's id; a networked destruction removes the copy.
#include <cstdint>

namespace engine { class GameObject; }
namespace platform { class RoomClient; }

class NetworkedTemplates {
public:
    // Makes the client's created and destroyed handlers build and remove copies.
    static void Install(platform::RoomClient& client);
    // The live copy of a view on that client, or null.
    static engine::GameObject* Find(const platform::RoomClient& client, std::int32_t viewId);
};
