// The car model generator: every catalogue car builds, its wheels follow the wheel colliders,
// no two of its surfaces lie in one place, and it looks as its goldens from six sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "car/CarFixture.h"
#include "content/GarageScene.h"
#include "content/HudLayout.h"
#include "content/NameDecalContent.h"
#include "content/SessionContent.h"
#include "content/PaintableCar.h"
#include "content/carmodel/CarModelMesh.h"
#include "content/carmodel/CarModelShapes.h"
#include "content/carmodel/CarModelWheels.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "engine/Matrix4x4.h"
#include "engine/TransformMatrix.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenBuffer.h"
#include "paint/DecalableMesh.h"
#include "paint/TextureProjector.h"
#include "support/SourceDir.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Builds cars from catalogue shapes and checks them in three ways: by their parts and paint
// layout, by the geometry of their triangles, and by pictures of rendered frames. Triangle checks
// gather triangles into one list and run a flat overlap test on each pair, both for surfaces in
// space and for their places in the paint texture. Picture checks place a camera, run frames, copy
// the screen and compare it with a stored image. The wheel test steps a driven car and compares
// the model's wheels with their colliders. A model gets its TextureProjector before its body.
GameObject* BuildModel(const content::CarShape& shape) {
    GameObject* car = GameObject::Create(shape.asset);
    car->AddComponent<TextureProjector>();
    content::AddPaintableBody(car, shape);
    return car;
}

// Climbs from the given transform, itself included, to the root. The prefix must stand at position
// 0, so a name that merely contains it does not match; a null transform gives false.
bool IsWheelPart(engine::Transform* t) {
    for (; t; t = t->parent())
        if (t->gameObject()->name().rfind("WheelPivot_", 0) == 0) return true;
    return false;
}

// Corners are in the car's frame and n is their unit normal. The owner is the object's name, kept
// for the failure message.
struct Tri {
    Vector3 a, b, c, n;
    std::string owner;
};

// The car's drawn triangles in the car's frame, the wheels left out (they turn).
std::vector<Tri> BodyTriangles(GameObject* car) {
    std::vector<Tri> out;
    const engine::Matrix4x4 toCar = engine::WorldToLocalMatrix(*car->transform());
    for (auto* filter : car->GetComponentsInChildren<engine::MeshFilter>(true)) {
        if (!filter->sharedMesh || IsWheelPart(filter->transform())) continue;
        // Goes from the part to the world and then into the car, so the car's own placement
        // cancels out and parts with different parents can be compared.
        const engine::Matrix4x4 m = toCar * engine::LocalToWorldMatrix(*filter->transform());
        const engine::Mesh& mesh = *filter->sharedMesh;
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& t = mesh.GetTriangles(s);
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                Tri tri{m.MultiplyPoint3x4(mesh.vertices[t[i]]), m.MultiplyPoint3x4(mesh.vertices[t[i + 1]]),
                        m.MultiplyPoint3x4(mesh.vertices[t[i + 2]]), {}, filter->gameObject()->name()};
                tri.n = Vector3::Cross(tri.b - tri.a, tri.c - tri.a);
                // The cross product is twice the triangle's area long. A triangle with almost no
                // area has no usable direction, so it is dropped before normalizing.
                if (tri.n.magnitude() < 1e-8f) continue;
                tri.n = tri.n.normalized();
                out.push_back(tri);
            }
        }
    }
    return out;
}

// Declared ahead because Overlap calls it; the paint texture check uses it directly on texture
// coordinates.
bool Overlap2D(const Vector2 (&P)[3], const Vector2 (&Q)[3]);

