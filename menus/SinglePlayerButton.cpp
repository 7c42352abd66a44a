/*
 * Takes the player from the garage into the single-player screens. A click starts a routine that
 * shows a busy icon, clears the garage GUI, shows an ad call, opens the mode page and then drops
 * the lobby connection. The other entry points store the chosen game type or track in the
 * preferences and open the track page or load the level.
 */
#include "menus/SinglePlayerButton.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "multiplayer/NetworkLobby.h"
#include "paint/ProjectorNGUI.h"
#include "rankings/AdManager.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/SinglePlayerGUI.h"

SinglePlayerButton::SinglePlayerButton() {
    RegisterMessage("OnClick", &SinglePlayerButton::OnClick);
    RegisterRoutine("_OnCLick", &SinglePlayerButton::_OnCLick);
}

void SinglePlayerButton::OnClick() {
    // Clicks are ignored while the paint editor is in edit mode.
    if (ProjectorNGUI::EditMode()) return;
    StartRoutine("_OnCLick");
}

engine::Routine SinglePlayerButton::_OnCLick() {
    SinglePlayerGUI::IsLoading = true;
    GuiManager::ShowConnectingSmallIcon(10.0f);
    // The pause gives the connecting icon some frames on screen before ClearGui runs.
    co_await engine::WaitForSeconds(0.2f);
    if (CameraRotate::instance) CameraRotate::instance->DisableGUI();
    GuiManager::ClearGui();
    AdManager::ShowPlayGameAd();
    goModeSelection();
    // The search routine is stopped below and cannot reset this flag itself any more, so it is
    // cleared here.
    NetworkLobby::FindingBestRegion = false;
    if (NetworkLobby::Instance) {
        NetworkLobby::Instance->StopRoutine("FindBestRegion");
        NetworkLobby::Instance->Disconnect();
    }
    SinglePlayerGUI::IsLoading = false;
}

void SinglePlayerButton::ShowPanels(bool modes) {
    auto* gui = SinglePlayerGUI::Instance.get();
    if (!gui) return;
    if (gui->modeSelection) gui->modeSelection->SetActive(modes);
    if (gui->arenaSelection) gui->arenaSelection->SetActive(!modes);
}

void SinglePlayerButton::goModeSelection() {
    PlayerPrefsWrapper::SetString("gameType", "single player");
    GuiManager::SetGui(kScreen, "");
    GuiManager::PushGui(kModePage, kScreen);
    // Comes after the push because ShowPanels does nothing until the screen's instance exists.
    ShowPanels(true);
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = kStopOrbitSeconds;
}

void SinglePlayerButton::goTracksSelection() {
    PlayerPrefsWrapper::SetString("gameLogicType", "free");
    GuiManager::SetGui(kScreen, "");
    GuiManager::PushGui(kTrackPage, kScreen);
}

void SinglePlayerButton::goSinglePlayer() {
    PlayerPrefsWrapper::SetString("gameLogicType", "free");
    PlayerPrefsWrapper::SetString("gameTrack", "SoccerDrift");
    // Saved before the load, so the stored track is up to date when the level starts.
    PlayerPrefsWrapper::Save();
    SetEnabled(false);
    ProgressLoadingLevel::loadLevel("SoccerDrift", false);
    Debug::Log("Go is called ");
}
