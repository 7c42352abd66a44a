#include "content/TestTrack.h"
#include "content/ContentObjects.h"

#include <cmath>
#include <vector>

#include "ai/RacingLine.h"
#include "content/DialogTemplates.h"
#include "content/DrivingScene.h"
#include "content/PhysicsLayers.h"
#include "content/TestArena.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "content/HudLayout.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

using engine::Quaternion;
using engine::Vector3;

namespace content {
namespace {

// The circuit: two circles on the z axis joined by their outer tangents, driven clockwise
// seen from above (right-hand corners). The wide corner turns round (0, 0, 0), the tight one
// round (0, 0, kCentreDistance); both straights run about 189 m. Node 0 is the middle of
// the left straight (x < 0), heading towards the tight corner.
constexpr float kWideRadius = 45.0f;
constexpr float kTightRadius = 25.0f;
constexpr float kCentreDistance = 190.0f;
constexpr float kNodeSpacing = 8.0f;
constexpr float kBorderDistance = 6.0f;
constexpr float kWallDistance = 10.0f;
constexpr float kWallHeight = 1.5f;
constexpr float kWallThickness = 1.0f;
constexpr float kPi = 3.14159265f;

struct Point2 {
    float x, z;
};

Point2 OnCircle(float cz, float radius, float angle) { return {radius * std::cos(angle), cz + radius * std::sin(angle)}; }

// Points from a (included) to b (excluded), about kNodeSpacing apart.
void Straight(Point2 a, Point2 b, std::vector<Point2>& out) {
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    const int pieces = static_cast<int>(std::lround(length / kNodeSpacing));
    for (int i = 0; i < pieces; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(pieces);
        out.push_back({a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f});
    }
}

// Clockwise arc (falling angle) from `from` to `to` radians, end excluded.
void Arc(float cz, float radius, float from, float to, std::vector<Point2>& out) {
    const int pieces = static_cast<int>(std::lround(radius * (from - to) / kNodeSpacing));
    for (int i = 0; i < pieces; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(pieces);
        out.push_back(OnCircle(cz, radius, from + (to - from) * f));
    }
}

std::vector<Point2> CircuitPoints() {
    const float gamma = std::asin((kWideRadius - kTightRadius) / kCentreDistance);
    const Point2 wideLeft = OnCircle(0.0f, kWideRadius, kPi - gamma);
    const Point2 wideRight = OnCircle(0.0f, kWideRadius, gamma);
    const Point2 tightLeft = OnCircle(kCentreDistance, kTightRadius, kPi - gamma);
    const Point2 tightRight = OnCircle(kCentreDistance, kTightRadius, gamma);
    const Point2 start{(wideLeft.x + tightLeft.x) * 0.5f, (wideLeft.z + tightLeft.z) * 0.5f};
    std::vector<Point2> points;
    Straight(start, tightLeft, points);
    Arc(kCentreDistance, kTightRadius, kPi - gamma, gamma, points);
    Straight(tightRight, wideRight, points);
    Arc(0.0f, kWideRadius, gamma, -kPi - gamma, points);
    Straight(wideLeft, start, points);
    return points;
}

// Sector ends as track fractions of the node where each stretch ends, and the driving values
// chosen once so the AI test car laps cleanly: it lifts early for the tight corner (the car
// only coasts down) and carries speed through the wide one.
struct SectorPlan {
    float end;
    float lookAhead, grip, deceleration;
};

void AddSectors(RacingLine& line) {
    const SectorPlan plan[] = {
        {0.030f, 0.045f, 1.20f, 0.08f},   // left straight
        {0.157f, 0.150f, 0.12f, 0.08f},   // lifting for the tight corner: looks far into it
        {0.280f, 0.035f, 1.00f, 0.08f},   // tight corner
        {0.596f, 0.045f, 1.20f, 0.08f},   // right straight
        {0.850f, 0.040f, 1.10f, 0.08f},   // wide corner
        {1.000f, 0.045f, 1.20f, 0.08f},   // left straight
    };
    std::vector<TrackSector> sectors;
    for (const SectorPlan& p : plan) {
        TrackSector s;
        s.percentageEndOfSector = p.end;
        s.lookAheadDistance = p.lookAhead;
        s.gripModifier = p.grip;
        s.decelerationModifier = p.deceleration;
        sectors.push_back(s);
    }
    line.SetSectors(std::move(sectors));
}

engine::GameObject* Wall(engine::Transform* parent, Vector3 a, Vector3 b, Vector3 outward) {
    const Vector3 along = b - a;
    auto* g = engine::GameObject::Create("Wall");
    g->SetLayer(kLayerWall);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition((a + b) * 0.5f + outward * (kWallThickness * 0.5f) + Vector3(0, kWallHeight * 0.5f, 0));
    g->transform()->SetLocalRotation(Quaternion::LookRotation(along));
    g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(kWallThickness, kWallHeight, along.magnitude() + kWallThickness));
    return g;
}

void AddWalls(engine::Transform* parent, RacingLine& line) {
    const std::vector<RacingLineNode>& nodes = line.nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const RacingLineNode& n = nodes[i];
        const RacingLineNode& m = nodes[(i + 1) % nodes.size()];
        Wall(parent, n.GetLeftWallPosition(), m.GetLeftWallPosition(), n.rotation * Vector3::left());
        Wall(parent, n.GetRightWallPosition(), m.GetRightWallPosition(), n.rotation * Vector3::right());
    }
}


