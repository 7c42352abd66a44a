/*
 * Drives the renderer through small scenes and checks the results as numbers or exact pixels. The
 * fixture fixes the screen size and builds cameras and quads; a test places them, calls RunFrames
 * to draw, then reads pixels from a RenderTexture or a captured screen. Other tests need no frame
 * and check coordinate conversion, materials, blitting or quality levels directly. Settings,
 * registered shaders and pooled targets are static, so they are shared beyond a single test.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderCameraTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, then this fixture's settings go on top. The 1280x720 size
        // underlies the expected pixel positions and aspect ratios of tests without a target
        // texture.
        EngineFixture::SetUp();
        DrawEveryFrame();
        Screen::SetSize(1280, 720);
    }
    // Clears to solid black, so a pixel no mesh covers has a known colour. The camera is left
    // untagged, which the main camera test depends on.
    Camera* MakeCamera(Vector3 pos = Vector3::zero()) {
        auto* go = GameObject::Create("Cam");
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        return cam;
    }
    // The unlit shader shows the given colour without any light in the scene, so tests can compare
    // pixels exactly. Each quad gets its own material, so setting one colour does not alter
    // another quad.
    MeshRenderer* Quad(Vector3 pos, Color color, float size = 2.0f) {
        auto* go = GameObject::Create("Quad");
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(Vector3(size, size, 1));
        go->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(Mesh::Quad());
        auto* r = go->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>(Shader::Find("Unlit/Color"));
        m->SetColor(color);
        r->SetSharedMaterial(m);
        return r;
    }
    // Pixels are stored row by row: (32, 32) on a target 64 wide is index 32 * 64 + 32 = 2080. No
    // bounds check is made, so callers must stay inside the texture.
    static Color32 At(const Texture& t, int x, int y) { return t.pixels()[static_cast<std::size_t>(y) * t.width() + x]; }
    static Color32 ScreenCaptureCenter() {
        auto tex = ScreenCapture::CaptureScreenshotAsTexture();
        return At(*tex, tex->width() / 2, tex->height() / 2);
    }
};

TEST_F(RenderCameraTest, PerspectiveConversionsRoundTrip) {
    Camera* cam = MakeCamera();
    // The camera sits at the origin looking along +z, so this point lands at the middle of the
    // 1280x720 screen, and z carries the distance from the camera.
    Vector3 s = cam->WorldToScreenPoint(Vector3(0, 0, 10));
    EXPECT_NEAR(s.x, 640.0f, 0.01f);
    EXPECT_NEAR(s.y, 360.0f, 0.01f);
    EXPECT_NEAR(s.z, 10.0f, 0.001f);
    // The top edge of the view at distance 10 is tan(30 degrees) * 10 up.
    Vector3 top = cam->WorldToViewportPoint(Vector3(0, 10.0f * std::tan(30.0f * Mathf::Deg2Rad), 10));
    EXPECT_NEAR(top.y, 1.0f, 0.001f);
    for (Vector3 p : {Vector3(1, 2, 5), Vector3(-3, 0.5f, 20), Vector3(0.1f, -4, 7)}) {
        // The round trip works because the screen point keeps its depth in z; x and y alone would
        // describe a whole ray.
        Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 0.01f);
        EXPECT_NEAR(back.y, p.y, 0.01f);
        EXPECT_NEAR(back.z, p.z, 0.01f);
    }
    Ray r = cam->ScreenPointToRay(Vector3(640, 360, 0));
    EXPECT_NEAR(r.direction.z, 1.0f, 0.001f);
    // A turned camera looks along its forward.
    cam->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // A 90 degree yaw turns forward from +z to +x, so this point is now straight ahead: 0.5 across
    // the view and 10 away.
    EXPECT_NEAR(cam->WorldToViewportPoint(Vector3(10, 0, 0)).x, 0.5f, 0.001f);
    EXPECT_NEAR(cam->WorldToViewportPoint(Vector3(10, 0, 0)).z, 10.0f, 0.001f);
}

TEST_F(RenderCameraTest, OrthographicViewAndViewportRectangle) {
    Camera* cam = MakeCamera(Vector3(0, 0, -10));
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    // The orthographic size is half the view's height, and the width follows from the aspect: 5 *
    // 1280 / 720 is about 8.89. The point (halfW, 5) is therefore the top right corner.
    float halfW = 5.0f * 1280.0f / 720.0f;
    Vector3 tr = cam->WorldToScreenPoint(Vector3(halfW, 5, 0));
    EXPECT_NEAR(tr.x, 1280.0f, 0.05f);
    EXPECT_NEAR(tr.y, 720.0f, 0.05f);
    // A depth of 10 from a camera at z -10 lands on z 0. The view does not widen with distance, so
    // x is -halfW at any depth.
    Vector3 w = cam->ScreenToWorldPoint(Vector3(0, 0, 10));
    EXPECT_NEAR(w.x, -halfW, 0.01f);
    EXPECT_NEAR(w.z, 0.0f, 0.01f);
    // The right half of the screen: x starts at 0.5 * 1280 = 640 and the width is 640, which also
    // changes the aspect to 640 / 720.
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(cam->pixelRect(), Rect(640, 0, 640, 720));
    EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-5f);
    EXPECT_NEAR(cam->ViewportToScreenPoint(Vector3(0, 0, 0)).x, 640.0f, 0.001f);
}

TEST_F(RenderCameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Camera* a = MakeCamera();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* b = MakeCamera();
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Only the untagged camera is left in the count, so a disabled camera drops out of it as well
    // as out of main().
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    (void)a;
}

TEST_F(RenderCameraTest, MeshesDrawIntoTheTargetWithDepth) {
    Camera* cam = MakeCamera(Vector3(0, 0, -5));
    RenderTexture target(64, 64, 24);
    cam->targetTexture = &target;
    Quad(Vector3(0, 0, 2), Color::blue(), 2.0f);      // farther, drawn first
    Quad(Vector3(0, 0, 0), Color::red(), 1.0f);       // nearer, smaller
    Quad(Vector3(0, 0, 4), Color::green(), 8.0f);     // behind both
    RunFrames(1);
    // Red was created neither first nor last, so painting in creation order, forwards or
    // backwards, would not leave it on top. Depth has to decide.
    EXPECT_EQ(At(target, 32, 32), Color32(255, 0, 0, 255));
    // Half sizes on the target: red 5.5, blue 7.9, green 24.6 pixels.
    EXPECT_EQ(At(target, 32 + 7, 32), Color32(0, 0, 255, 255));
    // 20 pixels out lies beyond blue's 7.9 and within green's 24.6.
    EXPECT_EQ(At(target, 32 + 20, 32), Color32(0, 255, 0, 255));
    // The corner is 32 pixels from the centre, outside even the green quad, so the clear colour
    // shows.
    EXPECT_EQ(At(target, 0, 0), Color32(0, 0, 0, 255));
}

TEST_F(RenderCameraTest, BackFacesAreCulledAndVisibilityIsReported) {
    class Watcher : public Behaviour {
    public:
        int visible = 0, invisible = 0;
        void OnBecameVisible() override { ++visible; }
        void OnBecameInvisible() override { ++invisible; }
    };
    MakeCamera(Vector3(0, 0, -5));
    MeshRenderer* q = Quad(Vector3(0, 0, 0), Color::red());
    auto* w = q->gameObject()->AddComponent<Watcher>();
    w->SetEnabled(false);   // told even while disabled
    RunFrames(1);
    EXPECT_EQ(w->visible, 1);
    EXPECT_TRUE(q->isVisible());
    // The camera is at z -5 facing +z, so z -20 is out of view and the next frame must report the
    // change.
    q->transform()->SetPosition(Vector3(0, 0, -20));   // behind the camera
    RunFrames(1);
    EXPECT_EQ(w->invisible, 1);
    // Turned away: not drawn.
    q->transform()->SetPosition(Vector3(0, 0, 0));
    // Back in view but showing its rear side, so a black centre can come from culling alone and
    // not from the position.
    q->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    RunFrames(1);
    Color32 c = ScreenCaptureCenter();
    EXPECT_EQ(c, Color32(0, 0, 0, 255));
}

TEST_F(RenderCameraTest, CubeShowsItsNearFaceLitAndReadingLeftToRight) {
    // Left half red, right half green; a sun shining the way the camera looks.
    auto texture = std::make_shared<Texture2D>(2, 1);
    // Point sampling keeps the two texels from blending, so each half of a face stays pure red or
    // pure green.
    texture->filterMode = FilterMode::Point;
    texture->SetPixel(0, 0, Color::red());
    texture->SetPixel(1, 0, Color::green());
    texture->Apply();
    auto material = std::make_shared<Material>(Shader::Find("Diffuse"));
    material->SetColor(Color::white());
    material->SetMainTexture(texture);
    auto* cube = GameObject::Create("Cube");
    cube->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(Mesh::Cube());
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(material);

    RenderTexture target(64, 64, 24);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    camera->targetTexture = &target;
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;

    struct View {
        const char* face;
        Vector3 from, up;
    };
    // Looking straight up or down is parallel to the world's up axis, which cannot fix the
    // camera's roll, so the top and bottom views use forward as their up.
    const View views[] = {{"front", {0, 0, -3}, Vector3::up()},   {"back", {0, 0, 3}, Vector3::up()},
                          {"left", {-3, 0, 0}, Vector3::up()},    {"right", {3, 0, 0}, Vector3::up()},
                          {"top", {0, 3, 0}, Vector3::forward()}, {"bottom", {0, -3, 0}, Vector3::forward()}};
    for (const View& view : views) {
        camera->transform()->SetPosition(view.from);
        camera->transform()->LookAt(Vector3::zero(), view.up);
        // The sun turns with the camera, so the face being viewed is lit head-on in every pass.
        sun->transform()->SetRotation(camera->transform()->rotation());
        RunFrames(1);
        // The face spans about 22 pixels round the centre; the far face would get ambient light only.
        const Color32 left = At(target, 26, 32), right = At(target, 38, 32);
        // Red on the left in all six views shows that no face is mirrored. The limits of 200 and
        // 60 leave room for shading while still failing a dim or swapped face.
        EXPECT_GT(left.r, 200) << view.face;
        EXPECT_LT(left.g, 60) << view.face;
        EXPECT_GT(right.g, 200) << view.face;
        EXPECT_LT(right.r, 60) << view.face;
    }
}

TEST_F(RenderCameraTest, TemporaryTargetsArePooledAndCollected) {
    RenderTexture* a = RenderTexture::GetTemporary(32, 32);
    RenderTexture* b = RenderTexture::GetTemporary(32, 32);
    // Two targets in use at once must be distinct even though their sizes match.
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    // Once released, a target is handed out again for the same size instead of a new one being
    // made.
    EXPECT_EQ(RenderTexture::GetTemporary(32, 32), a);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    EXPECT_EQ(RenderTexture::temporaryCount(), 2);
    // Released targets left unused are dropped as frames pass; 20 frames are enough for both to
    // go.
    RunFrames(20);
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    RenderTexture::ReleaseTemporary(nullptr);
    RenderTexture stray(4, 4);
    // This one came from the constructor and lives on the stack, so the pool must refuse it with a
    // message and not take it over.
    RenderTexture::ReleaseTemporary(&stray);
    EXPECT_TRUE(log.Contains("not a temporary"));
}

TEST_F(RenderCameraTest, MaterialsHoldNamedValuesAndCopyThem) {
    auto shader = Shader::Find("Unlit/Transparent Colored");
    ASSERT_TRUE(shader);
    Material m(shader);
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Glow"));
    // A name the material did not report as a property can still be set and read back.
    m.SetFloat("_Glow", 2.5f);
    m.SetColor("_Tint", Color::red());
    m.SetMainTexture(Texture2D::whiteTexture());
    Material copy(m);
    // Changing the copy must leave the original's 2.5 alone. The texture, in contrast, is the same
    // object in both.
    copy.SetFloat("_Glow", 1.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 2.5f);
    EXPECT_FLOAT_EQ(copy.GetFloat("_Glow"), 1.0f);
    EXPECT_EQ(copy.GetColor("_Tint"), Color::red());
    EXPECT_EQ(copy.mainTexture(), m.mainTexture());
    EXPECT_EQ(Shader::Find("No/Such Shader"), nullptr);
    EXPECT_TRUE(log.Contains("No/Such Shader"));
}

TEST_F(RenderCameraTest, BlitRunsARegisteredShaderPass) {
    ShaderDesc invert;
    invert.passes.push_back([](const ShaderInput& in) {
        Color c = in.source->Sample(in.u, in.v, FilterMode::Point);
        return Color(1 - c.r, 1 - c.g, 1 - c.b, c.a);
    });
    Shader::Register("Test/Invert", invert);
    Texture2D src(4, 4);
    src.SetPixels32(std::vector<Color32>(16, Color32(10, 20, 30, 255)));
    RenderTexture dst(4, 4);
    Material m(Shader::Find("Test/Invert"));
    // Runs the registered pass 0 for each destination pixel: 255 - 10 = 245, 255 - 20 = 235, 255 -
    // 30 = 225, with alpha passed through.
    Graphics::Blit(&src, &dst, m, 0);
    EXPECT_EQ(dst.pixels()[5], Color32(245, 235, 225, 255));
}

TEST_F(RenderCameraTest, ImageEffectsRunInOrderFromSourceToDestination) {
    class Recolour : public ImageEffect {
    public:
        int calls = 0;
        void OnImageEffect(RenderTexture* source, RenderTexture* destination) override {
            ++calls;
            // The result has to be written to the destination, so the picture is copied across
            // first and then changed: the background (0, 128, 0) becomes (200, 128, 0).
            destination->mutablePixels() = source->pixels();
            for (auto& p : destination->mutablePixels()) p.r = 200;
        }
    };
    Camera* cam = MakeCamera(Vector3(0, 0, -5));
    RenderTexture target(16, 16);
    cam->targetTexture = &target;
    cam->backgroundColor = Color(0, 0.5f, 0, 1);
    auto* fx = cam->gameObject()->AddComponent<Recolour>();
    auto* cc = cam->gameObject()->AddComponent<ColorCorrection>();
    // With the effects in the order added, grey is 0.299 * 200 + 0.587 * 128, about 135. In the
    // reverse order red would be set last and the channels would differ.
    cc->saturation = 0.0f;   // grey of (200, 128, 0)
    RunFrames(1);
    EXPECT_EQ(fx->calls, 1);
    Color32 c = At(target, 3, 3);
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    EXPECT_NEAR(c.r, 0.299f * 200 + 0.587f * 128, 2.0f);
    cc->SetEnabled(false);
    RunFrames(1);
    // The disabled effect is skipped while the first still runs, so its red reaches the target
    // unchanged.
    EXPECT_EQ(At(target, 3, 3).r, 200);
}

TEST_F(RenderCameraTest, QualityLevelsAndLights) {
    QualitySettings::SetQualityLevel(7);
    // There are four levels, 0 to 3, and requests outside them are clamped: 7 becomes 3 and -1
    // becomes 0.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::DecreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::names().size(), 4u);
    QualitySettings::lodBias = 2.0f;
    EXPECT_FLOAT_EQ(QualitySettings::lodBias, 2.0f);
    // The level and lodBias are static, so they are restored here to keep the changes from
    // reaching later tests.
    QualitySettings::ResetForTests();

    auto* l = GameObject::Create("Sun")->AddComponent<Light>();
    l->type = LightType::Directional;
    EXPECT_EQ(Light::GetLights(LightType::Directional).size(), 1u);
}

} // namespace
