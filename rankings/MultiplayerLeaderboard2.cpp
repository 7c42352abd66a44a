/*
 * Opens the leaderboard screen from a tap, through a routine that shows the waiting indicator,
 * pauses, loads the screen and then holds the camera.
 */
#include "rankings/MultiplayerLeaderboard2.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "garage/CameraRotate.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

MultiplayerLeaderboard2::MultiplayerLeaderboard2() { RegisterMessage("OnClick", &MultiplayerLeaderboard2::OnClick); }

std::string MultiplayerLeaderboard2::ScreenName() {
    return NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name()) ? "DriftKingBoard"
                                                                                   : "DriftKingBoard_ingame";
}

void MultiplayerLeaderboard2::OnClick() {
    const std::string name = ScreenName();
    // The screen is looked up by the name it is opened under, so a tap while it exists starts no
    // second load.
    if (engine::GameObject::Find(name)) return;
    StartRoutine(_LoadGui(name));
}

engine::Routine MultiplayerLeaderboard2::_LoadGui(std::string name) {
    GuiManager::ShowConnectingSmallIcon(kIndicatorSeconds);
    co_await engine::WaitForSeconds(kDelaySeconds);
    co_await GuiManager::AsyncSetGui(name, "");
    // Set after the load has finished; where there is no camera rig the pointer is null and the
    // step is skipped.
    if (CameraRotate* rotate = CameraRotate::instance.get()) rotate->DisableRotating = kHoldCameraSeconds;
}
