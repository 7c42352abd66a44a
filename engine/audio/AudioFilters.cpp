/*
 * Runs the audio filters that sit on the current listener's object over each block of samples.
 * Filters register themselves into one list, and Refresh derives from it the active list that
 * Process walks. One mutex guards both lists, so a registration or a change of enabled state has
 * no effect on the sound until the next Refresh.
 */
#include "engine/audio/AudioFilters.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

struct FilterState {
    std::mutex mutex;
    std::vector<Behaviour*> registered;   // main thread's list
    std::vector<Behaviour*> active;       // what the audio thread calls
};

FilterState& Filters() {
    static FilterState state;
    return state;
}

} // namespace

void AudioFilters::Register(Behaviour* filter) {
    FilterState& s = Filters();
    std::lock_guard lock(s.mutex);
    if (std::find(s.registered.begin(), s.registered.end(), filter) == s.registered.end()) s.registered.push_back(filter);
}

// The filter leaves both lists under the lock, so once this returns Process is not inside it and
// will not call it again, and the object can be destroyed.
void AudioFilters::Unregister(Behaviour* filter) {
    FilterState& s = Filters();
    std::lock_guard lock(s.mutex);
    s.registered.erase(std::remove(s.registered.begin(), s.registered.end(), filter), s.registered.end());
    s.active.erase(std::remove(s.active.begin(), s.active.end(), filter), s.active.end());
}

void AudioFilters::Refresh() {
    FilterState& s = Filters();
    AudioListener* listener = AudioListener::Current();
    std::lock_guard lock(s.mutex);
    // Cleared before the early return, so with no enabled listener no filter runs.
    s.active.clear();
    if (!listener || !listener->isActiveAndEnabled()) return;
    for (Behaviour* b : s.registered)
        if (b->gameObject() == listener->gameObject() && b->isActiveAndEnabled()) s.active.push_back(b);
}

void AudioFilters::Process(float* samples, int frames, int channels) {
    FilterState& s = Filters();
    std::lock_guard lock(s.mutex);
    // The lock is held during the callbacks, so a filter must not call back into AudioFilters from
    // here: std::mutex is not recursive. Filters run in registration order, each working on the
    // output of the one before.
    for (Behaviour* b : s.active) b->OnAudioFilterRead(samples, frames, channels);
}

int AudioFilters::activeCount() {
    FilterState& s = Filters();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.active.size());
}

} // namespace engine
