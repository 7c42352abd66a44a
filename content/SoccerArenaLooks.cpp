/*
 * Draws the arena that the colliders only bound: striped pitch and markings, walls with team
 * boards, ceiling beams, goals with nets, light, sky, the ball and ground shadows.
 * BuildSoccerArenaLooks lays the fixed parts once under one root, from a few shared meshes and
 * materials and without colliders. Two behaviours on that root do the rest: ArenaSky sets up the
 * cameras at start, and ArenaBlobs checks every late frame for cars still lacking a shadow.
 * AddSoccerBallLooks dresses a ball separately and shares the GroundBlob behaviour with the cars.
 */
#include "content/SoccerArenaLooks.h"
#include "content/ContentObjects.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/HudLayout.h"
#include "content/SoccerArena.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/GameSession.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kHalfWidth = kPitchWidth / 2.0f;
constexpr float kHalfLength = kPitchLength / 2.0f;
constexpr float kLineWidth = 0.5f;
// Markings lie 3 cm above the grass, whose top is at 0, so the two surfaces do not flicker through
// each other.
constexpr float kLineTop = 0.03f;
constexpr int kStripes = 12;
constexpr float kBoardHeight = 2.0f;
// Divides both the 120 m width and the 180 m length evenly, so the outermost beams fall on the
// walls.
constexpr float kBeamPitch = 20.0f;
// Divides the goal's 20 m width and its 8 m height and depth, so the bars end exactly at its
// edges.
constexpr float kNetPitch = 2.0f;
constexpr float kNetBar = 0.12f;
constexpr float kPostWidth = 0.4f;
// A blob is this much wider than its owner's footprint on the ground and fades out by kBlobFade m up.
constexpr float kCarBlobWidth = 2.6f, kCarBlobLength = 5.0f;
constexpr float kBlobFade = 14.0f;
// Above kLineTop, so a blob also darkens the lines it passes over.
constexpr float kBlobY = 0.05f;
// Boxes thinner than kThinBox are drawn in pieces of at most kPieceLength.
constexpr float kThinBox = 3.0f, kPieceLength = 8.0f;

std::shared_ptr<engine::Material> Lit(Color colour) { return ColourMaterial("Diffuse", colour); }
// The transparent shader lets the colour's alpha count, which GroundBlob relies on to fade.
std::shared_ptr<engine::Material> Shade(Color colour) { return ColourMaterial("Unlit/Transparent Colored", colour); }

// The top face alone of a unit cube: ground pieces show nothing else, and their long thin
// sides would cost the rasteriser most.
std::shared_ptr<engine::Mesh> TopFace() {
    // The face sits at y 0.5, where a unit cube has its top, so a scaled piece has its surface at
    // the same height as a Block of equal centre and size.
    auto m = std::make_shared<engine::Mesh>();
    m->vertices = {{-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}};
    m->normals.assign(4, Vector3::up());
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->SetTriangles({0, 1, 2, 0, 2, 3});   // clockwise seen from above
    m->RecalculateBounds();
    return m;
}

// One palette serves a whole build: pieces of a kind share their mesh and material, so changing a
// material later recolours all of them.
struct Palette {
    std::shared_ptr<engine::Mesh> cube = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    std::shared_ptr<engine::Mesh> top = TopFace();
    std::shared_ptr<engine::Material> grass = Lit({0.20f, 0.50f, 0.22f, 1.0f});
    std::shared_ptr<engine::Material> grassLight = Lit({0.25f, 0.58f, 0.27f, 1.0f});
    std::shared_ptr<engine::Material> boxFloor = Lit({0.16f, 0.36f, 0.18f, 1.0f});
    std::shared_ptr<engine::Material> line = Lit({0.94f, 0.94f, 0.92f, 1.0f});
    std::shared_ptr<engine::Material> wall = Lit({0.52f, 0.57f, 0.66f, 1.0f});
    std::shared_ptr<engine::Material> beam = Lit({0.30f, 0.32f, 0.38f, 1.0f});
    std::shared_ptr<engine::Material> rim = Lit({0.95f, 0.62f, 0.12f, 1.0f});
    std::shared_ptr<engine::Material> red = Lit({0.78f, 0.16f, 0.14f, 1.0f});
    std::shared_ptr<engine::Material> blue = Lit({0.14f, 0.32f, 0.80f, 1.0f});
    std::shared_ptr<engine::Material> post = Lit({0.97f, 0.97f, 0.97f, 1.0f});
    std::shared_ptr<engine::Material> net = Lit({0.85f, 0.87f, 0.90f, 1.0f});
};

