/*
 * Runs a state machine over animation clips, with the states, transitions and parameter defaults
 * read from a shared controller and the current state, its time and the parameter values held per
 * animator. Each update advances the time, lets at most one transition fire and then samples the
 * clip of whichever state is current. Parameters are floats whatever their declared type, and one
 * reserved NaN marks those not yet set. The current state is a raw pointer into the controller's
 * state list, so that list must not be reallocated or replaced while an animator is in one of its
 * states.
 */
#include "engine/animation/Animator.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

// With duplicate names the first state wins. The pointer refers to the element inside the states
// vector and lasts only as long as that element stays put.
const AnimatorStateDesc* RuntimeAnimatorController::FindState(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

int Animator::StringToHash(const std::string& name) {
    // FNV-1a, folded to a signed int.
    std::uint32_t h = 2166136261u;
    // The bytes are read as unsigned char so that those above 127 are not sign-extended, which
    // would change the hash on platforms where char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

namespace {

// A held parameter: its entry is made, so the first set of it allocates nothing, but it reads
// as never set. One NaN pattern; a set of that very pattern is stored as the plain NaN.
constexpr std::uint32_t kUnsetAnimatorParamBits = 0x7fc0'beefu;

// The bits are compared because a NaN is unequal to everything under ==, itself included.
bool IsUnsetAnimatorParam(float value) { return std::bit_cast<std::uint32_t>(value) == kUnsetAnimatorParamBits; }

float StoredAnimatorParam(float value) { return IsUnsetAnimatorParam(value) ? std::numeric_limits<float>::quiet_NaN() : value; }

} // namespace

// try_emplace leaves existing entries alone, so values set earlier survive. That is why this can
// run at creation and again at start, when a controller assigned in between gets its entries too.
void Animator::HoldControllerParameters() {
    if (!runtimeAnimatorController) return;
    for (auto& p : runtimeAnimatorController->parameters) params_.try_emplace(p.name, std::bit_cast<float>(kUnsetAnimatorParamBits));
}

void Animator::OnCreate() { HoldControllerParameters(); }

// A held but unset entry falls through to the controller's default, so a changed default still
// shows until the first set. A name found in neither place reads as 0.
float Animator::Param(const std::string& name) const {
    auto it = params_.find(name);
    if (it != params_.end() && !IsUnsetAnimatorParam(it->second)) return it->second;
    if (runtimeAnimatorController)
        for (auto& p : runtimeAnimatorController->parameters)
            if (p.name == name) return p.defaultValue;
    return 0.0f;
}

bool Animator::HasParameter(const std::string& name) const {
    if (auto it = params_.find(name); it != params_.end() && !IsUnsetAnimatorParam(it->second)) return true;
    if (runtimeAnimatorController)
        for (auto& p : runtimeAnimatorController->parameters)
            if (p.name == name) return true;
    return false;
}

// Only this setter needs the pattern check, since the others store ordinary numbers that cannot
// match the reserved NaN.
void Animator::SetFloat(const std::string& n, float v) { params_[n] = StoredAnimatorParam(v); }
float Animator::GetFloat(const std::string& n) const { return Param(n); }
void Animator::SetInteger(const std::string& n, int v) { params_[n] = static_cast<float>(v); }
// The cast drops the fraction: a parameter set to 2.9 as a float reads as 2 here.
int Animator::GetInteger(const std::string& n) const { return static_cast<int>(Param(n)); }
void Animator::SetBool(const std::string& n, bool v) { params_[n] = v ? 1.0f : 0.0f; }
bool Animator::GetBool(const std::string& n) const { return Param(n) != 0.0f; }
// A trigger stays at 1 until Update fires a transition that has it as a condition, or until
// ResetTrigger.
void Animator::SetTrigger(const std::string& n) { params_[n] = 1.0f; }
void Animator::ResetTrigger(const std::string& n) { params_[n] = 0.0f; }

bool Animator::HasState(int, const std::string& state) const {
    return runtimeAnimatorController && runtimeAnimatorController->FindState(state);
}

void Animator::Enter(const AnimatorStateDesc& state, float normalizedTime) {
    float len = state.clip ? state.clip->length() : 0.0f;
    // Normalized time is scaled by the clip length, so 0.5 in a 2 second clip starts at 1 second.
    // A state without a clip has length 0 and starts at 0.
    if (normalizedTime >= 0.0f) time_ = normalizedTime * len;
    else if (&state != current_) time_ = 0.0f;
    current_ = &state;
    Apply();
}

void Animator::Play(const std::string& state, int, float normalizedTime) {
    const AnimatorStateDesc* s = runtimeAnimatorController ? runtimeAnimatorController->FindState(state) : nullptr;
    if (!s) {
        Logger::LogWarning("Animator.Play: state " + state + " could not be found", gameObject());
        return;
    }
    // Marks the animator as started so that OnStart does not replace a state chosen before it with
    // the default one.
    started_ = true;
    // Play restarts a state that is not given a time, as a jump.
    Enter(*s, normalizedTime >= 0.0f ? normalizedTime : 0.0f);
}

void Animator::CrossFade(const std::string& state, float, int layer, float normalizedTime) { Play(state, layer, normalizedTime); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!current_) return info;
    info.name = current_->name;
    info.nameHash = StringToHash(current_->name);
    info.length = current_->clip ? current_->clip->length() : 0.0f;
    // For a looping state time_ is never wrapped, so 5 seconds into a 2 second clip reports 2.5:
    // two whole loops and a half.
    info.normalizedTime = info.length > 0.0f ? time_ / info.length : 0.0f;
    info.speed = current_->speed;
    info.loop = current_->loop;
    return info;
}

bool Animator::Passes(const AnimatorTransition& t) const {
    if (t.hasExitTime) {
        float len = current_ && current_->clip ? current_->clip->length() : 0.0f;
        // A state with no clip, or one of zero length, counts as finished, so an exit time of up
        // to 1 passes at once.
        float nt = len > 0.0f ? time_ / len : 1.0f;
        if (nt < t.exitTime) return false;
    }
    // A transition with neither an exit time nor conditions never fires; otherwise it would leave
    // its state on the first update.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    for (auto& c : t.conditions) {
        float v = Param(c.parameter);
        switch (c.mode) {
            case AnimatorConditionMode::If: if (v == 0.0f) return false; break;
            case AnimatorConditionMode::IfNot: if (v != 0.0f) return false; break;
            // Written as a negated comparison so that a NaN parameter fails the condition; v <=
            // c.threshold would let it through.
            case AnimatorConditionMode::Greater: if (!(v > c.threshold)) return false; break;
            case AnimatorConditionMode::Less: if (!(v < c.threshold)) return false; break;
            case AnimatorConditionMode::Equals: if (v != c.threshold) return false; break;
            case AnimatorConditionMode::NotEqual: if (v == c.threshold) return false; break;
        }
    }
    return true;
}

