/*
 * Writes curve values into object properties addressed by a relative path and a property name. One
 * process-wide table maps each name to a getter and setter pair; the name overloads look it up on
 * each call, while the binding overloads keep what they find in mutable fields of the binding, so
 * even const sampling fills those caches. Sampling resolves a binding's object, evaluates its
 * curve and hands the value to the setter. Edits to curves and events end by recomputing the clip
 * length.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// Both functions return false when the object cannot carry the property, for example a color
// channel on an object with no UIWidget.
struct AnimationClip::Accessors {
    Getter get;
    Setter set;
};

namespace {

using Property = AnimationClip::Accessors;

int Axis(char c) { return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : c == 'w' ? 3 : -1; }

// Looked up by name for every animated property of every sampled frame: hashed.
std::unordered_map<std::string, Property>& Registry() {
    // Built on first use, so RegisterProperty finds the built-in entries already present however
    // early it runs, and a name it shares with one of them replaces that entry.
    static std::unordered_map<std::string, Property> r = [] {
        std::unordered_map<std::string, Property> m;
        for (char c : {'x', 'y', 'z'}) {
            int a = Axis(c);
            m[std::string("localPosition.") + c] = {
                [a](GameObject* g, float& v) { v = g->transform()->localPosition()[a]; return true; },
                [a](GameObject* g, float v) { Vector3 p = g->transform()->localPosition(); p[a] = v; g->transform()->SetLocalPosition(p); return true; }};
            m[std::string("localScale.") + c] = {
                [a](GameObject* g, float& v) { v = g->transform()->localScale()[a]; return true; },
                [a](GameObject* g, float v) { Vector3 s = g->transform()->localScale(); s[a] = v; g->transform()->SetLocalScale(s); return true; }};
            m[std::string("localEulerAngles.") + c] = {
                [a](GameObject* g, float& v) { v = g->transform()->localEulerAngles()[a]; return true; },
                [a](GameObject* g, float v) { Vector3 e = g->transform()->localEulerAngles(); e[a] = v; g->transform()->SetLocalEulerAngles(e); return true; }};
        }
        for (char c : {'x', 'y', 'z', 'w'}) {
            int a = Axis(c);
            m[std::string("localRotation.") + c] = {
                [a](GameObject* g, float& v) { v = g->transform()->localRotation()[a]; return true; },
                [a](GameObject* g, float v) {
                    // The setter changes one component of the current rotation and normalizes the
                    // result, so the transform is handed a unit quaternion after each single
                    // write.
                    Quaternion q = g->transform()->localRotation();
                    q[a] = v;
                    g->transform()->SetLocalRotation(Quaternion::Normalize(q));
                    return true;
                }};
        }
        const char* channels[] = {"color.r", "color.g", "color.b", "color.a"};
        for (int k = 0; k < 4; ++k) {
            m[channels[k]] = {
                [k](GameObject* g, float& v) { auto* w = g->GetComponent<UIWidget>(); if (!w) return false; v = w->color()[k]; return true; },
                [k](GameObject* g, float v) { auto* w = g->GetComponent<UIWidget>(); if (!w) return false; Color c = w->color(); c[k] = v; w->SetColor(c); return true; }};
        }
        m["alphaFactor"] = {
            [](GameObject* g, float& v) { auto* w = g->GetComponent<UIWidget>(); if (!w) return false; v = w->alphaFactor(); return true; },
            [](GameObject* g, float v) { auto* w = g->GetComponent<UIWidget>(); if (!w) return false; w->SetAlphaFactor(v); return true; }};
        // A bool carried as a float: reads give 1 or 0, and writes count as active above 0.5, so
        // 0.5 itself means inactive. SetActive is called only when the state differs, so a curve
        // holding one value does not call it on each sample.
        m["active"] = {
            [](GameObject* g, float& v) { v = g->activeSelf() ? 1.0f : 0.0f; return true; },
            [](GameObject* g, float v) { if (g->activeSelf() != (v > 0.5f)) g->SetActive(v > 0.5f); return true; }};
        return m;
    }();
    return r;
}

} // namespace

// Assigning to an existing name overwrites the entry in place, so bindings that already hold a
// pointer to it use the new functions from then on.
void AnimationClip::RegisterProperty(const std::string& property, Getter get, Setter set) {
    Registry()[property] = {std::move(get), std::move(set)};
}

bool AnimationClip::GetProperty(GameObject* target, const std::string& property, float& value) {
    auto& registry = Registry();
    auto it = registry.find(property);
    return target && it != registry.end() && it->second.get(target, value);
}

bool AnimationClip::SetProperty(GameObject* target, const std::string& property, float value) {
    auto& registry = Registry();
    auto it = registry.find(property);
    return target && it != registry.end() && it->second.set(target, value);
}

namespace {
// Caching a pointer into the table works because unordered_map keeps its elements at fixed
// addresses when it rehashes; erasing entries or switching to a container that moves them would
// leave bindings dangling. A miss is not cached, so a property registered after the first sample
// is still picked up.
const AnimationClip::Accessors* BindingAccessors(const AnimationClip::Binding& b) {
    if (!b.accessors) {
        auto& registry = Registry();
        auto it = registry.find(b.property);
        if (it != registry.end()) b.accessors = &it->second;
    }
    return b.accessors;
}
} // namespace

bool AnimationClip::GetProperty(GameObject* target, const Binding& binding, float& value) {
    const Accessors* a = BindingAccessors(binding);
    return target && a && a->get(target, value);
}

bool AnimationClip::SetProperty(GameObject* target, const Binding& binding, float value) {
    const Accessors* a = BindingAccessors(binding);
    return target && a && a->set(target, value);
}

GameObject* AnimationClip::Resolve(GameObject* root, const Binding& binding) {
    if (!root) return nullptr;
    const std::string& path = binding.path;
    if (path.empty()) return root;
    // The path is searched for a slash once and the answer kept: "arm" gives 1 and takes the child
    // loop below, "arm/hand" gives 2 and goes through Transform::Find. The object itself is not
    // cached, so renamed or reparented children are seen on the next call. Changing a binding's
    // path later would need this reset to 0.
    if (binding.directChild == 0) binding.directChild = path.find('/') == std::string::npos ? 1 : 2;
    if (binding.directChild == 2) return Resolve(root, path);
    // The first child of that name, as Transform::Find gives it.
    for (Transform* c : root->transform()->children())
        if (c->gameObject()->name() == path) return c->gameObject();
    return nullptr;
}

GameObject* AnimationClip::Resolve(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    if (path.empty()) return root;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
    // An unknown property is only warned about; the curve is stored anyway and starts to work once
    // the name is registered.
    if (!Registry().count(property)) Logger::LogWarning("AnimationClip " + name() + ": no property " + property);
    for (auto& b : bindings_)
        if (b.path == path && b.property == property) {
            // One binding exists per path and property pair. Replacing only the curve keeps the
            // cached lookups valid, since they depend on those two strings alone.
            b.curve = std::move(curve);
            RecalculateLength();
            return;
        }
    bindings_.push_back({path, property, std::move(curve)});
    RecalculateLength();
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // upper_bound keeps events sorted by time and puts an equal time after those already there:
    // adding 0.5 to events at 0.5 and 1.0 inserts it second, so ties stay in the order added.
    auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(it, std::move(e));
    RecalculateLength();
}

void AnimationClip::RecalculateLength() {
    // A length given through SetLength wins over later edits to curves and events.
    if (fixedLength_) return;
    float len = 0.0f;
    // The last key stands for the curve's end, and a curve without keys counts as 0. Curves ending
    // at 1.0 and 2.5 with an event at 3.0 give a length of 3.0.
    for (auto& b : bindings_) len = std::max(len, (b.curve.length() > 0 ? b.curve.keys().back().time : 0.0f));
    for (auto& e : events_) len = std::max(len, e.time);
    length_ = len;
}

void AnimationClip::SampleAnimation(GameObject* go, float time) const {
    // A path that resolves to nothing yields null, which SetProperty turns down, so the other
    // bindings are still applied. Bindings are written in the order their curves were first added.
    for (auto& b : bindings_) SetProperty(Resolve(go, b), b, b.curve.Evaluate(time));
}

} // namespace engine
