#include "engine/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioFilters.h"
#include "engine/audio/AudioMixCore.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSnapshot.h"

namespace engine {

struct AudioOutput::Impl {
    SDL_AudioDeviceID device = 0;
    int rate = 48000;
    std::unique_ptr<AudioMixCore> core;   // audio thread once open
    EventToken hook;
    std::string driver;

    mutable std::mutex mutex;             // guards the fields below
    mutable std::condition_variable mixed;
    std::shared_ptr<const MixSnapshot> latest = std::make_shared<MixSnapshot>();
    std::uint64_t blocks = 0;
    float peak = 0.0f;

    static void Callback(void* user, Uint8* stream, int length) {
        auto* self = static_cast<Impl*>(user);
        std::shared_ptr<const MixSnapshot> snapshot;
        {
            std::lock_guard lock(self->mutex);
            snapshot = self->latest;
        }
        auto* out = reinterpret_cast<float*>(stream);
        const int frames = length / static_cast<int>(2 * sizeof(float));
        self->core->Mix(*snapshot, out, frames);
        AudioFilters::Process(out, frames, 2);
        float peak = 0.0f;
        for (int i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(out[i]));
        {
            std::lock_guard lock(self->mutex);
            ++self->blocks;
            self->peak = std::max(self->peak, peak);
        }
        self->mixed.notify_all();
    }
};

AudioOutput::AudioOutput() : impl_(std::make_unique<Impl>()) {}

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(const std::string& driver) {
    if (isOpen()) return true;
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Logger::LogWarning(std::string("No sound: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    impl_->driver = driver;
    want.freq = AudioSettings::outputSampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Impl::Callback;
    want.userdata = impl_.get();
    SDL_AudioSpec have{};
    impl_->core = std::make_unique<AudioMixCore>(want.freq);
    impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (impl_->device == 0) {
        Logger::LogWarning(std::string("No sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    impl_->rate = have.freq;
    impl_->core = std::make_unique<AudioMixCore>(have.freq);
    impl_->hook = Engine::AddHook(EnginePhase::EndOfFrame, [this] { Publish(); });
    AudioSettings::SetOpenedRate(have.freq);
    AudioSettings::SetOpenOutput(this, [](void* output, int) {
        auto* self = static_cast<AudioOutput*>(output);
        const std::string again = self->impl_->driver;
        self->Close();
        self->Open(again);
    });
    SDL_PauseAudioDevice(impl_->device, 0);
    return true;
}

void AudioOutput::Close() {
    if (!isOpen()) return;
    SDL_CloseAudioDevice(impl_->device);   // waits for the callback to finish
    impl_->device = 0;
    impl_->hook = EventToken{};
    AudioSettings::SetOpenOutput(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::isOpen() const { return impl_->device != 0; }

int AudioOutput::rate() const { return impl_->rate; }

void AudioOutput::Publish() {
    if (!isOpen()) return;
    AudioFilters::Refresh();
    auto snapshot = std::make_shared<const MixSnapshot>(BuildMixSnapshot());
    std::lock_guard lock(impl_->mutex);
    impl_->latest = std::move(snapshot);
}

std::uint64_t AudioOutput::blocksMixed() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->blocks;
}

bool AudioOutput::WaitForBlocks(std::uint64_t blocks, double seconds) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->mixed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return impl_->blocks > blocks; });
}

float AudioOutput::TakePeak() {
    std::lock_guard lock(impl_->mutex);
    const float peak = impl_->peak;
    impl_->peak = 0.0f;
    return peak;
}

} // namespace engine
