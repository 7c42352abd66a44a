#pragma once
// The desktop window: shows the screen the frame loop drew and feeds keyboard, mouse,
// text and game controllers into Input. Per frame: PumpEvents() before Engine::Step,
// Present() after it. Main thread only; one open backend at a time.
#include <memory>
#include <string>

namespace engine {

class DesktopBackend {
public:
    DesktopBackend();
    ~DesktopBackend();
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // Opens the window and sets the screen to its size. False (a warning logged) when no
    // display can be opened.
    bool Open(const std::string& title, int width, int height);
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
