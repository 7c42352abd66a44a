/*
 * Carries out a behaviour's enabled switch, routines, named messages and delayed calls. Routine
 * states are shared with the handles given out and listed here, so that they can be stopped by
 * name, by handle or together. Delayed calls are not stored in the behaviour: they go into the
 * World's common invokes list, tagged with their owner. Messages and named routines are looked up
 * in tables filled by the Register templates.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

// Takes over the settings and handler tables but not the started flags, list places or running
// routines, so a copy begins unstarted with nothing running.
Behaviour::Behaviour(const Behaviour& other)
    : Component(other), unusedHooks_(other.unusedHooks_), enabled_(other.enabled_), messages_(other.messages_), routineNames_(other.routineNames_) {}

Behaviour::~Behaviour() {
    for (auto& r : routines_) Routines::Stop(r);
}

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again must not trigger the lifecycle a second time.
    if (enabled_ == enabled) return;
    // Stored before the call so that IsEnabledForLifecycle already gives the new value there.
    enabled_ = enabled;
    Lifecycle::EnableChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    const GameObject* g = gameObject();
    if (!enabled_ || !g) return false;
    return IsMainThread() ? g->IsLiveAndActiveOnMainThread() : g->IsLiveAndActive();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy() || !gameObject()->IsLive()) {
        Logger::LogError("Coroutine couldn't be started because the the game object '" +
                         (gameObject() ? gameObject()->name() : name()) + "' is inactive!", this);
        return {};
    }
    // Sweeps out ended routines at each start, so the list does not grow with every routine ever
    // run.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done || s->stopped; });
    auto state = Routines::Start(this, std::move(routine));
    if (!state) return {};
    // A routine may already have ended by the time Start returns; it gets a handle but no place in
    // the list.
    if (!state->done && !state->stopped) routines_.push_back(state);
    return RoutineHandle(state);
}

RoutineHandle Behaviour::StartRoutine(const std::string& routineName, const Value& arg) {
    for (auto& [n, fn] : routineNames_) {
        if (n != routineName) continue;
        RoutineHandle h = StartRoutine(fn(this, arg));
        // StopRoutine by name compares against this.
        if (h) h.state()->name = routineName;
        return h;
    }
    Logger::LogError("Coroutine '" + routineName + "' couldn't be started!", this);
    return {};
}

void Behaviour::StopRoutine(const std::string& routineName) {
    // Works on a copy because stopping a routine may change routines_; the copied pointers also
    // keep the states alive. Every routine of that name is stopped, not just the first.
    auto copy = routines_;
    for (auto& r : copy)
        if (r->name == routineName) Routines::Stop(r);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // A handle to another behaviour's routine is ignored.
    if (handle && handle.state()->owner == this) Routines::Stop(handle.state());
}

void Behaviour::StopAllRoutines() {
    // The list is emptied before any routine stops, so one started during the loop lands in the
    // fresh list and keeps running.
    auto copy = std::move(routines_);
    routines_.clear();
    for (auto& r : copy) Routines::Stop(r);
}

void Behaviour::StopRoutinesForDeactivation() { StopAllRoutines(); }

bool Behaviour::HasMessage(const std::string& n) const {
    for (auto& m : messages_)
        if (m.first == n) return true;
    return false;
}

bool Behaviour::ReceiveMessage(const std::string& n, const Value& arg) {
    for (auto& m : messages_) {
        if (m.first != n) continue;
        MessageFn fn = m.second;   // the handler may register more messages
        // A handler whose argument does not convert logs that and skips its method, yet the
        // message still counts as received.
        fn(this, arg);
        return true;
    }
    return false;
}

void Behaviour::Invoke(const std::string& n, float delay) {
    // The due time is absolute: at time 10 a delay of 2.5 gives 12.5. Repeated calls queue
    // separate entries, and -1 stands where InvokeRepeating puts its rate.
    World::Get().invokes.push_back({this, n, Time::timeAsDouble() + static_cast<double>(delay), -1.0, false});
}

void Behaviour::InvokeRepeating(const std::string& n, float delay, float rate) {
    World::Get().invokes.push_back({this, n, Time::timeAsDouble() + static_cast<double>(delay),
                                    static_cast<double>(rate), false});
}

void Behaviour::CancelInvoke(const std::string& n) { World::Get().CancelInvokes(this, &n); }

void Behaviour::CancelInvoke() { World::Get().CancelInvokes(this, nullptr); }

bool Behaviour::IsInvoking(const std::string& n) const {
    // Cancelled entries can still be in the list, so the flag must be checked as well as the
    // owner.
    for (auto& e : World::Get().invokes)
        if (e.owner == this && !e.cancelled && e.name == n) return true;
    return false;
}

bool Behaviour::IsInvoking() const {
    for (auto& e : World::Get().invokes)
        if (e.owner == this && !e.cancelled) return true;
    return false;
}

void LogMessageArgumentMismatch(const std::string& n, const Value& arg) {
    Logger::LogError(std::string("Failed to call function ") + n + ": the argument " +
                     (arg.empty() ? std::string("is missing") : std::string("has the wrong type")));
}

} // namespace engine
