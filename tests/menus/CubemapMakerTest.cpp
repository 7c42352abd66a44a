// The cubemap maker: face sizes, the capture inside six coloured walls (each face its wall, the
// floor and ceiling the right way up), the portrait warning, the resampling against hand values
// and F12 doing nothing outside the editor.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "menus/CubemapMaker.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::Color;
using engine::CubemapFace;
using engine::GameObject;
using engine::Vector3;

// Any two of these colours differ by at least 0.5 in some channel, red and orange in green for
// example, so the 0.1 tolerance of Near cannot confuse two walls.
const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kOrange(1, 0.5f, 0, 1), kYellow(1, 1, 0, 1),
    kMagenta(1, 0, 1, 1), kCyan(0, 1, 1, 1), kWhite(1, 1, 1, 1);

// The fixture has the same name as the component, so the tests write ::CubemapMaker when they mean
// the component.
class CubemapMaker : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The maker reacts to F12 only in the editor, and it needs a view wider than high. Tests
        // of the other cases override these settings before they create the maker.
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
        engine::Screen::SetSize(320, 180);
    }
    void TearDown() override {
        // The platform is static state, so it is set back to the player for the tests that follow.
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        EngineFixture::TearDown();
    }
    // Stretches a cube into a wall. The unlit shader shows the material's colour as it is, so the
    // captured pixels can be compared without any lights in the scene.
    static void Slab(Vector3 at, Vector3 scale, Color colour) {
        GameObject* go = GameObject::Create("Wall");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
        material->SetColor(colour);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }
    // Walls 5 m away each way; the ceiling and floor each in a +Z and a -Z half.
    static void Room() {
        Slab({5, 0, 0}, {0.2f, 30, 30}, kRed);
        Slab({-5, 0, 0}, {0.2f, 30, 30}, kGreen);
        Slab({0, 0, 5}, {30, 30, 0.2f}, kBlue);
        Slab({0, 0, -5}, {30, 30, 0.2f}, kOrange);
        // Centred at z 7.5 and 15 deep, this half reaches from z 0 to 15 and its partner from -15
        // to 0. They meet straight above the origin, so a ceiling captured upside down would swap
        // yellow and magenta.
        Slab({0, 5, 7.5f}, {30, 0.2f, 15}, kYellow);
        Slab({0, 5, -7.5f}, {30, 0.2f, 15}, kMagenta);
        Slab({0, -5, 7.5f}, {30, 0.2f, 15}, kCyan);
        Slab({0, -5, -7.5f}, {30, 0.2f, 15}, kWhite);
    }
    ::CubemapMaker* Maker(int size) {
        GameObject* main = GameObject::Create("Main Camera");
        // The tag lets Camera::main() find this camera, which the tests use to check that it is on
        // again after a capture.
        main->SetTag("MainCamera");
        main->AddComponent<engine::Camera>();
        auto* maker = GameObject::Create("Maker")->AddComponent<::CubemapMaker>();
        // The size is set before the first frame runs, so the component never updates with another
        // one.
        maker->size = size;
        RunFrames(1);
        return maker;
    }
    // The key is down for exactly one frame, so a single capture is asked for.
    void PressF12() {
        engine::Input::SetKey(engine::KeyCode::F12, true);
        RunFrames(1);
        engine::Input::SetKey(engine::KeyCode::F12, false);
    }
    void Capture(::CubemapMaker* maker) {
        PressF12();
        // A capture is spread over several frames. The limit of 20 keeps one that never ends from
        // hanging the test. The assertion after the loop leaves only this helper, so the calling
        // test still runs on to its own checks.
        for (int i = 0; i < 20 && maker->capturing(); ++i) RunFrames(1);
        ASSERT_FALSE(maker->capturing());
    }
    // Compares the colour channels and leaves alpha out.
    static bool Near(Color a, Color b) { return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f; }
    DebugLogCapture debugLog;
};

TEST_F(CubemapMaker, SizesRoundToTheClosestPowerOfTwo) {
    // 300 is 44 from 256 but 212 from 512, so it goes down; 400 is nearer to 512. 384 lies exactly
    // halfway and goes up. Zero and negative sizes give 1, so a face has at least one pixel.
    const std::pair<int, int> cases[] = {{300, 256}, {400, 512}, {256, 256}, {384, 512}, {1, 1}, {0, 1}, {-5, 1}, {33, 32}};
    for (auto [size, face] : cases) EXPECT_EQ(::CubemapMaker::ClosestPowerOfTwo(size), face) << size;
}