// Two triangles in one plane that cover a common area (more than a shared edge).
bool Overlap(const Tri& p, const Tri& q) {
    // The normals may differ by about 1.8 degrees. Taking the absolute value lets two faces that
    // lie back to back count as well.
    if (std::abs(Vector3::Dot(p.n, q.n)) < 0.9995f) return false;
    // Parallel is not enough: each corner of q must also lie within 0.002 of p's plane, or the two
    // are separate layers.
    for (const Vector3& v : {q.a, q.b, q.c})
        if (std::abs(Vector3::Dot(v - p.a, p.n)) > 2e-3f) return false;
    // u and w are perpendicular unit vectors in p's plane, so flattening keeps distances and the
    // slack in Overlap2D keeps its meaning.
    const Vector3 u = (p.b - p.a).normalized(), w = Vector3::Cross(p.n, u);
    auto flat = [&](const Vector3& v) { return Vector2(Vector3::Dot(v - p.a, u), Vector3::Dot(v - p.a, w)); };
    const Vector2 P[3] = {flat(p.a), flat(p.b), flat(p.c)}, Q[3] = {flat(q.a), flat(q.b), flat(q.c)};
    return Overlap2D(P, Q);
}

// Two flat triangles covering a common area: no edge of either separates them.
bool Overlap2D(const Vector2 (&P)[3], const Vector2 (&Q)[3]) {
    // Two triangles are apart exactly when the normal of one of their six edges separates them, so
    // a single gap settles it and overlap needs all six to fail.
    for (const Vector2* tri : {P, Q})
        for (int e = 0; e < 3; ++e) {
            const Vector2 d = tri[(e + 1) % 3] - tri[e];
            const Vector2 axis(-d.y, d.x);
            float p0 = 1e9f, p1 = -1e9f, q0 = 1e9f, q1 = -1e9f;
            for (int k = 0; k < 3; ++k) {
                const float a = P[k].x * axis.x + P[k].y * axis.y, b = Q[k].x * axis.x + Q[k].y * axis.y;
                p0 = std::min(p0, a), p1 = std::max(p1, a), q0 = std::min(q0, b), q1 = std::max(q1, b);
            }
            // The axis is not unit length, so the slack grows with it: an edge of length 2 doubles
            // the projections and gives a slack of 0.0002, still 0.0001 in real distance.
            // Neighbours sharing an edge thus count as apart, and so do slivers thinner than the
            // slack. An edge of zero length projects everything to 0 and also counts as apart.
            const float slack = 1e-4f * std::sqrt(axis.x * axis.x + axis.y * axis.y);
            if (p1 <= q0 + slack || q1 <= p0 + slack) return false;
        }
    return true;
}

class CarModelTest : public CarFixture {};

