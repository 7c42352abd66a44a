/*
 * Starts a scene load and sends a message to another object each frame until the load is done.
 * SceneLoadingLabel can receive that message and counts it.
 */
#include "startup/SceneProgressBar.h"

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"

SceneProgressBar::SceneProgressBar() { RegisterRoutine("LoadLevelWithProgress", &SceneProgressBar::LoadLevelWithProgress); }

void SceneProgressBar::OnStart() { StartRoutine("LoadLevelWithProgress"); }

engine::Routine SceneProgressBar::LoadLevelWithProgress() {
    startTime = engine::Time::realtimeSinceStartup();
    loadingAsync = engine::SceneManager::LoadSceneAsync(loadScene, engine::LoadSceneMode::Single);
    // A null operation ends the routine at once, and a load that is already done sends nothing.
    while (loadingAsync && !loadingAsync->isDone()) {
        if (forwardProgress)
            forwardProgress->SendMessage(kMessage, engine::Value(this), engine::SendMessageOptions::DontRequireReceiver);
        // Giving up the frame here lets the engine go on; without it the loop would spin.
        co_await engine::WaitForEndOfFrame();
    }
}

void SceneProgressBar::RemapReferences(const engine::ReferenceMap& map) { map.Remap(forwardProgress); }

SceneLoadingLabel::SceneLoadingLabel() {
    // This text must match SceneProgressBar::kMessage, or the count stays at 0.
    RegisterMessage("SceneProgressBarUpdate", &SceneLoadingLabel::SceneProgressBarUpdate);
}

void SceneLoadingLabel::OnCreate() { label = GetComponent<engine::UILabel>(); }

void SceneLoadingLabel::OnStart() { label = GetComponent<engine::UILabel>(); }

void SceneLoadingLabel::SceneProgressBarUpdate(SceneProgressBar*) { ++updateCount; }

void SceneLoadingLabel::RemapReferences(const engine::ReferenceMap& map) { map.Remap(label); }