TEST_F(CubemapMaker, InsideSixWallsEachFaceShowsItsWall) {
    // The faces are taken from rendered images, so the frames must really be drawn here.
    DrawEveryFrame();
    Room();
    ::CubemapMaker* maker = Maker(30);   // captured at 32
    Capture(maker);
    ASSERT_TRUE(maker->cubemap);
    const engine::Cubemap& cube = *maker->cubemap;
    EXPECT_EQ(cube.width(), 32);
    // The middle of a 32 pixel face looks straight along its axis, far from the edges where the
    // neighbouring walls meet.
    const int mid = 16;
    EXPECT_TRUE(Near(cube.GetPixel(CubemapFace::PositiveX, mid, mid), kRed));
    EXPECT_TRUE(Near(cube.GetPixel(CubemapFace::NegativeX, mid, mid), kGreen));
    EXPECT_TRUE(Near(cube.GetPixel(CubemapFace::PositiveZ, mid, mid), kBlue));
    EXPECT_TRUE(Near(cube.GetPixel(CubemapFace::NegativeZ, mid, mid), kOrange));
    // Face rows run from the top as seen: up faces -Z first, down faces +Z first.
    EXPECT_TRUE(Near(cube.GetPixel(CubemapFace::PositiveY, mid, 2), kMagenta));
    // Rows 2 and 29 lie near the two ends of the face. A face covers 90 degrees, so at a distance
    // of 5 m row 2 is about 13.5 / 16 * 5 = 4.2 m off the centre, still on the ceiling and just
    // short of the side wall.
    EXPECT_TRUE(Near(cube.GetPixel(CubemapFace::PositiveY, mid, 29), kYellow));
    EXPECT_TRUE(Near(cube.GetPixel(CubemapFace::NegativeY, mid, 2), kCyan));
    EXPECT_TRUE(Near(cube.GetPixel(CubemapFace::NegativeY, mid, 29), kWhite));
    EXPECT_FALSE(GameObject::Find("CubemapCamera"));
    EXPECT_TRUE(engine::Camera::main()) << "the main camera is back on";
}

// A view higher than wide ends the capture with a warning and no cube map, yet the temporary
// camera must still go and the main camera must come back.
TEST_F(CubemapMaker, APortraitViewWarnsAndGivesNoCubeMap) {
    engine::Screen::SetSize(180, 320);
    ::CubemapMaker* maker = Maker(64);
    Capture(maker);
    EXPECT_FALSE(maker->cubemap);
    EXPECT_TRUE(debugLog.Has(::CubemapMaker::kPortraitWarning));
    // The clean-up is checked a frame later, which gives a removal put off to the end of the frame
    // time to happen.
    RunFrames(1);
    EXPECT_FALSE(GameObject::Find("CubemapCamera"));
    EXPECT_TRUE(engine::Camera::main());
}

TEST_F(CubemapMaker, OutsideTheEditorF12DoesNothing) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    ::CubemapMaker* maker = Maker(16);
    PressF12();
    // A few more frames, so that a capture started late by the key press would show.
    RunFrames(3);
    EXPECT_FALSE(maker->capturing());
    EXPECT_FALSE(maker->cubemap);
}

// Target pixel 1 of 2 samples at u = 0.5, which is 0.5 * 4 - 0.5 = 1.5 in source pixels: halfway
// between 0.25 and 0.5, so 0.375. Sampling at pixel centres would give 0.125 and 0.625 instead of
// 0 and 0.375.
TEST_F(CubemapMaker, ScaleSamplesEachTargetPixelAtItsLowerLeftCorner) {
    engine::Texture2D source(4, 4);
    // Pixel 0 samples at -0.5, half a pixel outside the source. Clamping keeps it at the edge
    // value 0, while repeating would mix in the far column.
    source.wrapMode = engine::TextureWrapMode::Clamp;
    // Red grows with x and green with y, so swapped axes would show in the result.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source.SetPixel(x, y, Color(0.25f * x, 0.25f * y, 0.0f, 1.0f));
    const auto scaled = ::CubemapMaker::Scale(source, 2, 2);
    ASSERT_EQ(scaled->width(), 2);
    struct Case {
        int x, y;
        float r, g;
    };
    // (0, 0) reads the corner pixel; 0.5 lies between the second and third columns.
    for (const Case c : {Case{0, 0, 0.0f, 0.0f}, Case{1, 0, 0.375f, 0.0f}, Case{0, 1, 0.0f, 0.375f}, Case{1, 1, 0.375f, 0.375f}}) {
        const Color p = scaled->GetPixel(c.x, c.y);
        EXPECT_NEAR(p.r, c.r, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR(p.g, c.g, 0.01f) << c.x << "," << c.y;
    }
}

} // namespace
