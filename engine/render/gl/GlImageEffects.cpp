/*
 * Draws image effects on the GPU as chains of full-screen passes, with one triangle per pass. The
 * public Run fixes the GL state and hands the effect to the Impl overload for its type, which
 * selects a program with Use, sets uniforms, binds textures and calls DrawInto. Multi-pass effects
 * keep intermediate pictures in scratch targets shared by size, while motion blur keeps its past
 * frames per effect instance. Init has to succeed before Run draws, and Evict supplies the frame
 * number that entries are stamped with, so it belongs before the frame's Run calls. GL objects are
 * released in Shutdown and Evict, with the context current.
 */
#include "engine/render/gl/GlImageEffects.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/gl/GlPrograms.h"

namespace engine::gl {
namespace {

// An entry idle for exactly this many frames is kept: last used in frame 80, it survives
// Evict(200) and goes at Evict(201).
constexpr int kEvictFrames = 120;

// One triangle covering the target; no vertex buffer.
constexpr const char* kFullScreenVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(p - 1.0, 0.0, 1.0);
}
)";

// Every pass reads whole texels at pixel positions (rows from the bottom, as the CPU
// pictures), clamped at the edges as the CPU versions clamp. N is a pass's loop count (a
// radius or a number of samples): a constant in the programs built for small counts, as
// drivers run unrolled loops much faster, else the uniform uN.
constexpr const char* kPrelude = R"(
uniform int uN;
uniform sampler2D uSource;
uniform sampler2D uSecond;
uniform ivec2 uSize;
out vec4 fragColor;
vec4 At(sampler2D t, ivec2 p) { return texelFetch(t, clamp(p, ivec2(0), uSize - 1), 0); }
float Luma(vec4 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
ivec2 Here() { return ivec2(gl_FragCoord.xy); }
)";

// Serves effects that pass the picture through, and motion blur for its first frame and its final
// output.
constexpr const char* kCopy = R"(
void main() { fragColor = At(uSource, Here()); }
)";

// One direction of the box blur: the mean of 2N + 1 texels.
constexpr const char* kBox = R"(
uniform ivec2 uStep;
void main() {
    vec4 sum = vec4(0.0);
    for (int k = -N; k <= N; ++k) sum += At(uSource, Here() + uStep * k);
    fragColor = sum / float(2 * N + 1);
}
)";

// The comparison is strict and the whole texel goes to zero, alpha included. With a threshold of
// 0.5 pure green (luma 0.587) stays and pure blue (0.114) is dropped.
constexpr const char* kGlowBright = R"(
uniform float uThreshold;
void main() {
    vec4 c = At(uSource, Here());
    fragColor = Luma(c) > uThreshold ? c : vec4(0.0);
}
)";

// The glow adds to the colour only; the alpha comes from the source picture and uTint.a has no
// effect.
constexpr const char* kGlowComposite = R"(
uniform vec4 uTint;
uniform float uIntensity;
void main() {
    vec4 o = At(uSource, Here());
    vec3 g = At(uSecond, Here()).rgb * uTint.rgb * uIntensity;
    fragColor = vec4(clamp(o.rgb + g, 0.0, 1.0), clamp(o.a, 0.0, 1.0));
}
)";

// The mean of N samples taken on the way to the centre (pixels), nearest texel each.
constexpr const char* kSmear = R"(
uniform vec2 uCentre;
uniform float uStrength;
vec4 Smear(sampler2D t) {
    vec4 sum = vec4(0.0);
    vec2 p = vec2(Here());
    for (int s = 0; s < N; ++s) {
        float f = 1.0 - uStrength * float(s) / float(N);
        sum += At(t, ivec2(uCentre + (p - uCentre) * f));
    }
    return sum / float(N);
}
)";

// uMix 0 gives the source picture back and 1 gives the full smear.
constexpr const char* kRadial = R"(
uniform float uMix;
void main() {
    vec4 o = At(uSource, Here());
    fragColor = o + (Smear(uSource) - o) * uMix;
}
)";

