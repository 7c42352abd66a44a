/*
 * Creates an OpenGL 3.3 core context with no window or surface, through EGL on Mesa's surfaceless
 * platform. CreateHeadless finds the display, initialises it, binds the OpenGL API, creates the
 * context and makes it current, in that order, since each step needs the one before. A failed step
 * logs a warning and yields null. The object owns its context but not the display, which outlives
 * it.
 */
#include "engine/render/gl/GlContext.h"

#include <epoxy/egl.h>

#include <string>

#include "engine/Log.h"

namespace engine::gl {
namespace {

// Must run straight after the failing call, because eglGetError reports the latest EGL call on
// this thread and resets the code.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

} // namespace

GlContext::~GlContext() {
    auto display = static_cast<EGLDisplay>(display_);
    if (!display) return;
    // A context that is still current is only marked for deletion by eglDestroyContext, so it is
    // released from this thread first. Another context that is current here stays untouched.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_))
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    // The display stays initialised: it is the process's one surfaceless display, and
    // terminating it unloads Mesa's driver, which leaves some of its allocations behind.
}

std::unique_ptr<GlContext> GlContext::CreateHeadless() {
    // An extension entry point, so it is looked up at run time and may be absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        Logger::LogWarning("GL: no EGL platform displays, no headless OpenGL");
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        Logger::LogWarning(EglError("GL: no surfaceless EGL display"));
        return nullptr;
    }
    // From here on an early return cleans up through the destructor, which skips the context while
    // context_ is still null.
    std::unique_ptr<GlContext> out(new GlContext());
    out->display_ = display;
    // EGL starts each thread on OpenGL ES; without this call eglCreateContext would make an ES
    // context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Logger::LogWarning(EglError("GL: EGL cannot bind OpenGL"));
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config is needed, as the context is never bound to an EGL surface.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        Logger::LogWarning(EglError("GL: cannot create an OpenGL 3.3 core context"));
        return nullptr;
    }
    out->context_ = context;
    if (!out->MakeCurrent()) return nullptr;
    return out;
}

// Binds the context to the calling thread. With no surfaces there is no default framebuffer, so
// drawing has to go to framebuffer objects.
bool GlContext::MakeCurrent() {
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_))) {
        Logger::LogWarning(EglError("GL: cannot make the context current"));
        return false;
    }
    return true;
}

} // namespace engine::gl
