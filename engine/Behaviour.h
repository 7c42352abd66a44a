/*
 * Declares the base for scripted components and holds the templates that turn typed member
 * functions into handlers callable by name. Registration wraps a method in a std::function taking
 * the behaviour and a Value; a call by name finds the wrapper, which converts the argument and
 * calls the method on the behaviour it was handed. Frame hooks work by opting out: a default body
 * records that it was reached, and HasHook reports the result. Lifecycle and World are friends
 * because they work with the private start flags and list places.
 */
#pragma once
// A scripted component: enabled flag, the frame hooks, routines, named messages and
// delayed calls by name.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Value.h"

namespace engine {

// Forward declarations are enough, since the hooks take these types only by pointer or reference.
class Collider;
struct Collision;
class RenderTexture;
class Camera;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Hooks (the engine's lifecycle names).
    virtual void OnStart() {}
    // The defaults mark themselves unused, so the loop stops calling them.
    virtual void OnFrame() { unusedHooks_ |= kNoFrame; }
    // An override should not call this base version: that would set the bit and make HasHook
    // report the hook as unused.
    virtual void OnLateFrame() { unusedHooks_ |= kNoLateFrame; }
    virtual void OnPhysicsStep() { unusedHooks_ |= kNoPhysicsStep; }
    // Empty defaults like this one set no bit, so HasHook says nothing about whether they are
    // overridden.
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppFocus(bool focused) {}
    virtual void OnAppQuit() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnZoneEnter(Collider* other) {}
    virtual void OnZoneStay(Collider* other) {}
    virtual void OnZoneExit(Collider* other) {}
    virtual void OnHit(const Collision& collision) {}
    virtual void OnHitStay(const Collision& collision) {}
    virtual void OnHitEnd(const Collision& collision) {}
    virtual void OnImmediateGui() { unusedHooks_ |= kNoImmediateGui; }
    virtual void OnRenderPass(Camera* camera) {}
    virtual void OnImageEffect(RenderTexture* source, RenderTexture* destination) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // Audio thread: the mixed output block, interleaved, after each mix (see AudioFilters;
    // touches no engine object).
    virtual void OnAudioFilterRead(float* samples, int frames, int channels) {}

    // Routines. Starting one on an inactive object logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    // Needs a name registered with RegisterRoutine; an unknown one logs an error and returns an
    // empty handle.
    RoutineHandle StartRoutine(const std::string& name, const Value& arg = {});
    void StopRoutine(const std::string& name);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Named messages: handlers registered by name, with or without one argument.
    template <class C> void RegisterMessage(const std::string& name, void (C::*method)());
    // The argument is held as the decayed type, so a method taking const std::string& receives a
    // std::string unpacked from the Value.
    template <class C, class A> void RegisterMessage(const std::string& name, void (C::*method)(A));
    template <class C> void RegisterRoutine(const std::string& name, Routine (C::*method)());
    template <class C, class A> void RegisterRoutine(const std::string& name, Routine (C::*method)(A));
    bool HasMessage(const std::string& name) const;
    // Calls the handler; false when this behaviour has none by that name.
    bool ReceiveMessage(const std::string& name, const Value& arg);

    // Delayed calls by name, in game time.
    void Invoke(const std::string& name, float delay);
    void InvokeRepeating(const std::string& name, float delay, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    bool IsBehaviour() const override { return true; }
    bool IsEnabledForLifecycle() const override { return enabled_; }
    bool started() const { return started_; }

    enum HookBit : unsigned { kNoFrame = 1, kNoLateFrame = 2, kNoPhysicsStep = 4, kNoImmediateGui = 8 };
    // True only if none of the given bits is set. With unusedHooks_ at 1 (kNoFrame),
    // HasHook(kNoLateFrame) is true but HasHook(kNoFrame | kNoLateFrame) is false.
    bool HasHook(unsigned bits) const { return (unusedHooks_ & bits) == 0; }

private:
    friend class Lifecycle;
    friend class World;
    using MessageFn = std::function<void(Behaviour*, const Value&)>;
    using RoutineFn = std::function<Routine(Behaviour*, const Value&)>;
    template <class A> static bool Convert(const Value& arg, std::decay_t<A>& out, const std::string& name);
    void StopRoutinesForDeactivation();

    // Zero presumes every hook is used; a bit appears only after the default body has run once.
    // Copies inherit the bits, so they need not find out again.
    unsigned unusedHooks_ = 0;
    bool enabled_ = true;
    // From here through the list places, the copy constructor leaves the defaults: a copy has not
    // started and has no place, shown by -1.
    bool started_ = false;
    bool startPending_ = false;
    int updateIndex_ = -1;
    int hookIndex_[4] = {-1, -1, -1, -1};   // places in the world's per-hook lists
    // Searched in order by name. RegisterMessage keeps each name unique here.
    std::vector<std::pair<std::string, MessageFn>> messages_;
    // Names may repeat here; StartRoutine takes the first match.
    std::vector<std::pair<std::string, RoutineFn>> routineNames_;
    // May still hold ended routines until the next StartRoutine sweeps them out.
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

// A free function defined in the source file, so that the Convert template needs no logging header
// here.
void LogMessageArgumentMismatch(const std::string& name, const Value& arg);

// Logs the mismatch itself, so the wrappers only have to skip the call on false.
template <class A>
bool Behaviour::Convert(const Value& arg, std::decay_t<A>& out, const std::string& name) {
    if (arg.TryGet(out)) return true;
    LogMessageArgumentMismatch(name, arg);
    return false;
}

template <class C>
void Behaviour::RegisterMessage(const std::string& name, void (C::*method)()) {
    // The behaviour comes in as a parameter instead of being captured, so a table copied to a
    // clone acts on the clone. The cast is unchecked: C must be the behaviour's own class or one
    // of its bases.
    MessageFn fn = [method](Behaviour* self, const Value&) { (static_cast<C*>(self)->*method)(); };
    // Registering a name again replaces the handler in place, which lets a derived class override
    // a base class's registration.
    for (auto& m : messages_) if (m.first == name) { m.second = std::move(fn); return; }
    messages_.emplace_back(name, std::move(fn));
}

template <class C, class A>
void Behaviour::RegisterMessage(const std::string& name, void (C::*method)(A)) {
    MessageFn fn = [method, name](Behaviour* self, const Value& arg) {
        // The decayed argument type must be default-constructible, as it is created before the
        // conversion fills it.
        std::decay_t<A> value{};
        if (Convert<A>(arg, value, name)) (static_cast<C*>(self)->*method)(value);
    };
    for (auto& m : messages_) if (m.first == name) { m.second = std::move(fn); return; }
    messages_.emplace_back(name, std::move(fn));
}

template <class C>
void Behaviour::RegisterRoutine(const std::string& name, Routine (C::*method)()) {
    // Appends without replacing, unlike RegisterMessage, so the earliest registration of a name is
    // the one that gets started.
    routineNames_.emplace_back(name, [method](Behaviour* self, const Value&) { return (static_cast<C*>(self)->*method)(); });
}

template <class C, class A>
void Behaviour::RegisterRoutine(const std::string& name, Routine (C::*method)(A)) {
    routineNames_.emplace_back(name, [method, name](Behaviour* self, const Value& arg) {
        std::decay_t<A> value{};
        // On a mismatch the method is never entered; the caller gets an empty Routine instead.
        if (!Convert<A>(arg, value, name)) return Routine{};
        return (static_cast<C*>(self)->*method)(value);
    });
}

} // namespace engine
