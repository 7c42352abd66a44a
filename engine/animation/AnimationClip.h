#pragma once
// A clip of curves for properties of objects below the one it plays on (by relative path),
// with events that call a method by name at clip times.
#include <functional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Asset.h"
#include "engine/Value.h"

namespace engine {

class GameObject;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    Value parameter;        // empty: the method is called without an argument
};

class AnimationClip : public Asset {
public:
    float frameRate = 60.0f;
    WrapMode wrapMode = WrapMode::Default;
    bool legacy = true;

    // property: "localPosition.x", "localScale.y", "localEulerAngles.z", "localRotation.w",
    // "color.a" (of a widget), "alphaFactor", "active", or any name registered below.
    void SetCurve(const std::string& relativePath, const std::string& property, AnimationCurve curve);
    void ClearCurves() { bindings_.clear(); RecalculateLength(); }
    bool empty() const { return bindings_.empty(); }
    // The last key time over every curve, or the last event's time when later.
    float length() const { return length_; }
    void SetLength(float length) { length_ = length; fixedLength_ = true; }

    void AddEvent(AnimationEvent e);
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Puts the properties of go's hierarchy where the curves are at time.
    void SampleAnimation(GameObject* go, float time) const;

    // A property's reader and writer (registered below).
    struct Accessors;
    struct Binding {
        std::string path;
        std::string property;
        AnimationCurve curve;
        // The property's accessors, found once (registered properties are never dropped).
        mutable const Accessors* accessors = nullptr;
        // Whether the path names a child directly (no '/'): 0 not yet known, 1 yes, 2 no.
        mutable unsigned char directChild = 0;
    };
    const std::vector<Binding>& bindings() const { return bindings_; }

    // Properties of other components a clip can drive: read and write a float on an object.
    using Getter = std::function<bool(GameObject*, float&)>;
    using Setter = std::function<bool(GameObject*, float)>;
    static void RegisterProperty(const std::string& property, Getter get, Setter set);
    static bool GetProperty(GameObject* target, const std::string& property, float& value);
    static bool SetProperty(GameObject* target, const std::string& property, float value);
    static GameObject* Resolve(GameObject* root, const std::string& path);
    // As Resolve with the binding's path.
    static GameObject* Resolve(GameObject* root, const Binding& binding);
    // As GetProperty / SetProperty with the binding's property, its accessors looked up once.
    static bool GetProperty(GameObject* target, const Binding& binding, float& value);
    static bool SetProperty(GameObject* target, const Binding& binding, float value);

private:
    void RecalculateLength();
    std::vector<Binding> bindings_;
    std::vector<AnimationEvent> events_;
    float length_ = 0.0f;
    bool fixedLength_ = false;
};

} // namespace engine
