#include "content/MusicContent.h"

#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "content/SoundContent.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"

namespace content {
namespace {

constexpr int kFrequency = 22050;
constexpr float kTwoPi = 6.2831853f;

struct Tune {
    const char* name;
    float beatSeconds;
    std::vector<int> notes;   // semitones from A3; one per beat
};

const std::vector<Tune>& Tunes() {
    static const std::vector<Tune> tunes = {
        {"Music/Garage_1", 0.30f, {0, 4, 7, 12, 7, 4, -3, 0, 4, 9, 4, 0, -5, -1, 2, 7, 2, -1, 0, 4, 7, 12, 16, 12}},
        {"Music/Garage_2", 0.36f, {-3, 0, 4, 9, 4, 0, -7, -3, 0, 5, 0, -3, -5, -1, 2, 7, 2, -1, -3, 0, 4, 9}},
        {"Music/Drive_1", 0.20f, {0, 0, 7, 0, 12, 0, 7, 0, 3, 3, 10, 3, 15, 3, 10, 3, 5, 5, 12, 5, 17, 5, 12, 5}},
        {"Music/Drive_2", 0.22f, {-2, 5, 10, 5, -2, 5, 10, 14, 0, 7, 12, 7, 0, 7, 12, 15, -5, 2, 7, 2, -5, 2, 7, 10}},
        // The sound manager's loops: their names mark them as loop clips.
        {"Music/Garage_Loop", 0.36f, {-3, 0, 4, 9, 4, 0, -7, -3, 0, 5, 0, -3, -5, -1, 2, 7, 2, -1, -3, 0, 4, 9}},
        {"Music/Editing_Loop", 0.42f, {0, 7, 4, 7, -5, 2, -1, 2, -3, 4, 0, 4, -7, 0, -3, 0}},
        {"Music/Drive_Loop", 0.22f, {-2, 5, 10, 5, -2, 5, 10, 14, 0, 7, 12, 7, 0, 7, 12, 15, -5, 2, 7, 2, -5, 2, 7, 10}},
    };
    return tunes;
}

// Soft plucked notes: a sine with its octave, a short attack and an exponential fade.
std::vector<float> Synthesise(const Tune& tune) {
    const int perBeat = static_cast<int>(tune.beatSeconds * kFrequency);
    const int samples = perBeat * static_cast<int>(tune.notes.size());
    std::vector<float> data(static_cast<std::size_t>(samples), 0.0f);
    for (std::size_t n = 0; n < tune.notes.size(); ++n) {
        const float hertz = 220.0f * std::pow(2.0f, static_cast<float>(tune.notes[n]) / 12.0f);
        for (int i = 0; i < perBeat; ++i) {
            const float t = static_cast<float>(i) / kFrequency;
            const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-4.0f * t / tune.beatSeconds);
            const float wave = std::sin(kTwoPi * hertz * t) + 0.3f * std::sin(2.0f * kTwoPi * hertz * t);
            data[n * static_cast<std::size_t>(perBeat) + static_cast<std::size_t>(i)] = 0.12f * envelope * wave;
        }
    }
    return data;
}

using TuneSamples = std::vector<std::vector<float>>;

TuneSamples SynthesiseAll() {
    TuneSamples all;
    for (const Tune& tune : Tunes()) all.push_back(Synthesise(tune));
    return all;
}

// Every tune's samples, synthesised once per process by a worker that the first scene with
// music starts, so a track's first play does not synthesise it on the frame that asks for it. A play
// before the worker is done waits for it; without a thread the samples are made on that play.
const std::shared_future<TuneSamples>& SynthesisedTunes() {
    static const std::shared_future<TuneSamples> samples = [] {
        // The tunes must outlive the worker: built first, they are destroyed after this future,
        // whose destructor waits for the worker at exit.
        Tunes();
        try {
            return std::async(std::launch::async, SynthesiseAll).share();
        } catch (const std::system_error&) {
            return std::async(std::launch::deferred, SynthesiseAll).share();
        }
    }();
    return samples;
}

std::shared_ptr<engine::Asset> Render(std::size_t index) {
    const Tune& tune = Tunes()[index];
    const std::vector<float>& data = SynthesisedTunes().get()[index];
    auto clip = engine::AudioClip::Create(tune.name, static_cast<int>(data.size()), 1, kFrequency);
    clip->SetData(data, 0);
    return clip;
}

} // namespace

void RegisterMusicContent() {
    for (std::size_t i = 0; i < Tunes().size(); ++i)
        engine::Resources::RegisterAsset(Tunes()[i].name, [i] { return Render(i); });
}

RunMusic LoadRunMusic() {
    RegisterMusicContent();
    const auto clip = [](const char* name) { return engine::Resources::Load<engine::AudioClip>(name); };
    return {clip("Music/Garage_1"), clip("Music/Garage_Loop"), clip("Music/Editing_Loop"), clip("Music/Drive_1"),
            clip("Music/Drive_Loop")};
}

void PlaceSceneMusic(bool) { PlaceSoundManager(); }

} // namespace content
