// The mesh-decal library's geometry: triangles clipped to a projector's box with picture
// coordinates from their place in it, faces dropped beyond the culling angle, the lift off
// the surface, and a projector's removal.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/render/Mesh.h"
#include "platform/DecalProjectorBox.h"
#include "platform/DecalsMeshBuilder.h"
#include "platform/DecalsMeshCutter.h"

namespace {

using engine::Vector3;
using platform::DecalProjectorBox;
using platform::DecalsMeshBuilder;

// The box sits unrotated at the origin, so its extent is half of size each way: size x = 2 spans x
// from -1 to 1. By default no face is culled by its angle, since 180 degrees keeps even one turned
// right over, and nothing is lifted.
std::shared_ptr<DecalProjectorBox> DecalBox(Vector3 size, float cullingAngle = 180.0f, float offset = 0.0f) {
    return std::make_shared<DecalProjectorBox>(Vector3::zero(), engine::Quaternion::identity(), size, cullingAngle, offset, 0, 0);
}

// A square in the y = 0 plane facing +y, 2 * half on a side, as two triangles.
engine::Mesh DecalFloor(float half) {
    engine::Mesh m;
    // The corner order decides the facing. For triangle 0, 1, 2 the edges from the first corner
    // are (0, 0, 2h) and (2h, 0, 2h), whose cross product points along +y.
    m.vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    m.RecalculateNormals();
    return m;
}

float SpanArea(const platform::DecalsMeshSpan& s) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
        const Vector3 a = s.vertices[s.triangles[i]], b = s.vertices[s.triangles[i + 1]], c = s.vertices[s.triangles[i + 2]];
        // Half the length of the edges' cross product is a triangle's area, whichever way it
        // faces. A span without triangles gives 0.
        area += 0.5f * Vector3::Cross(b - a, c - a).magnitude();
    }
    return area;
}

// Expects a projector to have been added already: the mesh is gathered for the active one, then
// cut, then lifted. The lift must come last because it works on the vertices the cut leaves in the
// span. Identity matrices make mesh and world coordinates the same.
void ProjectOnto(DecalsMeshBuilder& builder, const engine::Mesh& mesh) {
    builder.Add(mesh, engine::Matrix4x4::identity(), engine::Matrix4x4::identity());
    platform::DecalsMeshCutter().CutDecalsPlanes(builder);
    builder.OffsetActiveProjectorVertices();
}

TEST(DecalsMeshCutter, ClipsToTheBoxWithPictureCoordinatesAcrossIt) {
    DecalsMeshBuilder builder(nullptr);
    builder.AddProjector(DecalBox({2.0f, 1.0f, 4.0f}));
    ProjectOnto(builder, DecalFloor(5.0f));
    ASSERT_EQ(builder.spans().size(), 1u);
    const auto& span = builder.spans()[0];
    ASSERT_FALSE(span.triangles.empty());
    // The floor is 10 by 10 and the box covers 2 by 4 of it, so 8 square units must remain. A gap
    // or an overlap between the clipped pieces would change the sum.
    EXPECT_NEAR(SpanArea(span), 8.0f, 1e-4f);
    for (std::size_t i = 0; i < span.vertices.size(); ++i) {
        const Vector3 v = span.vertices[i];
        EXPECT_LE(std::abs(v.x), 1.0f + 1e-5f);
        EXPECT_LE(std::abs(v.z), 2.0f + 1e-5f);
        EXPECT_NEAR(v.y, 0.0f, 1e-6f);
        // Picture coordinates run from 0 to 1 across the box: x = -1 gives -1 / 2 + 0.5 = 0 and x
        // = 1 gives 1. Along z the divisor is 4, so z = 2 gives 1.
        EXPECT_NEAR(span.uv[i].x, v.x / 2.0f + 0.5f, 1e-5f);
        EXPECT_NEAR(span.uv[i].y, v.z / 4.0f + 0.5f, 1e-5f);
        EXPECT_EQ(span.uv2[i], span.uv[i]);
    }
    // The clipped faces keep the surface's winding: they still face +y.
    for (std::size_t i = 0; i + 2 < span.triangles.size(); i += 3) {
        const Vector3 a = span.vertices[span.triangles[i]], b = span.vertices[span.triangles[i + 1]],
                      c = span.vertices[span.triangles[i + 2]];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
    }
}

