/*
 * Writes log lines for an object's lifecycle, for scene loads and for interface elements under a
 * click. Each lifecycle callback passes its own switch to LogStep, which decides whether to log.
 * Scene loads arrive through a subscription held from OnCreate to OnDestroyed, while clicks are
 * polled in OnFrame.
 */
#include "inhouse/InhouseDebugger.h"

#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/canvas/EventSystem.h"

namespace QVStandardExt::Utiles {

void Debugger::LogStep(bool on, const char* step) const {
    if (on) engine::Logger::Log(kPrefix + gameObject()->name() + step, gameObject());
}

void Debugger::OnCreate() {
    // The handler captures this, so the token is kept and reset in OnDestroyed; otherwise a later
    // load could call into a destroyed component.
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    listening_ = true;
    LogStep(logCreate, " OnCreate ");
}

void Debugger::OnStart() {
    LogStep(logFirstFrame, " OnStart ");
    pointerData = engine::PointerEvent{};
    pointerData.pointerId = -1;
}

void Debugger::OnActivated() { LogStep(logActivate, " OnActivated "); }
void Debugger::OnDeactivated() { LogStep(logDeactivate, " OnDeactivated "); }
void Debugger::OnTransformParentChanged() { LogStep(logParentChange, " OnTransformParentChanged "); }

void Debugger::OnDestroyed() {
    LogStep(logDestroy, " OnDestroyed ");
    sceneLoadedToken_.Reset();
    listening_ = false;
}

void Debugger::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) const {
    // The switch is read at each load and the subscription stays in place, so it can be changed at
    // run time.
    if (!logSceneLoad) return;
    const char* modeName = mode == engine::LoadSceneMode::Single ? "Single" : "Additive";
    engine::Logger::Log("Level Loaded " + scene.name() + ", mode : " + modeName, gameObject());
}

void Debugger::OnFrame() {
    if (ui && engine::Input::GetMouseButtonDown(0)) LogClickedElements();
}

void Debugger::LogClickedElements() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;   // no event system: nothing to ask
    const engine::InputVector2 mouse = engine::Input::mousePosition();
    // The same pointerData serves every click; only its position is refreshed before the raycast.
    pointerData.position = engine::Vector2(mouse.x, mouse.y);
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(pointerData, hits);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        engine::GameObject* hit = hits[i].gameObject;
        // A hit without an object is still logged, with an empty name, so the numbering matches
        // the raycast results.
        const std::string name = hit ? hit->name() : std::string();
        engine::Logger::Log(std::string(kPrefix) + "   ui " + std::to_string(i) + " under mouse is => " + name, hit);
    }
}

} // namespace QVStandardExt::Utiles
