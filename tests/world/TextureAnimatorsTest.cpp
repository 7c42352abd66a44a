/*
 * Checks the components that animate a material's texture offset and scale, and the one that
 * publishes a global shader time. Each test puts a component on a bare renderer, runs frames of
 * known length and reads the result from the shared material or the global shader value. The sheet
 * animations are compared with SheetFrameRect, which is itself checked against literal numbers, so
 * a mistake in the frame layout shows up there first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "support/EngineFixture.h"
#include "world/GlobalShaderTime.h"
#include "world/TextureAnimators.h"
#include "world/TextureSheet.h"

using engine::GameObject;
using engine::Material;
using engine::Vector2;

namespace {

// A power of two, so the frame time is exact in binary and sums do not drift: 8 frames are exactly
// 1/8 s and steps fall on the expected frame.
constexpr double kFrame = 1.0 / 64.0;

class TextureAnimatorsTest : public EngineFixture {
protected:
    // Each call makes a new material, so one quad's offsets cannot leak into another's. There is
    // no mesh yet; a test that needs the quad to be seen adds one.
    engine::Renderer* Quad(const char* name = "Quad") {
        GameObject* g = GameObject::Create(name);
        auto* r = g->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(engine::Shader::Find("Unlit/Texture")));
        return r;
    }
    static void ExpectFrame(const Material& m, const std::string& texture, int i, int cx, int cy) {
        const SheetFrame f = SheetFrameRect(i, cx, cy);
        EXPECT_FLOAT_EQ(m.GetTextureOffset(texture).x, f.offset.x) << i;
        EXPECT_FLOAT_EQ(m.GetTextureOffset(texture).y, f.offset.y) << i;
        EXPECT_FLOAT_EQ(m.GetTextureScale(texture).x, f.scale.x) << i;
        EXPECT_FLOAT_EQ(m.GetTextureScale(texture).y, f.scale.y) << i;
    }
};

TEST_F(TextureAnimatorsTest, FrameRectanglesRunLeftToRightThenDown) {
    struct Case {
        int i, cx, cy;
        Vector2 offset, scale;
    };
    // Frames count from the top left, while texture offsets count from the bottom. In a 4 by 2
    // sheet frame 5 is column 1 of the lower row: x = 1/4, y = 0. Frame 0 is in the upper row,
    // hence y = 0.5.
    const Case cases[] = {
        {5, 4, 2, {0.25f, 0.0f}, {0.25f, 0.5f}},
        {0, 4, 2, {0.0f, 0.5f}, {0.25f, 0.5f}},
        {3, 4, 2, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {23, 24, 1, {23.0f / 24.0f, 0.0f}, {1.0f / 24.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const SheetFrame f = SheetFrameRect(c.i, c.cx, c.cy);
        EXPECT_FLOAT_EQ(f.offset.x, c.offset.x) << c.i;
        EXPECT_FLOAT_EQ(f.offset.y, c.offset.y) << c.i;
        EXPECT_FLOAT_EQ(f.scale.x, c.scale.x) << c.i;
        EXPECT_FLOAT_EQ(f.scale.y, c.scale.y) << c.i;
    }
}

TEST_F(TextureAnimatorsTest, AnimTextureUVStepsAtItsFrameRateAndWraps) {
    engine::Renderer* r = Quad();
    auto* anim = r->gameObject()->AddComponent<AnimTextureUV>();
    anim->framesPerSecond = 8.0f;     // one step per 8 frames of 1/64 s
    RunFrames(1, kFrame);
    // No step is due after a single frame, so the index still stands before frame 0 and the first
    // step shows frame 0.
    EXPECT_EQ(anim->index, -1);
    EXPECT_EQ(anim->totalFrames, 24);
    // 26 steps run past the default sheet of 24 by 1, so steps 24 and 25 must show frames 0 and 1
    // again.
    for (int step = 0; step < 26; ++step) {
        RunFrames(8, kFrame);
        EXPECT_EQ(anim->index, step % 24) << step;
        ExpectFrame(*r->sharedMaterial(), "_MainTex", step % 24, 24, 1);
    }
    DebugLogCapture debug;
    anim->reset();
    EXPECT_EQ(anim->index, 0);
    EXPECT_TRUE(debug.Has("reset tex"));
}

TEST_F(TextureAnimatorsTest, AnimTextureUVRunsOnlyWhileSeen) {
    engine::RenderTexture target(16, 16, 24);
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetPosition(engine::Vector3(0, 0, -10));
    eye->AddComponent<engine::Camera>()->targetTexture = &target;
    engine::Renderer* r = Quad();
    // The renderer needs a mesh before a camera can see it.
    r->gameObject()->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(engine::Mesh::Quad());
    auto* anim = r->gameObject()->AddComponent<AnimTextureUV>();
    RunFrames(2, kFrame);
    EXPECT_TRUE(anim->enabled());
    r->transform()->SetPosition(engine::Vector3(0, 0, -30));     // behind the camera
    RunFrames(2, kFrame);
    EXPECT_FALSE(anim->enabled());
    r->transform()->SetPosition(engine::Vector3::zero());
    // The component is disabled at this point and must still notice that it has come back into
    // view.
    RunFrames(2, kFrame);
    EXPECT_TRUE(anim->enabled());
}

TEST_F(TextureAnimatorsTest, SpriteSheetShowsFramesByElapsedTime) {
    engine::Renderer* r = Quad();
    // Kept inactive while the grid and rate are set, so that start-up on activation works with 4
    // by 2 and not with the defaults.
    r->gameObject()->SetActive(false);
    auto* sheet = r->gameObject()->AddComponent<SpriteSheet>();
    sheet->uvTieX = 4;
    sheet->uvTieY = 2;
    sheet->fps = 8;
    r->gameObject()->SetActive(true);
    RunFrames(1, kFrame);
    EXPECT_EQ(sheet->_lastIndex, 0);
    EXPECT_FLOAT_EQ(sheet->_size.x, 0.25f);
    // 40 frames of 1/64 s are 5/8 s, which at 8 frames per second is sheet frame 5. The 24 frames
    // that follow complete one second, or 8 sheet frames, and the index wraps to 0.
    RunFrames(8 * 5, kFrame);
    EXPECT_EQ(sheet->_lastIndex, 5);
    ExpectFrame(*r->sharedMaterial(), "_MainTex", 5, 4, 2);
    RunFrames(8 * 3, kFrame);
    EXPECT_EQ(sheet->_lastIndex, 0);
    EXPECT_LT(sheet->elapsed, 0.2f);     // the clock restarts with each cycle
}

TEST_F(TextureAnimatorsTest, SpriteSheetWithoutARendererDisablesItself) {
    DebugLogCapture debug;
    auto* sheet = GameObject::Create("Bare")->AddComponent<SpriteSheet>();
    RunFrames(1, kFrame);
    EXPECT_TRUE(debug.Has("no Renderer is assigend"));
    EXPECT_FALSE(sheet->enabled());
}

// A grid side of zero or below leaves no valid frame size. Each component must report this one
// time over 20 frames and leave the material at its default offset 0 and scale 1.
TEST_F(TextureAnimatorsTest, EmptySheetsAreLoggedOnceAndNotAnimated) {
    engine::Renderer* r = Quad();
    auto* sheet = r->gameObject()->AddComponent<SpriteSheet>();
    sheet->uvTieX = 0;
    auto* anim = r->gameObject()->AddComponent<AnimTextureUV>();
    anim->uvAnimationTileY = -1;
    auto* bump = r->gameObject()->AddComponent<BumpTextureTileAnimation>();
    bump->uvAnimationTileX = 0;
    DebugLogCapture debug;
    RunFrames(20, kFrame);
    EXPECT_EQ(debug.CountContaining("SpriteSheet : sheet needs"), 1);
    EXPECT_EQ(debug.CountContaining("AnimTextureUV : sheet needs"), 1);
    EXPECT_EQ(debug.CountContaining("BumpTextureTileAnimation : sheet needs"), 1);
    EXPECT_EQ(r->sharedMaterial()->GetTextureOffset("_MainTex").x, 0.0f);
    EXPECT_EQ(r->sharedMaterial()->GetTextureScale("_BumpMap").x, 1.0f);
}

TEST_F(TextureAnimatorsTest, BumpSheetKeepsItsInitialTiling) {
    engine::Renderer* r = Quad();
    r->sharedMaterial()->SetTextureScale("_BumpMap", Vector2(8, 2));
    auto* bump = r->gameObject()->AddComponent<BumpTextureTileAnimation>();
    // One sheet step per frame of 1/64 s.
    bump->framesPerSecond = 64.0f;
    RunFrames(6, kFrame);     // game time 6/64 s: frame 6
    const Material& m = *r->sharedMaterial();
    // The frame's scale multiplies the tiling found at the start: on a 4 by 4 sheet 8 × 1/4 = 2
    // and 2 × 1/4 = 0.5. The offset is not multiplied and stays that of the plain frame.
    EXPECT_FLOAT_EQ(m.GetTextureScale("_BumpMap").x, 2.0f);
    EXPECT_FLOAT_EQ(m.GetTextureScale("_BumpMap").y, 0.5f);
    const SheetFrame f = SheetFrameRect(6, 4, 4);
    EXPECT_FLOAT_EQ(m.GetTextureOffset("_BumpMap").x, f.offset.x);
    EXPECT_FLOAT_EQ(m.GetTextureOffset("_BumpMap").y, f.offset.y);
}

TEST_F(TextureAnimatorsTest, WaterScrollsAndWraps) {
    engine::Renderer* r = Quad();
    r->sharedMaterial()->SetColor(engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    r->gameObject()->AddComponent<WaterMovement>();
    RunSeconds(100.0, 0.25);
    const Material& m = *r->sharedMaterial();
    // 100 s × 0.7 = 70, and 70 × 0.15 = 10.5. The counter wraps at 100 before the factor 0.15 is
    // applied, which is why 100.1 later leaves 0.1 × 0.15.
    EXPECT_NEAR(m.mainTextureOffset().x, 10.5f, 1e-3f);
    EXPECT_EQ(m.mainTextureOffset().y, 0.0f);
    // The alpha becomes 0.5 while the colour channels keep the values set above.
    EXPECT_FLOAT_EQ(m.color().a, 0.5f);
    EXPECT_FLOAT_EQ(m.color().g, 0.2f);
    EXPECT_FLOAT_EQ(m.mainTextureScale().x, 3.0f);
    RunSeconds(43.0, 0.25);     // 143 s x 0.7 = 100.1: wrapped
    EXPECT_NEAR(m.mainTextureOffset().x, 0.1f * 0.15f, 1e-3f);
}

TEST_F(TextureAnimatorsTest, GlobalShaderTimeRampsAndRestartsOnSceneLoad) {
    // The next scene builds nothing, so an object found after the load must have been carried
    // over.
    engine::SceneRegistry::Add("Next", [] {});
    auto* clockObject = GameObject::Create("ShaderTime")->AddComponent<GlobalShaderTime>();
    RunSeconds(10.0, kFrame);
    // The value rises by 0.05 per second and returns to 0 after 20 s.
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_G_Time"), 0.5f);
    RunSeconds(10.0, kFrame);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_G_Time"), 0.0f);
    // Leaves the ramp part of the way up. Without a restart on loading, the last check would read
    // about 0.75 and not 0.5.
    RunSeconds(5.0, kFrame);
    engine::SceneManager::LoadScene("Next");
    RunFrames(1, kFrame);
    ASSERT_TRUE(clockObject);
    EXPECT_EQ(GameObject::Find("ShaderTime"), clockObject->gameObject());     // kept across the load
    EXPECT_LE(clockObject->time, 2 * kFrame);
    RunSeconds(10.0, kFrame);
    // A wider tolerance than above, because the frame run after the load already counts towards
    // the time.
    EXPECT_NEAR(engine::Shader::GetGlobalFloat("_G_Time"), 0.5f, 0.01f);
}

} // namespace
