// The projectable slots of a car template and the seam strips along its UV island borders.
#include <gtest/gtest.h>

#include <algorithm>

#include "PaintFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "paint/DecalableMesh.h"
#include "paint/TextureDecal.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Checks how seam strips are found, built and used in painting. calculateSeems gathers the
// triangle edges that no second triangle shares in UV space, getSeemsMesh turns them into a thin
// strip around the UV islands, and EditorInit leaves the strip with the projectable slot. The last
// test reads texels just outside an island, where the decal arrives through that strip. Small
// hand-made meshes keep the expected edge counts easy to work out.
class SeamStripTest : public PaintFixture {
protected:
    std::shared_ptr<engine::Mesh> Mesh(std::vector<Vector3> v, std::vector<Vector2> uv, std::vector<int> tris) {
        auto m = std::make_shared<engine::Mesh>();
        m->vertices = std::move(v);
        m->uv = std::move(uv);
        m->SetTriangles(std::move(tris));
        m->SetName("test mesh");
        return m;
    }
    std::vector<TextureProjector::MeshEdge> Border(TextureProjector* p, const engine::Mesh& m) {
        // ASSERT macros cannot be used in a function that returns a value, so a missing result is
        // reported by EXPECT and replaced by an empty list.
        auto r = p->calculateSeems(m, m.triangles(), m.uv, m.vertices);
        EXPECT_TRUE(r);
        return r ? *r : std::vector<TextureProjector::MeshEdge>{};
    }
};

TEST_F(SeamStripTest, BorderEdgesOfTheMeshesUvLayout) {
    auto* p = MakeCar();
    const std::vector<Vector3> quad = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const std::vector<Vector2> quadUv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    struct Case {
        const char* what;
        std::shared_ptr<engine::Mesh> mesh;
        std::size_t borders;
    } cases[] = {
        // The same UV triangle on both faces: every edge is shared.
        {"closed", Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2, 0, 2, 1}), 0},
        {"one quad", Mesh(quad, quadUv, {0, 2, 1, 2, 3, 1}), 4},
        // Two triangles meet at positions 1-2 but have their own texture coordinates there.
        {"uv seam", Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
                         {{0, 0}, {0.4f, 0}, {0, 0.4f}, {0.6f, 1}, {1, 1}, {1, 0.6f}}, {0, 2, 1, 3, 4, 5}), 6},
        // The diagonal's ends differ by less than 1e-5 between the triangles: still shared.
        {"near points", Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}},
                             {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1.000004f}, {1.000004f, 0}}, {0, 2, 1, 4, 3, 5}), 4},
    };
    // Each triangle brings three edges, and an edge met twice drops out: the quad has 6 less 2 for
    // its diagonal, so 4. The UV seam has no matching UV edge and keeps all 6; the closed case has
    // 3 pairs and keeps none.
    for (const Case& c : cases) {
        const auto border = Border(p, *c.mesh);
        EXPECT_EQ(border.size(), c.borders) << c.what;
        for (const auto& e : border) EXPECT_EQ(e.referenceCount, 1) << c.what;
        const auto strip = p->getSeemsMesh(border);
        // Each border edge becomes its own quad of 4 vertices and 2 triangles: 4 borders give 16
        // vertices and 24 indices, and no borders an empty mesh.
        EXPECT_EQ(strip->vertexCount(), static_cast<int>(4 * c.borders)) << c.what;
        EXPECT_EQ(strip->triangles().size(), 6 * c.borders) << c.what;
    }
    // The quad's diagonal is no border; each border's normals point away from its triangle.
    const auto border = Border(p, *cases[1].mesh);
    for (const auto& e : border) {
        EXPECT_FALSE((e.v1 == Vector2(0, 1) && e.v2 == Vector2(1, 0)) || (e.v1 == Vector2(1, 0) && e.v2 == Vector2(0, 1)));
        const Vector2 mid = (e.v1 + e.v2) * 0.5f;
        // For the bottom edge the middle is (0.5, 0) and the way to the centre (0, 0.5); an
        // outward n of (0, -1) gives -0.5. The centre lies on the diagonal, so it serves as the
        // inner point for both triangles.
        EXPECT_LT(Vector2::Dot(e.n, Vector2(0.5f, 0.5f) - mid), 0.0f);
        EXPECT_NEAR(e.n.magnitude(), 1.0f, 1e-5f);
        EXPECT_LT(Vector3::Dot(e.normal, Vector3(0.5f, 0.5f, 0) - (e.p1 + e.p2) * 0.5f), 0.0f);
    }
    // Two seam edges lie on the shared positions of the UV seam.
    int onSeam = 0;
    // The seam's two triangles share these positions but not their UVs, so the edge is counted
    // once from each side.
    for (const auto& e : Border(p, *cases[2].mesh))
        if ((e.p1 == Vector3(1, 0, 0) && e.p2 == Vector3(0, 1, 0)) || (e.p1 == Vector3(0, 1, 0) && e.p2 == Vector3(1, 0, 0)))
            ++onSeam;
    EXPECT_EQ(onSeam, 2);
}

