#pragma once
// Engine-internal state: every live object, the scenes, the update lists, delayed calls
// and pending destructions. Game code never includes this.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = false;       // lifecycle runs only in loaded scenes
    bool templates = false;    // the resource system's object trees
    bool dontDestroy = false;  // objects kept across loads
    std::vector<GameObject*> roots;
};

struct InvokeEntry {
    Behaviour* owner = nullptr;
    std::string name;
    double time = 0.0;
    double rate = -1.0;        // < 0: once
    bool cancelled = false;
};

struct PendingDestroy {
    std::shared_ptr<ObjectLink> link;
    double time = 0.0;         // game time when it takes effect
};

class World {
public:
    static World& Get();
    void Reset();

    SceneData* FindScene(int handle);
    SceneData& NewScene(const std::string& name);
    SceneData& TemplateScene();
    SceneData& DontDestroyScene();
    int CreationScene() const;        // the scene new objects go to

    void AddRoot(GameObject* g);
    void RemoveRoot(GameObject* g);

    // Object ownership.
    GameObject* Adopt(std::unique_ptr<GameObject> g);
    void DestroyNow(GameObject* g);
    void DestroyComponentNow(Component* c);

    void RunPendingDestroys(bool all);
    void RunInvokes();
    void CancelInvokes(Behaviour* owner, const std::string* name);

    void AddToUpdates(Behaviour* b);
    void RemoveFromUpdates(Behaviour* b);
    void CompactUpdates();

    // The started behaviours that have a hook (Behaviour::HookBit), in start order; one
    // leaves its list when its default hook marks itself unused.
    static int HookSlot(unsigned bit);
    std::vector<Behaviour*>& HookList(int slot) { return hookLists[slot]; }
    void DropFromHook(int slot, std::size_t index);

    std::map<std::uint64_t, std::unique_ptr<GameObject>> objects;
    std::vector<SceneData> scenes;
    int nextSceneHandle = 1;
    int activeScene = 0;
    int buildingScene = 0;
    int templateScene = 0;
    int dontDestroyScene = 0;

    std::vector<Behaviour*> updates;
    std::size_t updatesRemoved = 0;
    std::vector<Behaviour*> hookLists[4];
    std::vector<Behaviour*> pendingStarts;
    std::vector<InvokeEntry> invokes;
    std::vector<PendingDestroy> destroys;
};

// Lifecycle transitions of hierarchies.
class Lifecycle {
public:
    static void Activate(GameObject* root);      // create, enable, queue starts where now active
    static void Deactivate(GameObject* root);    // disable what is active under root
    static void ComponentAdded(Component* c);
    static void EnableChanged(Component* c);
    static void RunPendingStarts();
    static void QueueStart(Behaviour* b);
    static void SetScene(GameObject* root, int handle);
};

} // namespace engine
