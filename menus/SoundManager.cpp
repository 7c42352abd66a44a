/*
 * Plays music through one audio source that outlives scene loads. A scene load starts a delayed
 * routine that picks the start clip and queues its follower; OnFrame then watches for the source
 * to fall silent and either plays the queued clip or repeats a loop clip. Other code can drive the
 * same source and queue through Instance.
 */
#include "menus/SoundManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/CatalogueJson.h"
#include "startup/NetworkChecker.h"

engine::Ref<SoundManager> SoundManager::Instance;

void SoundManager::OnCreate() {
    RegisterRoutine("OnSceneLoadedEnum", &SoundManager::OnSceneLoadedEnum);
    // Kept across scene loads: a second copy goes, the running manager stays the one source.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    Instance = this;
}

void SoundManager::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}

void SoundManager::OnActivated() {
    // A surplus copy awaiting destruction must not subscribe, or one scene load would be handled
    // twice.
    if (Instance.get() != this) return;
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void SoundManager::OnDeactivated() { sceneLoaded_ = {}; }

engine::AudioSource* SoundManager::audio() {
    if (!_audio) _audio = GetComponent<engine::AudioSource>();
    return _audio.get();
}

// Case is ignored: a clip named "Race_Loop" is lowered to "race_loop" and counts as a loop. A null
// clip does not.
bool SoundManager::IsLoopClip(const Clip& clip) {
    return clip && catalogue::Lower(clip->name()).find("loop") != std::string::npos;
}

void SoundManager::Play(const Clip& clip) {
    auto* source = audio();
    if (!source) return;
    source->clip = clip;
    source->Play();
    loop = IsLoopClip(clip);
    // The source itself must not loop: it would then never fall silent, and OnFrame could not hand
    // over to a queued clip. OnFrame does the repeating from the loop member instead.
    source->loop = false;
}

bool SoundManager::IsAudioPlaying(const Clip& clip) {
    auto* source = audio();
    return source && clip && source->clip == clip && source->isPlaying();
}

void SoundManager::AddToQueue(const Clip& clip) { audioQueue.push_back(clip); }

void SoundManager::RemoveQueue() { audioQueue.clear(); }

void SoundManager::StopAllAudio() {
    audioQueue.clear();
    auto* source = audio();
    if (!source) return;
    source->loop = false;
    source->Stop();
    source->clip = nullptr;
}

void SoundManager::Pause() {
    if (auto* source = audio()) source->Pause();
}

void SoundManager::Resume() {
    auto* source = audio();
    if (!source) return;
    // A paused clip goes on from where it stood; otherwise the clip starts again.
    if (source->isPaused()) source->UnPause();
    else source->Play();
}

void SoundManager::OnFrame() {
    if (Instance.get() != this) return;
    auto* source = audio();
    if (!source || source->isPlaying()) return;
    if (!audioQueue.empty()) {
        // A copy, not a reference, as the queue is emptied below. With GarageStart ended and
        // GarageLoop queued, GarageLoop plays here and later frames find the queue empty and
        // repeat it.
        const Clip next = audioQueue.front();
        if (next) Play(next);
        audioQueue.clear();
    } else if (loop) {
        source->Stop();
        source->Play();
    }
}

void SoundManager::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    if (isActiveAndEnabled()) StartRoutine("OnSceneLoadedEnum");
}

engine::Routine SoundManager::OnSceneLoadedEnum() {
    co_await engine::WaitForSeconds(1.0f);
    // Read after the wait, so if another scene was loaded meanwhile the newer one decides the
    // music.
    const std::string name = engine::SceneManager::GetActiveScene().name();
    if (NetworkChecker::IsGarage(name)) {
        // A start clip that is already playing is left to run on instead of being restarted.
        if (!IsAudioPlaying(GarageStart)) {
            Play(GarageStart);
            AddToQueue(GarageLoop);
        }
    } else if (NetworkChecker::IsGameScene(name)) {
        if (!IsAudioPlaying(GameStart)) {
            Play(GameStart);
            AddToQueue(GameStart);   // the intro twice; the session queues the race loop
        }
    }
}