// The meshes are one unit across, so the local scale is the size in metres, provided the parent
// itself is unscaled.
GameObject* Piece(GameObject* parent, const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& material,
                  Vector3 centre, Vector3 size, float yaw) {
    GameObject* g = GameObject::Create("Look");
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(centre);
    if (yaw != 0.0f) g->transform()->SetLocalRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    g->transform()->SetLocalScale(size);
    g->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto* renderer = g->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    renderer->castShadows = false;
    return g;
}

// A box of that size centred at `centre` under `parent`, drawn in `material`. A long thin box
// is cut into short pieces: the CPU rasteriser walks each triangle's screen rectangle, and a
// long thin triangle's rectangle is mostly empty.
void Shape(GameObject* parent, const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& material,
           Vector3 centre, Vector3 size, float yaw) {
    const bool alongX = size.x >= size.z;
    const float length = alongX ? size.x : size.z;
    // The larger side of the cross-section decides. A wall panel 0.6 m thick but 30 m high counts
    // as 30 and stays whole, while a marking 0.5 m wide and 0.02 m high counts as 0.5 and is cut.
    const float thick = std::max(std::min(size.x, size.z), size.y);
    // A touchline 177.5 m long gives 22.2, rounded up to 23 pieces of about 7.7 m. A bar of
    // exactly 8 m is not cut.
    const int pieces = thick < kThinBox && length > kPieceLength ? static_cast<int>(std::ceil(length / kPieceLength)) : 1;
    const Quaternion turn = Quaternion::Euler(0.0f, yaw, 0.0f);
    // The cuts follow the box's own long side after the turn, so a slanted line's pieces stay in a
    // row.
    const Vector3 axis = turn * (alongX ? Vector3::right() : Vector3::forward());
    const float piece = length / static_cast<float>(pieces);
    // The long side becomes one piece plus 1 cm, a small overlap that keeps gaps from showing at
    // the joints.
    Vector3 pieceSize = size;
    (alongX ? pieceSize.x : pieceSize.z) = piece + 0.01f;
    for (int i = 0; i < pieces; ++i) {
        // Centre of piece i measured from the middle of the box: 20 m in three pieces gives about
        // -6.67, 0 and 6.67.
        const float offset = -length / 2.0f + piece * (static_cast<float>(i) + 0.5f);
        Piece(parent, mesh, material, centre + axis * offset, pieceSize, yaw);
    }
}

void Block(GameObject* parent, const Palette& p, const std::shared_ptr<engine::Material>& material, Vector3 centre,
           Vector3 size, float yaw = 0.0f) {
    Shape(parent, p.cube, material, centre, size, yaw);
}

// A flat piece of ground whose top lies at `top`.
void Ground(GameObject* parent, const Palette& p, const std::shared_ptr<engine::Material>& material, Vector3 centre,
            Vector3 size, float yaw = 0.0f) {
    // The surface lies at centre.y + size.y / 2: a centre at -0.05 with a height of 0.1 puts it at
    // y 0.
    Shape(parent, p.top, material, centre, size, yaw);
}

// A flat line on the pitch from a to b (ground points).
void Line(GameObject* root, const Palette& p, Vector3 a, Vector3 b) {
    const Vector3 along = b - a;
    // The angle is taken from +z towards +x, since the strip's length lies along its local z: a
    // line running along +x gets 90 degrees.
    const float yaw = std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
    // The strip is longer than the distance by one line width, a quarter metre past each end, so
    // two lines meeting at a corner fill it. If a equals b, a half-metre square is left.
    Ground(root, p, p.line, (a + b) * 0.5f + Vector3(0.0f, kLineTop - 0.01f, 0.0f), Vector3(kLineWidth, 0.02f, along.magnitude() + kLineWidth), yaw);
}

// Straight chords stand in for the arc: the centre circle, radius 15 in 28 segments, has chords of
// about 3.4 m. The last one ends at a full turn and so closes on the first.
void Circle(GameObject* root, const Palette& p, Vector3 centre, float radius, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * engine::Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        Line(root, p, centre + Vector3(std::cos(a0), 0.0f, std::sin(a0)) * radius, centre + Vector3(std::cos(a1), 0.0f, std::sin(a1)) * radius);
    }
}