// Distance is measured in fractions of the picture, not pixels, so on a wide picture the falloff
// is an ellipse. With uMaxRadius 0.5, a texel 0.25 away from uSun keeps half its value; at 0.5 and
// beyond nothing is left.
constexpr const char* kSunBright = R"(
uniform vec2 uSun;
uniform float uMaxRadius;
uniform float uThreshold;
void main() {
    vec4 c = At(uSource, Here());
    vec2 d = gl_FragCoord.xy / vec2(uSize) - uSun;
    float fall = clamp(1.0 - length(d) / max(0.0001, uMaxRadius), 0.0, 1.0);
    fragColor = Luma(c) > uThreshold ? c * fall : vec4(0.0);
}
)";

// Smears the bright picture, not the source, then adds or screens it. For 0.5 over 0.5, adding
// gives 1.0 and screening gives 1 - 0.5 * 0.5 = 0.75.
constexpr const char* kSunComposite = R"(
uniform vec4 uColor;
uniform float uIntensity;
uniform int uAdd;
void main() {
    vec4 o = At(uSource, Here());
    vec3 g = clamp(Smear(uSecond).rgb * uColor.rgb * uIntensity, 0.0, 1.0);
    vec3 c = uAdd != 0 ? o.rgb + g : 1.0 - (1.0 - o.rgb) * (1.0 - g);
    fragColor = vec4(clamp(c, 0.0, 1.0), clamp(o.a, 0.0, 1.0));
}
)";

// The sharp band is a horizontal strip, as on the CPU.
constexpr const char* kDepthComposite = R"(
uniform float uFocalPoint;
uniform float uFocalSize;
void main() {
    vec4 o = At(uSource, Here());
    float v = gl_FragCoord.y / float(uSize.y);
    float t = clamp((abs(v - uFocalPoint) - uFocalSize * 0.5) / max(0.0001, uFocalSize), 0.0, 1.0);
    fragColor = o + (At(uSecond, Here()) - o) * t;
}
)";

// The order matters: saturation works around the luma, contrast around 0.5, and brightness and
// gain scale last. Clamping waits until the end, so values may leave 0..1 between the steps. With
// contrast 2, 0.75 becomes 1.0 and 0.25 becomes 0.
constexpr const char* kColorCorrection = R"(
uniform float uSaturation;
uniform float uBrightness;
uniform float uContrast;
uniform vec4 uGain;
void main() {
    vec4 c = At(uSource, Here());
    float l = Luma(c);
    vec3 s = l + (c.rgb - l) * uSaturation;
    s = (s - 0.5) * uContrast + 0.5;
    s = s * uBrightness * uGain.rgb;
    fragColor = vec4(clamp(s, 0.0, 1.0), clamp(c.a, 0.0, 1.0));
}
)";

// Bright texels of the row around the pixel, averaged over all of them, added.
constexpr const char* kBloom = R"(
uniform float uThreshold;
uniform float uIntensity;
void main() {
    vec4 sum = vec4(0.0);
    for (int k = -N; k <= N; ++k) {
        vec4 c = At(uSource, Here() + ivec2(k, 0));
        if (Luma(c) > uThreshold) sum += c;
    }
    vec4 o = At(uSource, Here());
    vec3 g = sum.rgb * (uIntensity / float(2 * N + 1));
    fragColor = vec4(clamp(o.rgb + g, 0.0, 1.0), o.a);
}
)";

// The picture blended with the frames before it.
constexpr const char* kMotionMix = R"(
uniform float uKeep;
void main() {
    vec4 c = At(uSource, Here());
    fragColor = c + (At(uSecond, Here()) - c) * uKeep;
}
)";

// The values index both kPasses and Impl::programs, so a new pass goes before PassCount and needs
// its row at the same place in kPasses.
enum Pass { Copy, Box, GlowBright, GlowComposite, Radial, SunBright, SunComposite, DepthComposite, Correction, BloomPass,
            MotionMix, PassCount };

// What BuildPass needs to assemble one fragment shader.
struct PassSource {
    const char* body;
    // Puts kSmear in front of the body, so that Smear is declared before main calls it.
    bool smear;
    bool counted;   // loops N times
};

// Rows follow the order of Pass. Nothing checks this, and a swapped row would build the wrong
// shader under a pass's name.
constexpr PassSource kPasses[PassCount] = {
    {kCopy, false, false},           {kBox, false, true},         {kGlowBright, false, false},
    {kGlowComposite, false, false},  {kRadial, true, true},       {kSunBright, false, false},
    {kSunComposite, true, true},     {kDepthComposite, false, false}, {kColorCorrection, false, false},
    {kBloom, false, true},           {kMotionMix, false, false},
};

