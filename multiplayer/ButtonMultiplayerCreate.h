#pragma once
// The older lobby's create, start and leave buttons: the server-name field's create step, the
// start (or ready) button of "multiplayer_players" and its leave button.
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class UILabel;
}
class Manager;
class NetworkLobby;

class ButtonMultiplayerCreate : public engine::Behaviour {
public:
    static constexpr const char* kDefaultName = "enter server name";

    engine::Ref<engine::UILabel> serverLabel;
    engine::Ref<engine::GameObject> sender;
    std::string onSucceed, onFailed;

    // Adds a create step to sender and presses it at once; onFailCall is never sent.
    static ButtonMultiplayerCreate* Create(engine::GameObject* sender, const std::string& onFinishCall,
                                           const std::string& onFailCall);
    ButtonMultiplayerCreate();
    void OnPress(bool isPressed);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnStart() override { OnActivated(); }
};

class ButtonMultiplayerStart : public engine::Behaviour {
public:
    static constexpr int kOnlineSeconds = 420;

    engine::Ref<NetworkLobby> lobby;
    Manager* m = nullptr;

    ButtonMultiplayerStart();
    void OnPress(bool isPressed);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnStart() override;
    void OnFrame() override;

private:
    engine::Routine ReadyWhenMaster();
};

class ButtonMultiplayerEnd : public engine::Behaviour {
public:
    engine::Ref<NetworkLobby> lobby;
    bool isPressedByUser = false;

    ButtonMultiplayerEnd();
    void OnPress(bool isPressed);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;
};
