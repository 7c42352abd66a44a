/*
 * Polls the shutter each frame until its animation has finished, then requests the level once and
 * releases the shutter at the next scene load. levelLoaded serves both ends: it stops the polling
 * from requesting the level again, and it makes OnSceneLoaded ignore scenes that loaded before the
 * request.
 */
#include "garage/LoadSceneOnAnimTime.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "garage/ShutterClass.h"
#include "ui/ProgressLoadingLevel.h"

void LoadSceneOnAnimTime::RemapReferences(const engine::ReferenceMap& map) { map.Remap(shutter); }

void LoadSceneOnAnimTime::OnActivated() {
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void LoadSceneOnAnimTime::OnDeactivated() { sceneLoadedToken_.Reset(); }

void LoadSceneOnAnimTime::OnStart() {
    shutter = gameObject()->GetComponentInChildren<ShutterClass>(true);
    if (!shutter) {
        // Without a shutter nothing would ever trigger the load, so the object removes itself.
        engine::Destroy(gameObject());
        return;
    }
    shutter->back_Anim = true;
    // The object has to outlive the old scene to open the shutter in the new one.
    engine::DontDestroyOnLoad(gameObject());
}

void LoadSceneOnAnimTime::OnFrame() {
    if (shutter && shutter->animFinished) LoadTheLevel();
}

void LoadSceneOnAnimTime::LoadTheLevel() {
    if (levelLoaded) return;
    levelLoaded = true;
    ProgressLoadingLevel::loadLevel(LevelName, false);
}

void LoadSceneOnAnimTime::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    if (!levelLoaded || !shutter) return;
    shutter->back_Anim = false;
    shutter->SetisPaused(false);
}
