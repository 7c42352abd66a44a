#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> s;
    return s;
}
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> l;
    return l;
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
    oneShots_.push_back({std::move(c), 0.0f, volumeScale});
    ++oneShotsStarted_;
}

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || (!oneShots_.empty() && !paused_); }

void AudioSource::SetTime(float t) {
    float len = clip ? clip->length() : 0.0f;
    time_ = std::clamp(t, 0.0f, len);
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
