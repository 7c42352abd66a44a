#pragma once
// The desktop window: shows the screen the frame loop drew and feeds keyboard, mouse,
// text and game controllers into Input. Per frame: PumpEvents() before Engine::Step,
// Present() after it. Main thread only; one open backend at a time.
// With OpenGL the cameras draw on the GPU (an OpenGL 3.3 core context on the window) and
// the frame is shown through it; without a context the CPU rasteriser draws, as headless.
#include <memory>
#include <string>

namespace engine {

enum class DesktopRenderer { OpenGL, Cpu };

class DesktopBackend {
public:
    DesktopBackend();
    ~DesktopBackend();
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // Opens the window and sets the screen to its size. False (a warning logged) when no
    // display can be opened.
    // OpenGL falls back to the CPU path, with one warning, when no context can be made.
    bool Open(const std::string& title, int width, int height, DesktopRenderer renderer = DesktopRenderer::OpenGL);
    void Close();
    bool isOpen() const;

    // Moves pending window and device events into Input, Screen and Application.
    void PumpEvents();
    // Uploads the finished screen to the window.
    void Present();

    // Size of the last frame uploaded (0 before the first).
    int presentedWidth() const;
    int presentedHeight() const;
    // True when the accelerated renderer was unavailable and the software one is used.
    bool softwareRenderer() const;
    // True when the cameras draw with OpenGL.
    bool openGL() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
