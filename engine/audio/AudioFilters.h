#pragma once
// The output filter hook: behaviours that want the mixed output register here; each frame the
// main thread picks those enabled on the audio listener's object, and after every mixed block
// the audio thread hands them the block (Behaviour::OnAudioFilterRead). Registration and the
// calls share one lock, so a behaviour that has unregistered is never called again; a filter
// unregisters itself when it is deactivated, destroyed or deleted.
namespace engine {

class Behaviour;

class AudioFilters {
public:
    // Main thread.
    static void Register(Behaviour* filter);
    static void Unregister(Behaviour* filter);
    // Picks the registered behaviours enabled on the listener's object (once a frame).
    static void Refresh();
    // Audio thread (or a test driving the mixer): the chosen filters, in registration order.
    static void Process(float* samples, int frames, int channels);
    static int activeCount();
};

} // namespace engine
