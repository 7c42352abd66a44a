/*
 * Sends each lifecycle step through Write, which logs only when that step's switch is on. The
 * token in sceneLoaded_ holds the scene-load subscription from activation until deactivation or
 * destruction.
 */
#include "menus/Debugger.h"

#include "core/Debug.h"
#include "engine/SceneManager.h"

std::string Debugger::Line(const std::string& step) const {
    return "======================== " + gameObject()->name() + " : " + std::to_string(gameObject()->GetInstanceID()) + step;
}

void Debugger::Write(bool on, const std::string& step) const {
    if (on) Debug::Log(Line(step), gameObject());
}

void Debugger::OnCreate() { Write(logCreate, " OnCreate "); }
void Debugger::OnStart() { Write(logFirstFrame, " OnStart "); }

void Debugger::OnActivated() {
    Write(logActivate, " OnActivated ");
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) {
        // Names the active scene, which after an additive load can differ from the one just
        // loaded.
        Write(logSceneLoad, " OnSceneLoaded " + engine::SceneManager::GetActiveScene().name());
    });
}

void Debugger::OnDeactivated() {
    // The callback captures this, so the token is emptied before the object goes quiet.
    sceneLoaded_ = {};
    Write(logDeactivate, " OnDeactivated ");
}

void Debugger::OnDestroyed() {
    sceneLoaded_ = {};
    Write(logDestroy, " OnDestroyed ");
}
