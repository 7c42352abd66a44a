/*
 * Checks that meshes queued through Graphics::DrawMesh are drawn together with the scene's
 * renderers: tested against their depth, sorted among them by opacity and dropped after one frame.
 * A small orthographic camera draws into a 16 x 16 target, Renderer adds ordinary squares, and
 * Queuer queues its list again in each frame. After each RunFrames a single pixel is read, and its
 * colour tells which square won or how they were blended.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"

using engine::Color;
using engine::Color32;
using engine::Vector3;

namespace {

// A square of 20 units; with both windings no culling mode hides it (blending shaders, which
// cull nothing, get one winding so they blend once).
std::shared_ptr<engine::Mesh> Square(bool bothWays = true) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {Vector3(-10, -10, 0), Vector3(10, -10, 0), Vector3(10, 10, 0), Vector3(-10, 10, 0)};
    mesh->uv = {engine::Vector2(0, 0), engine::Vector2(1, 0), engine::Vector2(1, 1), engine::Vector2(0, 1)};
    if (bothWays) mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    else mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    return mesh;
}

// The white texture leaves the colour unchanged, so the pixel values follow from c alone.
std::shared_ptr<engine::Material> Paint(const char* shader, Color c) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    m->SetMainTexture(engine::Texture2D::whiteTexture());
    m->SetColor(c);
    return m;
}

// An orthographic camera at z = -10 looking along +z into a 16 x 16 target.
class QueuedMeshTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DrawEveryFrame();
        auto* go = engine::GameObject::Create("Cam");
        go->transform()->SetPosition(Vector3(0, 0, -10));
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        // This is half the height, so the view is 8 units high and wide, and the squares of 20
        // units fill it completely.
        cam->orthographicSize = 4.0f;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        cam->targetTexture = &target;
        square = Square();
    }
    void Renderer(const std::shared_ptr<engine::Material>& material, float z, bool bothWays = true) {
        auto* go = engine::GameObject::Create("Square");
        go->transform()->SetPosition(Vector3(0, 0, z));
        go->AddComponent<engine::MeshFilter>()->sharedMesh = bothWays ? square : Square(false);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }
    // Queued from a frame step, as the effects do.
    struct Queuer : engine::Behaviour {
        // Not owned: whoever sets it must keep the mesh alive while frames run. The draws beside
        // it pair a material, which they do keep alive, with a z position.
        const engine::Mesh* mesh = nullptr;
        std::vector<std::pair<std::shared_ptr<engine::Material>, float>> draws;
        void OnFrame() override {
            for (auto& [material, z] : draws)
                engine::Graphics::DrawMesh(*mesh, engine::Matrix4x4::Translate(Vector3(0, 0, z)), *material, 0);
        }
    };
    // Off the squares' diagonal, where two triangles would both cover the pixel.
    Color32 Probe() const { return target.pixels()[12 * 16 + 4]; }
    engine::RenderTexture target{16, 16, 24};
    std::shared_ptr<engine::Mesh> square;
};

TEST_F(QueuedMeshTest, QueuedMeshesAreDepthTestedAgainstTheRenderers) {
    Renderer(Paint("Unlit/Color", Color(0, 1, 0, 1)), 5.0f);
    auto* q = engine::GameObject::Create("Queuer")->AddComponent<Queuer>();
    q->mesh = square.get();
    // Seen from z = -10 the green square at z = 5 is 15 units away. This mesh at z = 10 lies
    // behind it and must not show, while the one at z = 2 further down lies in front.
    q->draws = {{Paint("Particles/Additive", Color(1, 0, 0, 1)), 10.0f}};
    // The renderer holds its own share of the two-sided mesh, so replacing square does not free
    // it. The plain pointer in the queuer has to be set again.
    square = Square(false);
    q->mesh = square.get();
    RunFrames(1);
    EXPECT_EQ(Probe(), Color32(0, 255, 0, 255)) << "behind the opaque square";
    q->draws = {{Paint("Particles/Additive", Color(1, 0, 0, 1)), 2.0f}};
    RunFrames(1);
    // Additive red over green gives 255 in both channels; a plain overwrite would have left green
    // at 0.
    EXPECT_EQ(Probe().r, 255) << "in front of it";
    EXPECT_EQ(Probe().g, 255);
    q->draws.clear();
    RunFrames(1);
    EXPECT_EQ(Probe(), Color32(0, 255, 0, 255)) << "forgotten after its frame";
}

TEST_F(QueuedMeshTest, AQueuedOpaqueMeshIsDrawnBeforeTransparentRenderers) {
    Renderer(Paint("Unlit/Transparent Colored", Color(1, 1, 1, 0.5f)), 2.0f, false);
    auto* q = engine::GameObject::Create("Queuer")->AddComponent<Queuer>();
    q->mesh = square.get();
    q->draws = {{Paint("Unlit/Color", Color(0, 0, 1, 1)), 5.0f}};
    RunFrames(1);
    // Blue first, then half white over it.
    const Color32 c = Probe();
    // Half white over blue gives red 127.5 and leaves blue at 255. Were the blue mesh drawn last,
    // it would either cover the white, giving red 0, or fail the depth test, leaving blue near
    // 128.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.b, 255, 1);
}

} // namespace