TEST_F(CarModelTest, EveryCatalogueCarBuildsItsOwnShapeWithPanelsGlassLightsWheelsAndAnchors) {
    ASSERT_EQ(content::CarShapes().size(), 10u);
    std::vector<std::pair<float, float>> seen;
    for (const content::CarShape& shape : content::CarShapes()) {
        SCOPED_TRACE(shape.id);
        // Addresses are compared, so both lookups must return the catalogue's own entry; an equal
        // copy would fail.
        EXPECT_EQ(&content::CarShapeFor(shape.asset + "_LOW"), &shape);
        EXPECT_EQ(&content::CarShapeFor(shape.id), &shape);
        GameObject* car = BuildModel(shape);
        engine::Transform* t = car->transform();
        for (const char* part : {"PaintableBody/BodyShell", "PaintableBody/Glass", "PaintableBody/Underbody", "PaintableBody/Lights",
                                 "Cabin", "PlateAnchor", "Spoiler", "WheelEffects"})
            EXPECT_TRUE(t->Find(part)) << part;
        EXPECT_FALSE(t->Find("PlateAnchor")->GetComponent<engine::MeshFilter>()) << "the plate anchor is empty";
        // The paint code's panels: sides, top, nose and tail take decals on sub-mesh 0.
        auto* shell = t->Find("PaintableBody/BodyShell")->gameObject();
        EXPECT_EQ(shell->GetComponent<DecalableMesh>()->materials, std::vector<int>{0});
        EXPECT_TRUE(t->Find("PaintableBody/Glass")->GetComponent<DecalableMesh>()->PaintThrough);
        const auto& mesh = *shell->GetComponent<engine::MeshFilter>()->sharedMesh;
        for (const Vector2& uv : mesh.uv) {
            EXPECT_GE(std::min(uv.x, uv.y), 0.0f);
            EXPECT_LE(std::max(uv.x, uv.y), 1.0f);
        }
        // Each side's panels lie on that side's island of the paint texture.
        for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
            const Vector3 p = mesh.vertices[v];
            // Samples only the flanks, away from sill, belt line, nose and tail. On a car 2 wide
            // and 5 long that means |x| above 0.8 and |z| below 1.5. Vertices with positive x must
            // lie in the left half of the texture, the others in the right half.
            if (p.y > shape.sill + 0.01f && p.y < shape.beltHeight - 0.01f && std::abs(p.x) > shape.width * 0.4f &&
                std::abs(p.z) < shape.length * 0.3f) {
                EXPECT_EQ(mesh.uv[v].x < 0.5f, p.x > 0) << p.x << "," << p.y << "," << p.z;
            }
        }
        // The panels and the glass share one paint texture: no two of their triangles share texels.
        std::vector<std::array<Vector2, 3>> laid;
        for (const char* part : {"PaintableBody/BodyShell", "PaintableBody/Glass"}) {
            const auto& m = *t->Find(part)->GetComponent<engine::MeshFilter>()->sharedMesh;
            const auto& tris = m.GetTriangles(0);
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) laid.push_back({m.uv[tris[i]], m.uv[tris[i + 1]], m.uv[tris[i + 2]]});
        }
        int shared = 0;
        // Each pair is tested once. Shell and glass are in one list, so a glass triangle laid over
        // a shell triangle is found too.
        for (std::size_t i = 0; i < laid.size(); ++i)
            for (std::size_t j = i + 1; j < laid.size(); ++j) {
                const Vector2 P[3] = {laid[i][0], laid[i][1], laid[i][2]}, Q[3] = {laid[j][0], laid[j][1], laid[j][2]};
                shared += Overlap2D(P, Q) ? 1 : 0;
            }
        EXPECT_EQ(shared, 0) << "triangles laid on one another in the paint texture";
        const engine::Bounds b = mesh.bounds();
        EXPECT_NEAR(b.size().z, shape.length, 0.01f);
        // The shell stays below the roof height, which the separate Cabin mesh reaches in the next
        // check.
        EXPECT_LT(b.max().y, shape.roofHeight);
        EXPECT_NEAR(t->Find("Cabin")->GetComponent<engine::MeshFilter>()->sharedMesh->bounds().max().y, shape.roofHeight, 0.01f);
        // Four wheels with tyre and rim, at the shape's wheel size.
        auto* wheels = car->GetComponent<content::CarModelWheels>();
        ASSERT_TRUE(wheels);
        for (const auto& spinner : wheels->spinners) {
            ASSERT_TRUE(spinner);
            EXPECT_FLOAT_EQ(spinner->localScale().y, shape.wheelRadius);
            ASSERT_EQ(spinner->childCount(), 1);
            auto* rim = spinner->GetChild(0)->GetComponentInChildren<engine::MeshRenderer>();
            ASSERT_TRUE(rim);
            EXPECT_EQ(rim->sharedMaterials.size(), 3u);
        }
        seen.emplace_back(shape.length, shape.roofHeight);
    }
    // unique drops only neighbouring equals, so the list is sorted first. Ten pairs with one
    // repeat would leave nine and fail; two cars may share a length if their roof heights differ.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()) - seen.begin(), static_cast<long>(seen.size())) << "shapes differ";
}

