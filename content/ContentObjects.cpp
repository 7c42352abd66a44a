#include "content/ContentObjects.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace content {

engine::GameObject* Child(engine::GameObject* parent, const char* name, bool active) {
    engine::GameObject* g = engine::GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->SetActive(active);
    return g;
}

} // namespace content
