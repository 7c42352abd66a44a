#pragma once
// The persistent music and jingle player: one second after a scene load it starts the scene
// kind's start clip; a queue of clips follows when the current clip ends; a clip whose name
// holds "loop" repeats until something is queued.
#include <deque>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class SoundManager : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    static engine::Ref<SoundManager> Instance;

    Clip GarageStart, GarageLoop, EditingMode, GameStart, GameCount, GameLoop, GameHalfTime, GameEndTime;
    std::deque<Clip> audioQueue;
    bool loop = false;

    engine::AudioSource* audio();
    void Play(const Clip& clip);
    bool IsAudioPlaying(const Clip& clip);
    void AddToQueue(const Clip& clip);
    void RemoveQueue();
    // Empties the queue, turns looping off, stops the source and clears its clip.
    void StopAllAudio();
    void Pause();
    void Resume();
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    static bool IsLoopClip(const Clip& clip);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    engine::Routine OnSceneLoadedEnum();
    engine::Ref<engine::AudioSource> _audio;
    engine::EventToken sceneLoaded_;
};
