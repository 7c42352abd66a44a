#include "startup/SceneParameters.h"

#include <algorithm>

#include "engine/GameObject.h"

engine::Ref<SceneParameters> SceneParameters::instance;

namespace {
template <class T>
bool Has(const std::vector<T>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const T& p) { return p.name == name; });
}
} // namespace

SceneParameters* SceneParameters::Instance() {
    if (!instance) instance = engine::FindObjectOfType<SceneParameters>();
    if (!instance) engine::GameObject::Create("Scene Parameters")->AddComponent<SceneParameters>();
    return instance.get();
}

bool SceneParameters::ParamExist(const std::string& name) {
    const SceneParameters* p = Instance();
    if (!p) return false;
    return Has(p->parameters, name) || Has(p->textureParameters, name) || Has(p->materialParameters, name) ||
           Has(p->colorParameter, name);
}

void SceneParameters::OnCreate() { instance = this; }

void SceneParameters::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}