// Loop counts up to this get a program of their own.
constexpr int kMaxUnrolled = 32;

// The pass's program with N fixed at n, or read from uN when n is 0.
GLuint BuildPass(Pass p, int n) {
    // N is a macro: n = 6 gives "#define N 6", a constant the driver can unroll, while n = 0 gives
    // "#define N uN".
    const std::string count = n > 0 ? std::to_string(n) : std::string("uN");
    // GLSL wants #version first, and kPrelude has to precede kSmear and the body because both call
    // At and Here.
    const std::string fragment = "#version 330 core\n#define N " + count + "\n" + kPrelude +
                                 (kPasses[p].smear ? kSmear : "") + kPasses[p].body;
    return LinkProgram(kFullScreenVertex, fragment.c_str());
}

// A float picture the passes draw into.
struct FloatTarget {
    GLuint fbo = 0, tex = 0;
    int width = 0, height = 0;

    // Reallocates only on a change of size, which loses the contents but keeps the names. A
    // reallocation leaves tex bound on the active unit and fbo as the framebuffer, so callers run
    // Make before they bind their inputs.
    void Make(int w, int h) {
        if (fbo && width == w && height == h) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &tex);
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        // Half floats keep values outside 0..1 between passes. The contents are undefined until a
        // pass has drawn over them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
        // The default minifying filter expects mipmaps; without this line the texture would be
        // incomplete, as it has a single level.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        width = w;
        height = h;
    }
    // Resets the struct after deleting, so a second call deletes nothing and a later Make starts
    // afresh.
    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (tex) glDeleteTextures(1, &tex);
        *this = FloatTarget{};
    }
};

// Working pictures for one size, shared by the effects that run at that size. Their contents mean
// nothing once an effect's Run is over.
struct Scratch {
    FloatTarget t[3];
    int lastUsed = 0;
};

// The blended frames of one motion blur.
struct History {
    // A pass must not sample the texture it draws into, hence two: t[current] holds the last blend
    // and the other receives the next one.
    FloatTarget t[2];
    int current = 0;
    // False while t[current] holds no usable picture; the next run then copies instead of
    // blending.
    bool filled = false;
    // The effect's restarts() value when the history last began; a different value means begin
    // again.
    std::uint32_t restarts = 0;
    int lastUsed = 0;
};

// Compares the dynamic type exactly, so a class derived from T does not match, as it would with
// dynamic_cast.
template <class T>
bool Is(const ImageEffect& e) {
    return typeid(e) == typeid(T);
}

} // namespace

// GL objects and the state of the effect being drawn. An overload calls Use first, because U and
// SetSmear look names up in the program that Use made current.
struct GlImageEffects::Impl {
    GLuint programs[PassCount] = {};                     // N from uN
    std::unordered_map<int, GLuint> unrolled;            // by pass * 1024 + N
    GLuint vao = 0;
    std::unordered_map<std::uint64_t, Scratch> scratch;     // by size
    std::unordered_map<std::uint64_t, History> histories;   // by effect
    // Set by Evict and copied into lastUsed whenever an entry is used.
    int frame = 0;
    int width = 0, height = 0;
    GLuint current = 0;

