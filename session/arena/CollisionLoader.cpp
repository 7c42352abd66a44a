/*
 * Loads a collider template after a delay, puts an instance into the scene and then removes its
 * own object. The static reference to that instance tells a later loader that the work is done.
 */
#include "session/arena/CollisionLoader.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"

engine::Ref<engine::GameObject> CollisionLoader::collisionObj;

void CollisionLoader::OnStart() {
    if (collisionObj) {
        engine::Destroy(gameObject());
        return;
    }
    StartRoutine(Load());
}

engine::Routine CollisionLoader::Load() {
    co_await engine::WaitForSeconds(loadDelay);
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    if (useAsyncLoad) {
        auto request = engine::Resources::LoadAsync(resourceName);
        co_await engine::WaitFor(request);
        if (const engine::GameObject* loaded = request->templateObject) collisionObj = engine::Instantiate(loaded);
    } else if (const engine::GameObject* loaded = engine::Resources::LoadTemplate(resourceName)) {
        collisionObj = engine::Instantiate(loaded);
    }
    Debug::Log("Collision load time is: " + std::to_string(engine::Time::realtimeSinceStartupAsDouble() - start) +
               " sec's");
    // Also reached when no template was found; collisionObj then stays empty and another loader
    // can still try.
    engine::Destroy(gameObject());
}
