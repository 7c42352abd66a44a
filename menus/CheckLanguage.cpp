/*
 * Routes the launch by one stored flag whose key ends in the bundle version, so a changed version
 * reads a fresh key and shows the chooser again.
 */
#include "menus/CheckLanguage.h"

#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"

std::string CheckLanguage::FlagKey() { return "LanguageSelected" + GameConfig::bundleVersion(); }

void CheckLanguage::OnStart() {
    if (engine::PlayerPrefs::GetInt(FlagKey(), 0) == 1) {
        engine::SceneManager::LoadScene(kNextScene);
        return;
    }
    if (auto* chooser = engine::Resources::LoadTemplate(kChooser)) engine::Instantiate(chooser);
}
