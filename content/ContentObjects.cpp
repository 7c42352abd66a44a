/*
 * Makes named scene objects and single-colour materials for the content builders; Child attaches
 * to the parent before it sets the active flag, and keeps the new object's local placement rather
 * than its world one.
 */
#include "content/ContentObjects.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace content {

engine::GameObject* Child(engine::GameObject* parent, const char* name, bool active) {
    engine::GameObject* g = engine::GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->SetActive(active);
    return g;
}

std::shared_ptr<engine::Material> ColourMaterial(const char* shader, engine::Color colour) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    m->SetColor(colour);
    return m;
}

} // namespace content