    Scratch& ScratchFor(int w, int h) {
        // Width goes in the high 32 bits and height in the low ones, so 800x600 and 600x800 get
        // separate entries.
        Scratch& s = scratch[static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint32_t>(h)];
        s.lastUsed = frame;
        for (auto& t : s.t) t.Make(w, h);
        return s;
    }
    // Gives -1 for a name the program lacks or the compiler dropped, and glUniform calls ignore
    // -1. That lets Use set the common uniforms for every pass.
    GLint U(const char* name) const { return glGetUniformLocation(current, name); }
    void Use(Pass pass, int n = 0) {
        current = programs[pass];
        // Counts of 0 or above kMaxUnrolled stay with the general program, which loops up to uN.
        if (kPasses[pass].counted && n > 0 && n <= kMaxUnrolled) {
            // Box is 1, so radius 3 has the key 1 * 1024 + 3 = 1027. With n at most 32, keys of
            // different passes cannot meet.
            auto [it, added] = unrolled.try_emplace(static_cast<int>(pass) * 1024 + n, 0u);
            if (added) it->second = BuildPass(pass, n);
            // A failed build stays in the map as 0, so it is not retried on each draw and the
            // general program serves instead.
            if (it->second) current = it->second;
        }
        glUseProgram(current);
        glUniform1i(U("uN"), n);
        glUniform1i(U("uSource"), 0);
        glUniform1i(U("uSecond"), 1);
        glUniform2i(U("uSize"), width, height);
    }
    // Leaves the given unit active, so texture calls that follow act on that unit.
    static void Bind(int unit, GLuint tex) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, tex);
    }
    int passes = 0;
    // Relies on the vertex array bound by the public Run: a core profile refuses to draw without
    // one, even though the triangle has no attributes.
    void DrawInto(GLuint fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++passes;
    }
    void CopyInto(GLuint from, GLuint fbo) {
        Use(Copy);
        Bind(0, from);
        DrawInto(fbo);
    }
    // Separable box blur of radius r: in through tmp into out (out may hold in); the
    // texture holding the result.
    GLuint Blur(GLuint in, int r, FloatTarget& tmp, FloatTarget& out) {
        // With no radius nothing is drawn and the input itself is the result, so callers use the
        // returned texture rather than assume out.
        if (r <= 0) return in;
        Use(Box, r);
        // Rows first, then columns: radius 1 reads 3 texels in each pass, and together they give
        // the mean of a 3x3 block.
        glUniform2i(U("uStep"), 1, 0);
        Bind(0, in);
        DrawInto(tmp.fbo);
        glUniform2i(U("uStep"), 0, 1);
        // This pass reads tmp alone, which is why out may be the picture that came in.
        Bind(0, tmp.tex);
        DrawInto(out.fbo);
        return out.tex;
    }
    // Turns a centre in fractions of the picture into pixels: (0.5, 0.5) at 800x600 becomes (400,
    // 300).
    void SetSmear(Vector2 centre, float strength) {
        glUniform2f(U("uCentre"), centre.x * static_cast<float>(width), centre.y * static_cast<float>(height));
        glUniform1f(U("uStrength"), strength);
    }

    void Run(MotionBlur& e, GLuint src, GLuint dst, std::uint64_t id);
    void Run(const RadialBlur& e, GLuint src, GLuint dst);
    void Run(const DepthOfField& e, GLuint src, GLuint dst);
    void Run(const Glow& e, GLuint src, GLuint dst);
    void Run(const ColorCorrection& e, GLuint src, GLuint dst);
    void Run(SunShafts& e, GLuint src, GLuint dst);
    void Run(const Bloom& e, GLuint src, GLuint dst);
};

void GlImageEffects::Impl::Run(MotionBlur& e, GLuint src, GLuint dst, std::uint64_t id) {
    GLuint px = src;
    if (e.extraBlur) {
        Scratch& s = ScratchFor(width, height);
        px = Blur(src, 1, s.t[0], s.t[1]);
    }
    History& h = histories[id];
    h.lastUsed = frame;
    // A new size or a restarted effect starts again from this picture, as the CPU's does.
    if (h.t[0].width != width || h.t[0].height != height || h.restarts != e.restarts()) {
        // A new entry has width 0 and so also arrives here.
        h.filled = false;
        h.restarts = e.restarts();
    }
    // Has to follow the size test above, since Make overwrites the width and height it compares.
    for (auto& t : h.t) t.Make(width, height);
    FloatTarget& next = h.t[1 - h.current];
    if (!h.filled) {
        CopyInto(px, next.fbo);
    } else {
        Use(MotionMix);
        // The cap leaves at least 8% of the new picture in each frame; at 1 the old picture would
        // never fade.
        glUniform1f(U("uKeep"), Mathf::Clamp(e.blurAmount, 0.0f, 0.92f));
        Bind(0, px);
        Bind(1, h.t[h.current].tex);
        DrawInto(next.fbo);
    }
    h.current = 1 - h.current;
    h.filled = true;
    // The blend is drawn into the float history first and copied out from there, so the next frame
    // starts from unrounded values.
    CopyInto(next.tex, dst);
}