void Animator::Apply() {
    if (current_ && current_->clip) current_->clip->SampleAnimation(gameObject(), time_);
}

void Animator::OnStart() {
    HoldControllerParameters();
    if (started_ || !runtimeAnimatorController || runtimeAnimatorController->states.empty()) return;
    const AnimatorStateDesc* s = runtimeAnimatorController->FindState(runtimeAnimatorController->defaultState);
    // An unknown default state name falls back to the first state, which exists because an empty
    // list returned above.
    Enter(s ? *s : runtimeAnimatorController->states.front(), 0.0f);
    started_ = true;
}

void Animator::OnFrame() { Update(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Update(float dt) {
    if (!runtimeAnimatorController || !current_) return;
    float len = current_->clip ? current_->clip->length() : 0.0f;
    time_ += dt * speed * current_->speed;
    // Holding a one-shot clip at its end makes its normalized time exactly 1, so the default exit
    // time of 1 is met: 1.9 plus 0.2 in a 2 second clip becomes 2.0.
    if (len > 0.0f && !current_->loop && time_ > len) time_ = len;
    if (time_ < 0.0f) time_ = 0.0f;
    // The first transition whose conditions hold fires; the triggers it used are consumed.
    for (auto& t : runtimeAnimatorController->transitions) {
        if (!t.from.empty() && t.from != current_->name) continue;
        // An any-state transition is skipped while its target is current; without this a condition
        // that stays true would restart the state on each update.
        if (t.from.empty() && t.to == current_->name) continue;
        if (!Passes(t)) continue;
        const AnimatorStateDesc* to = runtimeAnimatorController->FindState(t.to);
        // An unknown target is passed over before the triggers are cleared, so they remain for a
        // later transition in the list.
        if (!to) continue;
        // Only parameters declared as Trigger are cleared; a bool or number used in the same
        // transition keeps its value.
        for (auto& c : t.conditions)
            for (auto& p : runtimeAnimatorController->parameters)
                if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger) params_[c.parameter] = 0.0f;
        time_ = 0.0f;
        current_ = to;
        break;
    }
    float playLen = current_->clip ? current_->clip->length() : 0.0f;
    // Wraps a copy for sampling, 5.0 in a 2 second loop giving 1.0, and leaves time_ counting up
    // for exit times and the reported normalized time.
    float sampleTime = current_->loop && playLen > 0.0f ? std::fmod(time_, playLen) : time_;
    if (current_->clip) current_->clip->SampleAnimation(gameObject(), sampleTime);
}

} // namespace engine
