/*
 * Draws one sub-mesh into a texture on the CPU. DrawMesh fetches, lights and transforms each
 * triangle's vertices to clip space, ClipNear cuts off what lies behind the near plane, and the
 * remaining polygon is divided by w, mapped to the viewport and handed to DrawTriangle as a fan.
 * DrawTriangle then tests, shades and blends pixel by pixel. Clipping has to come before the
 * division, since a w of zero or below would throw points to the wrong place on screen.
 */
#include "engine/render/MeshRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A vertex before the division by w. Its values vary linearly along an edge in clip space, so Lerp
// can cut an edge with one factor for all of them.
struct ClipVertex {
    Vector4 pos;
    Vector2 uv;
    Color color;
    Vector3 normal;
    Vector4 var[2];
};

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {Vector4::LerpUnclamped(a.pos, b.pos, t), Vector2::LerpUnclamped(a.uv, b.uv, t),
            Color::LerpUnclamped(a.color, b.color, t), Vector3::LerpUnclamped(a.normal, b.normal, t),
            {Vector4::LerpUnclamped(a.var[0], b.var[0], t), Vector4::LerpUnclamped(a.var[1], b.var[1], t)}};
}

// Keeps the part of the polygon in front of the near plane (z > -w).
int ClipNear(const ClipVertex* in, int n, ClipVertex* out) {
    // Walks the edges in order, which keeps the winding. One plane adds at most one corner to a
    // triangle, so out needs room for n + 1. An edge is cut only when its ends lie on different
    // sides, so da - db is not zero: da = 1 and db = -3 cut at t = 0.25.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        float da = a.pos.z + a.pos.w, db = b.pos.z + b.pos.w;
        if (da >= 0.0f) out[m++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) out[m++] = Lerp(a, b, da / (da - db));
    }
    return m;
}

// A vertex after the division. Values divided by w are linear across the screen, and invW lets
// each pixel undo the division; z is already divided.
struct Screen3 {
    float x, y, z, invW;
    Vector2 uvw;    // uv / w
    Color cw;       // colour / w
    Vector3 nw;
    Vector4 varw[2];
};

void DrawTriangle(Texture& target, std::vector<float>* depth, const Rect& vp, const Screen3& a, const Screen3& b,
                  const Screen3& c, const Material& material, const Shader* shader, int pass, const ShaderDesc& desc) {
    // Twice the signed area: (0,0), (0,10), (10,0) give -100, a front. Zero has to leave here,
    // before the division by it.
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (area == 0.0f) return;
    // Clockwise on screen (negative area with y up) faces the camera, as meshes wind their fronts.
    bool front = area < 0.0f;
    if (desc.cull == CullMode::Back && !front) return;
    if (desc.cull == CullMode::Front && front) return;
    int minX = std::max(static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))), static_cast<int>(vp.x));
    int maxX = std::min(static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))), static_cast<int>(vp.xMax()) - 1);
    int minY = std::max(static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))), static_cast<int>(vp.y));
    int maxY = std::min(static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))), static_cast<int>(vp.yMax()) - 1);
    minX = std::max(minX, 0);
    minY = std::max(minY, 0);
    maxX = std::min(maxX, target.width() - 1);
    maxY = std::min(maxY, target.height() - 1);
    if (minX > maxX || minY > maxY) return;
    auto& px = target.mutablePixels();
    // Keeps the area's sign, so the weights are positive inside for both windings. In the triangle
    // (0,0), (0,10), (10,0), the pixel centre (2.5, 2.5) gets weights 0.5, 0.25 and 0.25.
    const float inv = 1.0f / area;
    for (int y = minY; y <= maxY; ++y) {
        float py = y + 0.5f;
        for (int x = minX; x <= maxX; ++x) {
            float pxf = x + 0.5f;
            float w0 = ((b.x - pxf) * (c.y - py) - (c.x - pxf) * (b.y - py)) * inv;
            float w1 = ((c.x - pxf) * (a.y - py) - (a.x - pxf) * (c.y - py)) * inv;
            float w2 = 1.0f - w0 - w1;
            // A little slack so pixels on an edge shared by two triangles are not lost to rounding.
            constexpr float kEdge = -1e-5f;
            if (w0 < kEdge || w1 < kEdge || w2 < kEdge) continue;
            float z = w0 * a.z + w1 * b.z + w2 * c.z;
            std::size_t idx = static_cast<std::size_t>(y) * target.width() + x;
            if (depth) {
                // Equal depth passes, so a later draw of the same surface lands on top of the
                // earlier one.
                if (z > (*depth)[idx] || z < 0.0f) continue;
            }
            float iw = w0 * a.invW + w1 * b.invW + w2 * c.invW;
            // Recovers w at this pixel. Halfway between w = 1 with u = 0 and w = 3 with u = 1, iw
            // is 2/3 and u becomes (1/6) * 1.5 = 0.25, not 0.5.
            float wInv = iw != 0.0f ? 1.0f / iw : 0.0f;
            ShaderInput in;
            in.material = &material;
            in.u = (w0 * a.uvw.x + w1 * b.uvw.x + w2 * c.uvw.x) * wInv;
            in.v = (w0 * a.uvw.y + w1 * b.uvw.y + w2 * c.uvw.y) * wInv;
            in.vertexColor = (a.cw * w0 + b.cw * w1 + c.cw * w2) * wInv;
            in.normal = (a.nw * w0 + b.nw * w1 + c.nw * w2) * wInv;
            if (desc.vertex)
                for (int k = 0; k < 2; ++k) in.varyings[k] = (a.varw[k] * w0 + b.varw[k] * w1 + c.varw[k] * w2) * wInv;
            Color col = shader ? shader->Shade(pass, in) : Shader::Unlit(in);
            // Read only after shading, which may set it; a discarded pixel leaves both colour and
            // depth untouched.
            if (in.discard) continue;
            px[idx] = desc.blend == BlendMode::Opaque ? Color32(col) : Shader::BlendPixel(col, px[idx], desc.blend);
            if (depth && desc.depthWrite) (*depth)[idx] = z;
        }
    }
}

} // namespace