void GlImageEffects::Impl::Run(const RadialBlur& e, GLuint src, GLuint dst) {
    // Six samples. With blurWidth 1 the strength is 0.25, and a pixel 120 from the centre reads at
    // distances 120, 115, 110, 105, 100 and 95.
    Use(Radial, 6);
    SetSmear(e.center, Mathf::Clamp01(e.blurWidth * 0.25f));
    glUniform1f(U("uMix"), Mathf::Clamp01(e.blurStrength));
    Bind(0, src);
    DrawInto(dst);
}

void GlImageEffects::Impl::Run(const DepthOfField& e, GLuint src, GLuint dst) {
    Scratch& s = ScratchFor(width, height);
    // The radius is cut to whole texels; below 1 Blur returns src and the composite mixes the
    // picture with itself.
    const GLuint blurred = Blur(src, std::max(0, static_cast<int>(e.blurSize)), s.t[0], s.t[1]);
    Use(DepthComposite);
    // With point 0.5 and size 0.2, rows from 0.4 to 0.6 of the height stay sharp, 0.7 is half
    // blurred and 0.8 fully.
    glUniform1f(U("uFocalPoint"), e.focalPoint);
    glUniform1f(U("uFocalSize"), e.focalSize);
    Bind(0, src);
    Bind(1, blurred);
    DrawInto(dst);
}

void GlImageEffects::Impl::Run(const Glow& e, GLuint src, GLuint dst) {
    Scratch& s = ScratchFor(width, height);
    Use(GlowBright);
    glUniform1f(U("uThreshold"), e.threshold);
    Bind(0, src);
    DrawInto(s.t[0].fbo);
    // Blurs t[0] in place through t[1] with a growing radius: a spread of 0.6 gives 1, 1 and 2 for
    // the first three rounds. The minimum of 1 guarantees that Blur writes t[0].
    for (int k = 0; k < e.blurIterations; ++k)
        Blur(s.t[0].tex, std::max(1, static_cast<int>(1.0f + e.blurSpread * static_cast<float>(k))), s.t[1], s.t[0]);
    Use(GlowComposite);
    glUniform4f(U("uTint"), e.glowTint.r, e.glowTint.g, e.glowTint.b, 1.0f);
    glUniform1f(U("uIntensity"), e.glowIntensity);
    Bind(0, src);
    Bind(1, s.t[0].tex);
    DrawInto(dst);
}

void GlImageEffects::Impl::Run(const ColorCorrection& e, GLuint src, GLuint dst) {
    Use(Correction);
    glUniform1f(U("uSaturation"), e.saturation);
    glUniform1f(U("uBrightness"), e.brightness);
    glUniform1f(U("uContrast"), e.contrast);
    glUniform4f(U("uGain"), e.channelGain.r, e.channelGain.g, e.channelGain.b, e.channelGain.a);
    Bind(0, src);
    DrawInto(dst);
}

void GlImageEffects::Impl::Run(SunShafts& e, GLuint src, GLuint dst) {
    // The middle of the picture stands in when there is no sun transform or no camera beside the
    // effect.
    Vector2 sun(0.5f, 0.5f);
    if (Transform* t = e.sunTransform.get())
        if (Camera* cam = e.GetComponent<Camera>()) {
            const Vector3 v = cam->WorldToViewportPoint(t->position());
            sun = Vector2(v.x, v.y);
        }
    Scratch& s = ScratchFor(width, height);
    Use(SunBright);
    glUniform2f(U("uSun"), sun.x, sun.y);
    glUniform1f(U("uMaxRadius"), e.maxRadius);
    glUniform1f(U("uThreshold"), e.threshold);
    Bind(0, src);
    DrawInto(s.t[0].fbo);
    Use(SunComposite, 8);
    // The smear heads for the same point the falloff was measured from; a radius of 2.5 gives a
    // strength of 0.25.
    SetSmear(sun, Mathf::Clamp01(e.sunShaftBlurRadius * 0.1f));
    glUniform4f(U("uColor"), e.sunColor.r, e.sunColor.g, e.sunColor.b, e.sunColor.a);
    glUniform1f(U("uIntensity"), e.sunShaftIntensity);
    glUniform1i(U("uAdd"), e.screenBlendMode == SunShafts::SunShaftsScreenBlendMode::Add ? 1 : 0);
    Bind(0, src);
    Bind(1, s.t[0].tex);
    DrawInto(dst);
}

