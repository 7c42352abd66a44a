#pragma once
// Logs the lifecycle steps of its object, each behind its own switch, with the object as
// context; hears scene loads only while active.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"

class Debugger : public engine::Behaviour {
public:
    bool logCreate = true;
    bool logFirstFrame = true;
    bool logActivate = true;
    bool logDeactivate = true;
    bool logDestroy = true;
    bool logSceneLoad = true;

    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // "======================== " + name + " : " + instance id + step.
    std::string Line(const std::string& step) const;

private:
    void Write(bool on, const std::string& step) const;
    engine::EventToken sceneLoaded_;
};
