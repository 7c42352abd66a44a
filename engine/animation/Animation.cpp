/*
 * Plays named clips by moving each enabled state's time and weight forward once a frame and
 * writing the weighted mix of their curves to the target objects. OnFrame calls Advance, which
 * sends clip events, samples all states together, puts finished ones to rest and then starts the
 * next queued entry; layer syncing comes last. States are owned by states_, while queue_ refers to
 * its waiting clones by name, so a clone has to stay in states_ until its entry is played.
 * Messages sent for events may destroy the component, hence the bool results that make callers
 * return without touching members.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

// The copy gets its own states, with their current time and weight, but shares the clips. Queued
// clones are left out because queue_ is not copied, so nothing would start them.
Animation::Animation(const Animation& o)
    : Behaviour(o), clip(o.clip), playAutomatically(o.playAutomatically), wrapMode(o.wrapMode),
      animatePhysics(o.animatePhysics), syncedLayers_(o.syncedLayers_) {
    for (auto& s : o.states_)
        if (!s->queuedCopy_) states_.push_back(std::make_unique<AnimationState>(*s));
}

// A state already registered under the clip's name is left alone and keeps its settings.
void Animation::OnCreate() {
    if (clip && !GetState(clip->name())) AddClip(clip, clip->name());
}

void Animation::OnStart() {
    if (playAutomatically && clip) Play();
}

void Animation::OnDeactivated() { Stop(); }

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c) return;
    // Re-adding a name swaps just the clip: time, speed, weight and the enabled flag carry on, and
    // pointers to the state stay valid.
    if (AnimationState* s = GetState(name)) {
        s->clip = std::move(c);
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name = name;
    s->clip = std::move(c);
    states_.push_back(std::move(s));
}

// Destroys the state, so pointers obtained from GetState or operator[] for this name dangle
// afterwards.
void Animation::RemoveClip(const std::string& name) {
    std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name == name; });
}

int Animation::GetClipCount() const {
    return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](auto& s) { return !s->queuedCopy_; }));
}

// The first match wins. Names can repeat, since queueing one clip twice makes two clones with the
// same name.
AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

// The first setting that is not Default decides: state, then clip, then component, then Once. A
// Default state with a Loop clip loops even if the component says PingPong.
WrapMode Animation::ModeOf(const AnimationState& s) const {
    WrapMode m = s.wrapMode;
    if (m == WrapMode::Default && s.clip) m = s.clip->wrapMode;
    if (m == WrapMode::Default) m = wrapMode;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

void Animation::StopOthers(AnimationState* keep, PlayMode mode) {
    for (auto& s : states_) {
        if (s.get() == keep || !s->enabled) continue;
        if (mode == PlayMode::StopAll || s->layer == keep->layer) {
            s->enabled = false;
            s->weight = 0.0f;
            s->time_ = 0.0f;
            s->fadeSpeed_ = 0.0f;
        }
    }
    // Done after the loop, as erasing from states_ inside it would invalidate the iteration.
    DropFinishedCopies(keep);
}

bool Animation::Play(PlayMode mode) {
    if (!clip) return false;
    // The clip field is public and may have been replaced since OnCreate, so its state is made on
    // demand.
    if (!GetState(clip->name())) AddClip(clip, clip->name());
    return Play(clip->name(), mode);
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    AnimationState* s = GetState(name);
    if (!s) {
        Logger::LogWarning("The animation state " + name + " could not be played because it couldn't be found!", gameObject());
        return false;
    }
    // Time is not reset: a state already running continues from where it is, and a stopped one
    // starts at 0 because stopping rewinds it. Clearing the fade fields cancels a fade-out in
    // progress, which would otherwise switch the state off again.
    s->enabled = true;
    s->weight = 1.0f;
    s->targetWeight_ = 1.0f;
    s->fadeSpeed_ = 0.0f;
    s->stopWhenFaded_ = false;
    StopOthers(s, mode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
    AnimationState* s = GetState(name);
    if (!s) {
        Logger::LogWarning("The animation state " + name + " could not be played because it couldn't be found!", gameObject());
        return;
    }
    // A fade without length would divide by zero below, so it becomes a plain cut.
    if (fadeLength <= 0.0f) {
        Play(name, mode);
        return;
    }
    // A state already playing fades on from its present weight. The speed is that of a full 0 to 1
    // fade, so starting at 0.5 with a fadeLength of 0.3 takes 0.15 seconds.
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.0f;
    }
    s->targetWeight_ = 1.0f;
    s->fadeSpeed_ = 1.0f / fadeLength;
    s->stopWhenFaded_ = false;
    // The others keep playing while they fade; Advance disables each one when its weight reaches
    // 0.
    for (auto& o : states_) {
        if (o.get() == s || !o->enabled) continue;
        if (mode == PlayMode::StopAll || o->layer == s->layer) {
            o->targetWeight_ = 0.0f;
            o->fadeSpeed_ = 1.0f / fadeLength;
            o->stopWhenFaded_ = true;
        }
    }
}

// Leaves the other states untouched. Blending to 0 does not stop the state: its time still moves
// and its events still fire, though Sample skips it.
void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    AnimationState* s = GetState(name);
    if (!s) return;
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.0f;
    }
    s->targetWeight_ = targetWeight;
    s->fadeSpeed_ = fadeLength > 0.0f ? 1.0f / fadeLength : 0.0f;
    if (fadeLength <= 0.0f) s->weight = targetWeight;
    s->stopWhenFaded_ = false;
}

AnimationState* Animation::Copy(const std::string& name) {
    AnimationState* src = GetState(name);
    if (!src) return nullptr;
    // The clone takes the speed, layer and wrap mode of this moment; later changes to the source
    // do not reach it. It stays disabled until StartQueued plays it.
    auto s = std::make_unique<AnimationState>(*src);
    s->name = name + " - Queued Clone";
    s->queuedCopy_ = true;
    s->enabled = false;
    s->weight = 0.0f;
    s->time_ = 0.0f;
    AnimationState* raw = s.get();
    states_.push_back(std::move(s));
    return raw;
}

AnimationState* Animation::PlayQueued(const std::string& name, QueueMode queue, PlayMode mode) {
    return CrossFadeQueued(name, 0.0f, queue, mode);
}

AnimationState* Animation::CrossFadeQueued(const std::string& name, float fade, QueueMode queue, PlayMode mode) {
    if (!GetState(name)) return nullptr;
    // When nothing is enabled there is nothing to wait for, so the original state plays and is
    // returned. Otherwise the result is a clone, which starts once a finishing state leaves
    // nothing enabled on any layer; a looping state therefore holds the queue back.
    if (queue == QueueMode::PlayNow || !isPlaying()) {
        if (fade > 0.0f) CrossFade(name, fade, mode);
        else Play(name, mode);
        return GetState(name);
    }
    AnimationState* copy = Copy(name);
    queue_.push_back({copy->name, fade, mode});
    return copy;
}

void Animation::DropFinishedCopies(const AnimationState* keep) {
    std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) {
        // A waiting clone is disabled just like a finished one; the queue lookup by name is what
        // tells them apart. The keep argument protects a clone whose entry has just been popped.
        if (!s->queuedCopy_ || s->enabled || s.get() == keep) return false;
        return std::none_of(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.name == s->name; });
    });
}

void Animation::StartQueued() {
    if (queue_.empty()) return;
    // Copied by value because pop_front destroys the entry.
    Queued q = queue_.front();
    queue_.pop_front();
    if (q.fade > 0.0f) CrossFade(q.name, q.fade, q.mode);
    else Play(q.name, q.mode);
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->weight = 0.0f;
        s->time_ = 0.0f;
        s->fadeSpeed_ = 0.0f;
    }
    queue_.clear();
    // With the queue empty, no clone has an entry left to start it.
    std::erase_if(states_, [](const std::unique_ptr<AnimationState>& s) { return s->queuedCopy_; });
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->weight = 0.0f;
        s->time_ = 0.0f;
    }
}

void Animation::Rewind() {
    for (auto& s : states_) s->time_ = 0.0f;
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->time_ = 0.0f;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled; });
}

// A playing clone also counts under its source's name; the suffix must match the one Copy appends.
bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : states_)
        if (s->enabled && (s->name == name || s->name == name + " - Queued Clone")) return true;
    return false;
}

void Animation::Sample() {
    GameObject* go = gameObject();
    // One state of one curve: the blend below reduced to its single term, the same arithmetic.
    const AnimationState* only = nullptr;
    int contributing = 0;
    for (auto& s : states_) {
        if (!s->enabled || !s->clip || s->weight <= 0.0f) continue;
        only = s.get();
        // Two are enough to rule out the short path, so counting stops there.
        if (++contributing > 1) break;
    }
    if (contributing == 0) return;
    if (contributing == 1 && only->clip->bindings().size() == 1) {
        const AnimationClip::Binding& b = only->clip->bindings().front();
        GameObject* target = AnimationClip::Resolve(go, b);
        if (!target) return;
        // Adding to 0.0f mirrors the Sum accumulation below, so both paths give the same result.
        // With weight 0.4, a curve value of 10 and a current value of 0, v is 10 after the
        // division and 4 after mixing.
        const float weight = 0.0f + only->weight;
        float v = (0.0f + b.curve.Evaluate(only->time_) * only->weight) / weight;
        if (weight < 1.0f) {
            float current = v;
            if (AnimationClip::GetProperty(target, b, current)) v = current + (v - current) * weight;
        }
        AnimationClip::SetProperty(target, b, v);
        return;
    }
    // Weighted blend per property: the enabled states' values, over what is there when the
    // weights add up to less than one.
    struct Sum {
        GameObject* target;
        const AnimationClip::Binding* binding;   // the first binding of this property
        float value = 0.0f, weight = 0.0f;
    };
    // Reused from sample to sample: an animation playing every frame allocates nothing.
    static thread_local std::vector<Sum> sums;
    sums.clear();
    for (auto& s : states_) {
        if (!s->enabled || !s->clip || s->weight <= 0.0f) continue;
        for (auto& b : s->clip->bindings()) {
            GameObject* target = AnimationClip::Resolve(go, b);
            if (!target) continue;
            // Bindings from different clips merge when they drive the same property of the same
            // object.
            auto it = std::find_if(sums.begin(), sums.end(), [&](const Sum& x) { return x.target == target && x.binding->property == b.property; });
            if (it == sums.end()) {
                sums.push_back({target, &b});
                it = sums.end() - 1;
            }
            it->value += b.curve.Evaluate(s->time_) * s->weight;
            it->weight += s->weight;
        }
    }
    // Each weight is above 0, as weightless states were skipped, so the division is defined.
    // Values 10 and 20 at weight 1 each give 30 / 2 = 15; at 0.25 each they give 7.5 / 0.5 = 15,
    // then 7.5 when mixed over a current 0.
    for (auto& x : sums) {
        float v = x.value / x.weight;
        if (x.weight < 1.0f) {
            float current = v;
            if (AnimationClip::GetProperty(x.target, *x.binding, current)) v = current + (v - current) * x.weight;
        }
        AnimationClip::SetProperty(x.target, *x.binding, v);
    }
}

bool Animation::FireEvents(AnimationState& s, float from, float to) {
    Ref<Animation> self(this);   // a message may end this animation
    for (const AnimationEvent& e : s.clip->events()) {
        // The start of the span is excluded and its end included, so an event on a frame boundary
        // fires once: 0.2 to 0.3 skips an event at 0.2, which the previous frame sent. An event at
        // 0 has no earlier span, hence the extra case.
        bool hit = to > from ? (e.time > from && e.time <= to) || (from == 0.0f && e.time == 0.0f)
                             : (e.time < from && e.time >= to);
        if (!hit) continue;
        if (e.parameter.empty()) gameObject()->SendMessage(e.functionName, SendMessageOptions::RequireReceiver);
        else gameObject()->SendMessage(e.functionName, e.parameter, SendMessageOptions::RequireReceiver);
        if (!self) return false;
    }
    return true;
}

void Animation::Advance(float dt) {
    // Nothing playing: no time moves, no event fires and there is nothing to sample.
    if (std::none_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; })) return;
    bool anyFinished = false;
    // Indexed because an event's message can queue a clone and grow states_ during the loop, which
    // would invalidate iterators.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled) continue;
        if (s.fadeSpeed_ > 0.0f) {
            float step = s.fadeSpeed_ * dt;
            // Clamping lands exactly on the target, which makes the equality test below reliable.
            s.weight = s.weight < s.targetWeight_ ? std::min(s.targetWeight_, s.weight + step) : std::max(s.targetWeight_, s.weight - step);
            if (s.weight == s.targetWeight_) {
                s.fadeSpeed_ = 0.0f;
                if (s.stopWhenFaded_ && s.weight <= 0.0f) {
                    s.enabled = false;
                    s.time_ = 0.0f;
                    continue;
                }
            }
        }
        const float len = s.length();
        const float before = s.time_;
        float after = before + dt * s.speed;
        WrapMode mode = ModeOf(s);
        bool finished = false;
        if (len <= 0.0f) {
            // A clip without length is pinned at 0. Once ends in this advance, while other modes
            // keep the state enabled.
            finished = mode == WrapMode::Once;
            after = 0.0f;
        } else if (mode == WrapMode::Loop) {
            // Events of the passes through the end (or start) fire in order.
            if (after >= len) {
                // With length 2, going from 1.9 to 2.2 passes events up to 2, wraps to 0.2, then
                // passes those from 0 to 0.2.
                if (!PassEvents(s, before, len)) return;
                after = std::fmod(after, len);
                if (!PassEvents(s, 0.0f, after)) return;
                s.time_ = after;
                continue;
            }
            if (after < 0.0f) {
                // Backwards, fmod keeps the negative sign: -0.3 with length 2 becomes 1.7.
                if (!PassEvents(s, before, 0.0f)) return;
                after = len + std::fmod(after, len);
                if (!PassEvents(s, len, after)) return;
                s.time_ = after;
                continue;
            }
        } else if (mode == WrapMode::PingPong) {
            if (after > len || after < 0.0f) {
                // The overshoot is reflected: with length 2, 2.3 becomes 1.7 and -0.3 becomes 0.3.
                // The turn is stored in the public speed, so its sign changes for readers too.
                float over = after > len ? after - len : -after;
                after = after > len ? len - over : over;
                s.speed = -s.speed;
            }
        } else if (mode == WrapMode::ClampForever) {
            // Does not finish: the state stays enabled at the end pose and isPlaying remains true.
            after = std::clamp(after, 0.0f, len);
        } else if (after >= len || after <= 0.0f) {
            // The sign of speed matters: a forward state at time 0 with a zero dt also meets after
            // <= 0 and must not end.
            if (after >= len && s.speed > 0.0f) { after = len; finished = true; }
            if (after <= 0.0f && s.speed < 0.0f) { after = 0.0f; finished = true; }
        }
        if (!PassEvents(s, before, after)) return;
        s.time_ = after;
        if (finished) {
            // The end pose stays: sample it, then the state rests at time 0.
            s.enabled = true;
            s.finishing_ = true;
            anyFinished = true;
        }
    }
    // Runs once all times and weights have moved, so the blend mixes states of the same moment.
    Sample();
    if (anyFinished) {
        for (auto& s : states_) {
            if (!s->finishing_) continue;
            s->finishing_ = false;
            s->enabled = false;
            s->weight = 0.0f;
            s->time_ = 0.0f;
        }
        DropFinishedCopies(nullptr);
        // The queued state was not part of the sample above; it first moves and shows in the next
        // advance.
        if (!isPlaying()) StartQueued();
    }
}

void Animation::OnFrame() {
    const Ref<Animation> self(this);   // an event may destroy the animation as it advances
    Advance(Time::deltaTime());
    // Follows Advance, so the aligned times show from the next frame's sample on.
    if (self && !syncedLayers_.empty()) SyncLayers();
}

void Animation::SyncLayer(int layer) {
    for (int l : syncedLayers_)
        if (l == layer) return;
    syncedLayers_.push_back(layer);
}

void Animation::SyncLayers() {
    for (int layer : syncedLayers_) {
        const AnimationState* lead = nullptr;
        for (const auto& s : states_)
            if (s->enabled && s->layer == layer && (!lead || s->weight > lead->weight)) lead = s.get();
        if (!lead) continue;
        // Sharing the fraction lines up clips of different lengths: a lead at 0.5 of 1 second puts
        // a 4 second clip at 2. The times are set directly, so events skipped by the jump are not
        // sent.
        const float t = lead->normalizedTime();
        for (auto& s : states_)
            if (s->enabled && s->layer == layer && s.get() != lead) s->SetNormalizedTime(t);
    }
}

} // namespace engine
