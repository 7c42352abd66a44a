// Which renderer the desktop window draws with.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/UiTestScene.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/AtomicFile.h"
#include "engine/SceneManager.h"
#include "engine/render/ScreenCapture.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/render/RenderBackend.h"
#include "support/EngineFixture.h"

using namespace engine;

#if defined(__SANITIZE_ADDRESS__)
#define DESKTOP_GL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DESKTOP_GL_UNDER_ASAN 1
#endif
#endif

namespace {

class DesktopGlTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        backend.Close();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        EngineFixture::TearDown();
    }
    DesktopBackend backend;
};

// SDL's dummy driver makes windows but no OpenGL context: the CPU path, said once.
TEST_F(DesktopGlTest, WithoutAContextTheWindowFallsBackToTheCpu) {
    ASSERT_TRUE(backend.Open("test", 320, 200));
    EXPECT_FALSE(backend.openGL());
    EXPECT_EQ(RenderBackend::Current(), nullptr);
    EXPECT_EQ(log.CountContaining("drawing with the CPU rasteriser"), 1);
    RunFrames(2);
    backend.Present();
    EXPECT_EQ(backend.presentedWidth(), 320);
    EXPECT_EQ(log.CountContaining("drawing with the CPU rasteriser"), 1);
}

TEST_F(DesktopGlTest, AskingForTheCpuTriesNoContext) {
    ASSERT_TRUE(backend.Open("test", 320, 200, DesktopRenderer::Cpu));
    EXPECT_FALSE(backend.openGL());
    EXPECT_FALSE(log.Contains("OpenGL"));
}

// SDL's offscreen driver makes its contexts through EGL: the OpenGL path without a display.
TEST_F(DesktopGlTest, OffscreenWindowDrawsWithOpenGL) {
#if defined(DESKTOP_GL_UNDER_ASAN)
    // SDL terminates its EGL display on close, which unloads Mesa's driver with a few of the
    // driver's own allocations still held: the leak check would report them.
    GTEST_SKIP() << "SDL's EGL teardown leaves Mesa allocations behind";
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(backend.Open("test", 320, 200));
    if (!backend.openGL()) GTEST_SKIP() << "SDL's offscreen driver made no OpenGL context here";
    auto* gpu = dynamic_cast<gl::GlRenderer*>(RenderBackend::Current());
    ASSERT_NE(gpu, nullptr);
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform()->SetPosition(Vector3(0, 0, -5));
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    auto* quad = GameObject::Create("Quad");
    quad->transform()->SetLocalScale(Vector3(2, 2, 1));
    quad->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(Mesh::Quad());
    auto m = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    m->SetColor(Color::red());
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    RunFrames(2);
    backend.Present();
    EXPECT_GT(gpu->stats().draws, 0);
    const auto& screen = ScreenBuffer::Get();
    EXPECT_EQ(screen.pixels()[static_cast<std::size_t>(screen.height() / 2) * screen.width() + screen.width() / 2],
              Color32(255, 0, 0, 255));
    EXPECT_EQ(backend.presentedWidth(), Screen::width());
    backend.Close();
    EXPECT_EQ(RenderBackend::Current(), nullptr);
}

// A screenshot of the OpenGL window holds the composed frame the window shows: the GPU's
// cameras and interface passes, read back, as the CPU rasteriser draws the same screen.
TEST_F(DesktopGlTest, ScreenshotOfTheOpenGlWindowShowsItsFrame) {
#if defined(DESKTOP_GL_UNDER_ASAN)
    GTEST_SKIP() << "SDL's EGL teardown leaves Mesa allocations behind";
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(backend.Open("test", 1280, 720));
    if (!backend.openGL()) GTEST_SKIP() << "SDL's offscreen driver made no OpenGL context here";
    auto* gpu = RenderBackend::Current();
    content::RegisterUiTestScene();
    SceneManager::LoadScene("UiTestScene");
    RunFrames(2);
    backend.Present();
    auto* renderer = dynamic_cast<gl::GlRenderer*>(gpu);
    ASSERT_NE(renderer, nullptr);
    EXPECT_GT(renderer->stats().draws, 0);   // the interface was drawn on the GPU
    const std::string path = data->File("window.png");
    ASSERT_TRUE(ScreenCapture::WriteScreenPng(path));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(AtomicFile::ReadAll(path, bytes));
    const auto shot = ImageCodec::Decode(bytes, ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 1280);
    ASSERT_EQ(shot->height, 720);

    RenderBackend::SetCurrent(nullptr);
    RunFrames(1);
    RenderBackend::SetCurrent(gpu);
    const auto& cpu = ScreenBuffer::Get().pixels();
    int differing = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Color32 c = cpu[static_cast<std::size_t>(719 - y) * 1280 + static_cast<std::size_t>(x)];   // rows from the bottom
            const std::uint8_t* s = &shot->rgba[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4];
            if (std::abs(s[0] - c.r) > 8 || std::abs(s[1] - c.g) > 8 || std::abs(s[2] - c.b) > 8) ++differing;
        }
    EXPECT_LE(differing, 1280 * 720 / 100);
    using L = content::UiTestScreenLayout;
    const std::uint8_t* panel = &shot->rgba[(static_cast<std::size_t>(720 - 1 - L::kPanelY) * 1280 + L::kPanelX - L::kPanelW / 2 + 4) * 4];
    const Color32 expected = cpu[static_cast<std::size_t>(L::kPanelY) * 1280 + L::kPanelX - L::kPanelW / 2 + 4];
    EXPECT_EQ(panel[2], expected.b);   // the panel, not the clear colour
    backend.Close();
}

} // namespace