// ---- what the player sees: asphalt, kerbs, barriers, grass, sky and a sun, in generated colours.

constexpr float kKerbWidth = 0.9f;
constexpr engine::Color kSky{0.52f, 0.72f, 0.92f, 1.0f};

struct Looks {
    std::shared_ptr<engine::Mesh> cube = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    std::shared_ptr<engine::Material> asphalt, grass, kerbRed, kerbWhite, barrier, barrierTop;

    // Plain lit colours: the software renderer draws them fastest, and they fill most of every frame.
    static std::shared_ptr<engine::Material> Lit(engine::Color colour) { return ColourMaterial("Diffuse", colour); }
    Looks() {
        asphalt = Lit({0.24f, 0.24f, 0.26f, 1.0f});
        grass = Lit({0.27f, 0.50f, 0.22f, 1.0f});
        kerbRed = Lit({0.80f, 0.12f, 0.10f, 1.0f});
        kerbWhite = Lit({0.92f, 0.92f, 0.90f, 1.0f});
        barrier = Lit({0.70f, 0.72f, 0.76f, 1.0f});
        barrierTop = Lit({0.95f, 0.55f, 0.10f, 1.0f});
    }
};

// A box from a to b (centres of its ends) of that width and height, its top at a.y + top.
void Strip(engine::Transform* parent, const Looks& looks, const std::shared_ptr<engine::Material>& material, Vector3 a,
           Vector3 b, float width, float height, float top) {
    const Vector3 along = b - a;
    auto* g = engine::GameObject::Create("Look");
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition((a + b) * 0.5f + Vector3(0.0f, top - height * 0.5f, 0.0f));
    g->transform()->SetLocalRotation(Quaternion::LookRotation(Vector3(along.x, 0.0f, along.z)));
    g->transform()->SetLocalScale(Vector3(width, height, along.magnitude() + 0.05f));
    g->AddComponent<engine::MeshFilter>()->sharedMesh = looks.cube;
    auto* renderer = g->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    renderer->castShadows = false;
}

