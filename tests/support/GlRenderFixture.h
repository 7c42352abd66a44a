/*
 * Draws one scene through either backend and measures how far the two pictures differ. The context
 * is shared by a whole suite, while each test gets its own renderer, made once the context is
 * current and shut down before the engine. Frame picks the backend, runs a frame and returns the
 * pixels; Compare counts those that differ too much, for a test to hold against kPixelShare.
 */
#pragma once
// Tests of the OpenGL backend on Mesa's surfaceless EGL context: a renderer per test (the
// test skips where no context can be made), a small scene kit, and the comparison both
// backends' pictures must pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/EngineFixture.h"

namespace gltest {

using namespace engine;

// Both backends agree when at most 1% of the pixels differ by more than 8 of 255 in a
// channel: triangle edges follow different coverage rules, interiors match.
constexpr int kChannelTolerance = 8;
// For the fixture's 320 x 180 screen this allows 576 of the 57600 pixels.
constexpr double kPixelShare = 0.01;

// over counts the pixels beyond kChannelTolerance; worst is the largest gap in one channel,
// whether within the tolerance or not.
struct Difference {
    int over = 0;
    int worst = 0;
};

// The size of a sets the loop, so b must hold at least as many pixels.
inline Difference Compare(const std::vector<engine::Color32>& a, const std::vector<engine::Color32>& b) {
    Difference d;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A pixel is judged by its worst channel, not by the sum. Gaps of 8, 0, 9 and 0 give 9,
        // which counts as over; a worst gap of 8 does not.
        int m = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                          std::abs(a[i].a - b[i].a)});
        d.worst = std::max(d.worst, m);
        if (m > kChannelTolerance) ++d.over;
    }
    return d;
}

class GlRenderFixture : public EngineFixture {
protected:
    static void SetUpTestSuite() { context() = gl::GlContext::CreateHeadless(); }
    static void TearDownTestSuite() { context().reset(); }
    // The static inside the function gives the suite one slot without a definition outside the
    // header. It is null until set and may stay null, so SetUp checks it.
    static std::unique_ptr<gl::GlContext>& context() {
        static std::unique_ptr<gl::GlContext> c;
        return c;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        // Frame takes the backend off again before it reads the screen. With deferred drawing the
        // picture would be made only at that read, without the chosen backend.
        DrawEveryFrame();
        if (!context() || !context()->MakeCurrent())
            GTEST_SKIP() << "no surfaceless EGL context (Mesa's libegl-mesa0 and libgl1-mesa-dri)";
        renderer = std::make_unique<gl::GlRenderer>();
        ASSERT_TRUE(renderer->Init());
        Screen::SetSize(320, 180);
    }
    void TearDown() override {
        // The backend is set as a plain pointer, so it is cleared before the renderer dies. After
        // a skipped SetUp there is no renderer, but TearDown still runs, hence the check below.
        RenderBackend::SetCurrent(nullptr);
        if (renderer) renderer->Shutdown();
        renderer.reset();
        EngineFixture::TearDown();
    }

    // Returns a copy of the pixels, so a second call does not change the first picture. Each call
    // also moves the clock on by a frame, so a scene compared across backends has to hold still.
    std::vector<Color32> Frame(bool gpu) {
        RenderBackend::SetCurrent(gpu ? renderer.get() : nullptr);
        RunFrames(1);
        RenderBackend::SetCurrent(nullptr);
        return ScreenBuffer::Get().pixels();
    }

    Camera* MakeCamera(Vector3 pos, Color background) {
        auto* go = GameObject::Create("Cam");
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    MeshRenderer* Object(std::shared_ptr<Mesh> mesh, const char* shader, Color color, Vector3 pos, Vector3 scale,
                         std::shared_ptr<Texture> texture = nullptr) {
        auto* go = GameObject::Create("Thing");
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        // A material of its own for each object, so setting its colour leaves the others alone.
        auto m = std::make_shared<Material>(Shader::Find(shader));
        m->SetColor(color);
        if (texture) m->SetMainTexture(std::move(texture));
        r->SetSharedMaterial(m);
        return r;
    }
    static std::shared_ptr<Texture2D> Checker(int n) {
        auto t = std::make_shared<Texture2D>(n, n);
        std::vector<Color32> px(static_cast<std::size_t>(n) * n);
        // The squares are 2 x 2 texels: (0, 0) and (2, 2) are blue, (2, 0) is yellow. Point
        // filtering keeps their edges sharp.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                px[static_cast<std::size_t>(y) * n + x] = ((x / 2 + y / 2) % 2) ? Color32(230, 200, 40, 255) : Color32(30, 60, 200, 255);
        t->SetPixels32(px);
        t->filterMode = FilterMode::Point;
        t->Apply();
        return t;
    }
    static Color32 At(const std::vector<Color32>& px, int w, int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }

    std::unique_ptr<gl::GlRenderer> renderer;
};

} // namespace gltest

