/*
 * Gives the player a stored name and guards a screen behind an e-mail address, keeping both in the
 * player preferences. The name side picks a name itself, from the games platform or at random, and
 * sends it through OnOK, which saves it and passes it on. The e-mail side first tries the stored
 * address; if that isn't valid it opens a dialog, and its OnOK asks again while the answer isn't
 * valid, then opens the screen named by command.
 */
#include "profile/ProfileNameEntry.h"

#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RegexUtilities.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "garage/GarageName.h"
#include "platform/GamesPlatform.h"
#include "profile/NamePoster.h"
#include "social/DriftClubManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

// ---- EnterNameChecker

EnterNameChecker::EnterNameChecker() {
    RegisterMessage("OnOK", &EnterNameChecker::OnOK);
    RegisterMessage("OnCancel", &EnterNameChecker::OnCancel);
    RegisterMessage("CheckName", &EnterNameChecker::CheckName);
    RegisterRoutine("checking", &EnterNameChecker::checking);
}

void EnterNameChecker::OnStart() {
    GuiManager::instance();
    // Only a missing guid is created, so later starts keep the same one.
    if (PlayerPrefsWrapper::GetString("GUI", "").empty()) {
        PlayerPrefsWrapper::SetString("GUI", ConfigFile::NewGuid());
        PlayerPrefsWrapper::Save();
    }
    if (HasName(PlayerPrefsWrapper::GetString("playerName", ""))) SetEnabled(false);
}

void EnterNameChecker::CheckName() {
    if (!showNameCheck) return;
    // A pending checking routine would otherwise run NameFromPlatform a second time and could
    // replace the name chosen here.
    StopRoutine("checking");
    GuiManager::instance();
    NameFromPlatform();
}

void EnterNameChecker::NameFromPlatform() {
    if (platform::GamesPlatform::IsSignedIn()) OnOK(platform::GamesPlatform::UserName());
    else OnOK("player" + std::to_string(engine::Random::Range(1000, 1000000)));
}

void EnterNameChecker::OnOK(std::string name) {
    PlayerPrefsWrapper::SetString("playerName", name);
    PlayerPrefsWrapper::Save();
    NamePoster::UpdateName();
    if (auto* label = GarageName::instance()) label->Refresh();
    if (!name.empty())
        if (auto* club = DriftClubManager::instance()) club->ChangeName(name);
}

// Looks for the shutter again every 2 seconds, then goes straight to NameFromPlatform, so
// showNameCheck has no say here.
engine::Routine EnterNameChecker::checking() {
    co_await engine::WaitForSeconds(2.0f);
    while (engine::GameObject::Find("UI Root (2D) (Shutter)")) co_await engine::WaitForSeconds(2.0f);
    NameFromPlatform();
}

// ---- EnterEmailChecker

EnterEmailChecker::EnterEmailChecker() {
    RegisterMessage("OnClick", &EnterEmailChecker::OnClick);
    RegisterMessage("OnOK", &EnterEmailChecker::OnOK);
    RegisterMessage("OnCancel", &EnterEmailChecker::OnCancel);
    RegisterMessage("CheckEmail", &EnterEmailChecker::CheckEmail);
}

void EnterEmailChecker::OnClick() {
    if (!platform::GamesPlatform::IsSignedIn() && !ConfigFile::iOSUnderReview) {
        if (auto* checker = NetworkChecker::Instance()) checker->AskSignIn();
        return;
    }
    GuiManager::instance();
    // Read before the test because it serves both ways: a valid address skips the dialog, another
    // one prefills it.
    playerEmail = PlayerPrefsWrapper::GetString("playerEmail", "");
    if (QVStandardExt::RegexUtilities::IsValidEmail(playerEmail)) {
        SetEnabled(false);
        OnEmailEntered();
        return;
    }
    CheckEmail();
}

std::string EnterEmailChecker::ScreenName() const {
    const engine::Transform* t = transform();
    while (t->parent()) t = t->parent();
    return t->gameObject()->name();
}

void EnterEmailChecker::CheckEmail() {
    // Under the gate's own screen, so Escape and the screen's close reach the dialog.
    GuiManager::PushGui(GuiManager::ShowEnterEmailMessage(gameObject(), playerEmail), ScreenName());
}

void EnterEmailChecker::OnOK(std::string email) {
    // Kept even when invalid, so the dialog that returns a second later shows the text to be
    // corrected.
    playerEmail = email;
    if (!QVStandardExt::RegexUtilities::IsValidEmail(email)) {
        Invoke("CheckEmail", 1.0f);
        return;
    }
    PlayerPrefsWrapper::SetString("playerEmail", email);
    PlayerPrefsWrapper::Save();
    OnEmailEntered();
}

void EnterEmailChecker::OnEmailEntered() {
    // With no screen to open, the camera rig is left alone as well.
    if (command.empty()) return;
    if (auto* rig = engine::FindObjectOfType<CameraRotate>()) rig->DisableGUI();
    GuiManager::SetGui(command, "");
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = 1000;
}
