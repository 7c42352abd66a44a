#include "content/PaintShaders.h"

#include "engine/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector4;

// How far a texel may lie behind the nearest surface seen from the decal and still take it.
constexpr float kDepthSlack = 0.02f;

Vector4 Point(engine::Vector3 p) { return Vector4(p.x, p.y, p.z, 1.0f); }

// Depth: the nearest surface's distance along the box's forward, in red. The distance is
// affine in the position, so the vertex stage computes it and the rasteriser interpolates it.
engine::ShaderDesc DepthShader() {
    engine::ShaderDesc d;
    d.cull = engine::CullMode::Off;
    d.properties = {"far_inv", "MV", "MVP", "_paintThrought"};
    d.vertex = [](const engine::VertexInput& in) {
        const engine::Material& m = *in.material;
        engine::VertexOutput out;
        out.clip = m.GetMatrix("MVP") * Point(in.position);
        const Vector4 view = m.GetMatrix("MV") * Point(in.position);
        out.varyings[0] = Vector4(-view.z * m.GetFloat("far_inv"), m.GetInt("_paintThrought") == 1 ? 1.0f : 0.0f, 0, 0);
        return out;
    };
    d.passes = {[](const engine::ShaderInput& in) {
        if (in.varyings[0].y > 0.5f) {
            in.discard = true;
            return Color::clear();
        }
        return Color(engine::Mathf::Clamp01(in.varyings[0].x), 0.0f, 0.0f, 1.0f);
    }};
    return d;
}

// Decal: drawn at the mesh's texture coordinates; each texel looks up the picture where its
// surface point falls in the box, unless a nearer surface hides it. The box's clip position
// and the distance are affine in the position (an orthographic box), so the vertex stage
// gives them and texels outside the box cost no property look-up.
Color DecalTexel(const engine::ShaderInput& in, bool colored) {
    const Vector4 clip = in.varyings[0];
    const float x = clip.x, y = clip.y, z = clip.z;
    if (x < -1.0f || x > 1.0f || y < -1.0f || y > 1.0f || z < -1.0f || z > 1.0f) {
        in.discard = true;
        return Color::clear();
    }
    const engine::Material& m = *in.material;
    const auto picture = m.mainTexture();
    if (!picture) {
        in.discard = true;
        return Color::clear();
    }
    if (const auto depth = m.GetTexture("_DBTex")) {
        const float nearest = depth->Sample((x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, engine::FilterMode::Point).r;
        if (engine::Mathf::Clamp01(in.varyings[1].x) > nearest + kDepthSlack) {
            in.discard = true;
            return Color::clear();
        }
    }
    const Vector4 flip = m.GetVector("_UVScale");
    const Color c = picture->Sample((x * flip.x + 1.0f) * 0.5f, (y * flip.y + 1.0f) * 0.5f, engine::FilterMode::Bilinear);
    const Color tint = m.color();
    if (!colored) return c * tint;
    const float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return Color(tint.r * luminance, tint.g * luminance, tint.b * luminance, tint.a * c.a);
}

engine::ShaderDesc DecalShader() {
    engine::ShaderDesc d;
    d.cull = engine::CullMode::Off;
    d.blend = engine::BlendMode::Over;
    d.depthWrite = false;
    d.properties = {"_MainTex", "_OrginalText", "far_inv", "MV", "MVP", "_DBTex", "_Outline", "_PixelSize",
                    "_Color", "_UVScale", "_IsMirror"};
    d.vertex = [](const engine::VertexInput& in) {
        const engine::Material& m = *in.material;
        engine::VertexOutput out;
        out.clip = Vector4(in.uv.x * 2.0f - 1.0f, in.uv.y * 2.0f - 1.0f, 0.0f, 1.0f);
        const Vector4 box = m.GetMatrix("MVP") * Point(in.position);
        const float w = box.w != 0.0f ? box.w : 1.0f;
        out.varyings[0] = Vector4(box.x / w, box.y / w, box.z / w, 1.0f);
        const Vector4 view = m.GetMatrix("MV") * Point(in.position);
        out.varyings[1] = Vector4(-view.z * m.GetFloat("far_inv"), 0, 0, 0);
        return out;
    };
    d.passes = {[](const engine::ShaderInput& in) { return DecalTexel(in, false); },
                [](const engine::ShaderInput& in) { return DecalTexel(in, true); }};
    return d;
}

engine::ShaderDesc BlitShader(engine::BlendMode blend, engine::ShaderPass pass) {
    engine::ShaderDesc d;
    d.cull = engine::CullMode::Off;
    d.blend = blend;
    d.depthWrite = false;
    d.properties = {"_MainTex", "_Color"};
    d.passes = {std::move(pass)};
    return d;
}

Color Source(const engine::ShaderInput& in) { return in.source ? in.source->Sample(in.u, in.v) : Color::clear(); }

} // namespace

void RegisterPaintShaders() {
    engine::Shader::Register("TTT/TextureProjectorD", DepthShader());
    engine::Shader::Register("TTT/TextureProjector", DecalShader());
    // The body texture tinted by the body colour, opaque.
    engine::Shader::Register("Tolmek/BlitColor", BlitShader(engine::BlendMode::Opaque, [](const engine::ShaderInput& in) {
        const Color s = Source(in);
        const Color body = in.material ? in.material->color() : Color::white();
        return Color(s.r * body.r, s.g * body.g, s.b * body.b, 1.0f);
    }));
    // A cached layer laid over the target.
    engine::Shader::Register("Tolmek/BlitColor2", BlitShader(engine::BlendMode::Over, Source));
    auto nothing = [](const engine::ShaderInput& in) {
        in.discard = true;
        return Color::clear();
    };
    engine::Shader::Register("Tolmek/BlitColor_Alpha1", BlitShader(engine::BlendMode::Opaque, nothing));
    engine::Shader::Register("Tolmek/BlitColor_Alpha0", BlitShader(engine::BlendMode::Opaque, nothing));
}

} // namespace content
