/*
 * Makes simple meshes, pictures and materials in code and hangs them on game objects, so a level
 * can be drawn without asset files. PixelOf gives the colour of one pixel; MakePicture runs it
 * over a square texture, and the material functions attach that texture when a picture is asked
 * for. Show dresses an existing object, Shape a new child, and Frame and Outline are built from
 * Shape calls. Nothing is cached here: the mesh functions and MakePicture make a new object per
 * call, so callers share one by passing the same pointer on.
 */
#include "content/TestLevelLooks.h"
#include "content/ContentObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace content::level_looks {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

// The plank pattern in PixelOf counts in pixels and is laid out for 64, so its 16 and 64 have to
// change with this.
constexpr int kPictureSize = 64;
constexpr float kPi = 3.14159265f;

// A repeatable value in [0, 1) for a pixel.
float Noise(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits divided by 65536 reach at most 65535 / 65536, so 1 is never returned.
    return static_cast<float>(h & 0xffffu) / 65536.0f;
}

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

// Triangle a, b, c wound the way the renderer takes as facing outward (as the engine's quad
// winds its front: (b - a) x (c - a) along the outward normal).
void Triangle(const Mesh& m, std::vector<int>& tris, int a, int b, int c, Vector3 outward) {
    // The indices must refer to vertices already stored in the mesh. A negative dot product means
    // the order faces inward, and swapping b and c reverses it, so callers may pass corners in
    // either order.
    const Vector3 n = Vector3::Cross(m.vertices[static_cast<std::size_t>(b)] - m.vertices[static_cast<std::size_t>(a)],
                                     m.vertices[static_cast<std::size_t>(c)] - m.vertices[static_cast<std::size_t>(a)]);
    if (Vector3::Dot(n, outward) < 0.0f) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
}

int Vertex(Mesh& m, Vector3 p, Vector3 normal, Vector2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(normal);
    m.uv.push_back(uv);
    return m.vertexCount() - 1;
}

Color PixelOf(Picture picture, int x, int y) {
    const float s = static_cast<float>(kPictureSize);
    // Samples at pixel centres, so u and v run from 0.0078 to 0.9922 and do not touch the border.
    const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
    switch (picture) {
    case Picture::Swirl: {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Three arms, twisted by the distance r. atan2 jumps by a full turn on one side, but times
        // 3 that is three whole sine periods, so no seam shows.
        const float wave = 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 3.0f + r * 28.0f);
        Color c = Mix(Color(0.28f, 0.05f, 0.55f, 1.0f), Color(0.25f, 0.95f, 1.0f, 1.0f), wave * wave);
        c.a = 0.88f;
        return c;
    }
    case Picture::Hazard:
    case Picture::Danger: {
        // Diagonal bands. Crossing the picture in u or v adds 4, an even number, so the stripes
        // meet when it is tiled. For u 0.3 and v 0.1 the value is 1.6: band 1, the dark one of
        // Hazard.
        const bool band = static_cast<int>(std::floor((u + v) * 4.0f)) % 2 == 0;
        if (picture == Picture::Hazard) return band ? Color(0.98f, 0.80f, 0.08f, 1.0f) : Color(0.08f, 0.08f, 0.08f, 1.0f);
        return band ? Color(0.85f, 0.10f, 0.08f, 1.0f) : Color(0.96f, 0.96f, 0.94f, 1.0f);
    }
    case Picture::Turf: {
        // Fine grain per pixel over coarser 4 x 4 patches; the weights add up to 1, so n stays
        // between 0 and 1.
        const float n = 0.6f * Noise(x, y, 1) + 0.4f * Noise(x / 4, y / 4, 2);
        return Mix(Color(0.16f, 0.38f, 0.12f, 1.0f), Color(0.36f, 0.62f, 0.22f, 1.0f), n);
    }
    case Picture::Planks: {
        const int plank = y / 16;
        // Each 16-row plank has a seam along its first row and one end joint, shifted by 23 pixels
        // per plank: at x 0, 41, 18 and 59 for planks 0 to 3.
        const bool joint = y % 16 == 0 || (x + plank * 23) % 64 == 0;
        const float grain = 0.15f * std::sin(static_cast<float>(x) * 0.35f + static_cast<float>(plank) * 1.7f) + 0.1f * Noise(x, y, 3);
        const Color wood = Mix(Color(0.55f, 0.36f, 0.18f, 1.0f), Color(0.74f, 0.53f, 0.30f, 1.0f), 0.5f + grain);
        return joint ? Color(0.25f, 0.15f, 0.07f, 1.0f) : wood;
    }
    case Picture::Glass: {
        // Brightest on the slanted line u = 0.6 v + 0.3 and gone about 0.11 to either side of it
        // in u.
        const float streak = std::max(0.0f, 1.0f - std::abs(u - v * 0.6f - 0.3f) * 9.0f);
        Color c = Mix(Color(0.62f, 0.82f, 0.95f, 1.0f), Color::white(), streak);
        c.a = 0.45f + 0.4f * streak;
        return c;
    }
    case Picture::NosBadge: {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > 0.48f) return Color(0.0f, 0.0f, 0.0f, 0.0f);
        if (r > 0.40f) return Color::white();
        // A bolt: two slanted bars meeting in the middle.
        const bool upper = dy > 0.0f && std::abs(dx - dy * 0.5f + 0.04f) < 0.07f && dy < 0.3f;
        // The lower bar is the upper one turned half round: at dy 0.2 the upper is centred on dx
        // 0.06, at dy -0.2 the lower on dx -0.06.
        const bool lower = dy <= 0.0f && std::abs(dx - dy * 0.5f - 0.04f) < 0.07f && dy > -0.3f;
        const bool middle = std::abs(dy) < 0.05f && std::abs(dx) < 0.12f;
        if (upper || lower || middle) return Color(0.95f, 0.98f, 1.0f, 1.0f);
        return Mix(Color(0.10f, 0.30f, 0.95f, 1.0f), Color(0.25f, 0.60f, 1.0f, 1.0f), 1.0f - r * 2.2f);
    }
    case Picture::ConeBands:
        return v > 0.45f && v < 0.65f ? Color(0.96f, 0.96f, 0.96f, 1.0f) : Color::white();
    case Picture::Pad: {
        const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
        return edge < 0.12f ? Color::white() : Color(0.18f, 0.22f, 0.26f, 1.0f);
    }
    }
    return Color::white();
}


} // namespace

