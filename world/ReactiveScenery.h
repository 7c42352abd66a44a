#pragma once
// Scenery driven by a control value the level sets (a crowd's banners, fireworks and cheering
// at the player's score), speakers whose audio-driven modifiers get random ranges, and
// ambient sound and animation: random mute toggles, a delayed play, a playlist of clips.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class AnimTextureUV;
namespace engine { class Animation; class AnimationClip; class AudioSource; }
namespace platform { class VisualizerStateModifier; }

// Objects switched on at and above a threshold.
struct SceneryLevel {
    std::int32_t level = 0;
    std::vector<engine::Ref<engine::GameObject>> objects;
};

// Restarts the object's flip-book, when it has one, from its first frame.
void RestartFlipBook(engine::GameObject* object);

class reactionManager : public engine::Behaviour {
public:
    using goLevel = SceneryLevel;
    std::vector<goLevel> rectionObjects;
    std::int32_t controlValue = 0;
    std::int32_t l_controlValue = -1;

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class soundFirworksControl : public engine::Behaviour {
public:
    using goLevel = SceneryLevel;
    std::vector<engine::Ref<AnimTextureUV>> fireworks;
    std::vector<engine::Ref<engine::GameObject>> sounds;
    std::vector<goLevel> rectionObjects;   // kept for the level; not used
    std::vector<engine::Ref<engine::GameObject>> lowScoreObject, hiScoreObject;
    std::int32_t l_controlValue = -1;

    std::int32_t controlValue() const { return m_controlValue; }
    void SetcontrolValue(std::int32_t value);

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Apply();
    std::int32_t m_controlValue = 0;
};

class EqualizerCtrl : public engine::Behaviour {
public:
    engine::Vector2 minRange{-0.2f, 0.2f};
    engine::Vector2 maxRange{0.4f, 1.0f};
    std::vector<platform::VisualizerStateModifier*> vaspms;

protected:
    void OnStart() override;
};

class SoundRandom : public engine::Behaviour {
public:
    float RandomStart = 10.0f;
    float RandomEnd = 20.0f;
    float nextSoundChange = 0.0f;
    engine::AudioSource* audio();

protected:
    void OnFrame() override;

private:
    engine::Ref<engine::AudioSource> _audio;
};

class PlayAfterDelay : public engine::Behaviour {
public:
    float delay = 1.0f;
    engine::AudioSource* audio();
    void Play();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Ref<engine::AudioSource> _audio;
};

class AnimationPlaylist : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::AnimationClip>> clips;
    std::int32_t clipIndex = 0;
    engine::Ref<engine::Animation> animation;

protected:
    void OnStart() override;
    void OnFrame() override;
};
