/*
 * A click opens the achievements screen for a signed-in player; otherwise it passes to
 * NetworkChecker's sign-in request, if there is a checker, and returns.
 */
#include "ui/ShowAchievements.h"

#include "core/Debug.h"
#include "platform/GamesPlatform.h"
#include "startup/NetworkChecker.h"

ShowAchievements::ShowAchievements() { RegisterMessage("OnClick", &ShowAchievements::OnClick); }

void ShowAchievements::OnClick() {
    if (!platform::GamesPlatform::IsSignedIn()) {
        if (auto* checker = NetworkChecker::Instance()) checker->AskSignIn();
        return;
    }
    Debug::Log("Showing Achievement");
    platform::GamesPlatform::ShowAchievementsUI();
}
