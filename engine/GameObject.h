#pragma once
// A scene object: name, tag, layer, active flag, a Transform and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Scene.h"

namespace engine {

class Transform;
struct Vector3;
struct Quaternion;

// Moves on with every change of activity, parents or scenes (InvalidateHierarchyState).
extern std::uint64_t g_hierarchyEpoch;
// Counts changes of any game object's layer.
extern std::uint64_t g_layerEpoch;

class GameObject : public Object {
public:
    // Made in the scene being built, else the active scene.
    static GameObject* Create(const std::string& name = "New Game Object");

    // Active objects of loaded scenes; "A/B/C" finds by path from a root.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    Scene scene() const { return Scene{sceneHandle_}; }
    // True while its scene is loaded (not a template, not being built).
    bool IsLive() const;
    // IsLive() && activeInHierarchy() with one look at the caches.
    bool IsLiveAndActive() const;
    // The same, for callers known to run on the main thread (the engine's frame loop): a
    // valid cache is read in place.
    bool IsLiveAndActiveOnMainThread() const {
        return stateEpoch_ == g_hierarchyEpoch ? liveCached_ && activeCached_ : IsLiveAndActive();
    }

    template <class T> T* AddComponent();
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* AttachComponent(std::unique_ptr<Component> component);

    void SendMessage(const std::string& name, const Value& arg, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(const std::string& name, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(const std::string& name, const Value& arg, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(const std::string& name, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(const std::string& name, const Value& arg, SendMessageOptions options = SendMessageOptions::RequireReceiver);

    ~GameObject() override;

    // Engine side.
    GameObject();
    void CollectHierarchy(std::vector<GameObject*>& out, bool includeInactive) const;
    std::vector<GameObject*> Children() const;
    GameObject* Parent() const;
    bool destroyPending() const { return destroyPending_; }
    // Used while copying hierarchies (no lifecycle runs).
    void SetActiveSelfForCopy(bool active);
    void SetSceneForCopy(int handle);
    void AdoptComponentForCopy(std::unique_ptr<Component> component, bool isTransform);

private:
    friend class Lifecycle;
    friend class World;
    friend class Transform;
    bool Deliver(const std::string& name, const Value& arg);
    void RemoveComponent(Component* component);
    bool RefreshStateCache() const;   // false off the main thread
    void* CachedComponent(const std::type_info& type, bool& found) const;
    void CacheComponent(const std::type_info& type, void* component) const;
    std::size_t ChildCount() const;
    GameObject* ChildAt(std::size_t index) const;
    template <class T> void CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int sceneHandle_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    // activeInHierarchy and IsLive, valid while the world's hierarchy epoch is unchanged.
    mutable std::uint64_t stateEpoch_ = 0;
    mutable bool activeCached_ = false;
    mutable bool liveCached_ = false;
    // GetComponent<T> results by type, cleared whenever the component list changes. The
    // caches are kept on the main thread only; other threads look up without them.
    mutable std::vector<std::pair<const std::type_info*, void*>> componentCache_;
};

// Engine side: every change of activity, parents or scenes calls this.
void InvalidateHierarchyState();

// Destroys at the end of the frame (after delay seconds of game time when given).
void Destroy(Object* object, float delay = 0.0f);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(Object* object);
// Copies a template or a live object with its whole hierarchy; the copy's name gets "(Clone)".
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T> T* Instantiate(const T* originalComponent, Transform* parent = nullptr);
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// Every object of loaded scenes, oldest first.
std::vector<GameObject*> AllGameObjects(bool includeInactive);
// Also templates held by the resource system.
std::vector<GameObject*> AllGameObjectsIncludingTemplates();

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    auto c = std::make_unique<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
        c->SetCloner([](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        });
    }
    Ref<T> ref(c.get());
    AttachComponent(std::move(c));
    return ref.get();   // null when its own OnCreate destroyed it
}

template <class T>
T* GameObject::GetComponent() const {
    bool found = false;
    if (void* cached = CachedComponent(typeid(T), found); found) return static_cast<T*>(cached);
    T* result = nullptr;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) { result = t; break; }
    CacheComponent(typeid(T), const_cast<void*>(static_cast<const void*>(result)));
    return result;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Depth first, the object before its children (the order of CollectHierarchy).
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (std::size_t i = 0, n = ChildCount(); i < n; ++i)
        if (auto* t = ChildAt(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (std::size_t i = 0, n = ChildCount(); i < n; ++i) ChildAt(i)->CollectComponentsInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->Parent())
        if (g->activeInHierarchy() || g == this)
            if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* g = this; g; g = g->Parent())
        if (includeInactive || g->activeInHierarchy())
            for (auto* t : g->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
T* Instantiate(const T* originalComponent, Transform* parent) {
    if (!originalComponent || !originalComponent->gameObject()) return nullptr;
    const GameObject* src = originalComponent->gameObject();
    std::size_t index = 0;
    for (; index < src->components().size(); ++index)
        if (src->components()[index].get() == originalComponent) break;
    GameObject* copy = Instantiate(src, parent);
    if (!copy || index >= copy->components().size()) return nullptr;
    return dynamic_cast<T*>(copy->components()[index].get());
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (auto* g : AllGameObjects(includeInactive))
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (auto* g : AllGameObjects(includeInactive))
        for (auto* t : g->GetComponents<T>()) out.push_back(t);
    return out;
}

// Component's lookups, defined here where GameObject is complete.
template <class T> T* Component::GetComponent() const { return gameObject_ ? gameObject_->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr; }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

} // namespace engine
