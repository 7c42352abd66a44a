#pragma once
// The headless presentation modules (rendering, UI toolkit, canvas, immediate-mode GUI, audio)
// joined to the frame loop; the engine installs them when it starts.
namespace engine {

class PresentationLayer {
public:
    static void Install();      // idempotent
    // Forgets per-run state (touches, selection, GUI focus, listener volume).
    static void Reset();
};

} // namespace engine
