#include "menus/MusicManager.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace {

// A disabled source plays nothing, whatever its state says.
bool Sounding(const engine::AudioSource* source) { return source && source->isActiveAndEnabled() && source->isPlaying(); }

} // namespace

void MusicManager::OnCreate() {
    audio = GetComponent<engine::AudioSource>();
    if (!audio) audio = gameObject()->AddComponent<engine::AudioSource>();
    audio->volume = 0.5f;
    RegisterMessage("Init", &MusicManager::Init);
    RegisterRoutine("playSchedule", &MusicManager::playSchedule);
    Invoke("Init", 0.1f);
}

void MusicManager::OnActivated() {
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void MusicManager::OnDeactivated() { sceneLoaded_ = {}; }

void MusicManager::Init() { Play(MusicType::MenuMusic); }

void MusicManager::Play(MusicType type) {
    if (type == currentType) return;
    currentType = type;
    // The schedule is only ever started here: stopped through its handle, with no list of
    // the routines to look through.
    StopRoutine(schedule_);
    schedule_ = StartRoutine("playSchedule", engine::Value(static_cast<int>(type)));
}

void MusicManager::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    if (audio && audio->clip && !audio->isPlaying()) audio->Play();
}

const std::vector<std::string>* MusicManager::ListOf(MusicType type) const {
    switch (type) {
    case MusicType::LevelMusic: return &levelMusics;
    case MusicType::MenuMusic: return &menueMusics;
    case MusicType::StoryMusic: return &storyMusic;
    default: return nullptr;
    }
}

engine::Routine MusicManager::playSchedule(int type) {
    if (!audio) co_return;
    audio->Stop();
    const auto* list = ListOf(static_cast<MusicType>(type));
    if (!list || list->empty()) co_return;
    const int count = static_cast<int>(list->size());
    int failedInARow = 0;
    bool warned = false;
    while (audio) {
        const auto& name = (*list)[static_cast<std::size_t>(engine::Random::Range(0, count))];
        auto clip = engine::Resources::Load<engine::AudioClip>(name);
        if (!clip) co_return;
        audio->clip = clip;
        audio->loop = false;
        audio->Play();
        if (!Sounding(audio.get())) {
            // A source that never plays must not hold up the frame: a frame per pick, and a
            // pause once every name failed in a row.
            if (++failedInARow >= count) {
                if (!warned) Debug::LogWarning("MusicManager : the music source does not play");
                warned = true;
                failedInARow = 0;
                co_await engine::WaitForSeconds(kRetrySeconds);
            } else {
                co_await engine::NextFrame();
            }
            continue;
        }
        failedInARow = 0;
        do {
            co_await engine::WaitForSeconds(kRetrySeconds);
        } while (Sounding(audio.get()));
    }
}