// The garage's models at full and low detail: the generated body is all there is of them
// besides the wheels, and no two of its triangles cover one another.
TEST_F(CarModelTest, NoTwoSurfacesOfAnyGarageCarLieInOnePlace) {
    // Must come before the templates are loaded by their InGarage names.
    content::RegisterGarageScene();
    for (const content::CarShape& shape : content::CarShapes())
        for (const char* suffix : {"", "_LOW"}) {
            const std::string name = "InGarage/" + shape.asset + suffix;
            SCOPED_TRACE(name);
            const GameObject* model = engine::Resources::LoadTemplate(name);
            ASSERT_TRUE(model);
            GameObject* car = engine::Instantiate(model);
            for (auto* filter : car->GetComponentsInChildren<engine::MeshFilter>(true)) {
                // Cabin is excused from this parent check only; BodyTriangles still includes it in
                // the overlap test below.
                if (IsWheelPart(filter->transform()) || filter->gameObject()->name() == "Cabin") continue;
                EXPECT_EQ(filter->transform()->parent()->gameObject()->name(), "PaintableBody") << filter->gameObject()->name();
            }
            const std::vector<Tri> tris = BodyTriangles(car);
            int clashes = 0;
            for (std::size_t i = 0; i < tris.size(); ++i)
                for (std::size_t j = i + 1; j < tris.size(); ++j)
                    if (Overlap(tris[i], tris[j]) && ++clashes <= 3)
                        ADD_FAILURE() << tris[i].owner << " and " << tris[j].owner << " overlap near " << tris[i].a.x << ","
                                      << tris[i].a.y << "," << tris[i].a.z;
            EXPECT_EQ(clashes, 0);
            engine::DestroyImmediate(car);
        }
}

TEST_F(CarModelTest, TheWheelsSpinWithTheirCollidersAndTheFrontOnesSteer) {
    Car car = Spawn();
    car.object->AddComponent<TextureProjector>();
    content::AddPaintableBody(car.object);
    auto* wheels = car.object->GetComponent<content::CarModelWheels>();
    ASSERT_TRUE(wheels);
    // Index i must mean the same wheel in the model and in the car, since the checks below pair
    // them by index.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(wheels->Collider(i), car.wheel(i)->GetComponent<Halvori4::WheelCollider>()) << i;
    car.control->motorInput = 0.7f;
    car.control->steerInput = 0.5f;
    // Lets the car pick up speed and the steering settle before measuring: at 0.02 seconds a step
    // this is 1.2 seconds.
    Steps(60);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Halvori4::WheelCollider* c = wheels->Collider(i);
        const float before = wheels->spin[static_cast<std::size_t>(i)];
        Steps(1);
        // Brings the difference into -180 to 180, so passing a full turn does no harm: from 358 to
        // 4 gives -354, which becomes 6.
        const float turned = std::remainder(wheels->spin[static_cast<std::size_t>(i)] - before, 360.0f);
        EXPECT_GT(c->angularVelocity(), 1.0f) << "rolling forward";
        // Radians per second become degrees per step: 10 rad/s gives 10 * 57.29578 * 0.02, about
        // 11.5 degrees. One degree of tolerance allows for the speed changing within the step.
        EXPECT_NEAR(turned, c->angularVelocity() * 57.29578f * 0.02f, 1.0f);
        // The rim shows the turn: its anchor's forward is tipped about the axle by the spin.
        const Vector3 f = wheels->spinners[static_cast<std::size_t>(i)]->localRotation() * Vector3::forward();
        // Turning forward by 30 degrees about the axle gives y = -0.5 and z = 0.866, and
        // atan2(0.5, 0.866) gives 30 back. The stored spin is wrapped because atan2 cannot return
        // more than half a turn.
        EXPECT_NEAR(std::atan2(-f.y, f.z) * 57.29578f, std::remainder(wheels->spin[static_cast<std::size_t>(i)], 360.0f), 0.5f);
        const float yaw = wheels->pivots[static_cast<std::size_t>(i)]->localEulerAngles().y;
        // A yaw given as 350 becomes -10, so it can be compared with the signed steer angle.
        EXPECT_NEAR(std::remainder(yaw, 360.0f), c->steerAngle(), 0.05f);
        if (i < 2) EXPECT_GT(std::abs(c->steerAngle()), 1.0f) << "the front wheels steer";
        else EXPECT_NEAR(c->steerAngle(), 0.0f, 1e-4f);
    }
}