TEST_F(SeamStripTest, StripReachesOutlineOver1024BeyondTheBorder) {
    auto* p = MakeCar();
    p->outline = 1.0f;
    auto quad = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 2, 1, 2, 3, 1});
    const auto strip = p->getSeemsMesh(Border(p, *quad));
    float minU = 1, minV = 1;
    for (const auto& uv : strip->uv) minU = std::min(minU, uv.x), minV = std::min(minV, uv.y);
    // At outline 1 the strip's outer rim lies 1 / 1024 of UV beyond the edge at 0, which is one
    // texel of a 1024 texture.
    EXPECT_NEAR(minU, -1.0f / 1024, 1e-7f);
    EXPECT_NEAR(minV, -1.0f / 1024, 1e-7f);
    float minX = 1;
    for (const auto& v : strip->vertices) minX = std::min(minX, v.x);
    EXPECT_NEAR(minX, -0.1f, 1e-6f);
}

TEST_F(SeamStripTest, FailuresAreLoggedAndTheSlotsStillTaken) {
    auto* car = MakeCar();
    auto noUv = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 2});
    AddBody(car, "NoUv", noUv, grey);
    auto badIndex = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 7});
    AddBody(car, "BadIndex", badIndex, grey);
    // Two material slots on a mesh of one sub-mesh.
    auto* twoSlots = AddBody(car, "TwoSlots", PanelMesh({{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}}), grey);
    auto* r = twoSlots->GetComponent<engine::MeshRenderer>();
    // The copied material gives the renderer a second slot with no sub-mesh behind it; that slot
    // is logged and left out, so three slots remain instead of four.
    r->sharedMaterials.push_back(std::make_shared<engine::Material>(*r->sharedMaterials[0]));
    car->EditorInit();
    // One line for the mesh without UVs and one for index 7 into 3 vertices; both slots stay in
    // the list, without a strip.
    EXPECT_EQ(debugLog.CountContaining("calculateSeems failed for test mesh"), 2);
    EXPECT_TRUE(debugLog.Has("mesh sub count 1 but materials count is 2 for panels"));
    ASSERT_EQ(car->ProjectableMeshes.size(), 3u);
    EXPECT_FALSE(car->ProjectableMeshes[0]->seemsMesh);
    EXPECT_FALSE(car->ProjectableMeshes[1]->seemsMesh);
    EXPECT_TRUE(car->ProjectableMeshes[2]->seemsMesh);
    EXPECT_EQ(car->ProjectableMeshes[2]->materialIndex, 0);
    car->Set("", 1.0f);   // a bad index is skipped when drawn
}

TEST_F(SeamStripTest, TheProjectorsOwnMeshIsVisitedOnce) {
    auto* car = MakeCar();
    car->gameObject()->AddComponent<engine::MeshFilter>()->sharedMesh =
        PanelMesh({{Vector3(-1, -1, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)}});
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    material->SetMainTexture(grey);
    car->gameObject()->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    car->gameObject()->AddComponent<DecalableMesh>();
    car->EditorInit();
    EXPECT_EQ(car->ProjectableMeshes.size(), 1u);
    // Partial alpha is laid once: half-transparent white over the tinted grey.
    Picture("veil", Solid(4, 4, Color(1, 1, 1, 0.5f)));
    car->Decals = {Decal(car, "veil", Vector3(0, 0, -0.5f), engine::Quaternion::identity())};
    car->Set(car->Snapshot().GetString(), 1.0f);
    const auto c = TexelOf(*car->decalableTextures[0]->final, Vector2(0.5f, 0.5f));
    // 128 and 255 at half alpha give 191; a second pass of the same veil would give about 223 and
    // fail.
    EXPECT_NEAR(c.r, (128 + 255) / 2, 2);
}

TEST_F(SeamStripTest, TheTexelJustOutsideAnIslandTakesTheDecalThroughTheStrip) {
    for (bool seams : {true, false}) {
        auto* car = MakeCar();
        AddBody(car, "Island", PanelMesh({{Vector3(-1, -1, 0), Vector3(2, 0, 0), Vector3(0, 2, 0), Vector2(0.25f, 0.25f),
                                           Vector2(0.75f, 0.75f)}}),
                grey);
        car->EditorInit();
        car->drawSeems = seams;
        Picture("green", Solid(4, 4, Color(0, 1, 0, 1)));
        // A box 3 wide over the panel 2 wide also covers the strip that reaches past the panel's
        // edge.
        car->Decals = {Decal(car, "green", Vector3(0, 0, -0.5f), engine::Quaternion::identity(), Vector3(3, 3, 1))};
        car->Set(car->Snapshot().GetString(), 1.0f);
        const auto& final = *car->decalableTextures[0]->final;
        ASSERT_EQ(final.width(), 1024);
        // The island starts at UV 0.25, texel 256 of 1024. Texel 255 turns green through the strip
        // when drawSeems is on, and row 512 is halfway up the island, away from its upper and
        // lower borders.
        EXPECT_EQ(final.PixelAt(256, 512).g, 255);           // inside the island
        EXPECT_EQ(final.PixelAt(255, 512).g == 255, seams);   // just outside it
        EXPECT_NE(final.PixelAt(253, 512).g, 255);           // beyond the strip
        engine::DestroyImmediate(car->gameObject());
    }
}

} // namespace
