#pragma once
// The online menu's entry in the garage: checks that the player may go online, names the
// player on the room service and opens the online menu on the room list or the create page.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class PhotonStartMultiPlayer : public engine::Behaviour {
public:
    static inline engine::Ref<PhotonStartMultiPlayer> instance;
    // Set by the club screens (with the club team names) before Open: the create page first.
    static inline bool openCreatePage = false;
    static constexpr const char* kGuiState = "PhotonStartMultiPlayer";
    static constexpr const char* kMenu = "photon_multiplayer_menu";

    PhotonStartMultiPlayer();
    // The entry's press: club team names cleared, the room list first.
    void OnClick();
    // Opens with the team names and openCreatePage as the caller left them.
    void Open();
    engine::Routine _open();
    void OnlineWarningOKPressed();
    // Presses the create tab or the room-list tab of the open menu and shows it selected.
    void openPage();
    void OnLogInSucceed(const std::string&) {}

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void OpenMenu();
};