// ---- the six views

struct View {
    // Also the end of the golden's file name, so renaming a view makes it look for another
    // picture.
    const char* name;
    Vector3 from;
};
// Offsets of 0.01 and 0.02 keep the side, top and bottom cameras slightly off the car's axes.
constexpr View kViews[] = {{"front", {0, 1.0f, 7}},  {"back", {0, 1.0f, -7}}, {"left", {-7, 1.0f, 0.01f}},
                           {"right", {7, 1.0f, 0.01f}}, {"top", {0.01f, 8, 0.02f}}, {"below", {0.01f, -6, 0.02f}}};

// Four bytes per pixel, row by row from the top, the layout that the comparison and the ink search
// both index.
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Shot Capture() {
    const engine::RenderTexture& screen = engine::ScreenBuffer::Get();
    Shot s{screen.width(), screen.height(), {}};
    s.rgba.resize(static_cast<std::size_t>(s.width * s.height) * 4);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // The screen's rows run from the bottom up, so they are flipped: at height 240, row 0
            // of the shot comes from row 239.
            const engine::Color32 c = screen.pixels()[static_cast<std::size_t>((s.height - 1 - y) * s.width + x)];
            std::uint8_t* o = &s.rgba[static_cast<std::size_t>(y * s.width + x) * 4];
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = 255;
        }
    return s;
}

// Compares the frame with its golden (BRIMHALT_WRITE_PLAYTHROUGH_GOLDEN=1 writes it): edges may
// round another way, a surface drawn over another changes whole patches.
void ExpectGolden(const Shot& shot, const std::string& name) {
    engine::Picture picture;
    picture.width = shot.width, picture.height = shot.height, picture.rgba = shot.rgba;
    const std::string file = SourceDir() + "/tests/content/golden/" + name + ".png";
    // Only the variable's presence counts, so even the value 0 writes. The run then goes on to
    // read the file back and compare it, which checks the written picture too.
    if (std::getenv("BRIMHALT_WRITE_PLAYTHROUGH_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        const auto png = engine::ImageCodec::EncodePNG(picture);
        ASSERT_TRUE(engine::AtomicFile::Write(file, std::span<const std::uint8_t>(png)));
    }
    std::vector<std::uint8_t> bytes;
    // A failed ASSERT leaves only this helper, so the caller goes on to its next view.
    ASSERT_TRUE(engine::AtomicFile::ReadAll(file, bytes)) << file << " is missing; BRIMHALT_WRITE_PLAYTHROUGH_GOLDEN=1 writes it";
    const auto golden = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(golden);
    // The sizes must agree first, because the loop reads the golden at the shot's offsets.
    ASSERT_EQ(golden->width, shot.width);
    ASSERT_EQ(golden->height, shot.height);
    int differing = 0;
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4) {
        int d = 0;
        // The worst of the three colour channels decides and alpha is left out. Differences of up
        // to 24 are ignored, and at 320 by 240 up to 768 pixels may exceed that.
        for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(shot.rgba[i + c] - golden->rgba[i + c]));
        differing += d > 24 ? 1 : 0;
    }
    EXPECT_LE(differing, shot.width * shot.height / 100) << file;
}

// A directional light shines the same everywhere, so its angles matter and its position is left
// alone.
GameObject* Light(const char* name, Vector3 euler, float intensity) {
    GameObject* g = GameObject::Create(name);
    auto* light = g->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = intensity;
    g->transform()->SetEulerAngles(euler);
    return g;
}

engine::Camera* Eye() {
    auto* camera = GameObject::Create("Eye")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.3f, 0.5f, 0.35f, 1);
    camera->fieldOfView = 40.0f;
    return camera;
}

