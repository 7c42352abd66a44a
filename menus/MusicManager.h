#pragma once
// Plays clips picked at random, by resource name, from one of three lists.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine {
class AudioSource;
}

class MusicManager : public engine::Behaviour {
public:
    enum class MusicType { None = 0, LevelMusic = 1, MenuMusic = 2, StoryMusic = 3 };

    MusicType currentType = MusicType::None;
    std::vector<std::string> menueMusics;
    std::vector<std::string> levelMusics;
    std::vector<std::string> storyMusic;
    engine::Ref<engine::AudioSource> audio;

    void Init();
    void Play(MusicType type);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    static constexpr float kRetrySeconds = 5.0f;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Routine playSchedule(int type);
    const std::vector<std::string>* ListOf(MusicType type) const;
    engine::EventToken sceneLoaded_;
    engine::RoutineHandle schedule_;
};
