#pragma once
// The legacy animation component: clips by name, each with a state (time, speed, weight,
// wrap mode). Playing states advance with game time (backwards at negative speed), fire
// their clip's events by name on this object as their time passes them, cross-fade by
// weight, and queue behind each other.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };
enum class AnimationBlendMode { Blend, Additive };

class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    float weight = 0.0f;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Default;
    AnimationBlendMode blendMode = AnimationBlendMode::Blend;
    bool enabled = false;

    float time() const { return time_; }
    void SetTime(float t) { time_ = t; }
    float length() const { return clip ? clip->length() : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? time_ / length() : 0.0f; }
    void SetNormalizedTime(float t) { time_ = t * length(); }
    float normalizedSpeed() const { return length() > 0.0f ? speed / length() : 0.0f; }
    void SetNormalizedSpeed(float s) { speed = s * length(); }

private:
    friend class Animation;
    float time_ = 0.0f;
    float targetWeight_ = 0.0f;
    float fadeSpeed_ = 0.0f;     // weight per second towards the target; 0: none
    bool stopWhenFaded_ = false;
    bool queuedCopy_ = false;
    bool finishing_ = false;     // reached its end in this advance; rests once sampled
};

class Animation : public Behaviour {
public:
    Animation() = default;
    Animation(const Animation& other);
    Animation& operator=(const Animation&) = delete;

    std::shared_ptr<AnimationClip> clip;     // the default clip
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;
    bool animatePhysics = false;

    void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    void RemoveClip(const std::string& name);
    int GetClipCount() const;
    // The state of a clip by name (null when there is none).
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    AnimationState* GetState(const std::string& name);
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    void CrossFade(const std::string& name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    void Blend(const std::string& name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    AnimationState* PlayQueued(const std::string& name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers, PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    // Applies every enabled state at its current time now.
    void Sample();
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // From now on the layer's enabled states share its heaviest state's normalised time.
    void SyncLayer(int layer);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDeactivated() override;

private:
    struct Queued {
        std::string name;
        float fade;          // 0: play
        PlayMode mode;
    };
    void Advance(float dt);
    void StopOthers(AnimationState* keep, PlayMode mode);
    // The clip's events passed from `from` to `to`, called through PassEvents (a clip with
    // events, a time that moved); false when a message it sent ended this animation.
    bool FireEvents(AnimationState& s, float from, float to);
    // FireEvents when the clip has events to pass.
    bool PassEvents(AnimationState& s, float from, float to) {
        return !s.clip || from == to || s.clip->events().empty() || FireEvents(s, from, to);
    }
    void StartQueued();
    void DropFinishedCopies(const AnimationState* keep);
    WrapMode ModeOf(const AnimationState& s) const;
    AnimationState* Copy(const std::string& name);
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::deque<Queued> queue_;
    std::vector<int> syncedLayers_;
    void SyncLayers();
};

} // namespace engine
