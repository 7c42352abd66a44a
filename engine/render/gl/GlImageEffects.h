#pragma once
// Full-screen GLSL versions of the engine's image effects (engine/render/ImageEffects.h,
// Bloom.h), each computing what its CPU version computes. Intermediate pictures are float
// textures, as the CPU versions keep floats between their steps. Needs a current GL 3.3
// core context.
#include <memory>

namespace engine {
class ImageEffect;
}

namespace engine::gl {

class GlImageEffects {
public:
    GlImageEffects();
    ~GlImageEffects();
    GlImageEffects(const GlImageEffects&) = delete;
    GlImageEffects& operator=(const GlImageEffects&) = delete;

    // Compiles the passes; false (logged) when one does not build.
    bool Init();
    void Shutdown();

    // Whether this exact kind of effect has a GLSL version (a subclass with its own
    // OnImageEffect does not).
    static bool Has(const ImageEffect& effect);
    // Draws the effect from the texture source (width x height) into the framebuffer
    // destination of the same size. Returns the number of full-screen passes drawn.
    int Run(ImageEffect& effect, unsigned source, unsigned destination, int width, int height);
    // Frees per-effect state and scratch pictures nobody used for a while.
    void Evict(int frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::gl