std::shared_ptr<Mesh> Box(Vector3 size, Vector3 centre, float tile) {
    auto m = std::make_shared<Mesh>(Mesh::Cube());
    for (std::size_t i = 0; i < m->vertices.size(); ++i) {
        const Vector3 v = m->vertices[i];
        m->vertices[i] = Vector3(v.x * size.x, v.y * size.y, v.z * size.z) + centre;
        if (tile <= 0.0f) continue;
        // The cube's faces run along x (or z on the x faces) and up y (or z on the y faces).
        const Vector3 n = m->normals[i];
        // For size (20, 0.2, 20) and tile 5, coordinates on the top are multiplied by 4 both ways,
        // while on an x face they are multiplied by 4 along z and 0.04 up.
        const float across = std::abs(n.x) > 0.5f ? size.z : size.x;
        const float up = std::abs(n.y) > 0.5f ? size.z : size.y;
        m->uv[i] = Vector2(m->uv[i].x * across / tile, m->uv[i].y * up / tile);
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    auto m = std::make_shared<Mesh>(Mesh::Quad());
    for (Vector3& v : m->vertices) v = Vector3(v.x * width, v.y * height, v.z);
    m->RecalculateBounds();
    return m;
}

// Stands on y 0 with its tip at height, unlike Box, which is centred by default. The sides share
// no vertices, so each is shaded flat with its own normal.
std::shared_ptr<Mesh> Cone(float radius, float height, int sides) {
    auto m = std::make_shared<Mesh>();
    std::vector<int> tris;
    const Vector3 tip(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 p0(radius * std::cos(a0), 0.0f, radius * std::sin(a0));
        const Vector3 p1(radius * std::cos(a1), 0.0f, radius * std::sin(a1));
        const float mid = (a0 + a1) * 0.5f;
        // Perpendicular to the slope at the side's middle angle. For radius 0.35 and height 0.9 it
        // points about 0.93 outward and 0.36 up.
        const Vector3 normal = Vector3(std::cos(mid) * height, radius, std::sin(mid) * height).normalized();
        const float u0 = static_cast<float>(i) / static_cast<float>(sides), u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
        const int a = Vertex(*m, p0, normal, {u0, 0.0f});
        const int b = Vertex(*m, p1, normal, {u1, 0.0f});
        const int c = Vertex(*m, tip, normal, {(u0 + u1) * 0.5f, 1.0f});
        Triangle(*m, tris, a, b, c, normal);
        // The foot's corners are added again because here they need a normal pointing down.
        const int d = Vertex(*m, p0, Vector3::down(), {u0, 0.0f});
        const int e = Vertex(*m, p1, Vector3::down(), {u1, 0.0f});
        const int f = Vertex(*m, Vector3::zero(), Vector3::down(), {0.5f, 0.0f});
        Triangle(*m, tris, d, e, f, Vector3::down());
    }
    m->SetTriangles(std::move(tris));
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<engine::Texture2D> MakePicture(Picture picture) {
    auto texture = std::make_shared<engine::Texture2D>(kPictureSize, kPictureSize);
    std::vector<Color> pixels;
    pixels.reserve(static_cast<std::size_t>(kPictureSize * kPictureSize));
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) pixels.push_back(PixelOf(picture, x, y));
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

std::shared_ptr<engine::Material> Lit(Color colour, Picture picture) {
    auto m = Lit(colour);
    m->SetMainTexture(MakePicture(picture));
    return m;
}

std::shared_ptr<engine::Material> Lit(Color colour) { return ColourMaterial("Diffuse", colour); }
std::shared_ptr<engine::Material> Glow(Color colour) { return ColourMaterial("Unlit/Color", colour); }

std::shared_ptr<engine::Material> SeeThrough(Color colour, Picture picture) {
    auto m = SeeThrough(colour);
    m->SetMainTexture(MakePicture(picture));
    return m;
}

std::shared_ptr<engine::Material> SeeThrough(Color colour) { return ColourMaterial("Unlit/Transparent Colored", colour); }
std::shared_ptr<engine::Material> Additive(Color colour) { return ColourMaterial("Particles/Additive", colour); }

engine::MeshRenderer* Show(engine::GameObject* g, std::shared_ptr<Mesh> mesh, std::shared_ptr<engine::Material> material) {
    // Reuses components already there, so a second call swaps the look instead of adding another
    // renderer.
    auto* filter = g->GetComponent<engine::MeshFilter>();
    if (!filter) filter = g->AddComponent<engine::MeshFilter>();
    filter->sharedMesh = std::move(mesh);
    auto* renderer = g->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = g->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    renderer->castShadows = false;
    return renderer;
}

engine::GameObject* Shape(engine::GameObject* parent, const std::string& name, Vector3 local, std::shared_ptr<Mesh> mesh,
                          std::shared_ptr<engine::Material> material) {
    auto* g = engine::GameObject::Create(name);
    // Copied once, at creation; a later layer change on the parent is not followed here.
    g->SetLayer(parent->layer());
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    Show(g, std::move(mesh), std::move(material));
    return g;
}

void Frame(engine::GameObject* parent, float width, float height, float thickness, const std::shared_ptr<engine::Material>& material) {
    // Centres lie half a thickness outside the opening, which stays clear: for 6 x 3 and 0.5,
    // posts at x 3.25 either side and bars at y 1.75 above and below. The posts are 4 high and
    // fill the corners, so the bars need only the opening's width.
    const float x = (width + thickness) * 0.5f, y = (height + thickness) * 0.5f;
    auto post = Box(Vector3(thickness, height + 2.0f * thickness, thickness));
    auto bar = Box(Vector3(width, thickness, thickness));
    Shape(parent, "FrameLeft", Vector3(-x, 0.0f, 0.0f), post, material);
    Shape(parent, "FrameRight", Vector3(x, 0.0f, 0.0f), post, material);
    Shape(parent, "FrameTop", Vector3(0.0f, y, 0.0f), bar, material);
    Shape(parent, "FrameBottom", Vector3(0.0f, -y, 0.0f), bar, material);
}

void Outline(engine::GameObject* parent, float width, float depth, float y, const std::shared_ptr<engine::Material>& material) {
    constexpr float kLine = 0.3f, kHeight = 0.03f;
    auto along = Box(Vector3(width, kHeight, kLine));
    auto across = Box(Vector3(kLine, kHeight, depth));
    // Each line is centred on an edge, so half of its 0.3 width, 0.15, lies outside the given
    // area.
    Shape(parent, "LineNear", Vector3(0.0f, y, -depth * 0.5f), along, material);
    Shape(parent, "LineFar", Vector3(0.0f, y, depth * 0.5f), along, material);
    Shape(parent, "LineLeft", Vector3(-width * 0.5f, y, 0.0f), across, material);
    Shape(parent, "LineRight", Vector3(width * 0.5f, y, 0.0f), across, material);
}

} // namespace content::level_looks
