/*
 * Binds the message name "OnClick" to the method in the constructor, so the binding exists before
 * OnStart runs.
 */
#include "startup/UpdateGame.h"

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "platform/UrlOpener.h"

UpdateGame::UpdateGame() { RegisterMessage("OnClick", &UpdateGame::OnClick); }

void UpdateGame::OnStart() { engine::DontDestroyOnLoad(gameObject()); }

void UpdateGame::OnClick() { platform::UrlOpener::OpenURL(ConfigFile::GooglePlayUrl); }
