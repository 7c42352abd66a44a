/*
 * Defines the base class tying an object to its game object, and the map that redirects references
 * when a hierarchy is copied. Copying takes two steps: Clone makes each component through its
 * stored cloner, and RemapReferences then lets the copy exchange pointers to originals for
 * pointers to their copies. The mapping has to hold the copies before references are remapped,
 * since a missing entry leaves a reference as it was.
 */
#pragma once
// A component on a game object. Behaviours add the frame hooks; engine components
// (colliders, renderers) use the create/activate/destroy hooks to join their systems.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Value;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Maps objects of an original hierarchy to their copies while instantiating.
class ReferenceMap {
public:
    // Adding the same original again replaces its earlier copy.
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    // A reference to something outside the copied hierarchy has no entry and keeps pointing at the
    // original.
    template <class T>
    void Remap(Ref<T>& ref) const {
        // The cast is unchecked, so each copy must be registered against an original of the same
        // type.
        if (auto* o = Find(ref.get())) ref = Ref<T>(static_cast<T*>(o));
    }
    template <class T>
    void Remap(T*& ptr) const {
        if (auto* o = Find(ptr)) ptr = static_cast<T*>(o);
    }
    // Remaps element by element; order and length stay the same.
    template <class T>
    void Remap(std::vector<Ref<T>>& refs) const {
        for (auto& r : refs) Remap(r);
    }
private:
    // Does not own the objects; the pointers must stay valid while the map is in use.
    std::unordered_map<const Object*, Object*> map_;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    void SendMessage(const std::string& name, const Value& arg, SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessage(const std::string& name, SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(const std::string& name, const Value& arg, SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessageUpwards(const std::string& name, const Value& arg, SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Lifecycle hooks, called by the engine.
    virtual void OnCreate() {}
    // Empty defaults let a component override just the hooks it needs.
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    // Points references into the copied hierarchy at the copies (Instantiate).
    virtual void RemapReferences(const ReferenceMap& map) {}

    // Engine bookkeeping.
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    // Without this, Clone logs an error and returns null. A plain function pointer carries no
    // state, so the cloner works only from the component it is given.
    void SetCloner(Cloner cloner) { cloner_ = cloner; }
    std::unique_ptr<Component> Clone() const;
    virtual bool IsBehaviour() const { return false; }
    // Components without an enabled flag count as enabled; Behaviour overrides this with its own.
    virtual bool IsEnabledForLifecycle() const { return true; }
    bool created() const { return created_; }
    bool activated() const { return activated_; }

private:
    // These friends can set the private fields below, for which the class offers no public
    // setters.
    friend class GameObject;
    friend class Lifecycle;
    friend class World;
    // Null while unattached, which is why the forwarding methods test it first.
    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    bool created_ = false;
    bool activated_ = false;
    bool destroying_ = false;
};

} // namespace engine