void Pitch(GameObject* root, const Palette& p, const SoccerArenaLook& look) {
    // 180 / 12 = 15 m per stripe; the first is centred at z -82.5 and the light grass falls on the
    // even ones.
    const float stripe = kPitchLength / kStripes;
    for (int i = 0; i < kStripes; ++i) {
        const float z = -kHalfLength + stripe * (static_cast<float>(i) + 0.5f);
        Ground(root, p, i % 2 ? p.grass : p.grassLight, Vector3(0.0f, -0.05f, z), Vector3(kPitchWidth, 0.1f, stripe));
    }
    // The painted border is 1.5 m inside the walls, at x +-58.5 and z +-88.5. The goal line that
    // the triggers are measured from stays at z +-90.
    const float edge = 1.5f;
    const float x = kHalfWidth - edge, z = kHalfLength - edge;
    Line(root, p, Vector3(-x, 0, -z), Vector3(x, 0, -z));
    Line(root, p, Vector3(-x, 0, z), Vector3(x, 0, z));
    Line(root, p, Vector3(-x, 0, -z), Vector3(-x, 0, z));
    Line(root, p, Vector3(x, 0, -z), Vector3(x, 0, z));
    Line(root, p, Vector3(-x, 0, 0), Vector3(x, 0, 0));
    Circle(root, p, Vector3::zero(), 15.0f, 28);
    Ground(root, p, p.line, Vector3(0.0f, kLineTop - 0.01f, 0.0f), Vector3(1.6f, 0.02f, 1.6f));
    // The box in front of each goal.
    for (float m : look.mouths) {
        for (float side : {-1.0f, 1.0f}) {
            // The box runs from the painted end line to 18 m in front of it, z 88.5 to 70.5, and
            // is 40 m wide. In the capture layout the two boxes of an end span x -50 to -10 and 10
            // to 50, so they stay apart.
            const float line = side * z, front = side * (z - 18.0f);
            const float w = kGoalWidth / 2.0f + 10.0f;
            Line(root, p, Vector3(m - w, 0, front), Vector3(m + w, 0, front));
            Line(root, p, Vector3(m - w, 0, line), Vector3(m - w, 0, front));
            Line(root, p, Vector3(m + w, 0, line), Vector3(m + w, 0, front));
        }
    }
}

// Wall panels in the walls' own places, a team board along their foot and a rim at the ceiling.
void Walls(GameObject* root, const Palette& p, const SoccerArenaLook& look) {
    const float t = 0.6f;
    for (float side : {-1.0f, 1.0f}) {
        // Offset by half the panel's thickness, so the visible face is at x +-60, flush with the
        // collider's inner face.
        const float x = side * (kHalfWidth + t / 2.0f);
        Block(root, p, p.wall, Vector3(x, kPitchHeight / 2.0f, 0.0f), Vector3(t, kPitchHeight, kPitchLength));
        for (float half : {-1.0f, 1.0f}) {
            // The boards stand 5 cm inside the panels, and the rims further up 10 cm, so no two
            // faces share a plane and flicker. The red half is at -z, the end of the red goals.
            Block(root, p, half < 0.0f ? p.red : p.blue, Vector3(x - side * 0.05f, kBoardHeight / 2.0f, half * kHalfLength / 2.0f),
                  Vector3(t, kBoardHeight, kHalfLength));
        }
        Block(root, p, p.rim, Vector3(x - side * 0.1f, kPitchHeight - 0.5f, 0.0f), Vector3(t, 1.0f, kPitchLength));
    }
    for (float side : {-1.0f, 1.0f}) {
        const float z = side * (kHalfLength + t / 2.0f);
        const auto& team = side < 0.0f ? p.red : p.blue;
        float from = -kHalfWidth;
        // Draws a stretch of end wall with its team board. An empty stretch is skipped, as when a
        // mouth begins where the last one ended.
        auto panel = [&](float a, float b) {
            if (b - a <= 0.0f) return;
            Block(root, p, p.wall, Vector3((a + b) / 2.0f, kPitchHeight / 2.0f, z), Vector3(b - a, kPitchHeight, t));
            Block(root, p, team, Vector3((a + b) / 2.0f, kBoardHeight / 2.0f, z - side * 0.05f), Vector3(b - a, kBoardHeight, t));
        };
        // The same west-to-east sweep as the colliders' EndWall, so the mouths must arrive in
        // ascending x. The part above an opening gets no board, since boards belong at the foot of
        // the wall.
        for (float m : look.mouths) {
            panel(from, m - kGoalWidth / 2.0f);
            const float lintel = kPitchHeight - kGoalHeight;
            Block(root, p, p.wall, Vector3(m, kGoalHeight + lintel / 2.0f, z), Vector3(kGoalWidth, lintel, t));
            from = m + kGoalWidth / 2.0f;
        }
        panel(from, kHalfWidth);
        Block(root, p, p.rim, Vector3(0.0f, kPitchHeight - 0.5f, z - side * 0.1f), Vector3(kPitchWidth, 1.0f, t));
    }
}

