#pragma once
// The older lobby's menu "multiplayer_menu" and its entry: the garage button that opens it,
// the panels it starts with, the master-server ping of its join tab and its create tab.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class GuiManager;
class Manager;

class MultiplayerMenu : public engine::Behaviour {
public:
    static constexpr const char* kMain = "Camera/Anchor/Panel/multiplayer_main";
    // The panels hidden when the menu starts.
    static const char* const kHidden[5];

protected:
    void OnStart() override;
};

class MultiplayerGameButton : public engine::Behaviour {
public:
    static constexpr const char* kMenu = "multiplayer_menu";
    MultiplayerGameButton();
    void OnClick();
    void OnLogInSucceed(std::string name) { (void)name; }
};

class MultiplayerJoinButton : public engine::Behaviour {
public:
    static constexpr float kPingSeconds = 5.0f;   // of real time
    static constexpr const char* kPingLoading = "ping master server";
    static constexpr const char* kTestLoading = "Testing MasterServer";

    Manager* m = nullptr;
    engine::Ref<GuiManager> gui;
    bool pressed = false;

    MultiplayerJoinButton();
    void OnPress(bool isPressed);
    void Activate() {}
    void DeActivate();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    engine::Routine PingMasterServer();
    void HideLoadings();
    bool pinging_ = false;
};

class MultiplayerCreateHostButton : public engine::Behaviour {
public:
    Manager* m = nullptr;
    engine::Ref<GuiManager> gui;
    bool pressed = false;

    MultiplayerCreateHostButton();
    void OnPress(bool isPressed);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnDestroyed() override;
};

// Asks the controller for "InitState" (which drops the connection): kept off the screens.
class MultiplayerInit : public engine::Behaviour {
protected:
    void OnStart() override;
};
