/*
 * Handles a press of the back button by undoing one command or loading another scene. Do takes the
 * newest command from the Manager; the scene-loaded handler uses the same garage and empty-stack
 * tests to hide a button that would do nothing.
 */
#include "startup/PopLastCommand.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "startup/Manager.h"
#include "startup/NetworkChecker.h"
#include "ui/UITextureDynamic.h"

void PopLastCommand::Do() {
    BindToManager();
    Manager* m = manager();
    if (!m) return;
    if (Command* top = m->PopLastCommand()) {
        // The popped command is put into the history before its UnDo runs.
        m->AddCommandToHistory(top);
        top->UnDo();
        return;
    }
    // In the garage with nothing to undo, a press has no effect.
    if (NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name())) return;
    engine::SceneManager::LoadScene(NetworkChecker::sceneToLoad());
}

Command* PopLastCommand::Clone() {
    auto* copy = NewCommandObject<PopLastCommand>();
    if (copy) copy->CloneBaseFrom(*this);
    return copy;
}

void PopLastCommand::OnPress(bool isPressed) {
    if (isPressed) Do();
}

void PopLastCommand::OnActivated() {
    // The handler captures this, so OnDeactivated resets the token to end the subscription.
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void PopLastCommand::OnDeactivated() { sceneLoadedToken_.Reset(); }

void PopLastCommand::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    if (engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer) return;
    Manager* m = manager();
    if (!m || m->HasCommand()) return;
    if (!NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name())) return;
    for (auto* picture : gameObject()->GetComponentsInChildren<UITextureDynamic>()) picture->SetEnabled(false);
}
