#include "engine/audio/AudioSettings.h"

#include <atomic>

namespace engine {
namespace {

struct SettingsState {
    std::atomic<int> rate{AudioSettings::kDefaultRate};
    void* output = nullptr;
    AudioSettings::Reopen reopen = nullptr;
};

SettingsState& Settings() {
    static SettingsState state;
    return state;
}

} // namespace

int AudioSettings::outputSampleRate() { return Settings().rate.load(); }

void AudioSettings::SetOutputSampleRate(int rate) {
    if (rate <= 0) return;
    SettingsState& s = Settings();
    s.rate = rate;
    if (s.output && s.reopen) s.reopen(s.output, rate);
}

void AudioSettings::GetDSPBufferSize(int& length, int& count) {
    length = kBufferLength;
    count = kBufferCount;
}

void AudioSettings::SetOpenOutput(void* output, Reopen reopen) {
    Settings().output = output;
    Settings().reopen = reopen;
}

void AudioSettings::SetOpenedRate(int rate) {
    if (rate > 0) Settings().rate = rate;
}

void AudioSettings::ResetForTests() {
    Settings().rate = kDefaultRate;
}

} // namespace engine