void GlImageEffects::Impl::Run(const Bloom& e, GLuint src, GLuint dst) {
    // Radius 0 uses the general program, whose loop then reads just the pixel itself.
    Use(BloomPass, std::max(0, e.blurRadius));
    glUniform1f(U("uThreshold"), e.bloomThreshold);
    glUniform1f(U("uIntensity"), e.bloomIntensity);
    Bind(0, src);
    DrawInto(dst);
}

GlImageEffects::GlImageEffects() : impl_(std::make_unique<Impl>()) {}
// Makes no GL calls; the GL objects have to be released by Shutdown beforehand.
GlImageEffects::~GlImageEffects() = default;

// Builds the general programs up front, so that a broken pass shows here; unrolled ones are built
// at first use. The vertex array comes last, and a nonzero vao is what Run takes as ready.
bool GlImageEffects::Init() {
    Impl& m = *impl_;
    for (int p = 0; p < PassCount; ++p) {
        m.programs[p] = BuildPass(static_cast<Pass>(p), 0);
        if (!m.programs[p]) {
            Shutdown();
            return false;
        }
    }
    glGenVertexArrays(1, &m.vao);
    return true;
}

// Handles are zeroed and maps emptied, so it may follow a half-finished Init or an earlier
// Shutdown.
void GlImageEffects::Shutdown() {
    Impl& m = *impl_;
    for (auto& p : m.programs) {
        if (p) glDeleteProgram(p);
        p = 0;
    }
    for (auto& [key, p] : m.unrolled)
        if (p) glDeleteProgram(p);
    m.unrolled.clear();
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m.vao = 0;
    for (auto& [size, s] : m.scratch)
        for (auto& t : s.t) t.Free();
    for (auto& [id, h] : m.histories)
        for (auto& t : h.t) t.Free();
    m.scratch.clear();
    m.histories.clear();
}

// Since this demands exact types, the order of the casts in Run does not matter.
bool GlImageEffects::Has(const ImageEffect& e) {
    return Is<ImageEffect>(e) || Is<Reflection2D>(e) || Is<MotionBlur>(e) || Is<RadialBlur>(e) || Is<DepthOfField>(e) ||
           Is<Glow>(e) || Is<ColorCorrection>(e) || Is<SunShafts>(e) || Is<Bloom>(e);
}

// Returns 0 when nothing was drawn. The states switched off here are not switched back on.
int GlImageEffects::Run(ImageEffect& effect, unsigned source, unsigned destination, int width, int height) {
    Impl& m = *impl_;
    if (!m.vao || !Has(effect) || width <= 0 || height <= 0) return 0;
    m.width = width;
    m.height = height;
    m.passes = 0;
    glBindVertexArray(m.vao);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (auto* e = dynamic_cast<MotionBlur*>(&effect)) m.Run(*e, source, destination, effect.GetInstanceID());
    else if (auto* r = dynamic_cast<RadialBlur*>(&effect)) m.Run(*r, source, destination);
    else if (auto* d = dynamic_cast<DepthOfField*>(&effect)) m.Run(*d, source, destination);
    else if (auto* g = dynamic_cast<Glow*>(&effect)) m.Run(*g, source, destination);
    else if (auto* c = dynamic_cast<ColorCorrection*>(&effect)) m.Run(*c, source, destination);
    else if (auto* s = dynamic_cast<SunShafts*>(&effect)) m.Run(*s, source, destination);
    else if (auto* b = dynamic_cast<Bloom*>(&effect)) m.Run(*b, source, destination);
    else m.CopyInto(source, destination);   // the base effect and Reflection2D pass the picture through
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return m.passes;
}

// Sets the frame before the sweep. A motion blur whose history is dropped starts again from the
// current picture.
void GlImageEffects::Evict(int frame) {
    Impl& m = *impl_;
    m.frame = frame;
    for (auto it = m.scratch.begin(); it != m.scratch.end();) {
        if (frame - it->second.lastUsed <= kEvictFrames) { ++it; continue; }
        for (auto& t : it->second.t) t.Free();
        it = m.scratch.erase(it);
    }
    for (auto it = m.histories.begin(); it != m.histories.end();) {
        if (frame - it->second.lastUsed <= kEvictFrames) { ++it; continue; }
        for (auto& t : it->second.t) t.Free();
        it = m.histories.erase(it);
    }
}

} // namespace engine::gl
