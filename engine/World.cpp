/*
 * Owns the game objects and scenes and carries components through their lifecycle. The objects map
 * holds ownership, while scenes, update lists and pending starts hold raw pointers that must be
 * removed before an object is freed. A behaviour gets OnCreate, then OnActivated, then waits in
 * pendingStarts until RunPendingStarts adds it to the update lists and calls OnStart. Hooks may
 * destroy or switch off other objects at any point, so walks go through Ref handles, and list
 * entries are blanked in place and compacted later.
 */
#include "engine/World.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

void World::Reset() {
    // Destroy every object, templates included, then forget the scenes.
    // Through handles: a root's OnDestroyed may destroy another root at once.
    std::vector<Ref<GameObject>> roots;
    for (auto& s : scenes) {
        s.loaded = false;   // no lifecycle calls while tearing down
        for (auto* g : s.roots) roots.emplace_back(g);
    }
    InvalidateHierarchyState();
    for (auto& g : roots)
        if (g) DestroyNow(g.get());
    // Objects still in the map, such as ones a hook created during the teardown, are released here
    // without going through DestroyNow.
    objects.clear();
    scenes.clear();
    InvalidateHierarchyState();
    // Handles start at 1 because 0 means "none" in the scene fields below.
    nextSceneHandle = 1;
    activeScene = buildingScene = templateScene = dontDestroyScene = 0;
    updates.clear();
    updatesRemoved = 0;
    for (auto& list : hookLists) list.clear();
    pendingStarts.clear();
    invokes.clear();
    destroys.clear();
}

SceneData* World::FindScene(int handle) {
    for (auto& s : scenes)
        if (s.handle == handle) return &s;
    return nullptr;
}

SceneData& World::NewScene(const std::string& name) {
    SceneData s;
    s.handle = nextSceneHandle++;
    s.name = name;
    scenes.push_back(std::move(s));
    InvalidateHierarchyState();
    return scenes.back();
}

SceneData& World::TemplateScene() {
    if (!templateScene) {
        auto& s = NewScene("Templates");
        s.templates = true;
        InvalidateHierarchyState();
        templateScene = s.handle;
    }
    return *FindScene(templateScene);
}

SceneData& World::DontDestroyScene() {
    if (!dontDestroyScene) {
        auto& s = NewScene("DontDestroyOnLoad");
        s.dontDestroy = true;
        s.loaded = true;
        InvalidateHierarchyState();
        dontDestroyScene = s.handle;
    }
    return *FindScene(dontDestroyScene);
}

int World::CreationScene() const {
    // A scene under construction wins over the active one, so objects made while it is being built
    // land in it.
    if (buildingScene) return buildingScene;
    if (activeScene) return activeScene;
    // No scene yet: objects made before the first load live in an untitled scene.
    auto& self = const_cast<World&>(*this);
    auto& s = self.NewScene("Untitled");
    s.loaded = true;
    InvalidateHierarchyState();
    self.activeScene = s.handle;
    return s.handle;
}

void World::AddRoot(GameObject* g) {
    // An object whose handle matches no scene is left out of every root list, without an error.
    if (auto* s = FindScene(g->sceneHandle_)) s->roots.push_back(g);
}

void World::RemoveRoot(GameObject* g) {
    if (auto* s = FindScene(g->sceneHandle_)) std::erase(s->roots, g);
}

GameObject* World::Adopt(std::unique_ptr<GameObject> g) {
    GameObject* raw = g.get();
    // The map takes ownership and callers keep the raw pointer. Instance IDs must be unique:
    // storing under one already present would destroy the earlier object.
    objects[raw->GetInstanceID()] = std::move(g);
    return raw;
}

