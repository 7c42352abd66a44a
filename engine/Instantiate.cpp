/*
 * Deep-copies a game object with its components and children, then brings the copy to life in
 * strict stages. CopyTree builds the whole tree while filling one source-to-copy map and one list
 * of copied components. Instantiate then places the root, redirects references through the map and
 * activates last, so activation meets a finished tree.
 */
#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {
namespace {

// Copies one object and its subtree without running any lifecycle; fills the map.
GameObject* CopyTree(const GameObject* src, Transform* parent, int sceneHandle, ReferenceMap& map,
                     std::vector<Component*>& copies) {
    World& w = World::Get();
    auto g = std::make_unique<GameObject>();
    GameObject* copy = g.get();
    copy->SetName(src->name());
    copy->SetTag(src->tag());
    copy->SetLayer(src->layer());
    copy->SetActiveSelfForCopy(src->activeSelf());
    copy->SetSceneForCopy(sceneHandle);
    // The world takes ownership here; the raw pointer copy is used from now on.
    w.Adopt(std::move(g));
    map.Add(src, copy);
    for (auto& c : src->components()) {
        std::unique_ptr<Component> cc = c->Clone();
        // A component whose Clone gives null is left out of the copy, the map and the list.
        if (!cc) continue;
        Component* raw = cc.get();
        map.Add(c.get(), raw);
        copy->AdoptComponentForCopy(std::move(cc), c.get() == src->transform());
        copies.push_back(raw);
    }
    // A nested copy hangs under its parent; one without a parent is registered as a root of the
    // world.
    if (parent) copy->transform()->AttachForCopy(parent);
    else w.AddRoot(copy);
    for (Transform* child : src->transform()->children())
        CopyTree(child->gameObject(), copy->transform(), sceneHandle, map, copies);
    return copy;
}

} // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Logger::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    World& w = World::Get();
    const int scene = parent ? parent->gameObject()->scene().handle : w.CreationScene();
    ReferenceMap map;
    std::vector<Component*> copies;
    const Vector3 worldPos = original->transform()->position();
    const Quaternion worldRot = original->transform()->rotation();
    GameObject* copy = CopyTree(original, parent, scene, map, copies);
    // Only the root is renamed: "Crate" becomes "Crate(Clone)", while its children keep their
    // names.
    copy->SetName(original->name() + "(Clone)");
    if (parent && worldPositionStays) {
        copy->transform()->SetPosition(worldPos);
        copy->transform()->SetRotation(worldRot);
    }
    // Waits until the whole tree is mapped, since a component may refer to an object copied after
    // it.
    for (Component* c : copies) c->RemapReferences(map);
    if (copy->IsLive() && copy->activeInHierarchy()) Lifecycle::Activate(copy);
    return copy;
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* copy = Instantiate(original, parent, false);
    if (copy) {
        copy->transform()->SetPosition(position);
        copy->transform()->SetRotation(rotation);
    }
    return copy;
}

} // namespace engine
