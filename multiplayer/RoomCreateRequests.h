#pragma once
// The create-room screen's password field, and the two room-creation entries, which so far
// only record each request until the online menus create rooms.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIInput;
}

class photon_CreateRoom : public engine::Behaviour {
public:
    engine::Ref<engine::UIInput> password;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

struct RoomCreateRequest {
    engine::Ref<engine::GameObject> sender;
    std::string successMessage;
    std::string failureMessage;
    std::string password;   // the lobby's password when asked
};

class PhotonCreateRoomButton {
public:
    static inline std::vector<RoomCreateRequest> requests;
    static void Create(engine::GameObject* sender, const std::string& success, const std::string& failure);
};

class ButtonMultiplayerCreate {
public:
    static inline std::vector<RoomCreateRequest> requests;
    static void Create(engine::GameObject* sender, const std::string& success, const std::string& failure);
};
