#include "startup/CreateOnAwake.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

void CreateOnAwake::OnCreate() {
    if (!enabled()) return;
    engine::Ref<CreateOnAwake> self(this);
    for (std::size_t i = 0; i < prefabs.size() && self; ++i) {
        if (prefabs[i].instance || !prefabs[i].prefab) continue;
        Make(prefabs[i]);
    }
}

void CreateOnAwake::Make(prefabRef& entry) {
    // Marked first, so a run started while the copy is made skips this entry.
    entry.instance = gameObject();
    const engine::GameObject* templ = entry.prefab.get();
    const std::string name = templ->name();
    engine::Ref<CreateOnAwake> self(this);
    engine::GameObject* copy = engine::Instantiate(templ);
    if (!self) return;
    entry.instance = copy;
    if (!copy) return;
    copy->SetName(name);
    if (entry.toMainRoot) {
        copy->SetName("_inst_" + name);
        return;
    }
    engine::Transform* t = copy->transform();
    t->SetParent(transform(), false);
    t->SetLocalPosition(entry.localPosition);
    t->SetLocalRotation(engine::Quaternion::Euler(entry.localRotation));
    t->SetLocalScale(entry.localScale);
}

void CreateOnAwake::RunAll() {
    for (auto* c : engine::FindObjectsOfType<CreateOnAwake>()) {
        engine::Ref<CreateOnAwake> ref(c);
        if (ref) c->OnCreate();
    }
}
