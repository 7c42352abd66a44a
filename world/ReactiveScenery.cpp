/*
 * Turns a control value or a timer into active objects, enabled sounds and restarted flip-books.
 * reactionManager and soundFirworksControl each compare the current value with the last one their
 * frame step handled, and both old values start at -1, so the usual starting value of 0 is applied
 * on the first frame too. Flip-books are shared with AnimTextureUV, whose index is rewound here
 * and advanced by its own frame step. The ambient classes find their component on the same object
 * and do nothing to it when it is missing.
 */
#include "world/ReactiveScenery.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "platform/AudioVisualizer.h"
#include "world/TextureAnimators.h"

void RestartFlipBook(engine::GameObject* object) {
    if (!object) return;
    // AnimTextureUV adds one before it draws, so -1 makes frame 0 the next one shown; 0 would skip
    // to frame 1.
    if (auto* book = object->GetComponent<AnimTextureUV>()) book->index = -1;
}

namespace {
void RemapLevels(std::vector<SceneryLevel>& levels, const engine::ReferenceMap& map) {
    for (auto& l : levels) map.Remap(l.objects);
}
} // namespace

// --- reactionManager

void reactionManager::OnFrame() {
    // Clamping comes before the comparison, so a value held at 150 counts as 100 and is not seen
    // as a change every frame.
    controlValue = std::clamp(controlValue, 0, 100);
    if (controlValue != l_controlValue) {
        for (const goLevel& entry : rectionObjects)
            for (const auto& ref : entry.objects) {
                engine::GameObject* g = ref.get();
                if (!g) continue;
                // Any change revisits all levels: going from 60 to 70 leaves a level 50 object on
                // but restarts its flip-book. An object listed under two levels ends in the state
                // of the later entry.
                const bool on = controlValue >= entry.level;
                g->SetActive(on);
                if (on) RestartFlipBook(g);
            }
    }
    l_controlValue = controlValue;
}

void reactionManager::RemapReferences(const engine::ReferenceMap& map) { RemapLevels(rectionObjects, map); }

// --- soundFirworksControl

void soundFirworksControl::SetcontrolValue(std::int32_t value) {
    if (value == m_controlValue) return;
    m_controlValue = value;
    Apply();
}

void soundFirworksControl::OnFrame() {
    if (m_controlValue != l_controlValue) Apply();
    l_controlValue = m_controlValue;
}

void soundFirworksControl::Apply() {
    // Any value but zero, negative ones included, means on. The high and low score objects are
    // opposites, and only the side being shown has its flip-books restarted.
    const bool on = m_controlValue != 0;
    for (const auto& f : fireworks) {
        if (!f) continue;
        f->gameObject()->SetActive(on);
        f->index = -1;
    }
    for (const auto& s : sounds)
        if (s)
            if (auto* a = s->GetComponent<engine::AudioSource>()) a->SetEnabled(on);
    for (const auto& g : lowScoreObject) {
        if (!g) continue;
        g->SetActive(!on);
        if (!on) RestartFlipBook(g.get());
    }
    for (const auto& g : hiScoreObject) {
        if (!g) continue;
        g->SetActive(on);
        if (on) RestartFlipBook(g.get());
    }
}

void soundFirworksControl::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(fireworks);
    map.Remap(sounds);
    RemapLevels(rectionObjects, map);
    map.Remap(lowScoreObject);
    map.Remap(hiScoreObject);
}

// --- EqualizerCtrl

void EqualizerCtrl::OnStart() {
    vaspms = GetComponentsInChildren<platform::VisualizerStateModifier>(true);
    for (auto* m : vaspms) {
        // Each modifier gets its own pair of draws. With the default ranges the minimum ends at
        // 0.2 or below and the maximum at 0.4 or above, so they cannot cross.
        m->minControllerValue = engine::Random::Range(minRange.x, minRange.y);
        m->maxControllerValue = engine::Random::Range(maxRange.x, maxRange.y);
    }
}

// --- SoundRandom

engine::AudioSource* SoundRandom::audio() {
    if (!_audio) _audio = GetComponent<engine::AudioSource>();
    return _audio.get();
}

void SoundRandom::OnFrame() {
    const float now = engine::Time::time();
    if (now <= nextSoundChange) return;
    if (engine::AudioSource* a = audio()) a->mute = !a->mute;
    // The next toggle is counted from now, so a draw of 12 at time 30 holds the state until after
    // 42. The time is moved on even without a source.
    nextSoundChange = now + engine::Random::Range(RandomStart, RandomEnd);
}

// --- PlayAfterDelay

void PlayAfterDelay::OnCreate() { RegisterMessage("Play", &PlayAfterDelay::Play); }

engine::AudioSource* PlayAfterDelay::audio() {
    if (!_audio) _audio = GetComponent<engine::AudioSource>();
    return _audio.get();
}

void PlayAfterDelay::OnStart() { Invoke("Play", delay); }

void PlayAfterDelay::Play() {
    if (engine::AudioSource* a = audio()) a->Play();
}

// --- AnimationPlaylist

void AnimationPlaylist::OnStart() { animation = GetComponent<engine::Animation>(); }

void AnimationPlaylist::OnFrame() {
    engine::Animation* a = animation.get();
    if (!a || a->isPlaying()) return;
    if (clips.size() > 1) {
        ++clipIndex;
        const auto count = static_cast<std::int32_t>(clips.size());
        // The second remainder keeps the slot in range for a negative clipIndex: with 3 clips, -1
        // gives slot 2. The index is raised first, so a start at 0 picks slot 1. An empty slot
        // replays the current clip.
        const std::int32_t i = ((clipIndex % count) + count) % count;
        const auto& next = clips[static_cast<std::size_t>(i)];
        if (next) a->clip = next;
    }
    a->Play();
}
