// Deferred drawing: a frame is drawn only when the screen is read after it, and then looks as
// it would have had it been drawn as it ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Shader.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One camera looks at the scene on a 64 by 36 screen, and a render pass counts how often it draws.
// With a single camera, drawn is therefore the number of frames really drawn.
class DeferredDrawingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(64, 36);
        auto* go = GameObject::Create("Cam");
        // From z -10 the camera looks towards larger z, so a quad at z 0 is in view and one at z
        // -50 is behind it.
        go->transform()->SetPosition(Vector3(0, 0, -10));
        camera = go->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black();
        // Set again here because one test calls SetUp a second time and counts from zero after it.
        drawn = 0;
        passes = Camera::AddRenderPass([this](Camera&, Texture&, const Rect&) { ++drawn; });
    }
    MeshRenderer* Quad(Vector3 pos, Color color) {
        auto* go = GameObject::Create("Quad");
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(Vector3(3, 3, 1));
        go->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(Mesh::Quad());
        auto* r = go->AddComponent<MeshRenderer>();
        // Each quad gets a material of its own, so setting its colour leaves other quads alone.
        auto m = std::make_shared<Material>(Shader::Find("Unlit/Color"));
        m->SetColor(color);
        r->SetSharedMaterial(m);
        return r;
    }
    // Asking for the screen buffer is what gets a pending frame drawn. The pixels are returned as
    // a copy, so later frames do not alter a picture already taken.
    static std::vector<Color32> Screenful() { return ScreenBuffer::Get().pixels(); }
    // Moves the quad a little each frame and returns the screens read at frames 5 and 9.
    std::vector<std::vector<Color32>> MovingQuadScreens() {
        MeshRenderer* q = Quad(Vector3(-6, 0, 0), Color::red());
        std::vector<std::vector<Color32>> shots;
        for (int f = 1; f <= 9; ++f) {
            // The position depends on the frame number alone, so both runs pass through the same
            // places: (0.5, 1.0) at frame 5 and (5.7, 1.8) at frame 9.
            q->transform()->SetPosition(Vector3(-6.0f + f * 1.3f, 0.2f * f, 0));
            RunFrames(1);
            if (f == 5 || f == 9) shots.push_back(Screenful());
        }
        return shots;
    }

    Camera* camera = nullptr;
    EventToken passes;
    int drawn = 0;
};

TEST_F(DeferredDrawingTest, OnlyReadFramesAreDrawnOnceAndFromTheStateTheyEndedIn) {
    // The counts below make sense only in deferred mode, so the test stops here if it is off.
    ASSERT_TRUE(RenderSystem::deferred());
    MeshRenderer* q = Quad(Vector3(0, 0, 0), Color::green());
    RunFrames(10);
    EXPECT_EQ(drawn, 0) << "nobody looked at those frames";
    // Pixels are stored row by row, 64 to a row, so this is row 18, column 32: the middle of the
    // screen.
    const Color32 centre = Screenful()[18 * 64 + 32];
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(centre.g, 255);
    Screenful();
    EXPECT_EQ(drawn, 1) << "a second read of the same frame draws nothing more";
    // The quad is hidden after its frame was read; the next frame's read has to draw again and
    // show the background.
    q->gameObject()->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(Screenful()[18 * 64 + 32].g, 0);
    EXPECT_EQ(drawn, 2);
}

TEST_F(DeferredDrawingTest, ReadFramesMatchFramesDrawnAsTheyEnd) {
    const auto deferredShots = MovingQuadScreens();
    // Saved now, because the SetUp below puts the counter back to zero.
    const int deferredDraws = drawn;
    // Ends the first scene and starts a fresh one inside the same test, so the second run begins
    // from the same state. The framework's own TearDown then ends the second scene.
    TearDown();
    SetUp();
    DrawEveryFrame();
    const auto everyFrame = MovingQuadScreens();
    ASSERT_EQ(deferredShots.size(), 2u);
    EXPECT_EQ(deferredShots, everyFrame);
    // Two pictures without the quad would also be equal, so this makes sure that red pixels are
    // really there.
    for (const auto& shot : deferredShots)
        EXPECT_NE(std::count(shot.begin(), shot.end(), Color32(255, 0, 0, 255)), 0) << "the quad is in the picture";
    EXPECT_EQ(deferredDraws, 2);
    // All nine frames are drawn in this mode, against two in the deferred run.
    EXPECT_EQ(drawn, 9);
}

// Visibility is worked out as each frame ends, without a draw, so code that asks isVisible gets a
// current answer while the count stays at 0.
TEST_F(DeferredDrawingTest, VisibilityFollowsEveryFrameUndrawn) {
    MeshRenderer* q = Quad(Vector3(0, 0, 0), Color::white());
    RunFrames(1);
    EXPECT_TRUE(q->isVisible());
    q->transform()->SetPosition(Vector3(0, 0, -50));   // behind the camera
    RunFrames(1);
    EXPECT_FALSE(q->isVisible());
    EXPECT_EQ(drawn, 0);
}

// Queued meshes last for their frame only, so a frame with some is drawn as it ends.
struct QueuesAQuad : Behaviour {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>(Mesh::Quad());
    std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    // Switched off by the test to get frames that queue nothing.
    bool queue = true;
    void OnFrame() override {
        if (queue) Graphics::DrawMesh(*mesh, Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3(3, 3, 1)), *material, 0);
    }
};

// The first read adds no draw, since its frame was drawn as it ended. Once queuing stops, three
// frames pass undrawn; reading the last one raises the count to 2 and shows that the blue quad did
// not stay.
TEST_F(DeferredDrawingTest, AFrameWithQueuedMeshesIsDrawnAsItEnds) {
    auto* queuer = GameObject::Create("Queuer")->AddComponent<QueuesAQuad>();
    queuer->material->SetColor(Color::blue());
    RunFrames(1);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Screenful()[18 * 64 + 32].b, 255);
    queuer->queue = false;
    RunFrames(3);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Screenful()[18 * 64 + 32].b, 0);
    EXPECT_EQ(drawn, 2);
}

} // namespace
