/*
 * Builds scene objects, answers whether they are live and active, passes messages to their
 * behaviours, and finds or destroys them through the shared World. Each object owns its
 * components, while World owns the object itself. Activity and liveness are cached per object
 * against one global epoch, so whatever changes them must move that epoch before the next query.
 * The component lookup cache works separately and is cleared when the component list changes. The
 * message methods pick the objects and Deliver calls the behaviours on each; Destroy only queues,
 * and the frame loop carries it out later.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

// Starts at 1: a fresh object's cache (epoch 0) is stale.
std::uint64_t g_hierarchyEpoch = 1;
std::uint64_t g_layerEpoch = 1;

// One increment makes the cached state of all objects stale at once, so a change high in a
// hierarchy needs no walk over its children; each object recomputes when next asked.
void InvalidateHierarchyState() { ++g_hierarchyEpoch; }

GameObject::GameObject() = default;

GameObject::~GameObject() {
    // Refs to the object and its components read null from here on.
    ClearLink();
    // Reset leaves a null in the list, which the dynamic_cast in GetComponent skips, so a
    // destructor looking for a component that is already gone gets null.
    for (auto& c : components_) {
        componentCache_.clear();   // a dying component's destructor may look the others up
        c.reset();
    }
    componentCache_.clear();
}

// A cached null is a real answer, meaning the object has no such component, so found tells it
// apart from a miss. Types are compared by the address of their type_info; a miss only costs a new
// search.
void* GameObject::CachedComponent(const std::type_info& type, bool& found) const {
    found = false;
    if (!IsMainThread()) return nullptr;
    for (auto& [t, c] : componentCache_)
        if (t == &type) {
            found = true;
            return c;
        }
    found = false;
    return nullptr;
}

void GameObject::CacheComponent(const std::type_info& type, void* component) const {
    if (IsMainThread()) componentCache_.emplace_back(&type, component);
}

void GameObject::SetActiveSelfForCopy(bool active) {
    activeSelf_ = active;
    InvalidateHierarchyState();
}

// The handle decides liveness, so the epoch has to move with it or IsLive could go on answering
// for the old scene.
void GameObject::SetSceneForCopy(int handle) {
    sceneHandle_ = handle;
    InvalidateHierarchyState();
}

GameObject* GameObject::Create(const std::string& name) {
    World& w = World::Get();
    auto g = std::make_unique<GameObject>();
    g->SetName(name);
    g->sceneHandle_ = w.CreationScene();
    auto t = std::make_unique<Transform>();
    t->SetName(name);
    // The Transform is wired up by hand instead of through AttachComponent, so
    // Lifecycle::ComponentAdded does not run for it and created_ is set here. It goes in as the
    // first component, and transform_ is a plain pointer to what components_ owns.
    t->gameObject_ = g.get();
    t->created_ = true;
    t->SetCloner([](const Component& src) -> std::unique_ptr<Component> {
        return std::make_unique<Transform>(static_cast<const Transform&>(src));
    });
    g->transform_ = t.get();
    g->components_.push_back(std::move(t));
    // Ownership moves to World here; from now on only the raw pointer is used.
    GameObject* raw = w.Adopt(std::move(g));
    w.AddRoot(raw);
    return raw;
}

namespace {
// An unknown handle, a scene not yet loaded and a scene of templates all count as not live.
bool ComputeLive(int sceneHandle) {
    auto* s = World::Get().FindScene(sceneHandle);
    return s && s->loaded && !s->templates;
}

// One inactive ancestor is enough to make the whole branch below it inactive, so the walk goes up
// to the root unless it meets one.
bool ComputeActive(const Transform* transform) {
    for (const Transform* t = transform; t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}
} // namespace

// Fills both cached answers together and stamps them with the epoch they were computed for. False
// tells the caller to compute the answer directly, because other threads must neither read nor
// write the cache.
bool GameObject::RefreshStateCache() const {
    if (!IsMainThread()) return false;
    if (stateEpoch_ == g_hierarchyEpoch) return true;
    liveCached_ = ComputeLive(sceneHandle_);
    activeCached_ = ComputeActive(transform_);
    stateEpoch_ = g_hierarchyEpoch;
    return true;
}

bool GameObject::IsLive() const { return RefreshStateCache() ? liveCached_ : ComputeLive(sceneHandle_); }

bool GameObject::activeInHierarchy() const { return RefreshStateCache() ? activeCached_ : ComputeActive(transform_); }

bool GameObject::IsLiveAndActive() const {
    if (RefreshStateCache()) return liveCached_ && activeCached_;
    return ComputeLive(sceneHandle_) && ComputeActive(transform_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes; the epoch moves in between so that the second query is
    // computed afresh. Under an inactive parent, SetActive(true) gives false both times: the flag
    // is stored, but no lifecycle call follows.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    InvalidateHierarchyState();
    const bool isActive = activeInHierarchy();
    if (!IsLive() || wasActive == isActive) return;
    if (isActive) Lifecycle::Activate(this);
    else Lifecycle::Deactivate(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Logger::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]", this);
        return;
    }
    // Setting the same layer again leaves the epoch alone, so anything keyed to it stays valid.
    if (layer_ != layer) ++g_layerEpoch;
    layer_ = layer;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    if (raw->name().empty()) raw->SetName(name());
    components_.push_back(std::move(component));
    // Must come before ComponentAdded: code run from there may call GetComponent, and a cached
    // null from before would hide the new component. AddComponent holds a Ref across this call
    // because the component's own OnCreate may destroy it.
    componentCache_.clear();
    Lifecycle::ComponentAdded(raw);
    return raw;
}

void GameObject::AdoptComponentForCopy(std::unique_ptr<Component> component, bool isTransform) {
    component->gameObject_ = this;
    if (isTransform) {
        transform_ = static_cast<Transform*>(component.get());
        component->created_ = true;
        // Activity is worked out by walking up from transform_, so a new transform makes the
        // cached answer stale.
        InvalidateHierarchyState();
    }
    // Components keep the order they are handed over in. Instantiate for a component finds its
    // copy by index, so copying must follow the source's order.
    components_.push_back(std::move(component));
    componentCache_.clear();
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
    if (it == components_.end()) return;
    // Taken out of the list before it is destroyed, so its destructor no longer finds it through
    // GetComponent.
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    componentCache_.clear();
    owned.reset();
}

// Parents come before their children. Without includeInactive, an inactive object drops its whole
// subtree, but parents above the starting object are not checked.
void GameObject::CollectHierarchy(std::vector<GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* child : transform_->children())
        child->gameObject()->CollectHierarchy(out, includeInactive);
}

std::size_t GameObject::ChildCount() const { return transform_->children().size(); }

// The index is not checked; it must be below ChildCount.
GameObject* GameObject::ChildAt(std::size_t index) const { return transform_->children()[index]->gameObject(); }

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    for (Transform* child : transform_->children()) out.push_back(child->gameObject());
    return out;
}

GameObject* GameObject::Parent() const {
    return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

bool GameObject::Deliver(const std::string& name, const Value& arg) {
    // One receiver list per nesting level (a handler may send messages), kept for reuse.
    static std::vector<std::vector<Behaviour*>> lists;
    static std::size_t depth = 0;
    if (lists.size() <= depth) lists.resize(depth + 1);
    // The list is moved out because a nested Deliver may resize lists, which would invalidate a
    // reference into it. Its capacity goes back to the same level at the end.
    std::vector<Behaviour*> receivers = std::move(lists[depth]);
    receivers.clear();
    for (auto& c : components_)
        if (c->IsBehaviour()) receivers.push_back(static_cast<Behaviour*>(c.get()));
    bool any = false;
    {
        struct Level {
            Level() { ++depth; }
            ~Level() { --depth; }
        } level;
        // A handler may destroy this object; the Ref then reads null and the loop stops. What
        // follows uses only locals and statics, not members.
        Ref<GameObject> self(this);
        for (Behaviour* b : receivers) {
            if (!self) break;
            // The call stands left of the || so that it still runs once an earlier behaviour has
            // accepted the message.
            any = b->ReceiveMessage(name, arg) || any;
        }
    }
    lists[depth] = std::move(receivers);
    return any;
}

namespace {
void NoReceiver(const std::string& name, GameObject* g, SendMessageOptions options) {
    if (options == SendMessageOptions::RequireReceiver)
        Logger::LogError("SendMessage " + name + " has no receiver!", g);
}
} // namespace

void GameObject::SendMessage(const std::string& name, const Value& arg, SendMessageOptions options) {
    // An inactive object receives nothing and counts as having no receiver, so RequireReceiver
    // logs an error for it too.
    const bool delivered = activeInHierarchy() && Deliver(name, arg);
    if (!delivered) NoReceiver(name, this, options);
}

void GameObject::SendMessage(const std::string& name, SendMessageOptions options) { SendMessage(name, Value{}, options); }

void GameObject::BroadcastMessage(const std::string& name, const Value& arg, SendMessageOptions options) {
    std::vector<GameObject*> all;
    CollectHierarchy(all, false);
    bool delivered = false;
    // Refs are taken before the first delivery, since a handler may destroy objects further down
    // the list. Activity is checked again just before each delivery, because a handler may also
    // switch objects off.
    std::vector<Ref<GameObject>> refs(all.begin(), all.end());
    for (auto& g : refs)
        if (g && g->activeInHierarchy()) delivered = g->Deliver(name, arg) || delivered;
    if (!delivered) NoReceiver(name, this, options);
}

void GameObject::BroadcastMessage(const std::string& name, SendMessageOptions options) { BroadcastMessage(name, Value{}, options); }

void GameObject::SendMessageUpwards(const std::string& name, const Value& arg, SendMessageOptions options) {
    bool delivered = false;
    std::vector<Ref<GameObject>> chain;
    // The chain is fixed before any handler runs, so reparenting during delivery does not change
    // who is asked.
    for (GameObject* g = this; g; g = g->Parent()) chain.emplace_back(g);
    for (auto& g : chain)
        if (g && g->activeInHierarchy()) delivered = g->Deliver(name, arg) || delivered;
    if (!delivered) NoReceiver(name, this, options);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    World& w = World::Get();
    // Any slash makes this a path search. "/A/B/C" loses its leading slash and splits into root
    // "A" and rest "B/C"; "/A" leaves the rest empty and matches the root itself. When one root
    // named "A" lacks the rest, the search goes on to the next root of that name.
    if (nameOrPath.find('/') != std::string::npos) {
        std::string path = nameOrPath;
        if (!path.empty() && path[0] == '/') path.erase(0, 1);
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        for (auto& s : w.scenes) {
            if (!s.loaded || s.templates) continue;
            for (auto* r : s.roots) {
                if (r->name() != rootName || !r->activeInHierarchy()) continue;
                if (rest.empty()) return r;
                if (Transform* t = r->transform()->Find(rest); t && t->gameObject()->activeInHierarchy())
                    return t->gameObject();
            }
        }
        return nullptr;
    }
    for (auto* g : AllGameObjects(false))
        if (g->name() == nameOrPath) return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto* g : AllGameObjects(false))
        if (g->tag() == tag) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto* g : AllGameObjects(false))
        if (g->tag() == tag) out.push_back(g);
    return out;
}

std::vector<GameObject*> AllGameObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    for (auto& [id, g] : World::Get().objects) {
        // Objects already marked for destruction are left out, so the Find functions built on this
        // list do not return them.
        if (!g->IsLive() || g->destroyPending()) continue;
        if (!includeInactive && !g->activeInHierarchy()) continue;
        out.push_back(g.get());
    }
    return out;
}

std::vector<GameObject*> AllGameObjectsIncludingTemplates() {
    std::vector<GameObject*> out;
    // No filter at all: inactive objects and those waiting for destruction are included too.
    for (auto& [id, g] : World::Get().objects) out.push_back(g.get());
    return out;
}

void Destroy(Object* object, float delay) {
    if (!object) return;
    auto& w = World::Get();
    // Queues the object's link with a due time: at game time 12.0 a delay of 1.5 gives 13.5.
    // Negative delays count as 0.
    w.destroys.push_back({object->link(), Time::timeAsDouble() + static_cast<double>(std::max(0.0f, delay))});
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    // Objects that are neither game objects nor components are ignored.
    if (auto* g = dynamic_cast<GameObject*>(object)) World::Get().DestroyNow(g);
    else if (auto* c = dynamic_cast<Component*>(object)) World::Get().DestroyComponentNow(c);
}

void DontDestroyOnLoad(Object* object) {
    GameObject* g = dynamic_cast<GameObject*>(object);
    if (!g)
        if (auto* c = dynamic_cast<Component*>(object)) g = c->gameObject();
    if (!g) return;
    if (g->Parent()) {
        Logger::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", g);
        return;
    }
    World& w = World::Get();
    if (!g->IsLive()) return;
    SceneData& keep = w.DontDestroyScene();
    if (g->scene().handle == keep.handle) return;
    // Removed as a root while it still carries the old scene's handle, and added again only once
    // it has the new one.
    w.RemoveRoot(g);
    Lifecycle::SetScene(g, keep.handle);
    w.AddRoot(g);
}

} // namespace engine
