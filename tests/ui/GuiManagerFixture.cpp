/*
 * Puts the tests built on it into one known starting state and gives them helpers to look at the
 * result. SetUp clears the static state that would outlive a test, then registers the dialog
 * templates and three scenes whose builder makes a GuiManager, and loads the first of them. The
 * message recorders append to the vector passed to Listen, which must outlive the objects they sit
 * on.
 */
#include "tests/ui/GuiManagerFixture.h"

#include "content/DialogTemplates.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "social/InboxUIHandler.h"
#include "ui/DontAskAgain.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"

void MessageRecorder::Listen(engine::GameObject* on, const std::string& name, bool withText, std::vector<Call>* calls) {
    auto* recorder = on->AddComponent<MessageRecorder>();
    recorder->name_ = name;
    recorder->calls_ = calls;
    if (withText) recorder->RegisterMessage(name, &MessageRecorder::OnText);
    else recorder->RegisterMessage(name, &MessageRecorder::OnNone);
}

void MessageRecorder::OnText(std::string text) { calls_->push_back({name_, std::move(text), true}); }

void MessageRecorder::OnNone() { calls_->push_back({name_, "", false}); }

void GuiManagerFixture::SetUp() {
    EngineFixture::SetUp();
    engine::PlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
    PlayerPrefsWrapper::ResetForTests();
    GuiManager::ResetForTests();
    InboxUIHandler::isVisible = false;
    ProgressLoadingLevel::requests.clear();
    DontAskAgain::DontAskAgainList.clear();
    content::RegisterDialogTemplates();
    for (const char* scene : {"GuiTestScene", "MainmenuGarage", "EmptyScene"})
        engine::SceneRegistry::Add(scene, [] { content::BuildSceneGuiManager(); });
    LoadScene("GuiTestScene");
}

void GuiManagerFixture::TearDown() {
    GuiManager::ResetForTests();
    InboxUIHandler::isVisible = false;
    PlayerPrefsWrapper::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    EngineFixture::TearDown();
}

void GuiManagerFixture::AddScreen(const std::string& name) {
    engine::Resources::RegisterTemplate(name, [name] { return engine::GameObject::Create(name); });
}

void GuiManagerFixture::LoadScene(const std::string& name) {
    // The pending load is processed here at once, so callers can use the new scene without running
    // a frame.
    engine::SceneManager::LoadScene(name);
    engine::SceneManager::ProcessPendingLoads();
}

int GuiManagerFixture::CountNamed(const std::string& name) {
    int n = 0;
    // An object marked for destruction can still be in the list, so it is skipped: a dialog closed
    // in this frame counts as gone.
    for (auto* g : engine::AllGameObjects(true))
        if (g->name() == name && !g->destroyPending()) ++n;
    return n;
}

engine::GameObject* GuiManagerFixture::FindNamed(const std::string& name) {
    for (auto* g : engine::AllGameObjects(true))
        if (g->name() == name && !g->destroyPending()) return g;
    return nullptr;
}