TEST(DecalsMeshCutter, AMeshOutsideTheBoxOrABoxWithoutSizeGivesNothing) {
    engine::Mesh far = DecalFloor(1.0f);
    // The first box reaches from y = -0.5 to 0.5, so a floor raised to 3 misses it.
    for (Vector3& v : far.vertices) v.y = 3.0f;
    const std::shared_ptr<DecalProjectorBox> boxes[] = {DecalBox({2, 1, 2}), DecalBox({0, 1, 2}), DecalBox({2, NAN, 2})};
    // A null entry stands for the ordinary floor, which passes through the origin. In those two
    // cases the empty result therefore comes from the box's zero width or NaN height, not from the
    // mesh's place.
    const engine::Mesh* meshes[] = {&far, nullptr, nullptr};
    const engine::Mesh floor = DecalFloor(1.0f);
    for (int i = 0; i < 3; ++i) {
        DecalsMeshBuilder builder(nullptr);
        builder.AddProjector(boxes[i]);
        ProjectOnto(builder, meshes[i] ? *meshes[i] : floor);
        EXPECT_TRUE(builder.spans()[0].triangles.empty()) << i;
    }
}

TEST(DecalsMeshCutter, FacesTurnedBeyondTheCullingAngleAreDropped) {
    // One small triangle in the box for each turn of its face away from +y (about x).
    const float turns[] = {0.0f, 60.0f, 90.0f, 135.0f, 180.0f};
    engine::Mesh mesh;
    std::vector<int> tris;
    for (float turn : turns) {
        // The small triangle turns about the origin and stays well within the unit box, so
        // clipping cannot split it. Each face kept is then exactly three indices, which lets the
        // index count below count faces.
        const engine::Quaternion q = engine::Quaternion::Euler(turn, 0.0f, 0.0f);
        const int base = mesh.vertexCount();
        for (Vector3 p : {Vector3(-0.1f, 0, -0.1f), Vector3(-0.1f, 0, 0.1f), Vector3(0.1f, 0, 0.1f)})
            mesh.vertices.push_back(q * p);
        tris.insert(tris.end(), {base, base + 1, base + 2});
    }
    mesh.SetTriangles(tris);
    struct Case { float cullingAngle; std::size_t kept; };
    // A limit of 70 keeps the turns 0 and 60, 95 adds the 90, and 179 adds the 135. The fully
    // reversed face needs the whole 180.
    for (const Case c : {Case{180.0f, 5}, Case{179.0f, 4}, Case{95.0f, 3}, Case{70.0f, 2}, Case{10.0f, 1}}) {
        DecalsMeshBuilder builder(nullptr);
        builder.AddProjector(DecalBox({1, 1, 1}, c.cullingAngle));
        ProjectOnto(builder, mesh);
        EXPECT_EQ(builder.spans()[0].triangles.size(), 3 * c.kept) << c.cullingAngle;
    }
}

TEST(DecalsMeshCutter, TheLiftMovesTheActiveSpanAlongItsNormalsAndRemovalDropsASpan) {
    DecalsMeshBuilder builder(nullptr);
    auto first = DecalBox({1, 1, 1}, 180.0f, 0.25f);
    builder.AddProjector(first);
    ProjectOnto(builder, DecalFloor(2.0f));
    // The second box and its floor both lie 3 units along x, clear of the first, so neither span
    // takes triangles from the other's surface.
    auto second = std::make_shared<DecalProjectorBox>(Vector3(3, 0, 0), engine::Quaternion::identity(), Vector3(1, 1, 1),
                                                      180.0f, 0.5f, 0, 0);
    builder.AddProjector(second);
    engine::Mesh shifted = DecalFloor(2.0f);
    for (Vector3& v : shifted.vertices) v.x += 3.0f;
    ProjectOnto(builder, shifted);
    ASSERT_EQ(builder.spans().size(), 2u);
    // The second ProjectOnto lifts again, but just the active projector's span. Were the first
    // lifted along with it, its vertices would stand at 0.5.
    for (const Vector3& v : builder.spans()[0].vertices) EXPECT_NEAR(v.y, 0.25f, 1e-6f);   // lifted once only
    for (const Vector3& v : builder.spans()[1].vertices) EXPECT_NEAR(v.y, 0.5f, 1e-6f);
    builder.RemoveProjector(first.get());
    ASSERT_EQ(builder.spans().size(), 1u);
    EXPECT_EQ(builder.spans()[0].projector, second);
    // Removal has to take the first span's vertices out of the builder's total too, leaving what
    // the second one holds.
    EXPECT_EQ(builder.vertexCount(), static_cast<int>(builder.spans()[0].vertices.size()));
}

} // namespace
