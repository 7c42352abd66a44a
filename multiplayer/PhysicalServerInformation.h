#pragma once
// An entry of the older list of dedicated servers: it offers its join button once its master
// server answers a ping.
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class NetworkLobby;
class UIGridSelected;

class PhysicalServerInformation : public engine::Behaviour {
public:
    std::string masterServerIP;
    std::string facilitatorIP;   // the server's relay address; the same as the master's here
    std::string Namelabel = "Server";
    UIGridSelected* grid = nullptr;
    NetworkLobby* lobby = nullptr;
    engine::Ref<engine::GameObject> joinButton;

    static constexpr float kPingLimit = 10.0f;   // seconds of real time

    // Shows the entry's name on its child "hostLabel".
    void Init();
    // Pings the master server again; the join button shows once it answers.
    void OnClick();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine Test();
    engine::RoutineHandle test_;
};
