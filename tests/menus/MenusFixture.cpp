/*
 * Puts process-wide menu state (preferences, screens, translations, list singletons, random
 * stream) back to a known start before each test and clears it again afterwards. The base fixture
 * is set up first and torn down last, so the rest is reset while the engine fixture stands. The
 * static helpers then build and load scenes and find or tap objects in them.
 */
#include "MenusFixture.h"

#include "content/DialogTemplates.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "menus/SelectLanguageGui.h"
#include "menus/TexturesReplacerListData.h"
#include "menus/TrackListData.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"

void MenusFixture::SetUp() {
    EngineFixture::SetUp();
    engine::PlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
    PlayerPrefsWrapper::ResetForTests();
    GuiManager::ResetForTests();
    Translations::ResetForTests();
    TrackListData::instance = nullptr;
    TexturesReplacerListData::instance = nullptr;
    SelectLanguageGui::selectedLanguage = nullptr;
    // The engine is handed a pointer to a member of this fixture, so TearDown must take it back
    // before the fixture is destroyed.
    engine::Random::SetStream(&random);
    content::RegisterDialogTemplates();
}

void MenusFixture::TearDown() {
    engine::Random::SetStream(nullptr);
    TrackListData::instance = nullptr;
    TexturesReplacerListData::instance = nullptr;
    SelectLanguageGui::selectedLanguage = nullptr;
    GuiManager::ResetForTests();
    Translations::ResetForTests();
    PlayerPrefsWrapper::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    EngineFixture::TearDown();
}

void MenusFixture::AddScene(const std::string& name) {
    engine::SceneRegistry::Add(name, [] { content::BuildSceneGuiManager(); });
}

void MenusFixture::LoadNow(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    engine::SceneManager::ProcessPendingLoads();
}

// Objects already marked for destruction are passed over, so a reused name finds the live one;
// null when none matches.
engine::GameObject* MenusFixture::FindNamed(const std::string& name) {
    for (auto* g : engine::AllGameObjects(true))
        if (g->name() == name && !g->destroyPending()) return g;
    return nullptr;
}

std::string MenusFixture::ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

// An item without an OnClick handler is tolerated, but item is dereferenced and must not be null.
void MenusFixture::Tap(engine::GameObject* item) { item->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver); }
