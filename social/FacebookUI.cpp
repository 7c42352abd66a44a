/*
 * Switches the social screen between its three tabs: the tab messages and the start all go through
 * Show, which sets toggles and pages from one index.
 */
#include "social/FacebookUI.h"

#include "engine/GameObject.h"
#include "ui/UIToggle.h"

FacebookUI::FacebookUI() {
    RegisterMessage("showFrindsTab", &FacebookUI::showFrindsTab);
    RegisterMessage("showInviteTab", &FacebookUI::showInviteTab);
    RegisterMessage("showLeaderboardTab", &FacebookUI::showLeaderboardTab);
}

void FacebookUI::OnCreate() { Instance = this; }

void FacebookUI::OnDestroyed() {
    // Clears only its own entry, so another screen that has since taken Instance keeps it.
    if (Instance.get() == this) Instance = nullptr;
}

void FacebookUI::OnStart() { showFrindsTab(); }

void FacebookUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(friendsToggle);
    map.Remap(inviteToggle);
    map.Remap(leaderboardToggle);
    map.Remap(friendsTab);
    map.Remap(inviteTab);
    map.Remap(leaderboardTab);
}

void FacebookUI::showFrindsTab() { Show(0); }
void FacebookUI::showInviteTab() { Show(1); }
void FacebookUI::showLeaderboardTab() { Show(2); }

// The index must be 0 to 2, as it picks from the arrays. Show(1) sets the toggles to off, on, off,
// hides pages 0 and 2, then shows page 1; unset references are skipped.
void FacebookUI::Show(int tab) {
    UIToggle* toggles[] = {friendsToggle.get(), inviteToggle.get(), leaderboardToggle.get()};
    engine::GameObject* tabs[] = {friendsTab.get(), inviteTab.get(), leaderboardTab.get()};
    for (int i = 0; i < 3; ++i)
        if (toggles[i]) toggles[i]->SetState(i == tab);
    // Hide first, so the shown page's start sees the others gone.
    for (int i = 0; i < 3; ++i)
        if (tabs[i] && i != tab) tabs[i]->SetActive(false);
    if (tabs[tab]) tabs[tab]->SetActive(true);
}
