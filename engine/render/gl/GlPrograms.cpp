/*
 * Holds GLSL sources, turns them into linked programs and maps shader names to program kinds.
 * LinkProgram compiles and links one pair of sources; CompilePrograms goes through it by way of
 * Link, which also looks up the uniform locations that drawing code uses later. Failures are
 * logged where they occur and come back as 0 or false, with the GL objects made so far deleted.
 * Apart from TwinOf, these functions need a current context.
 */
#include "engine/render/gl/GlPrograms.h"

#include <epoxy/gl.h>

#include <map>

#include "engine/Log.h"

namespace engine::gl {
namespace {

// Vertex attributes: 0 position, 1 normal, 2 texture coordinates, 3 colour.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out vec3 vNormal;
void main() {
    vUv = aUv;
    vColor = aColor;
    vNormal = aNormal;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// The lit twin: the vertex colour times the light reaching the vertex, as Lighting.cpp does.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform int uLightCount;
uniform vec4 uLightPosition[4];
uniform vec4 uLightColor[4];
uniform float uLightRange[4];
uniform float uAmbient;
out vec2 vUv;
out vec4 vColor;
out vec3 vNormal;
void main() {
    vUv = aUv;
    vNormal = aNormal;
    vec4 light = vec4(1.0);
    if (uLightCount > 0) {
        vec3 n = (uNormalMatrix * vec4(aNormal, 0.0)).xyz;
        n = length(n) > 1e-5 ? normalize(n) : vec3(0.0);
        vec3 p = (uModel * vec4(aPos, 1.0)).xyz;
        vec3 sum = vec3(uAmbient);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 toLight;
            float fade = 1.0;
            if (uLightPosition[i].w == 0.0) {
                toLight = -normalize(uLightPosition[i].xyz);
            } else {
                vec3 d = uLightPosition[i].xyz - p;
                fade = clamp(1.0 - dot(d, d) / (uLightRange[i] * uLightRange[i]), 0.0, 1.0);
                toLight = length(d) > 1e-5 ? normalize(d) : vec3(0.0);
            }
            sum += uLightColor[i].rgb * max(0.0, dot(n, toLight)) * fade;
        }
        light = vec4(sum, 1.0);
    }
    vColor = aColor * light;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Main texture x material colour x vertex colour, as the CPU backend's standard pass.
constexpr const char* kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vNormal;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = clamp(vColor * texture(uTex, vUv) * uColor, 0.0, 1.0);
}
)";

// The unlit pass cut at a share of the texture's width.
constexpr const char* kProgressiveFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vNormal;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform float uPixelIndex;
out vec4 fragColor;
void main() {
    if (vUv.x > uPixelIndex) discard;
    fragColor = clamp(vColor * texture(uTex, vUv) * uColor, 0.0, 1.0);
}
)";

// A full-target copy: the quad's positions are the clip-space corners.
constexpr const char* kBlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos.xy, 0.0, 1.0);
}
)";

constexpr const char* kBlitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv);
}
)";

// UI quads in target pixels; alpha fades in over the soft clip edges as the CPU renderer does.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.xy / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The fade is the distance to the nearer edge divided by the softness. With a clip from x = 100 to
// 200 and softness 10, the pixel centred at 105.5 gets 0.55 of its alpha and the one at 150.5 gets
// all of it. An axis with softness 0 is skipped, which avoids dividing by zero; the hard cut comes
// from the caller's scissor. uOpaque is applied last and overrides the fade.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uClipRect;
uniform vec2 uClipSoftness;
uniform int uOpaque;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    float f = 1.0;
    vec2 p = gl_FragCoord.xy;
    if (uClipSoftness.x > 0.0) f = min(f, min(p.x - uClipRect.x, uClipRect.z - p.x) / uClipSoftness.x);
    if (uClipSoftness.y > 0.0) f = min(f, min(p.y - uClipRect.y, uClipRect.w - p.y) / uClipSoftness.y);
    c.a *= clamp(f, 0.0, 1.0);
    if (uOpaque != 0) c.a = 1.0;
    fragColor = c;
}
)";

