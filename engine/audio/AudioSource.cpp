#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixCore.h"

namespace engine {
namespace {
// Never destroyed: sources may still leave them from an engine shut down at exit, after the
// function-local statics made later than the shutdown's registration are gone.
std::vector<AudioSource*>& Sources() {
    static auto* s = new std::vector<AudioSource*>;
    return *s;
}
std::vector<AudioListener*>& Listeners() {
    static auto* l = new std::vector<AudioListener*>;
    return *l;
}

std::uint64_t NextVoiceId() {
    static std::uint64_t next = 0;
    return ++next;
}

// Plays one clip and destroys its object when done.
class OneShotPlayer : public Behaviour {
protected:
    void OnFrame() override {
        auto* src = GetComponent<AudioSource>();
        if (!src || !src->isPlaying()) Destroy(gameObject());
    }
};

} // namespace

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

AudioListener::~AudioListener() { std::erase(Listeners(), this); }
void AudioListener::OnCreate() { Listeners().push_back(this); }
void AudioListener::OnDestroyed() { std::erase(Listeners(), this); }
AudioListener* AudioListener::Current() {
    for (AudioListener* l : Listeners())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop), mute(o.mute), playOnAwake(o.playOnAwake),
      ignoreListenerVolume(o.ignoreListenerVolume), ignoreListenerPause(o.ignoreListenerPause),
      spatialBlend(o.spatialBlend), minDistance(o.minDistance), maxDistance(o.maxDistance),
      rolloffMode(o.rolloffMode), priority(o.priority) {}
AudioSource::~AudioSource() { std::erase(Sources(), this); }

void AudioSource::OnCreate() { Sources().push_back(this); }
void AudioSource::OnDestroyed() { std::erase(Sources(), this); }
const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

void AudioSource::OnActivated() {
    if (playOnAwake && !awakePlayed_ && clip) {
        awakePlayed_ = true;
        Play();
    }
}

// A clip set after the component was added (as builders do) still plays on the first frame.
void AudioSource::OnStart() { OnActivated(); }

void AudioSource::Play(float delay) {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    delay_ = std::max(0.0f, delay);
    playId_ = NextVoiceId();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c) return;
    oneShots_.push_back({std::move(c), 0.0f, volumeScale, NextVoiceId()});
    ++oneShotsStarted_;
}

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || (!oneShots_.empty() && !paused_); }

void AudioSource::SetTime(float t) {
    float len = clip ? clip->length() : 0.0f;
    time_ = std::clamp(t, 0.0f, len);
    ++seeks_;
}

void AudioSource::CollectVoices(std::vector<MixVoice>& out, float gainLeft, float gainRight) const {
    const bool held = paused_ || (AudioListener::pause && !ignoreListenerPause);
    if (playing_ && delay_ <= 0.0f && clip) {
        MixVoice v;
        v.id = playId_;
        v.generation = seeks_;
        v.clip = clip;
        v.startFrame = static_cast<double>(time_) * clip->frequency();
        v.pitch = pitch;
        v.gainLeft = gainLeft;
        v.gainRight = gainRight;
        v.loop = loop;
        v.paused = held;
        out.push_back(std::move(v));
    }
    for (const OneShot& shot : oneShots_) {
        MixVoice v;
        v.id = shot.id;
        v.clip = shot.clip;
        v.startFrame = static_cast<double>(shot.time) * shot.clip->frequency();
        v.pitch = pitch;
        v.gainLeft = gainLeft * shot.volume;
        v.gainRight = gainRight * shot.volume;
        v.paused = held;
        out.push_back(std::move(v));
    }
}

int AudioSource::timeSamples() const { return clip ? static_cast<int>(time_ * clip->frequency()) : 0; }

float AudioSource::effectiveVolume() const {
    if (mute || paused_ || (AudioListener::pause && !ignoreListenerPause)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f) * (ignoreListenerVolume ? 1.0f : AudioListener::volume);
}

void AudioSource::OnFrame() {
    if (paused_ || (AudioListener::pause && !ignoreListenerPause)) return;
    float dt = Time::unscaledDeltaTime() * std::max(0.0f, pitch);
    if (playing_) {
        if (delay_ > 0.0f) {
            float used = std::min(delay_, Time::unscaledDeltaTime());
            delay_ -= used;
            dt = (Time::unscaledDeltaTime() - used) * std::max(0.0f, pitch);
        }
        float len = clip ? clip->length() : 0.0f;
        time_ += dt;
        if (time_ >= len) {
            if (loop && len > 0.0f) {
                while (time_ >= len) time_ -= len;
            } else {
                playing_ = false;
                time_ = 0.0f;
            }
        }
    }
    for (auto& s : oneShots_) s.time += Time::unscaledDeltaTime() * std::max(0.0f, pitch);
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> c, Vector3 position, float vol) {
    if (!c) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* src = go->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = std::move(c);
    src->volume = vol;
    src->Play();
    go->AddComponent<OneShotPlayer>();
}

} // namespace engine
