#pragma once
// An OpenGL 3.3 core context without a window: Mesa's EGL surfaceless platform. Drawing
// goes to framebuffer objects only. Tests, benchmarks and tools use it; the window makes
// its own context through SDL.
#include <memory>

namespace engine::gl {

class GlContext {
public:
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Null (a warning logged) when no such context can be made.
    static std::unique_ptr<GlContext> CreateHeadless();
    // Makes it current on this thread.
    bool MakeCurrent();

private:
    GlContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

} // namespace engine::gl