void World::DestroyNow(GameObject* g) {
    // An object no longer in the map is left alone, which covers a repeated destroy from within a
    // hook.
    if (!g || objects.find(g->GetInstanceID()) == objects.end()) return;
    if (g->IsLive() && g->activeInHierarchy()) Lifecycle::Deactivate(g);
    std::vector<GameObject*> all;
    // Gathered after Deactivate, whose hooks may have added, moved or destroyed children.
    g->CollectHierarchy(all, true);
    for (auto* o : all) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            // Only components that had OnCreate get OnDestroyed. The flag is set before the call,
            // so a nested destroy of the same object does not call it again.
            if (c->created_ && !c->destroying_) {
                c->destroying_ = true;
                c->OnDestroyed();
            }
        }
    }
    Transform* t = g->transform();
    // Only the top of the subtree is unlinked, and only after the OnDestroyed calls, so those
    // hooks still see the hierarchy whole.
    if (t->parent_) {
        Transform* parent = t->parent_;
        std::erase(parent->children_, t);
        t->parent_ = nullptr;
        t->NotePoseWrite();
        InvalidateHierarchyState();
        for (auto* b : parent->gameObject()->GetComponents<Behaviour>()) b->OnTransformChildrenChanged();
    } else {
        RemoveRoot(g);
    }
    // Children first, so a parent outlives the objects that point up to it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        // The update lists, invokes and pending starts keep raw pointers to behaviours, so they
        // must let go before the memory does.
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                RemoveFromUpdates(b);
                CancelInvokes(b, nullptr);
                b->StopAllRoutines();
            }
        auto found = objects.find(o->GetInstanceID());
        if (found != objects.end()) {
            // Moved out and erased first, so a destructor that reaches back into objects finds the
            // entry gone and the map not in the middle of an erase.
            std::unique_ptr<GameObject> owned = std::move(found->second);
            objects.erase(found);
            owned.reset();
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* g = c->gameObject();
    if (!g) return;
    if (c == g->transform()) {
        Logger::LogError("Can't destroy Transform component of '" + g->name() + "'. Destroy the game object instead.", g);
        return;
    }
    // Both flags change before their hook is called, so a hook that leads back here does not run
    // twice. The order is the same as for whole objects: OnDeactivated, then OnDestroyed.
    if (c->activated_) {
        c->activated_ = false;
        c->OnDeactivated();
    }
    if (c->created_ && !c->destroying_) {
        c->destroying_ = true;
        c->OnDestroyed();
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        RemoveFromUpdates(b);
        CancelInvokes(b, nullptr);
        b->StopAllRoutines();
    }
    g->RemoveComponent(c);
}

