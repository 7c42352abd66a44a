/*
 * Turns queued scene requests into changes to the World's scene list. Load and unload calls that
 * pass their checks just join a pending queue; ProcessPendingLoads drains it, destroys or builds
 * scenes, raises the events and completes the operations. A load runs its builder with the new
 * scene as the build target, marks the scene loaded, may make it active, and activates its roots
 * before sceneLoaded is raised. The Scene methods are lookups by handle, so a handle whose scene
 * is gone yields neutral values.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {

struct Registered {
    std::string name;
    SceneRegistry::Builder builder;
};

// Built on first use, so a static initialiser elsewhere can register a scene at any point of
// startup. An entry's position is its build index.
std::vector<Registered>& Registry() {
    static std::vector<Registered> r;
    return r;
}

struct PendingLoad {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> operation;   // null for a synchronous load
    // Counts the passes over an async load; synchronous loads leave it at 0.
    int framesWaited = 0;
    bool unload = false;
};

std::vector<PendingLoad>& Pending() {
    static std::vector<PendingLoad> p;
    return p;
}

const Registered* FindRegistered(const std::string& name) {
    for (auto& r : Registry())
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<Ref<GameObject>> RootRefs(const SceneData& s) { return {s.roots.begin(), s.roots.end()}; }

// The order matters: objects go first, then the event is raised, then the entry leaves the scene
// list. Handlers of sceneUnloaded can therefore still look the scene up, with loaded false, and
// the active handle isn't cleared until after them.
void UnloadScene(SceneData& s) {
    World& w = World::Get();
    // Copied because erasing the entry below ends the life of s.
    const Scene handle{s.handle};
    // Through handles: a root's OnDestroyed may destroy another root at once.
    for (auto& g : RootRefs(s))
        if (g) w.DestroyNow(g.get());
    s.loaded = false;
    InvalidateHierarchyState();
    SceneManager::sceneUnloaded.Raise(handle);
    std::erase_if(w.scenes, [&](const SceneData& d) { return d.handle == handle.handle; });
    InvalidateHierarchyState();
    if (w.activeScene == handle.handle) w.activeScene = 0;
}

void Perform(const PendingLoad& load) {
    World& w = World::Get();
    const Registered* reg = FindRegistered(load.name);
    // Checked before anything is unloaded, so a Single load of an unknown name leaves the current
    // scenes standing. The operation is completed even so, since nothing later would complete it.
    if (!reg) {
        Logger::LogError("Scene '" + load.name + "' couldn't be loaded because it has not been added to the build settings");
        if (load.operation) load.operation->Complete();
        return;
    }
    if (load.mode == LoadSceneMode::Single) {
        // Handles are gathered first because UnloadScene erases from w.scenes, which would break a
        // loop over it. Template and dontDestroy scenes survive.
        std::vector<int> handles;
        for (auto& s : w.scenes)
            if (!s.templates && !s.dontDestroy) handles.push_back(s.handle);
        for (int h : handles)
            if (auto* s = w.FindScene(h)) UnloadScene(*s);
    }
    SceneData& scene = w.NewScene(load.name);
    scene.buildIndex = SceneRegistry::BuildIndex(load.name);
    const int handle = scene.handle;
    // Saved and restored rather than cleared, so a build target set before this load is back in
    // place afterwards.
    const int previousBuilding = w.buildingScene;
    w.buildingScene = handle;
    reg->builder();
    w.buildingScene = previousBuilding;

    // Looked up again by handle: the builder runs arbitrary code that may change the scene list
    // and leave the earlier reference stale.
    SceneData* built = w.FindScene(handle);
    built->loaded = true;
    InvalidateHierarchyState();
    // When a Single load has just unloaded the active scene this is already handle 0, so handlers
    // get 0 as the old scene.
    const Scene oldActive{w.activeScene};
    if (load.mode == LoadSceneMode::Single || !w.activeScene) {
        w.activeScene = handle;
        SceneManager::activeSceneChanged.Raise(oldActive, Scene{handle});
    }
    // Through handles: a root's hooks may destroy another root at once.
    for (auto& g : RootRefs(*built))
        if (g && g->activeInHierarchy()) Lifecycle::Activate(g.get());
    // Marked before the event, so handlers that read timeSinceLevelLoad count from this load.
    Time::MarkLevelLoaded();
    SceneManager::sceneLoaded.Raise(Scene{handle}, load.mode);
    if (load.operation) load.operation->Complete();
}

} // namespace

Event<Scene, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene> SceneManager::sceneUnloaded;
Event<Scene, Scene> SceneManager::activeSceneChanged;

void SceneRegistry::Add(const std::string& name, Builder builder) {
    // Registering a known name swaps its builder in place, which keeps its build index.
    for (auto& r : Registry())
        if (r.name == name) { r.builder = std::move(builder); return; }
    Registry().push_back({name, std::move(builder)});
}

bool SceneRegistry::Has(const std::string& name) { return FindRegistered(name) != nullptr; }

int SceneRegistry::BuildIndex(const std::string& name) {
    auto& r = Registry();
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> out;
    for (auto& r : Registry()) out.push_back(r.name);
    return out;
}

void SceneRegistry::Clear() { Registry().clear(); }

// The name isn't checked here; an unknown one is logged when the queue is processed.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Pending().push_back({name, mode, nullptr, 0, false});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto& r = Registry();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(r.size())) {
        Logger::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    // The index becomes a name now, so later changes to the registry can't point the request at a
    // different scene.
    LoadScene(r[static_cast<std::size_t>(buildIndex)].name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // Unlike the synchronous call, an unknown name fails at once: null comes back and nothing is
    // queued.
    if (!FindRegistered(name)) {
        Logger::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    Pending().push_back({name, mode, op, 0, false});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // The mode is a filler, as the unload path doesn't read it. The operation completes even when
    // no loaded scene has this name.
    Pending().push_back({name, LoadSceneMode::Additive, op, 0, true});
    return op;
}

Scene SceneManager::GetActiveScene() { return Scene{World::Get().activeScene}; }

bool SceneManager::SetActiveScene(Scene scene) {
    World& w = World::Get();
    SceneData* s = w.FindScene(scene.handle);
    if (!s || !s->loaded || s->templates || s->dontDestroy) return false;
    const Scene old{w.activeScene};
    w.activeScene = scene.handle;
    // Choosing the scene that is already active succeeds without raising the event.
    if (!(old == scene)) activeSceneChanged.Raise(old, scene);
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    // Also finds scenes not yet marked loaded, which sceneCount and GetSceneAt skip.
    for (auto& s : World::Get().scenes)
        if (s.name == name && !s.templates && !s.dontDestroy) return Scene{s.handle};
    return Scene{};
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : World::Get().scenes) n += (s.loaded && !s.templates && !s.dontDestroy) ? 1 : 0;
    return n;
}

// Uses the same filter as sceneCount, so valid indexes run from 0 to sceneCount() - 1. With a
// dontDestroy scene, A and B in the list, index 1 skips the first, counts A as 0 and returns B.
Scene SceneManager::GetSceneAt(int index) {
    int n = 0;
    for (auto& s : World::Get().scenes) {
        if (!s.loaded || s.templates || s.dontDestroy) continue;
        if (n++ == index) return Scene{s.handle};
    }
    return Scene{};
}

bool SceneManager::HasPendingLoads() { return !Pending().empty(); }

void SceneManager::ProcessPendingLoads() {
    // Loads requested while loading wait for the next frame.
    auto batch = std::move(Pending());
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    Pending().clear();
    std::vector<PendingLoad> keep;
    for (auto& load : batch) {
        if (load.unload) {
            World& w = World::Get();
            // Takes the first match and leaves the loop at once, since UnloadScene erases from the
            // vector being walked.
            for (auto& s : w.scenes)
                if (s.name == load.name && s.loaded && !s.templates && !s.dontDestroy) { UnloadScene(s); break; }
            load.operation->Complete();
            continue;
        }
        if (load.operation) {
            // Simulated loading work: progress climbs to 0.9 over two frames, then
            // activation waits for allowSceneActivation.
            ++load.framesWaited;
            // The first pass reports 0.45, the second 0.9, and the third is the earliest that can
            // activate the scene.
            if (load.framesWaited < 3) {
                load.operation->SetProgress(0.45f * static_cast<float>(load.framesWaited));
                keep.push_back(std::move(load));
                continue;
            }
            // A held load is queued again on each pass until activation is allowed; the rest of
            // the batch goes on without it.
            if (!load.operation->allowSceneActivation) {
                load.operation->SetProgress(0.9f);
                keep.push_back(std::move(load));
                continue;
            }
        }
        Perform(load);
    }
    // Held loads go behind any requests made during this pass, which are already in the queue.
    for (auto& k : keep) Pending().push_back(std::move(k));
}

// Registered scenes and the World's scene list are left as they are.
void SceneManager::Reset() {
    Pending().clear();
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    activeSceneChanged.Clear();
}

// ---- Scene

namespace {
const SceneData* Data(int handle) { return World::Get().FindScene(handle); }
} // namespace

bool Scene::IsValid() const { return Data(handle) != nullptr; }

const std::string& Scene::name() const {
    // Gives the returned reference something lasting to refer to when the handle has no scene.
    static const std::string none;
    auto* d = Data(handle);
    return d ? d->name : none;
}

int Scene::buildIndex() const {
    auto* d = Data(handle);
    return d ? d->buildIndex : -1;
}

bool Scene::isLoaded() const {
    auto* d = Data(handle);
    return d && d->loaded;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* d = Data(handle);
    return d ? d->roots : std::vector<GameObject*>{};
}

int Scene::rootCount() const {
    auto* d = Data(handle);
    return d ? static_cast<int>(d->roots.size()) : 0;
}

} // namespace engine
