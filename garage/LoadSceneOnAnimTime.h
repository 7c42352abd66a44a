#pragma once
// On the root of a shutter template: survives the scene change, loads its level once the
// shutter has closed and lets the shutter open when the new scene has loaded.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

class ShutterClass;

class LoadSceneOnAnimTime : public engine::Behaviour {
public:
    std::string LevelName;
    engine::Ref<ShutterClass> shutter;
    bool levelLoaded = false;

    // The first call loads LevelName; later calls do nothing.
    void LoadTheLevel();
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::EventToken sceneLoadedToken_;
};
