// Decals: picture aspect, the box in world space, the mirrored box and the projection matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "paint/TextureDecal.h"
#include "paint/TextureProjector.h"
#include "paint/TextureProjectorSnapshot.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Checks how a decal's box, stored relative to its car, becomes a world pose, projection matrices
// and a snapshot. The fixture builds a car with a projector and links one decal to it as owner;
// the decal takes its world pose from that car's transform. Tests set the local pose, place the
// car if needed, run the matrix calculation and compare points or axes. The calculation has to
// come after the pose is set, because the matrices are read as stored results.
void ExpectNear(Vector3 a, Vector3 b, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class TextureDecalTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The picture is twice as high as it is wide, which is the factor 2 in the height checks.
        // Pictures are looked up by name under theme1/HD.
        engine::Resources::RegisterAsset("theme1/HD/Tall", [] { return std::make_shared<engine::Texture2D>(256, 512); });
        car = engine::GameObject::Create("Car");
        projector = car->AddComponent<TextureProjector>();
        decal.owner = projector;
        decal.imageFile = "Tall";
    }
    void TearDown() override {
        // The asset table is shared between tests, so the loader is replaced with an empty one
        // before the engine is torn down.
        engine::Resources::RegisterAsset("theme1/HD/Tall", {});
        EngineFixture::TearDown();
    }
    // A car moved, turned and scaled by 2.
    void PlaceCar() {
        // Off the origin, turned about two axes and scaled, so that a local value used as a world
        // value, or the reverse, gives a clearly different result.
        car->transform()->SetPosition({10.0f, 1.0f, -4.0f});
        car->transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 20.0f));
        car->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    }

    DebugLogCapture debugLog;
    engine::GameObject* car = nullptr;
    TextureProjector* projector = nullptr;
    // Linked to the projector only through owner; the tests don't add it to the projector's own
    // list.
    TextureDecal decal;
};

TEST_F(TextureDecalTest, HeightFollowsThePictureAspect) {
    decal.localScale = {0.4f, 1.0f, 0.3f};
    decal.ForceFixAspect();
    // Width 0.4 times 512/256 gives 0.8. The width decides and the old height of 1 is overwritten.
    EXPECT_FLOAT_EQ(decal.localScale.y, 0.8f);
    EXPECT_FLOAT_EQ(decal.localScale.x, 0.4f);
    EXPECT_NE(decal.GetImage(), nullptr);

    TextureDecal missing;
    missing.imageFile = "Nope";
    missing.localScale = {0.4f, 1.0f, 0.3f};
    missing.ForceFixAspect();
    EXPECT_TRUE(debugLog.Has("Unable to load : theme1/HD/Nope"));
    // Without a picture there is no aspect to follow, so the scale stays as it was.
    EXPECT_FLOAT_EQ(missing.localScale.y, 1.0f);
    EXPECT_EQ(missing.GetImage(), nullptr);
    EXPECT_TRUE(debugLog.Has("Unable to load Nope"));

    TextureDecal outside;
    // A name that climbs out of the picture folder gives no image, like an unknown name.
    outside.imageFile = "../../secret";
    outside.ForceFixAspect();
    EXPECT_EQ(outside.GetImage(), nullptr);
}

TEST_F(TextureDecalTest, ImageChangeRefitsAndDropsTheOwnersMaterials) {
    // The entry only has to exist; its null value is never used. A changed picture must empty the
    // owner's map, or materials made for the old picture would stay in use.
    projector->materials["Tall_0_0_0"] = nullptr;
    decal.localScale = {1.0f, 1.0f, 1.0f};
    decal.SetImageChanged(true);
    EXPECT_TRUE(decal.ImageChanged());
    EXPECT_FLOAT_EQ(decal.localScale.y, 2.0f);
    EXPECT_TRUE(projector->materials.empty());
}

TEST_F(TextureDecalTest, WrittenScaleChangesNothing) {
    PlaceCar();
    decal.localScale = {1.0f, 0.5f, 0.25f};
    ExpectNear(decal.scale(), {2.0f, 1.0f, 0.5f}, "world size");
    // The world size comes from the local scale times the car's scale of 2, and writing it has no
    // effect. To resize a decal, change localScale.
    decal.SetScale({9.0f, 9.0f, 9.0f});
    ExpectNear(decal.localScale, {1.0f, 0.5f, 0.25f}, "local scale");
}

TEST_F(TextureDecalTest, MirroredBoxIsReflectedInTheCarsMiddle) {
    decal.localPosition = {0.5f, 0.2f, 1.0f};
    // The car hasn't been moved, so local and world values agree. The direction already has length
    // 1 (0.36 + 0.64), so its mirror image can be compared directly.
    decal.localRotation = Quaternion::LookRotation({0.6f, 0.0f, 0.8f}, {0.0f, 1.0f, 0.0f});
    decal.calculateMirrorPV();
    // Run second on purpose: the mirrored result read below must survive the normal calculation,
    // which keeps its own matrices.
    decal.calculateNormalPV();
    // The view's inverse places the box: its position and, negated, its forward axis.
    const auto mirrored = decal.mirror_v.inverse();
    // Mirroring negates x alone: 0.5 becomes -0.5, and the forward axis changes from (0.6, 0, 0.8)
    // to (-0.6, 0, 0.8).
    ExpectNear(mirrored.GetPosition(), {-0.5f, 0.2f, 1.0f}, "mirrored position");
    const auto back = mirrored.GetColumn(2);
    ExpectNear({-back.x, -back.y, -back.z}, {-0.6f, 0.0f, 0.8f}, "mirrored forward");
    const auto normal = decal.v.inverse();
    ExpectNear(normal.GetPosition(), {0.5f, 0.2f, 1.0f}, "position");
}

