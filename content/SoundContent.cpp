/*
 * Generates the game's simple sounds in memory and sets up the object that plays the run's music.
 * PlaceSoundManager gathers an audio source, a music volume control and the SoundManager on one
 * object, then fills its music from LoadRunMusic and its three jingles from Tone. RadioStations
 * uses the same Tone, but registers a factory under each station's name and returns the names.
 */
#include "content/SoundContent.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/MusicContent.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/ControlAudioVolume.h"
#include "menus/SoundManager.h"

namespace content {
namespace {

constexpr int kFrequency = 22050;

// A short quiet tone.
std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds, float hertz) {
    // The cast drops any part of a sample; one second gives 22050 samples and a 20 second station
    // 441000.
    const int samples = static_cast<int>(seconds * kFrequency);
    auto clip = engine::AudioClip::Create(name, samples, 1, kFrequency);
    std::vector<float> data(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        data[static_cast<std::size_t>(i)] = 0.1f * std::sin(6.2831853f * hertz * static_cast<float>(i) / kFrequency);
    clip->SetData(data, 0);
    return clip;
}

} // namespace

void PlaceSoundManager() {
    // A second call leaves the running manager and its clips untouched.
    if (SoundManager::Instance) return;
    auto* go = engine::GameObject::Create("SoundManager");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // The music follows the music volume (and the volumes are read from the profile).
    go->AddComponent<ControlAudioVolume>()->audioType = ControlAudioVolume::AudioType::Music;
    auto* manager = go->AddComponent<SoundManager>();
    const RunMusic music = LoadRunMusic();
    manager->GarageStart = music.garageStart;
    manager->GarageLoop = music.garageLoop;
    manager->EditingMode = music.editing;
    manager->GameStart = music.gameStart;
    manager->GameLoop = music.gameLoop;
    // The jingles: short tones.
    manager->GameCount = Tone("GameCount", 1.0f, 880.0f);
    manager->GameHalfTime = Tone("GameHalfTime", 1.0f, 523.0f);
    manager->GameEndTime = Tone("GameEndTime", 1.0f, 659.0f);
}

std::vector<std::string> RadioStations() {
    const float notes[] = {196.0f, 247.0f, 349.0f};
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Radio/Station" + std::to_string(i + 1);
        const float hertz = notes[i];
        // The factory captures name and hertz by value because it outlives this pass of the loop.
        engine::Resources::RegisterAsset(name, [name, hertz] { return Tone(name, 20.0f, hertz); });
        names.push_back(name);
    }
    return names;
}

} // namespace content
