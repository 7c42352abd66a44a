/*
 * Checks that the meshes below an object are merged into one skinned mesh, with one bone for each
 * source, and that the result looks the same as the parts did. A test builds fan-shaped parts
 * under a displaced root, raises the component's flag through Combine and inspects the mesh and
 * renderer found afterwards. The strongest check compares world positions recorded before the
 * merge with the skinned vertices after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"
#include "world/CombineSkinnedMeshes.h"

using engine::GameObject;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Builds a fan of triangles around vertex 0, so n vertices give n - 2 triangles: 4 vertices make 2
// triangles, or 6 indices. No two vertices share an x, and the shift sets parts apart, so a vertex
// that lands in the wrong place is noticed.
std::shared_ptr<Mesh> Fan(int vertices, float shift) {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < vertices; ++i) m->vertices.emplace_back(shift + i, static_cast<float>(i % 2), 0.5f * i);
    m->uv.assign(static_cast<std::size_t>(vertices), engine::Vector2(0, 0));
    std::vector<int> tris;
    for (int i = 1; i + 1 < vertices; ++i) tris.insert(tris.end(), {0, i, i + 1});
    m->SetTriangles(tris);
    return m;
}

class CombineSkinnedMeshesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("Root");
        // The root is moved and turned so that mixing up its local space with world space gives
        // wrong positions and not a lucky match.
        root->transform()->SetPosition(Vector3(5, 1, -2));
        root->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
        combine = root->AddComponent<CombineSkinnedMeshes>();
        combine->partMat = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    }
    GameObject* Part(const char* name, GameObject* parent, int vertices, Vector3 position, Quaternion rotation) {
        GameObject* g = GameObject::Create(name);
        // The parent is set without keeping the world pose; the local position and rotation then
        // apply relative to it.
        g->transform()->SetParent(parent->transform(), false);
        g->transform()->SetLocalPosition(position);
        g->transform()->SetLocalRotation(rotation);
        // The vertex count also serves as the shift, so parts of different size start at different
        // x values.
        g->AddComponent<engine::MeshFilter>()->sharedMesh = Fan(vertices, static_cast<float>(vertices));
        g->AddComponent<engine::MeshRenderer>();
        return g;
    }
    // Returns the mesh's vertices in world space, in mesh order. For expected values it has to run
    // before Combine, while the sources still show their own meshes.
    static std::vector<Vector3> World(GameObject* g) {
        std::vector<Vector3> out;
        const auto m = engine::LocalToWorldMatrix(*g->transform());
        for (Vector3 v : g->GetComponent<engine::MeshFilter>()->sharedMesh->vertices) out.push_back(m.MultiplyPoint3x4(v));
        return out;
    }
    // The flag is a request that the component handles in its next frame and then clears, so a
    // test can raise it again for a second run.
    void Combine() {
        combine->combineChildren = true;
        RunFrames(1);
    }
    GameObject* root = nullptr;
    CombineSkinnedMeshes* combine = nullptr;
};

TEST_F(CombineSkinnedMeshesTest, TwoChildrenMakeOneWeightedMesh) {
    GameObject* a = Part("A", root, 4, Vector3(1, 0, 0), Quaternion::identity());
    GameObject* b = Part("B", root, 3, Vector3(0, 2, 0), Quaternion::Euler(0, 0, 45));
    Combine();
    EXPECT_FALSE(combine->combineChildren);
    const Mesh& m = *combine->mesh;
    ASSERT_EQ(m.vertexCount(), 7);
    // The fan of 4 gives 6 indices and the fan of 3 gives 3, together 9. The second part's indices
    // 0, 1, 2 are moved up by the 4 vertices before them and become 4, 5, 6.
    const std::vector<int> tris = m.triangles();
    ASSERT_EQ(tris.size(), 9u);
    EXPECT_EQ(std::vector<int>(tris.begin() + 6, tris.end()), (std::vector<int>{4, 5, 6}));
    for (int i = 0; i < 7; ++i) {
        // Each vertex hangs fully on the bone of the part it came from: vertices 0 to 3 on bone 0
        // and 4 to 6 on bone 1.
        EXPECT_EQ(m.boneWeights[i].boneIndex0, i < 4 ? 0 : 1);
        EXPECT_EQ(m.boneWeights[i].weight0, 1.0f);
        EXPECT_EQ(m.boneWeights[i].weight1, 0.0f);
    }
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    auto* r = root->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bones.size(), 2u);
    EXPECT_EQ(r->sharedMaterial(), combine->partMat);
    EXPECT_EQ(r->sharedMesh, combine->mesh);
}

// With no source at all the run still produces a mesh and a renderer, so code that reads them
// afterwards needs no special case.
TEST_F(CombineSkinnedMeshesTest, NothingToCombineGivesAnEmptyMesh) {
    Combine();
    EXPECT_EQ(combine->mesh->vertexCount(), 0);
    auto* r = root->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->bones.empty());
}

// Covers the harder poses together: a scaled child, a grandchild that inherits the scale, and a
// mesh on the root itself.
TEST_F(CombineSkinnedMeshesTest, SkinnedVerticesStayWhereTheSourcesWere) {
    GameObject* child = Part("Child", root, 4, Vector3(1, 0, 3), Quaternion::Euler(10, 20, 0));
    child->transform()->SetLocalScale(Vector3(2, 2, 2));
    GameObject* grandchild = Part("Grandchild", child, 3, Vector3(0, 1, 1), Quaternion::Euler(0, 90, 0));
    root->AddComponent<engine::MeshFilter>()->sharedMesh = Fan(5, -1);
    auto* ownRenderer = root->AddComponent<engine::MeshRenderer>();
    // The order root, child, grandchild must match the order in the combined mesh, because
    // vertices are compared by index: 5 + 4 + 3 = 12.
    std::vector<Vector3> expected = World(root);
    for (GameObject* g : {child, grandchild}) {
        auto w = World(g);
        expected.insert(expected.end(), w.begin(), w.end());
    }
    Combine();
    // The object itself stays active with the combined renderer; only its own renderer goes off.
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(ownRenderer->enabled());
    auto* r = root->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(r && r->isActiveAndEnabled());
    const Mesh& skinned = r->Skin();
    ASSERT_EQ(skinned.vertexCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(skinned.vertices[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(skinned.vertices[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(skinned.vertices[i].z, expected[i].z, 1e-4f) << i;
    }
    // Moving bone 1 moves only its part.
    const std::vector<Vector3> before = skinned.vertices;
    // Bone 1 belongs to the child. The grandchild was parented to it, yet its vertices are
    // expected to stay, so the bones must not inherit each other's movement the way the sources
    // did.
    r->bones[1]->SetPosition(r->bones[1]->position() + Vector3(0, 10, 0));
    const Mesh& moved = r->Skin();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The root's 5 vertices come first, so the child's 4 are numbers 5 to 8.
        const bool part1 = i >= 5 && i < 9;
        EXPECT_NEAR(moved.vertices[i].y, before[i].y + (part1 ? 10.0f : 0.0f), 1e-4f) << i;
    }
}

TEST_F(CombineSkinnedMeshesTest, ASecondRunReplacesTheMesh) {
    Part("A", root, 4, Vector3(1, 0, 0), Quaternion::identity());
    Combine();
    // Holding the pointer keeps the first mesh alive past the second run, so the test can see that
    // it was emptied and not merely let go.
    std::shared_ptr<Mesh> first = combine->mesh;
    Combine();
    EXPECT_NE(combine->mesh, first);
    EXPECT_EQ(first->vertexCount(), 0);
    EXPECT_EQ(root->GetComponent<engine::SkinnedMeshRenderer>()->sharedMesh, combine->mesh);
    // The renderer from the first run is used again; a second one on the same object would draw
    // the mesh twice.
    EXPECT_EQ(root->GetComponents<engine::SkinnedMeshRenderer>().size(), 1u);
}

} // namespace