void World::RunPendingDestroys(bool all) {
    const double now = Time::timeAsDouble();
    // Taken out first: OnDestroyed may destroy more, which waits for the next pass.
    std::vector<PendingDestroy> due;
    for (auto it = destroys.begin(); it != destroys.end();) {
        if (all || it->time <= now) {
            due.push_back(std::move(*it));
            it = destroys.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : due) {
        // The link outlives its object and reads null once that is gone. If a parent and its child
        // are both due, destroying the parent takes the child along, and the child's entry is
        // skipped.
        Object* o = d.link->object;
        if (!o) continue;
        if (auto* g = dynamic_cast<GameObject*>(o)) DestroyNow(g);
        else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
    }
}

void World::RunInvokes() {
    const double now = Time::timeAsDouble();
    // Fixed at the start, so invokes added by a called method wait for the next pass; the second
    // bound in the loop covers a list that shrinks meanwhile, as Reset makes it.
    const std::size_t count = invokes.size();
    for (std::size_t i = 0; i < count && i < invokes.size(); ++i) {
        if (invokes[i].cancelled || invokes[i].time > now + 1e-6) continue;
        Behaviour* owner = invokes[i].owner;
        // Owner and name are copied out because the call below may change invokes.
        std::string name = invokes[i].name;
        // A negative rate means a single call. Repeats advance from the scheduled time, not from
        // now, so they do not drift: due at 1.0 with rate 0.5 and run at 1.03, the next is due at
        // 1.5. The floor of 1e-4 keeps a rate of 0 moving forward.
        if (invokes[i].rate < 0.0) invokes[i].cancelled = true;
        else invokes[i].time += std::max(invokes[i].rate, 1e-4);
        if (!owner->ReceiveMessage(name, Value{}))
            Logger::LogError("Trying to Invoke method: " + owner->name() + "." + name + " couldn't be called.", owner);
    }
    // Entries are only marked until this point, so the indexes used by the loop stay valid.
    std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

// A null name cancels all of the owner's invokes. The entries stay in the list until RunInvokes
// erases them.
void World::CancelInvokes(Behaviour* owner, const std::string* name) {
    for (auto& e : invokes)
        if (e.owner == owner && (!name || e.name == *name)) e.cancelled = true;
}

namespace {
// The position of a bit here is its slot number in hookIndex_ and hookLists, so the order has to
// be the same wherever slots are used.
constexpr unsigned kHookBits[4] = {Behaviour::kNoPhysicsStep, Behaviour::kNoFrame, Behaviour::kNoLateFrame,
                                   Behaviour::kNoImmediateGui};
} // namespace

int World::HookSlot(unsigned bit) {
    for (int slot = 0; slot < 4; ++slot)
        if (kHookBits[slot] == bit) return slot;
    return -1;
}

void World::AddToUpdates(Behaviour* b) {
    // An index of -1 means "not listed", so adding twice does nothing.
    if (b->updateIndex_ >= 0) return;
    b->updateIndex_ = static_cast<int>(updates.size());
    updates.push_back(b);
    for (int slot = 0; slot < 4; ++slot) {
        if (!b->HasHook(kHookBits[slot])) continue;
        b->hookIndex_[slot] = static_cast<int>(hookLists[slot].size());
        hookLists[slot].push_back(b);
    }
}

void World::DropFromHook(int slot, std::size_t index) {
    auto& list = hookLists[slot];
    if (index >= list.size() || !list[index]) return;
    list[index]->hookIndex_[slot] = -1;
    // Blanked, not erased: the stored indexes of later entries stay right, and so does a loop
    // walking the list.
    list[index] = nullptr;
    ++updatesRemoved;
}

void World::RemoveFromUpdates(Behaviour* b) {
    if (b->updateIndex_ >= 0 && static_cast<std::size_t>(b->updateIndex_) < updates.size()) {
        updates[static_cast<std::size_t>(b->updateIndex_)] = nullptr;
        ++updatesRemoved;
    }
    b->updateIndex_ = -1;
    for (int slot = 0; slot < 4; ++slot)
        if (b->hookIndex_[slot] >= 0) DropFromHook(slot, static_cast<std::size_t>(b->hookIndex_[slot]));
    // The behaviour may still be waiting for its start; RunPendingStarts skips the blanked entry.
    for (auto& p : pendingStarts)
        if (p == b) p = nullptr;
}

void World::CompactUpdates() {
    // The count covers updates and the hook lists together. Compaction shifts entries, so it must
    // not run while a list is being walked: [A, null, C] becomes [A, C], and C's index drops from
    // 2 to 1.
    if (updatesRemoved == 0) return;
    std::erase(updates, nullptr);
    for (std::size_t i = 0; i < updates.size(); ++i) updates[i]->updateIndex_ = static_cast<int>(i);
    for (int slot = 0; slot < 4; ++slot) {
        auto& list = hookLists[slot];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->hookIndex_[slot] = static_cast<int>(i);
    }
    updatesRemoved = 0;
}

// ---- Lifecycle

namespace {

// Scratch lists for the activation walks, one set per nesting level (a hook may switch other
// objects on or off while a walk is under way); kept between walks so a walk allocates nothing.
struct LifecycleScratch {
    std::vector<GameObject*> all;
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Component>> components;
};

struct LifecycleScratchPool {
    std::vector<std::unique_ptr<LifecycleScratch>> levels;
    std::size_t depth = 0;
    ~LifecycleScratchPool();
};

// Set once the thread's pool is gone (walks at thread exit get lists of their own).
thread_local bool t_lifecycleScratchClosed = false;
// Its destructor sets the flag above, a plain bool that can still be read after the pool is gone.
thread_local LifecycleScratchPool t_lifecycleScratch;

LifecycleScratchPool::~LifecycleScratchPool() { t_lifecycleScratchClosed = true; }

class LifecycleScratchLease {
public:
    LifecycleScratchLease() {
        if (t_lifecycleScratchClosed) {
            own_ = std::make_unique<LifecycleScratch>();
            scratch_ = own_.get();
            return;
        }
        LifecycleScratchPool& pool = t_lifecycleScratch;
        // Each level sits behind its own pointer, so growing the vector does not move the lists an
        // outer walk is using. Leases must end in reverse order, which scoped locals guarantee.
        if (pool.depth == pool.levels.size()) pool.levels.push_back(std::make_unique<LifecycleScratch>());
        scratch_ = pool.levels[pool.depth++].get();
    }
    ~LifecycleScratchLease() {
        if (own_) return;
        scratch_->all.clear();
        scratch_->objects.clear();
        scratch_->components.clear();
        --t_lifecycleScratch.depth;
    }
    LifecycleScratchLease(const LifecycleScratchLease&) = delete;
    LifecycleScratchLease& operator=(const LifecycleScratchLease&) = delete;
    LifecycleScratch* operator->() const { return scratch_; }

private:
    std::unique_ptr<LifecycleScratch> own_;
    LifecycleScratch* scratch_ = nullptr;
};

void CollectComponentRefs(GameObject* g, std::vector<Ref<Component>>& out) {
    out.clear();
    for (auto& c : g->components()) out.emplace_back(c.get());
}

// Hooks may destroy or deactivate anything; every step re-checks through handles.
void ActivateObject(GameObject* g, std::vector<Ref<Component>>& comps) {
    Ref<GameObject> self(g);
    CollectComponentRefs(g, comps);
    for (auto& ref : comps) {
        // The handle is tested first because g may already be freed. If a hook destroyed or
        // switched off the object, its remaining components are left alone.
        if (!self || !g->activeInHierarchy() || !g->IsLive()) return;
        Component* c = ref.get();
        if (!c) continue;
        // A component created earlier skips OnCreate, so switching an object off and on repeats
        // only OnActivated.
        if (!c->created()) Lifecycle::ComponentAdded(c);
        else if (c->IsEnabledForLifecycle() && !c->activated()) Lifecycle::EnableChanged(c);
    }
}

} // namespace

void Lifecycle::ComponentAdded(Component* c) {
    GameObject* g = c->gameObject();
    // On an inactive object even OnCreate is put off; Activate comes back here when the object is
    // switched on.
    if (!g || !g->IsLive() || !g->activeInHierarchy()) return;
    Ref<Component> self(c);
    if (!c->created_) {
        c->created_ = true;
        c->OnCreate();
        if (!self) return;   // destroyed by its own OnCreate
    }
    if (!g->activeInHierarchy() || c->destroying_) return;
    // OnCreate may have changed the enabled state and so already triggered activation; the flag
    // prevents a second OnActivated.
    if (c->IsEnabledForLifecycle() && !c->activated_) {
        c->activated_ = true;
        c->OnActivated();
        if (c->IsBehaviour() && c->activated_) Lifecycle::QueueStart(static_cast<Behaviour*>(c));
    }
}

void Lifecycle::EnableChanged(Component* b) {
    GameObject* g = b->gameObject();
    if (!g || !g->IsLive() || !g->activeInHierarchy() || !b->created_) return;
    // Compares the wanted state with the one last announced, so calls that change nothing fire no
    // hook.
    const bool want = b->IsEnabledForLifecycle();
    if (want && !b->activated_) {
        b->activated_ = true;
        b->OnActivated();
        if (b->IsBehaviour() && b->activated_) Lifecycle::QueueStart(static_cast<Behaviour*>(b));
    } else if (!want && b->activated_) {
        b->activated_ = false;
        b->OnDeactivated();
    }
}

void Lifecycle::QueueStart(Behaviour* b) {
    // started_ is not reset here or in RunPendingStarts, so OnStart runs once however often the
    // behaviour is toggled; startPending_ prevents a second queue entry.
    if (b->started_ || b->startPending_) return;
    b->startPending_ = true;
    World::Get().pendingStarts.push_back(b);
}

void Lifecycle::Activate(GameObject* root) {
    LifecycleScratchLease scratch;
    root->CollectHierarchy(scratch->all, false);
    // Turned into handles before the first hook runs. Objects added to the hierarchy during the
    // walk are not visited by it.
    scratch->objects.assign(scratch->all.begin(), scratch->all.end());
    for (auto& g : scratch->objects)
        if (g) ActivateObject(g.get(), scratch->components);
}

void Lifecycle::Deactivate(GameObject* root) {
    LifecycleScratchLease scratch;
    root->CollectHierarchy(scratch->all, true);
    scratch->objects.assign(scratch->all.begin(), scratch->all.end());
    for (auto& g : scratch->objects) {
        if (!g) continue;
        CollectComponentRefs(g.get(), scratch->components);
        for (auto& ref : scratch->components) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->activated_) {
                c->activated_ = false;
                c->OnDeactivated();
                // The hook may have destroyed the component, which makes c dangling.
                if (!ref) continue;
            }
            // Applies to behaviours that were not activated as well.
            if (c->IsBehaviour()) static_cast<Behaviour*>(c)->StopRoutinesForDeactivation();
        }
    }
}

void Lifecycle::RunPendingStarts() {
    World& w = World::Get();
    // Starts may create objects whose starts run in this same pass.
    // Entries are cleared in place when their behaviour goes away.
    for (std::size_t i = 0; i < w.pendingStarts.size(); ++i) {
        Behaviour* b = w.pendingStarts[i];
        if (!b) continue;
        w.pendingStarts[i] = nullptr;
        b->startPending_ = false;
        // A behaviour disabled while waiting loses its place here, but with startPending_ cleared,
        // enabling it again queues it anew.
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        // Listed before OnStart, so a behaviour that destroys itself there is found and removed by
        // RemoveFromUpdates.
        w.AddToUpdates(b);
        b->OnStart();
    }
    w.pendingStarts.clear();
}

void Lifecycle::SetScene(GameObject* root, int handle) {
    std::vector<GameObject*> all;
    root->CollectHierarchy(all, true);
    // Changes the handles but not the scenes' root lists. RemoveRoot and AddRoot find the scene
    // through this handle, so a root has to be removed before the change and added after it.
    for (auto* g : all) g->sceneHandle_ = handle;
    InvalidateHierarchyState();
}

} // namespace engine