TEST_F(TextureDecalTest, CloneHasNoGroupOrDepth) {
    decal.groupId = 5;
    decal.color = {0.1f, 0.2f, 0.3f, 1.0f};
    decal.localScale = {3.0f, 2.0f, 1.0f};
    decal.isDepthCalculated = true;
    decal.mirror = true;
    decal.index = 4;
    const auto clone = decal.Clone();
    // The copy leaves the group and must have its depth calculated again, but keeps its index,
    // mirror flag and owner.
    EXPECT_EQ(clone->groupId, 0);
    EXPECT_FALSE(clone->db);
    EXPECT_FALSE(clone->isDepthCalculated);
    EXPECT_TRUE(clone->mirror);
    EXPECT_EQ(clone->index, 4);
    EXPECT_EQ(clone->owner.get(), projector);
    // Holds although the groups are 5 and 0, because decal equality ignores groupId.
    EXPECT_TRUE(clone->Snapshot() == decal.Snapshot());
}

TEST_F(TextureDecalTest, WorldPoseFollowsTheCar) {
    decal.localPosition = {0.5f, 0.2f, 1.0f};
    decal.localRotation = Quaternion::Euler(10.0f, 30.0f, 0.0f);
    // The car moves after the local pose is set, so the world pose must be worked out from the
    // current transform, not from one remembered earlier.
    PlaceCar();
    ExpectNear(decal.position(), car->transform()->TransformPoint({0.5f, 0.2f, 1.0f}), "position");
    const Quaternion expected = car->transform()->rotation() * Quaternion::Euler(10.0f, 30.0f, 0.0f);
    // A quaternion and its negative are the same turn, hence the absolute value of the dot
    // product.
    EXPECT_GT(std::abs(Quaternion::Dot(decal.rotation(), expected)), 0.99999f);
    ExpectNear(decal.forward(), expected * Vector3::forward(), "forward");
    ExpectNear(decal.localPosition, {0.5f, 0.2f, 1.0f}, "local position kept");

    // Written in world space and read back through the moved car, so the setter must undo the
    // car's position, turn and scale.
    decal.SetPosition({3.0f, 4.0f, 5.0f});
    ExpectNear(decal.position(), {3.0f, 4.0f, 5.0f}, "written position");
    const Quaternion world = Quaternion::Euler(0.0f, -45.0f, 5.0f);
    decal.SetRotation(world);
    EXPECT_GT(std::abs(Quaternion::Dot(decal.rotation(), world)), 0.99999f);
}

TEST_F(TextureDecalTest, ProjectionMapsTheBoxOntoClipSpace) {
    PlaceCar();
    decal.localPosition = {0.3f, 0.5f, -0.2f};
    decal.localRotation = Quaternion::Euler(0.0f, 70.0f, 10.0f);
    decal.localScale = {1.0f, 0.5f, 2.0f};
    decal.calculateNormalPV();
    // World size (2, 1, 4): the local scale times the car's 2.
    const Vector3 size = decal.scale();
    const Vector3 centre = decal.position();
    struct Case {
        const char* name;
        Vector3 offset;   // along right, up and forward, in box sizes
        Vector3 clip;
    };
    // The decal's position is the middle of the near face, not of the box. Sideways and upward
    // offsets are doubled, and depth becomes 2 * offset - 1: the near face gives -1, a quarter of
    // the way in gives -0.5 and the far end gives 1.
    const Case cases[] = {
        {"centre", {0, 0, 0}, {0, 0, -1}},
        {"right edge", {0.5f, 0, 0.5f}, {1, 0, 0}},
        {"left edge", {-0.5f, 0, 0.5f}, {-1, 0, 0}},
        {"top edge", {0, 0.5f, 0.25f}, {0, 1, -0.5f}},
        {"bottom edge", {0, -0.5f, 0.75f}, {0, -1, 0.5f}},
        {"far end", {0.25f, 0.25f, 1.0f}, {0.5f, 0.5f, 1}},
    };
    for (const auto& c : cases) {
        // For the far end this goes 0.5 right, 0.25 up and 4 forward from the decal's position,
        // along the decal's own axes.
        const Vector3 world = centre + decal.right() * (c.offset.x * size.x) + decal.up() * (c.offset.y * size.y) +
                              decal.forward() * (c.offset.z * size.z);
        ExpectNear(decal.pv.MultiplyPoint(world), c.clip, c.name);
    }
}

TEST_F(TextureDecalTest, SnapshotCarriesTheFields) {
    TextureDecalSnapshot s;
    s.Enabled = true;
    s.Image = "Tall";
    s.Color = {0.5f, 0.5f, 0.5f, 1.0f};
    s.Mirror = true;
    s.Position = {1, 2, 3};
    s.Rotation = Quaternion::Euler(0, 45, 0);
    // Height 2 for width 1 already fits the picture's aspect, so the values hold whether or not
    // the height is refitted.
    s.Scale = {1, 2, 1};
    s.MaxScale = 6;
    s.groupId = 3;
    decal.SetSnapshot(s);
    EXPECT_EQ(decal.imageFile, "Tall");
    EXPECT_EQ(decal.groupId, 3);
    const auto back = decal.Snapshot();
    EXPECT_TRUE(back == s);
    // Equality ignores groupId and MaxScale, so a snapshot that dropped them would pass the
    // comparison above.
    EXPECT_EQ(back.groupId, 3);
    EXPECT_FLOAT_EQ(back.MaxScale, 6.0f);
}

} // namespace
