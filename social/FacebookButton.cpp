/*
 * Opens a screen at once for a logged-in player, and otherwise starts a login whose callback opens
 * it on success. A press needs a FacebookManager that has finished its init. Separately, a routine
 * started with the button polls for a login, records it in the profile data, and then sets a
 * static flag that stops later buttons from starting the routine.
 */
#include "social/FacebookButton.h"

#include "core/Debug.h"
#include "profile/GameData.h"
#include "ui/GuiManager.h"

using platform::SocialNetwork;

namespace {

void OpenAfterLogin(const std::string& screen, const FacebookManager::Result& result) {
    if (!result.error.empty())
        Debug::Log("Error Response:\n" + result.error);
    else if (SocialNetwork::IsLoggedIn())
        GuiManager::SetGui(screen, "");
    else
        Debug::Log("Login cancelled by Player");
}

} // namespace

FacebookButton::FacebookButton() { RegisterMessage("OnClick", &FacebookButton::OnClick); }

void FacebookButton::Press(const std::string& screen) {
    FacebookManager* client = FacebookManager::Instance.get();
    if (!client || !client->initComplete) {
        Debug::LogError("Facebook still not initialized ");
        return;
    }
    if (SocialNetwork::IsLoggedIn()) {
        GuiManager::SetGui(screen, "");
        return;
    }
    // The screen name is captured by value, so the reply needs nothing from the button that was
    // pressed.
    client->Login([screen](const FacebookManager::Result& result) { OpenAfterLogin(screen, result); });
}

void FacebookButton::OnClick() { Press(Screen()); }

void FacebookButton::onLogin(const FacebookManager::Result& result) { OpenAfterLogin(Screen(), result); }

void FacebookButton::OnStart() {
    if (!loginActionSended) StartRoutine(SendLoginAction());
}

engine::Routine FacebookButton::SendLoginAction() {
    while (!SocialNetwork::IsLoggedIn()) co_await engine::WaitForSeconds(1.0f);
    // Checked again after the wait, as another button's routine may have recorded the login
    // meanwhile.
    if (loginActionSended) co_return;
    GameData::FacebookLogin(SocialNetwork::UserId());
    co_await engine::WaitForSeconds(0.5f);
    GameData::Upload();
    Debug::Log("Send FacebookLogin action");
    loginActionSended = true;
}
