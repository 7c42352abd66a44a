/*
 * Keeps shaders by name and computes their colours on the CPU. The registry fills itself with
 * built-ins on first use, and Register adds or replaces the entries that Find returns. Shade gives
 * the colour for one pass, falling back to Unlit, and BlendPixel combines a source colour with the
 * pixel already there.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Shader>>& Registry();

void AddBuiltins(std::map<std::string, std::shared_ptr<Shader>>& r) {
    auto add = [&r](const char* name, BlendMode blend, CullMode cull, int queue) {
        ShaderDesc d;
        // A name containing Diffuse is marked lit, while depth writing depends on the blend mode.
        // Transparent/Diffuse is therefore lit but writes no depth.
        d.lit = std::string(name).find("Diffuse") != std::string::npos;
        d.blend = blend;
        d.cull = cull;
        d.depthWrite = blend == BlendMode::Opaque;
        d.renderQueue = queue;
        d.properties = {"_MainTex", "_Color"};
        r[name] = std::make_shared<Shader>(name, d);
    };
    add("Unlit/Transparent Colored", BlendMode::AlphaBlend, CullMode::Off, 3000);
    add("Unlit/Transparent Colored_8Bit", BlendMode::AlphaBlend, CullMode::Off, 3000);
    add("Unlit/Transparent", BlendMode::AlphaBlend, CullMode::Back, 3000);
    add("Unlit/Texture", BlendMode::Opaque, CullMode::Back, 2000);
    add("Unlit/Color", BlendMode::Opaque, CullMode::Back, 2000);
    add("Diffuse", BlendMode::Opaque, CullMode::Back, 2000);
    add("Mobile/Diffuse", BlendMode::Opaque, CullMode::Back, 2000);
    add("Mobile/Unlit (Supports Lightmap)", BlendMode::Opaque, CullMode::Back, 2000);
    add("Transparent/Diffuse", BlendMode::AlphaBlend, CullMode::Back, 3000);
    add("Particles/Additive", BlendMode::Additive, CullMode::Off, 3000);
    add("Particles/Alpha Blended", BlendMode::AlphaBlend, CullMode::Off, 3000);
    add("Hidden/Internal-Colored", BlendMode::AlphaBlend, CullMode::Off, 3000);
    add("Hidden/BlitCopy", BlendMode::Opaque, CullMode::Off, 2000);
}

std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>> r = [] {
        std::map<std::string, std::shared_ptr<Shader>> m;
        // Fills the local map passed in; going through Registry() here would re-enter the
        // initialisation of its own static.
        AddBuiltins(m);
        return m;
    }();
    return r;
}

} // namespace

int Shader::globalMaximumLOD = 1000;

Shader::Shader(std::string name, ShaderDesc desc) : desc_(std::move(desc)) { SetName(std::move(name)); }

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it != r.end()) return it->second;
    Logger::LogWarning("Shader not found: " + name);
    return nullptr;
}

// Replacing a name leaves holders of the old shared_ptr with the old shader.
void Shader::Register(const std::string& name, ShaderDesc desc) { Registry()[name] = std::make_shared<Shader>(name, std::move(desc)); }

bool Shader::Exists(const std::string& name) { return Registry().count(name) != 0; }

bool Shader::HasProperty(const std::string& name) const {
    return std::find(desc_.properties.begin(), desc_.properties.end(), name) != desc_.properties.end();
}

Color Shader::Shade(int pass, const ShaderInput& in) const {
    if (desc_.passes.empty()) return Unlit(in);
    // With three passes, pass 5 becomes 2 and pass -1 becomes 0. The empty list is handled above,
    // as the upper bound would be -1.
    int p = std::clamp(pass, 0, static_cast<int>(desc_.passes.size()) - 1);
    return desc_.passes[p] ? desc_.passes[p](in) : Unlit(in);
}

Color32 Shader::BlendPixel(Color src, Color32 dst, BlendMode mode) {
    src.r = Mathf::Clamp01(src.r); src.g = Mathf::Clamp01(src.g); src.b = Mathf::Clamp01(src.b); src.a = Mathf::Clamp01(src.a);
    Color d = dst;
    switch (mode) {
        case BlendMode::Opaque: return src;
        case BlendMode::AlphaBlend: return Color::LerpUnclamped(d, src, src.a);
        // Light is added in proportion to the source alpha, and the destination's alpha is kept.
        case BlendMode::Additive: return Color(Mathf::Clamp01(d.r + src.r * src.a), Mathf::Clamp01(d.g + src.g * src.a),
                                               Mathf::Clamp01(d.b + src.b * src.a), d.a);
        case BlendMode::Multiply: return d * src;
        case BlendMode::Over: {
            // Weights the destination by what the source leaves uncovered. With both alphas at
            // 0.5, keep is 0.25 and a is 0.75, so the source counts two thirds and the destination
            // one third.
            const float keep = d.a * (1.0f - src.a);
            const float a = src.a + keep;
            // Avoids dividing by zero when both are fully transparent.
            if (a <= 0.0f) return Color(src.r, src.g, src.b, 0.0f);
            return Color((src.r * src.a + d.r * keep) / a, (src.g * src.a + d.g * keep) / a,
                         (src.b * src.a + d.b * keep) / a, a);
        }
    }
    return src;
}

Color Shader::Unlit(const ShaderInput& in) {
    Color c = in.vertexColor;
    const Texture* tex = in.source;
    if (!tex && in.material) tex = in.material->mainTextureRaw();
    if (tex) c = c * tex->Sample(in.u, in.v);
    // An explicit source replaces the material's texture and also skips its colour tint.
    if (in.material && !in.source) c = c * in.material->color();
    return c;
}

} // namespace engine
