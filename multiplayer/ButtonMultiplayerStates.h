/*
 * Declares behaviours whose handlers are reached by message name, so the names registered in the
 * constructors must match what senders use.
 */
#pragma once
// The older lobby's buttons that drive the online controller's named states.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

class ButtonMultiplayerInit : public engine::Behaviour {
public:
    // Both constants are object names searched for in the scene; if an object is renamed there,
    // OnSelectItem finds nothing and stops without an error.
    static constexpr const char* kLevels = "NetworkLevelSelection";
    static constexpr const char* kMaxPlayersLabel = "NetWorkMaxPlayersLabel";

    ButtonMultiplayerInit();
    void Activate();
    void DeActivate();
    void OnDisconnectedFromServer();
    void OnSelectItem();
    // Registered but empty, so the message is accepted without effect; state changes come through
    // Activate and DeActivate.
    void OnClick() {}
    engine::Routine OnModeChanged();
    engine::Routine OnLapesChanged();
    engine::Routine OnMaxPlayerChanged();

protected:
    void OnStart() override;
};

class ButtonMultiplayerPrepareConnect : public engine::Behaviour {
public:
    ButtonMultiplayerPrepareConnect();
    void OnPress(bool isPressed);

protected:
    void OnStart() override;
};

class ButtonMultiplayerDoConnect : public engine::Behaviour {
public:
    std::string players_scene = "multiplayer_players";
    ButtonMultiplayerDoConnect();
    // Accepts the press message and does nothing with it.
    void OnPress(bool isPressed) { (void)isPressed; }

protected:
    void OnStart() override;
};

class ButtonMultiplayerGarage : public engine::Behaviour {
public:
    std::string menuToLoad = "garage_menu";

protected:
    void OnStart() override;
};
