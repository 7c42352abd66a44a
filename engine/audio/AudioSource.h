#pragma once
// Plays a clip. The headless backend is silent but keeps the state a player would: playing,
// paused, the play position (advancing in real time times pitch), volume and one-shots.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector3.h"

namespace engine {

class AudioClip;
struct MixVoice;

// How loudness falls with distance; kept for a spatial mixer (the headless backend is silent).
enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    int priority = 128;

    void Play(float delaySeconds = 0.0f);
    void PlayDelayed(float delay) { Play(delay); }
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    void SetTime(float t);
    int timeSamples() const;
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }
    int oneShotsStarted() const { return oneShotsStarted_; }
    // What would reach the speakers: volume x listener volume, 0 when muted or paused.
    float effectiveVolume() const;

    // For the mixer: the current play (none while stopped or still delayed) and every
    // one-shot, with the given channel gains (one-shots scaled by their own volume).
    void CollectVoices(std::vector<MixVoice>& out, float gainLeft, float gainRight) const;

    static const std::vector<AudioSource*>& All();
    // Plays a clip once at a point: a temporary source that removes itself.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1.0f);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnStart() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float time = 0.0f;
        float volume = 1.0f;
        std::uint64_t id = 0;
    };
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float delay_ = 0.0f;
    bool awakePlayed_ = false;
    std::vector<OneShot> oneShots_;
    int oneShotsStarted_ = 0;
    std::uint64_t playId_ = 0;     // a new one for every Play
    std::uint64_t seeks_ = 0;      // counts SetTime calls
};

class AudioListener : public Behaviour {
public:
    // Master volume and pause of everything heard.
    static float volume;
    static bool pause;
    static AudioListener* Current();
    ~AudioListener() override;
protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

} // namespace engine
