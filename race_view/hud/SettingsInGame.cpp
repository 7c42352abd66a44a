/*
 * Looks the menu up by name once and keeps the reference, which the destruction needs to switch it
 * back on.
 */
#include "race_view/hud/SettingsInGame.h"

#include "engine/GameObject.h"

void SettingsInGame::OnStart() {
    pauseMenu = engine::GameObject::Find("Anchor - Pause Menu");
    if (pauseMenu) pauseMenu->SetActive(false);
}

void SettingsInGame::OnDestroyed() {
    if (pauseMenu) pauseMenu->SetActive(true);
}