// The ceiling is a frame of beams: the limit reads and the sky shows through.
void Ceiling(GameObject* root, const Palette& p) {
    // Beams 0.6 m high centred at 30.3 have their underside at 30, level with the collider a car
    // or ball hits.
    const float y = kPitchHeight + 0.3f;
    // The extra centimetre in the limit keeps the last beam if the running sum lands slightly past
    // the wall. That gives 7 beams lengthwise and 10 across.
    for (float x = -kHalfWidth; x <= kHalfWidth + 0.01f; x += kBeamPitch)
        Block(root, p, p.beam, Vector3(x, y, 0.0f), Vector3(0.8f, 0.6f, kPitchLength));
    for (float z = -kHalfLength; z <= kHalfLength + 0.01f; z += kBeamPitch)
        Block(root, p, p.beam, Vector3(0.0f, y, z), Vector3(kPitchWidth, 0.6f, 0.8f));
}

// Posts and crossbar in the team's colour trim, the box's floor, and a net of thin bars on the
// back, the sides and the roof.
void GoalLooks(GameObject* root, const Palette& p, float m, float side) {
    // Side -1 is red's end, with the line at -90 and the back at -98; adding side times a distance
    // moves away from the pitch.
    const float line = side * kHalfLength;
    const float back = line + side * kGoalDepth;
    const float half = kGoalWidth / 2.0f;
    const auto& team = side < 0.0f ? p.red : p.blue;
    // Its top is 1 cm above the level of the grass, so the box floor shows over anything lying at
    // y 0.
    Ground(root, p, p.boxFloor, Vector3(m, -0.04f, (line + back) / 2.0f), Vector3(kGoalWidth, 0.1f, kGoalDepth));
    for (float x : {m - half, m + half}) Block(root, p, p.post, Vector3(x, kGoalHeight / 2.0f, line), Vector3(kPostWidth, kGoalHeight, kPostWidth));
    // Longer than the mouth by one post width, so the bar covers the tops of both posts.
    Block(root, p, p.post, Vector3(m, kGoalHeight, line), Vector3(kGoalWidth + kPostWidth, kPostWidth, kPostWidth));
    Block(root, p, team, Vector3(m, kGoalHeight + 0.6f, line - side * 0.3f), Vector3(kGoalWidth, 0.8f, 0.1f));
    const float inset = 0.2f;
    // The net hangs 0.2 m in front of the collider's back face, so its bars are not buried in that
    // plane.
    const float netBack = back - side * inset;
    // Eleven positions from post to post; at each, one upright on the back and one roof bar
    // running towards the pitch.
    for (float x = m - half; x <= m + half + 0.01f; x += kNetPitch) {
        Block(root, p, p.net, Vector3(x, kGoalHeight / 2.0f, netBack), Vector3(kNetBar, kGoalHeight, kNetBar));
        Block(root, p, p.net, Vector3(x, kGoalHeight - inset, (line + netBack) / 2.0f), Vector3(kNetBar, kNetBar, kGoalDepth));
    }
    // Heights 2, 4, 6 and 8. The top one is lowered by the inset to 7.8, where it meets the roof
    // bars.
    for (float y = kNetPitch; y < kGoalHeight + 0.01f; y += kNetPitch)
        Block(root, p, p.net, Vector3(m, y - (y >= kGoalHeight ? inset : 0.0f), netBack), Vector3(kGoalWidth, kNetBar, kNetBar));
    for (float x : {m - half + inset, m + half - inset}) {
        for (float d = 0.0f; d <= kGoalDepth + 0.01f; d += kNetPitch)
            Block(root, p, p.net, Vector3(x, kGoalHeight / 2.0f, line + side * d), Vector3(kNetBar, kGoalHeight, kNetBar));
        // Stops below the goal's height, at 2, 4 and 6, because the roof net already closes the
        // top.
        for (float y = kNetPitch; y < kGoalHeight; y += kNetPitch)
            Block(root, p, p.net, Vector3(x, y, (line + netBack) / 2.0f), Vector3(kNetBar, kNetBar, kGoalDepth));
    }
    // Depths 2, 4 and 6: the crossbar stands at 0, and the back net's top bar closes the far edge.
    for (float d = kNetPitch; d < kGoalDepth; d += kNetPitch)
        Block(root, p, p.net, Vector3(m, kGoalHeight - inset, line + side * d), Vector3(kGoalWidth, kNetBar, kNetBar));
}