void AddLooks(RacingLine& line) {
    const Looks looks;
    auto* root = engine::GameObject::Create("TrackLooks");
    engine::Transform* t = root->transform();
    Strip(t, looks, looks.grass, Vector3(0.0f, 0.0f, -900.0f), Vector3(0.0f, 0.0f, 900.0f), 1800.0f, 0.1f, 0.0f);
    const std::vector<RacingLineNode>& nodes = line.nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const RacingLineNode& n = nodes[i];
        const RacingLineNode& m = nodes[(i + 1) % nodes.size()];
        Strip(t, looks, looks.asphalt, n.position, m.position, 2.0f * kBorderDistance, 0.1f, 0.02f);
        const auto& kerb = i % 2 == 0 ? looks.kerbRed : looks.kerbWhite;
        const Vector3 left = n.rotation * Vector3::left() * (kKerbWidth * 0.5f);
        const Vector3 right = n.rotation * Vector3::right() * (kKerbWidth * 0.5f);
        Strip(t, looks, kerb, n.GetLeftBorderPosition() + left, m.GetLeftBorderPosition() + left, kKerbWidth, 0.1f, 0.04f);
        Strip(t, looks, kerb, n.GetRightBorderPosition() + right, m.GetRightBorderPosition() + right, kKerbWidth, 0.1f, 0.04f);
        const Vector3 outLeft = n.rotation * Vector3::left() * (kWallThickness * 0.5f);
        const Vector3 outRight = n.rotation * Vector3::right() * (kWallThickness * 0.5f);
        Strip(t, looks, looks.barrier, n.GetLeftWallPosition() + outLeft, m.GetLeftWallPosition() + outLeft, kWallThickness, kWallHeight, kWallHeight);
        Strip(t, looks, looks.barrier, n.GetRightWallPosition() + outRight, m.GetRightWallPosition() + outRight, kWallThickness, kWallHeight, kWallHeight);
        Strip(t, looks, looks.barrierTop, n.GetLeftWallPosition() + outLeft, m.GetLeftWallPosition() + outLeft, kWallThickness + 0.05f, 0.3f, kWallHeight + 0.02f);
        Strip(t, looks, looks.barrierTop, n.GetRightWallPosition() + outRight, m.GetRightWallPosition() + outRight, kWallThickness + 0.05f, 0.3f, kWallHeight + 0.02f);
    }
    auto* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.0f;
    light->color = engine::Color(1.0f, 0.97f, 0.9f, 1.0f);
    engine::RenderSettings::ambientLight = engine::Color(0.45f, 0.48f, 0.55f, 1.0f);
}

} // namespace

RacingLine* BuildTestTrackLine(engine::GameObject* holder) {
    RacingLine* line = holder->GetComponent<RacingLine>();
    if (!line) line = holder->AddComponent<RacingLine>();
    std::vector<RacingLineNode> nodes;
    for (const Point2& p : CircuitPoints()) {
        RacingLineNode n;
        n.position = Vector3(p.x, 0.0f, p.z);
        n.leftBorderDistance = kBorderDistance;
        n.rightBorderDistance = kBorderDistance;
        n.leftWallDistance = kWallDistance;
        n.rightWallDistance = kWallDistance;
        nodes.push_back(n);
    }
    line->closedPath = true;
    line->SetNodes(std::move(nodes));
    AddSectors(*line);
    // Twice: the first pass computes the node speeds, the second builds their control points.
    line->ApplyChanges();
    line->ApplyChanges();
    return line;
}

engine::GameObject* BuildTestTrack() {
    engine::GameObject* root = BuildTestArena();
    auto* holder = engine::GameObject::Create("RacingLine");
    RacingLine* line = BuildTestTrackLine(holder);
    auto* walls = engine::GameObject::Create("TrackWalls");
    AddWalls(walls->transform(), *line);
    AddLooks(*line);
    return root;
}

void RegisterTestTrackScene() {
    engine::SceneRegistry::Add("TestTrack", [] {
        BuildTestTrack();
        BuildSceneGuiManager();
        DrivingSceneLayout layout;
        layout.carSpawn = TestTrackStartPosition();
        layout.carSpawnRotation = TestTrackStartRotation();
        layout.centreSpawn = TestTrackStartPosition() + Vector3(0.0f, 1.5f, 12.0f);
        BuildDrivingScene(layout);
        for (auto* camera : engine::FindObjectsOfType<engine::Camera>(true)) {
            if (camera->cullingMask != kWorldCullingMask) continue;
            camera->backgroundColor = kSky;
            // The rig's own camera is covered by its child's, which clears the frame after it:
            // it draws nothing of the world.
            for (auto* inner : camera->gameObject()->GetComponentsInChildren<engine::Camera>(true))
                if (inner != camera && inner->cullingMask == kWorldCullingMask) {
                    camera->cullingMask = 0;
                    break;
                }
        }
    });
}

Vector3 TestTrackStartPosition() {
    const Point2 p = CircuitPoints().front();
    return Vector3(p.x, 0.5f, p.z);
}

Quaternion TestTrackStartRotation() {
    const std::vector<Point2> points = CircuitPoints();
    return Quaternion::LookRotation(Vector3(points[1].x - points[0].x, 0.0f, points[1].z - points[0].z));
}

} // namespace content