// Fixes the picture size and the lighting, on which the goldens depend. Fill points the opposite
// way round from Sun, 150 against -30 degrees, at half strength, so the far side is not lit by Sun
// alone.
class CarModelViewsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(320, 240);
        Light("Sun", {50, -30, 0}, 1.0f);
        Light("Fill", {30, 150, 0}, 0.5f);
    }
};

TEST_F(CarModelViewsTest, TheChallengerFromSixSidesMatchesItsGoldens) {
    BuildModel(content::CarShapes().front());
    engine::Camera* camera = Eye();
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        camera->transform()->SetPosition(v.from);
        // World up is nearly parallel to the line of sight from the top and from below (heights 8
        // and -6), which would leave the roll ill defined, so those two views use the car's
        // forward as up.
        camera->transform()->LookAt(Vector3(0, 0.6f, 0), std::abs(v.from.y) > 5 ? Vector3::forward() : Vector3::up());
        RunFrames(1);
        ExpectGolden(Capture(), std::string("car_") + v.name);
    }
}

// Seen from behind and above, as the chase camera sees it, the name on the bonnet reads left
// to right and upright: the tall letters of "Player" stand at the left of its top rows.
TEST_F(CarModelViewsTest, TheNameOnTheBonnetReadsTheRightWayRoundFromBehind) {
    content::RegisterNameDecalContent();
    content::BuildDecalLabelRenderer();
    content::RegisterSessionContent();
    GameObject* car = engine::Instantiate(engine::Resources::LoadTemplate("Dodge_Challenger"));
    ASSERT_TRUE(car);
    car->transform()->SetPosition(Vector3::zero());
    // Cameras belonging to the car, inactive ones included, are switched off so that they cannot
    // draw over the test's view. Eye is created afterwards and stays on.
    for (auto* c : car->GetComponentsInChildren<engine::Camera>(true)) c->SetEnabled(false);
    engine::Camera* camera = Eye();
    camera->cullingMask = content::kWorldCullingMask;
    camera->transform()->SetPosition({0, 2.6f, -1.2f});
    camera->transform()->LookAt(Vector3(0, 0.85f, content::kNameOnBonnetZ));
    RunFrames(3);
    const Shot shot = Capture();
    // The ink check below does not depend on this golden, so a golden rewritten with a mirrored
    // name would still be caught.
    ExpectGolden(shot, "car_name_from_behind");
    // The ink's box, then where the ink of its top fifth lies.
    auto ink = [&](int x, int y) {
        const std::uint8_t* p = &shot.rgba[static_cast<std::size_t>(y * shot.width + x) * 4];
        // Ink is a pixel whose channel differences from (24, 26, 34) add up to less than 60: (40,
        // 40, 50) gives 46 and counts, (50, 50, 50) gives 66 and does not.
        return std::abs(p[0] - 24) + std::abs(p[1] - 26) + std::abs(p[2] - 34) < 60;
    };
    // The box starts inside out. With no ink it stays so, and x1 - x0 is -321 at width 320, which
    // fails the width check.
    int x0 = shot.width, x1 = -1, y0 = shot.height, y1 = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (ink(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GT(x1 - x0, 20) << "no name drawn";
    long sum = 0, count = 0;
    // Rows count downwards from the top: with y0 = 100 and y1 = 130, rows 100 to 106 are read.
    for (int y = y0; y <= y0 + (y1 - y0) / 5; ++y)
        for (int x = x0; x <= x1; ++x)
            if (ink(x, y)) sum += x, ++count;
    ASSERT_GT(count, 0);
    // Compares the mean column of the top ink with the middle of the box. For a box from 100 to
    // 200 the mean must be under 150; mirrored text would put the P and l on the right and push it
    // over.
    EXPECT_LT(static_cast<float>(sum) / static_cast<float>(count), static_cast<float>(x0 + x1) * 0.5f);
}

} // namespace