// Returns a shader the caller has to delete, or 0 after logging and deleting it here.
unsigned Compile(unsigned type, const char* source) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so an empty log prints as an empty string; longer logs are cut at 1023
        // characters.
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Logger::LogError(std::string("GL: shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Fills one Program for whichever shaders are given. A uniform the program does not have gets
// location -1, which glUniform calls ignore, so one struct fits all kinds. On failure out is left
// as it was.
bool Link(const char* vertex, const char* fragment, Program& out) {
    const unsigned p = LinkProgram(vertex, fragment);
    if (!p) return false;
    out.id = p;
    out.mvp = glGetUniformLocation(p, "uMvp");
    out.color = glGetUniformLocation(p, "uColor");
    out.tex = glGetUniformLocation(p, "uTex");
    out.clipRect = glGetUniformLocation(p, "uClipRect");
    out.clipSoftness = glGetUniformLocation(p, "uClipSoftness");
    out.opaque = glGetUniformLocation(p, "uOpaque");
    out.targetSize = glGetUniformLocation(p, "uTargetSize");
    out.model = glGetUniformLocation(p, "uModel");
    out.normalMatrix = glGetUniformLocation(p, "uNormalMatrix");
    out.lightCount = glGetUniformLocation(p, "uLightCount");
    // For an array, the plain name gives the location of element 0, from which glUniform4fv and
    // glUniform1fv fill the following elements.
    out.lightPosition = glGetUniformLocation(p, "uLightPosition");
    out.lightColor = glGetUniformLocation(p, "uLightColor");
    out.lightRange = glGetUniformLocation(p, "uLightRange");
    out.ambient = glGetUniformLocation(p, "uAmbient");
    out.pixelIndex = glGetUniformLocation(p, "uPixelIndex");
    return true;
}

} // namespace

// The caller owns the returned program and deletes it with glDeleteProgram.
unsigned LinkProgram(const char* vertex, const char* fragment) {
    unsigned vs = Compile(GL_VERTEX_SHADER, vertex);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment);
    // Both shaders are compiled before this test, so errors in either one are logged in a single
    // run. The one that did compile must still be deleted.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program. That holds
    // for the failure path below as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        Logger::LogError(std::string("GL: program does not link: ") + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The name has to match exactly, case included. kind is written only on a match, so a caller's
// default survives an unknown name.
bool TwinOf(const std::string& shaderName, ProgramKind& kind) {
    static const std::map<std::string, ProgramKind> twins = {
        {"Unlit/Transparent Colored", ProgramKind::Unlit},
        {"Unlit/Transparent Colored_8Bit", ProgramKind::Unlit},
        {"Unlit/Transparent", ProgramKind::Unlit},
        {"Unlit/Texture", ProgramKind::Unlit},
        {"Unlit/Color", ProgramKind::Unlit},
        {"Diffuse", ProgramKind::Diffuse},
        {"Mobile/Diffuse", ProgramKind::Diffuse},
        {"Mobile/Unlit (Supports Lightmap)", ProgramKind::Unlit},
        {"Transparent/Diffuse", ProgramKind::Diffuse},
        {"Particles/Additive", ProgramKind::Unlit},
        {"Particles/Alpha Blended", ProgramKind::Unlit},
        {"Hidden/Internal-Colored", ProgramKind::Colored},
        // Drawn on a mesh the copy is the standard pass; full-target copies use the blit program.
        {"Hidden/BlitCopy", ProgramKind::Unlit},
        {"Custom/ProgressiveImage", ProgramKind::Progressive},
    };
    auto it = twins.find(shaderName);
    if (it == twins.end()) return false;
    kind = it->second;
    return true;
}

// The chain stops at the first program that fails. The entries after it still have id 0, so
// DeletePrograms can take the half-filled array. Array entries are chosen by ProgramKind, and a
// new kind needs its own Link call here.
bool CompilePrograms(Program (&out)[static_cast<int>(ProgramKind::Count)]) {
    bool ok = Link(kMeshVertex, kUnlitFragment, out[static_cast<int>(ProgramKind::Unlit)]) &&
              Link(kLitVertex, kUnlitFragment, out[static_cast<int>(ProgramKind::Diffuse)]) &&
              Link(kMeshVertex, kUnlitFragment, out[static_cast<int>(ProgramKind::Colored)]) &&
              Link(kBlitVertex, kBlitFragment, out[static_cast<int>(ProgramKind::Blit)]) &&
              Link(kUiVertex, kUiFragment, out[static_cast<int>(ProgramKind::Ui)]) &&
              Link(kMeshVertex, kProgressiveFragment, out[static_cast<int>(ProgramKind::Progressive)]);
    if (!ok) DeletePrograms(out);
    return ok;
}

// Puts each entry back to id 0 and locations -1, so a second call deletes nothing.
void DeletePrograms(Program (&programs)[static_cast<int>(ProgramKind::Count)]) {
    for (auto& p : programs) {
        if (p.id) glDeleteProgram(p.id);
        p = Program{};
    }
}

} // namespace engine::gl