void Light(const SoccerArenaLook& look) {
    GameObject* sun = GameObject::Create("ArenaLight");
    sun->transform()->SetRotation(Quaternion::Euler(55.0f, -35.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = look.night ? 0.8f : 1.0f;
    light->color = look.night ? Color(0.82f, 0.88f, 1.0f, 1.0f) : Color(1.0f, 0.97f, 0.9f, 1.0f);
    // Ambient light is a global setting, not part of this scene's objects, so it is written for
    // day as well as night and does not carry over from the scene before.
    engine::RenderSettings::ambientLight = look.night ? Color(0.30f, 0.32f, 0.42f, 1.0f) : Color(0.45f, 0.48f, 0.55f, 1.0f);
}

// Once the scene is up: the world cameras clear to the sky, and a rig camera covered by its
// child's (which clears the frame after it) is told to draw nothing.
class ArenaSky : public engine::Behaviour {
public:
    Color sky;

protected:
    void OnStart() override {
        for (auto* camera : engine::FindObjectsOfType<engine::Camera>(true)) {
            // The mask has to match exactly, so cameras that draw other layers keep their
            // background and their mask.
            if (camera->cullingMask != kWorldCullingMask) continue;
            camera->backgroundColor = sky;
            for (auto* inner : camera->gameObject()->GetComponentsInChildren<engine::Camera>(true))
                if (inner != camera && inner->cullingMask == kWorldCullingMask) {
                    // A mask of 0 draws nothing, which saves rendering a view that is then
                    // cleared. Of world cameras nested in one another the innermost stays active,
                    // whichever order they are visited in.
                    camera->cullingMask = 0;
                    break;
                }
        }
    }
};

// A disc of unit diameter on the ground plane, facing up.
std::shared_ptr<engine::Mesh> Disc() {
    auto m = std::make_shared<engine::Mesh>();
        constexpr int kSides = 20;
        m->vertices.push_back(Vector3::zero());
        m->normals.push_back(Vector3::up());
        m->uv.push_back({0.5f, 0.5f});
        std::vector<int> tris;
        // A fan around vertex 0 with 20 rim vertices. The modulo joins the last triangle back to
        // the first rim vertex: i = 19 gives 0, 1, 20.
        for (int i = 0; i < kSides; ++i) {
            const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kSides;
            m->vertices.push_back(Vector3(std::cos(a), 0.0f, std::sin(a)) * 0.5f);
            m->normals.push_back(Vector3::up());
            m->uv.push_back({0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
            // Clockwise seen from above.
            tris.insert(tris.end(), {0, 1 + (i + 1) % kSides, 1 + i});
        }
        m->SetTriangles(std::move(tris));
        m->RecalculateBounds();
        return m;
}

// A sphere of unit diameter, its fronts facing out, with alternating panels in its uv.
std::shared_ptr<engine::Mesh> Sphere() {
        auto m = std::make_shared<engine::Mesh>();
        constexpr int kRings = 10, kSegments = 16;
        for (int r = 0; r <= kRings; ++r) {
            const float lat = engine::Mathf::PI * static_cast<float>(r) / kRings;
            // The seam's vertices occur twice, with u 0 and u 1, so the texture does not run
            // backwards across the last segment. That makes 17 vertices per ring and 187 in all.
            for (int s = 0; s <= kSegments; ++s) {
                const float lon = 2.0f * engine::Mathf::PI * static_cast<float>(s) / kSegments;
                const Vector3 n(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
                m->vertices.push_back(n * 0.5f);
                m->normals.push_back(n);
                m->uv.push_back({static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings});
            }
        }
        std::vector<int> tris;
        // Swaps two corners when the triangle would face inwards, so the callers need not care
        // about winding.
        const auto add = [&](int a, int b, int c) {
            const Vector3 va = m->vertices[static_cast<std::size_t>(a)], vb = m->vertices[static_cast<std::size_t>(b)],
                          vc = m->vertices[static_cast<std::size_t>(c)];
            // The front's normal (b - a) x (c - a) points away from the centre.
            if (Vector3::Dot(Vector3::Cross(vb - va, vc - va), va + vb + vc) < 0.0f) std::swap(b, c);
            tris.insert(tris.end(), {a, b, c});
        };
        for (int r = 0; r < kRings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                // The four corners of a grid cell, i0 and i1 on this ring and i2 and i3 on the
                // next. On the first and last rows two corners fall together at a pole, so the
                // triangle without area is left out.
                const int i0 = r * (kSegments + 1) + s, i1 = i0 + 1, i2 = i0 + kSegments + 1, i3 = i2 + 1;
                if (r > 0) add(i0, i1, i2);
                if (r < kRings - 1) add(i1, i3, i2);
            }
        m->SetTriangles(std::move(tris));
        m->RecalculateBounds();
        return m;
}

std::shared_ptr<engine::Material> BallMaterial() {
    constexpr int kW = 16, kH = 8;
    auto texture = std::make_shared<engine::Texture2D>(kW, kH);
    std::vector<Color> px(static_cast<std::size_t>(kW * kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Panels of two by two texels, 8 around the ball, an even number so the pattern still
            // alternates across the seam. Rows 0 and 7 stay light to give plain caps at the poles,
            // where a checker would be pinched.
            const bool dark = ((x / 2) + (y / 2)) % 2 == 0 && y > 0 && y < kH - 1;
            px[static_cast<std::size_t>(y * kW + x)] = dark ? Color(0.12f, 0.12f, 0.14f, 1.0f) : Color(0.97f, 0.97f, 0.95f, 1.0f);
        }
    texture->SetPixels(px);
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
    m->SetMainTexture(texture);
    return m;
}

// Keeps a blob flat on the ground under its parent, smaller and fainter the higher the parent is.
class GroundBlob : public engine::Behaviour {
public:
    float width = 1.0f, length = 1.0f;
    std::shared_ptr<engine::Material> material;

protected:
    // Done in the late pass, to use where the owner ended up after the frame's ordinary updates. A
    // blob without a parent stays as it is.
    void OnLateFrame() override {
        engine::Transform* owner = transform()->parent();
        if (!owner) return;
        const Vector3 at = owner->position();
        // Height is measured from y 0, the pitch's surface, and an owner below it counts as
        // standing on it.
        const float height = std::max(0.0f, at.y);
        // At 7 m the fade is 0.5, giving size 0.8 and alpha 0.35. From 14 m up it is 0, and a
        // faint blob remains at size 0.6 and alpha 0.1.
        const float fade = engine::Mathf::Clamp01(1.0f - height / kBlobFade);
        const float size = 0.6f + 0.4f * fade;
        const Vector3 forward = owner->forward();
        // Taking the heading alone keeps the blob flat while a car rolls or the ball spins.
        const float yaw = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
        transform()->SetPositionAndRotation(Vector3(at.x, kBlobY, at.z), Quaternion::Euler(0.0f, yaw, 0.0f));
        const Vector3 parentScale = owner->lossyScale();
        // Dividing by the owner's scale cancels what the blob inherits, so width and length remain
        // metres. The lower bound avoids dividing by zero.
        transform()->SetLocalScale(Vector3(width * size / std::max(parentScale.x, 0.001f), 1.0f,
                                           length * size / std::max(parentScale.z, 0.001f)));
        if (material) material->SetColor(Color(0.0f, 0.0f, 0.0f, 0.5f * fade + 0.1f));
    }
};

// With no holder it makes a child named "Blob", the name ArenaBlobs searches for; a given holder
// is turned into the blob itself. The material is made per blob because GroundBlob changes its
// alpha to suit one owner's height.
GameObject* MakeBlob(GameObject* owner, GameObject* holder, float width, float length) {
    if (!holder) {
        holder = GameObject::Create("Blob");
        holder->transform()->SetParent(owner->transform(), false);
    }
    holder->AddComponent<engine::MeshFilter>()->sharedMesh = Disc();
    auto* renderer = holder->AddComponent<engine::MeshRenderer>();
    auto material = Shade(Color(0.0f, 0.0f, 0.0f, 0.5f));
    renderer->SetSharedMaterial(material);
    renderer->castShadows = false;
    auto* blob = holder->AddComponent<GroundBlob>();
    blob->width = width;
    blob->length = length;
    blob->material = material;
    return holder;
}

// Gives every car of every session (the live one and a goal replay's) its blob once.
class ArenaBlobs : public engine::Behaviour {
protected:
    void OnStart() override { seen_.reserve(16); }
    void OnLateFrame() override {
        // Sessions and cars are gone through every late frame, so a car that joins later, or a
        // replay's, is picked up without being announced.
        for (const auto& session : GameSession::all) {
            if (!session) continue;
            for (const auto& car : session->cars) {
                if (!car) continue;
                GameObject* go = car->gameObject();
                Seen& seen = SeenFor(go);
                if (HasBlob(seen)) continue;
                seen.blob = MakeBlob(go, nullptr, kCarBlobWidth, kCarBlobLength);
            }
        }
    }

private:
    // A car and the blob last found under it, so a frame need not search the car's children.
    struct Seen {
        engine::Ref<GameObject> car;
        engine::Ref<GameObject> blob;
    };
    // One entry per car met so far. SeenFor can grow this vector, so a reference it returned holds
    // only until its next call.
    std::vector<Seen> seen_;

    Seen& SeenFor(GameObject* car) {
        for (Seen& s : seen_)
            if (s.car.get() == car) return s;
        // Entries whose car is gone are dropped when a new car is met, which keeps the list from
        // growing as cars come and go.
        std::erase_if(seen_, [](const Seen& s) { return !s.car; });
        return seen_.emplace_back(Seen{car, nullptr});
    }
    // Whether the car has a child named "Blob": the one last found while it still is one,
    // else a search.
    static bool HasBlob(Seen& seen) {
        // The entry's car has to be alive, which holds because SeenFor has just matched or created
        // it for a live car.
        GameObject* car = seen.car.get();
        if (GameObject* blob = seen.blob.get();
            blob && blob->transform()->parent() == car->transform() && blob->name() == "Blob")
            return true;
        // Catches a blob the cache does not know of, so a car that already has a child of that
        // name gets no second one.
        engine::Transform* found = car->transform()->Find("Blob");
        seen.blob = found ? found->gameObject() : nullptr;
        return found != nullptr;
    }
};

} // namespace

void BuildSoccerArenaLooks(const SoccerArenaLook& look) {
    const Palette p;
    GameObject* root = GameObject::Create("SoccerArenaLooks");
    Pitch(root, p, look);
    Walls(root, p, look);
    Ceiling(root, p);
    // Each mouth's x is used at both ends, so one entry in the list means two goals.
    for (float m : look.mouths) {
        GoalLooks(root, p, m, -1.0f);
        GoalLooks(root, p, m, 1.0f);
    }
    Light(look);
    root->AddComponent<ArenaBlobs>();
    root->AddComponent<ArenaSky>()->sky = look.night ? Color(0.05f, 0.07f, 0.16f, 1.0f) : Color(0.52f, 0.72f, 0.92f, 1.0f);
}

void AddSoccerBallLooks(GameObject* ball, float radius) {
    // A null ball, or one that already has its "BallLook", is left alone, so a repeated call adds
    // nothing.
    if (!ball || ball->transform()->Find("BallLook")) return;
    GameObject* look = GameObject::Create("BallLook");
    look->SetLayer(ball->layer());
    look->transform()->SetParent(ball->transform(), false);
    // The mesh has a diameter of 1, so radius 2 needs a scale of 4. The ball's own scale
    // multiplies this and is expected to be 1.
    look->transform()->SetLocalScale(Vector3::one() * (2.0f * radius));
    look->AddComponent<engine::MeshFilter>()->sharedMesh = Sphere();
    look->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(BallMaterial());
    engine::Transform* shadow = ball->transform()->Find("shadow");
    // The blob is 10 percent wider than the ball, 4.4 m for a radius of 2. An existing "shadow"
    // child is reused, and GroundBlob then sets its position and scale every late frame.
    MakeBlob(ball, shadow ? shadow->gameObject() : nullptr, 2.2f * radius, 2.2f * radius);
}

} // namespace content
