#pragma once
// Developer aids: Debugger logs its object's lifecycle steps, scene loads and, with ui on,
// the interface elements under each left click; OldClassName records a class's former name.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Scene.h"
#include "engine/canvas/CanvasEvents.h"

namespace QVStandardExt::Utiles {

class Debugger : public engine::Behaviour {
public:
    bool logCreate = true;
    bool logFirstFrame = true;
    bool logActivate = true;
    bool logDeactivate = true;
    bool logDestroy = true;
    bool logSceneLoad = true;
    bool logParentChange = true;
    bool ui = false;
    engine::PointerEvent pointerData;

    static constexpr const char* kPrefix = "========================";

    // Whether it listens to scene loads (between creation and destruction).
    bool listeningToSceneLoads() const { return listening_; }

    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnTransformParentChanged() override;
    void OnFrame() override;

private:
    void LogStep(bool on, const char* step) const;
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) const;
    void LogClickedElements();

    engine::EventToken sceneLoadedToken_;
    bool listening_ = false;
};

// Marks a class with the name it had before.
struct OldClassName {
    std::string name;
    explicit OldClassName(std::string oldName) : name(std::move(oldName)) {}
};

} // namespace QVStandardExt::Utiles