void MeshRasterizer::DrawMesh(Texture& target, std::vector<float>* depth, const Rect& vp, const Matrix4x4& mvp,
                              const Mesh& mesh, int subMesh, const Material& material, int pass, const Matrix4x4* model,
                              int layer) {
    const auto& tris = mesh.GetTriangles(subMesh);
    const int n = mesh.vertexCount();
    // DrawTriangle indexes depth with the pixel's index, so a buffer of another size is dropped
    // and the mesh is drawn without a depth test.
    if (depth && depth->size() != target.pixels().size()) depth = nullptr;
    const Shader* shader = material.shader().get();
    ShaderDesc fallback;
    const ShaderDesc& desc = shader ? shader->desc() : fallback;
    // Gathered once for the whole call. Without a model matrix no lights are gathered, as the
    // lighting below dereferences it.
    const LightSet lights = desc.lit && model ? GatherLights(layer) : LightSet{};
    const Matrix4x4 normalMatrix = lights.count > 0 ? NormalMatrix(*model) : Matrix4x4::identity();
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        ClipVertex in[3];
        bool bad = false;
        for (int k = 0; k < 3; ++k) {
            int i = tris[t + k];
            // One bad index drops the whole triangle, while the rest of the mesh is still drawn.
            if (i < 0 || i >= n) { bad = true; break; }
            Vector3 p = mesh.vertices[i];
            in[k].uv = i < static_cast<int>(mesh.uv.size()) ? mesh.uv[i] : Vector2();
            in[k].color = i < static_cast<int>(mesh.colors.size()) ? mesh.colors[i] : Color::white();
            in[k].normal = i < static_cast<int>(mesh.normals.size()) ? mesh.normals[i] : Vector3();
            // Light is multiplied into the vertex colour and so reaches the pixels by
            // interpolation, through vertexColor.
            if (lights.count > 0)
                in[k].color = in[k].color * LightVertex(lights, model->MultiplyPoint3x4(p), normalMatrix.MultiplyVector(in[k].normal));
            if (desc.vertex) {
                VertexInput vin;
                vin.material = &material;
                vin.position = p;
                vin.uv = in[k].uv;
                vin.normal = in[k].normal;
                vin.mvp = mvp;
                VertexOutput out = desc.vertex(vin);
                in[k].pos = out.clip;
                in[k].var[0] = out.varyings[0];
                in[k].var[1] = out.varyings[1];
            } else {
                in[k].pos = mvp * Vector4(p.x, p.y, p.z, 1.0f);
            }
        }
        if (bad) continue;
        ClipVertex poly[4];
        int m = ClipNear(in, 3, poly);
        if (m < 3) continue;
        Screen3 s[4];
        for (int k = 0; k < m; ++k) {
            float w = poly[k].pos.w != 0.0f ? poly[k].pos.w : 1e-6f;
            float iw = 1.0f / w;
            // Maps -1..1 to the viewport: clip x = 1 with w = 2 is 0.5, which lands at 150 in a
            // viewport 200 wide starting at 0. Depth maps to 0..1, with the near plane at 0.
            s[k].x = vp.x + (poly[k].pos.x * iw + 1.0f) * 0.5f * vp.width;
            s[k].y = vp.y + (poly[k].pos.y * iw + 1.0f) * 0.5f * vp.height;
            s[k].z = (poly[k].pos.z * iw + 1.0f) * 0.5f;
            s[k].invW = iw;
            s[k].uvw = poly[k].uv * iw;
            s[k].cw = poly[k].color * iw;
            s[k].nw = poly[k].normal * iw;
            s[k].varw[0] = poly[k].var[0] * iw;
            s[k].varw[1] = poly[k].var[1] * iw;
        }
        // Four corners give the triangles 0 1 2 and 0 2 3, both wound like the original.
        for (int k = 1; k + 1 < m; ++k) DrawTriangle(target, depth, vp, s[0], s[k], s[k + 1], material, shader, pass, desc);
    }
    target.Touch();
}

} // namespace engine
