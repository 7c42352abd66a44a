/*
 * Opens the screen called name after a click. OnClick does the checks, and only when they pass
 * does the _LoadPrefab routine run its spinner, wait and load in turn.
 */
#include "ui/LoadPrefab.h"

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "platform/GamesPlatform.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

LoadPrefab::LoadPrefab() {
    RegisterMessage("OnClick", &LoadPrefab::OnClick);
    RegisterRoutine("_LoadPrefab", &LoadPrefab::_LoadPrefab);
}

void LoadPrefab::OnClick() {
    if (name.empty()) return;
    if (authentication && !platform::GamesPlatform::IsSignedIn() && !ConfigFile::iOSUnderReview) {
        if (auto* checker = NetworkChecker::Instance()) checker->AskSignIn();
        return;
    }
    if (auto* open = engine::GameObject::Find(name); open && open->activeInHierarchy()) return;
    StartRoutine(_LoadPrefab());
}

engine::Routine LoadPrefab::_LoadPrefab() {
    GuiManager::ShowConnectingSmallIcon(kSpinnerSeconds);
    co_await engine::WaitForSeconds(kWait);
    co_await GuiManager::AsyncSetGui(name, "");
    // Reached only after the load has completed, so rotation is not blocked while waiting for the
    // screen.
    if (auto* cam = CameraRotate::instance.get()) cam->DisableRotating = kBlockSeconds;
}
