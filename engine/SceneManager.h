#pragma once
// Scenes are registered builders; loading one runs its builder into a fresh scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Event.h"
#include "engine/Scene.h"

namespace engine {

class SceneRegistry {
public:
    using Builder = std::function<void()>;
    static void Add(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static int BuildIndex(const std::string& name);     // registration order, -1 when unknown
    static std::vector<std::string> Names();
    static void Clear();
};

class SceneManager {
public:
    static Event<Scene, LoadSceneMode> sceneLoaded;
    static Event<Scene> sceneUnloaded;
    static Event<Scene, Scene> activeSceneChanged;

    // Takes effect at the start of the next frame.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Reports progress over frames; with allowSceneActivation false it holds at 0.9.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene GetSceneAt(int index);

    // The frame loop's side.
    static void ProcessPendingLoads();
    static bool HasPendingLoads();
    static void Reset();
};

} // namespace engine
