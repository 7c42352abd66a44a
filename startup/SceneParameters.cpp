/*
 * Finds a scene's named values by searching four lists in a fixed order. The static calls go
 * through Instance, which finds or creates the store, while OnCreate and OnDestroyed keep the
 * shared reference current.
 */
#include "startup/SceneParameters.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"

engine::Ref<SceneParameters> SceneParameters::instance;

namespace {
template <class T>
bool Has(const std::vector<T>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const T& p) { return p.name == name; });
}
// With duplicate names the first entry wins. The pointer refers into the list and is valid only
// until the list changes.
template <class T>
const T* First(const std::vector<T>& list, const std::string& name) {
    for (const T& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace

SceneParameters* SceneParameters::Instance() {
    if (!instance) instance = engine::FindObjectOfType<SceneParameters>();
    // The new component's OnCreate sets instance, which the return below relies on.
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
    // A store that has already been replaced must not clear its successor.
    if (instance.get() == this) instance = nullptr;
}

// A name used in several lists gives the text first: a text and a texture both called "logo"
// return the text.
engine::Value SceneParameters::ParamValue(const std::string& name, ParamError paramError) {
    if (const SceneParameters* p = Instance()) {
        if (auto* text = First(p->parameters, name)) return text->value;
        if (auto* texture = First(p->textureParameters, name)) return texture->value;
        if (auto* material = First(p->materialParameters, name)) return material->value;
        if (auto* color = First(p->colorParameter, name)) return color->value;
    }
    const std::string message = name + " parameter not exist";
    if (paramError == ParamError::DebugError) Debug::LogError(message);
    else if (paramError == ParamError::DebugExpetion) Debug::LogException(message);
    return {};
}
