// Player-name decals: the label's picture and its mask, its size, projection onto a body
// part (again on a change of scale, not otherwise), the name on the own car and "Player" on
// others, a part without a mesh, and the cut mesh on the session car's bonnet.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/NameDecalContent.h"
#include "content/SessionContent.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "paint/DecalLabelDynamic.h"
#include "paint/DecalLabelRenderer.h"
#include "paint/DecalPlayerName.h"
#include "platform/DecalProjectorBox.h"
#include "platform/MeshDecals.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A label of a given size whatever its text, so sizes are exact.
class NameDecalSizedLabel : public engine::UILabel {
public:
    // Returned unchanged by relativeSize; with the transform's scale at one it is the picture's
    // size in pixels before rounding.
    engine::Vector2 size;
    engine::Vector2 relativeSize() const override { return size; }
    // Does nothing, so a call to it leaves the unit scale set by the size test alone.
    void MakePixelPerfect() override {}
};

// Registers the decal content and builds the label renderer before each test. Tests then make
// parts with MakePart, run frames so that the components do their work, and read the result
// through DrawnMesh and Projections.
class NameDecalTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterNameDecalContent();
        renderer = content::BuildDecalLabelRenderer()->GetComponent<DecalLabelRenderer>();
    }

    // A flat 4 x 4 body part facing up at the origin, carrying a label decal over its middle.
    DecalLabelDynamic* MakePart(GameObject* parent = nullptr, bool withMesh = true) {
        GameObject* part = GameObject::Create("Bonnet");
        if (parent) part->transform()->SetParent(parent->transform(), false);
        if (withMesh) {
            auto mesh = std::make_shared<engine::Mesh>();
            // Wound so that both triangles face +Y: the first has edges (0, 0, 4) and (4, 0, 4),
            // whose cross product is (0, 16, 0). With the opposite winding the part would face
            // down, away from the decal.
            mesh->vertices = {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
            mesh->SetTriangles({0, 1, 2, 0, 2, 3});
            mesh->RecalculateNormals();
            part->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
            part->AddComponent<engine::MeshRenderer>();
        }
        GameObject* at = GameObject::Create("At");
        at->transform()->SetParent(part->transform(), false);
        // A quarter turn about X points the anchor's forward axis down at the face of the part.
        at->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
        auto* label = part->AddComponent<DecalLabelDynamic>();
        // World units per texel of the label's picture: 200 texels at 0.01 make a decal 2 units
        // wide on the 4-unit part.
        label->Scale = 0.01f;
        label->Text = "Alice";
        label->Position = at->transform();
        // The fields are set after AddComponent and before the next frame, which leaves a test the
        // same gap to replace Text or the template.
        label->decalsTemplate = engine::Resources::LoadTemplate("Decals/PlayerName");
        return label;
    }

    // Returns what can be seen, not just what exists: null when the label has no decals object,
    // when the mesh child is missing and also when that child is switched off.
    static std::shared_ptr<engine::Mesh> DrawnMesh(DecalLabelDynamic* label) {
        if (!label->m_Decals) return nullptr;
        auto mesh = label->m_Decals->drawnMesh();
        engine::Transform* object = label->m_Decals->transform()->Find(platform::MeshDecals::kMeshObjectName);
        return object && object->gameObject()->activeSelf() ? mesh : nullptr;
    }
    // Counts projections by their log line, so the text "width:" in the label's log message is
    // something these tests depend on.
    static int Projections(const LogCapture& log) { return log.CountContaining("width:"); }

    // GoogleTest makes a new fixture object for each test, so the counts start from nothing every
    // time.
    DebugLogCapture debugLog;
    DecalLabelRenderer* renderer = nullptr;
};

TEST_F(NameDecalTest, TheLabelsBrightnessIsTheMaskAndColorTintsTheWholeText) {
    // The alphas 255, 0 and 128 differ on purpose: the expected texels are the same in form for
    // each, which shows that the colour's own alpha has no say in the mask.
    const engine::Color32 colours[] = {{200, 30, 10, 255}, {0, 0, 0, 0}, {12, 240, 90, 128}};
    for (const engine::Color32 colour : colours) {
        DecalLabelDynamic* label = MakePart();
        RunFrames(1);
        label->Color = colour;
        // One white and one black texel stand for ink and background. Handing the picture straight
        // to AddDecalProjector bypasses text rendering, so the pixel values are exact.
        engine::RenderTexture picture(2, 1, 24, engine::RenderTextureFormat::ARGB32);
        picture.mutablePixels() = {engine::Color32(255, 255, 255, 255), engine::Color32(0, 0, 0, 255)};
        label->AddDecalProjector(picture);
        ASSERT_TRUE(label->material);
        auto texture = std::dynamic_pointer_cast<engine::Texture2D>(label->material->mainTexture());
        ASSERT_TRUE(texture);
        const engine::Color32 white = texture->GetPixels32()[0], black = texture->GetPixels32()[1];
        EXPECT_EQ(white, engine::Color32(colour.r, colour.g, colour.b, 255));
        // The background keeps the tint and loses only its alpha. Texture filtering between the
        // two texels therefore blends opacity and does not darken the edge of a letter.
        EXPECT_EQ(black, engine::Color32(colour.r, colour.g, colour.b, 0));
        EXPECT_EQ(label->m_Decals->CurrentMaterial(), label->material);
        engine::DestroyImmediate(label->gameObject());
    }
}

TEST_F(NameDecalTest, ThePictureSizeRoundsHalfToEvenAndStaysWithinBounds) {
    // The replacement sits on the same object as the real label, which is disabled, and takes its
    // place in the renderer. The unit scale makes relativeSize count directly as pixels.
    auto* sized = renderer->Label->gameObject()->AddComponent<NameDecalSizedLabel>();
    renderer->Label->SetEnabled(false);
    sized->transform()->SetLocalScale(Vector3::one());
    renderer->Label = sized;
    struct Case { engine::Vector2 size; int width, height; };
    // 10.5 goes to 10 and 11.5 to 12, 2.5 to 2 and 3.5 to 4, since halves go to the even
    // neighbour. Sizes above 2048 are cut to it. A width of 0 in the table means that no picture
    // is made, even where just the height rounds to zero, as 0.4 does.
    const Case cases[] = {{{10.5f, 3.0f}, 10, 3}, {{11.5f, 2.5f}, 12, 2}, {{0.0f, 20.0f}, 0, 0}, {{20.0f, 0.4f}, 0, 0},
                          {{-4.0f, 8.0f}, 0, 0},  {{5000.0f, 3.5f}, 2048, 4}, {{3.0f, 1e9f}, 3, 2048}};
    for (const Case& c : cases) {
        sized->size = c.size;
        // The -1 values cannot be mistaken for a real size if the callback is not run.
        int calls = 0, width = -1, height = -1;
        // The callback has to run before RenderText returns, because its captured locals are
        // checked right afterwards.
        renderer->RenderText("x", [&](engine::RenderTexture& t) { ++calls, width = t.width(), height = t.height(); });
        if (c.width == 0) {
            EXPECT_EQ(calls, 0) << c.size.x << " x " << c.size.y;
            continue;
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(width, c.width) << c.size.x;
        EXPECT_EQ(height, c.height) << c.size.y;
    }
}

TEST_F(NameDecalTest, TheTextIsDrawnIntoThePictureAndProjectedOnceUntilTextOrScaleChange) {
    DecalLabelDynamic* label = MakePart();
    // One frame more than registering and projecting need, so the count of one also covers a frame
    // in which nothing changed.
    RunFrames(3);
    auto mesh = DrawnMesh(label);
    ASSERT_TRUE(mesh) << "the renderer registers in its first frame, the label projects in the next";
    EXPECT_EQ(Projections(debugLog), 1);
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(label->material->mainTexture());
    ASSERT_TRUE(texture);
    int ink = 0;
    // Counts texels more than half opaque. The lower bound proves that letters were drawn, the
    // upper one that the background did not turn solid.
    for (const engine::Color32 p : texture->GetPixels32()) ink += p.a > 128 ? 1 : 0;
    EXPECT_GT(ink, 20) << "the label's letters become opaque texels";
    EXPECT_LT(ink, texture->width() * texture->height() / 2);
    const float width = mesh->bounds().size().x;
    EXPECT_NEAR(width, 0.01f * static_cast<float>(texture->width()), 1e-4f);

    RunFrames(5);
    EXPECT_EQ(Projections(debugLog), 1) << "nothing is rendered again while nothing changed";

    // Only the scale changes here, and one frame is enough because the renderer is already
    // registered. The doubled width holds as long as the label still fits the part: at 0.02 a
    // picture of 200 texels would fill its 4 units.
    label->Scale = 0.02f;
    RunFrames(1);
    EXPECT_EQ(Projections(debugLog), 2);
    ASSERT_TRUE(DrawnMesh(label));
    EXPECT_NEAR(DrawnMesh(label)->bounds().size().x, 2.0f * width, 1e-4f) << "the same text at twice the size";
    // The new projection replaces the old projector instead of adding a second one.
    EXPECT_EQ(label->m_DecalProjectors.size(), 1u);
}

TEST_F(NameDecalTest, TheOwnCarShowsThePlayersNameAndEveryOtherCarPlayer) {
    GameSession* session = GameObject::Create("MAIN")->AddComponent<GameSession>();
    GameObject* own = GameObject::Create("Alice");
    auto* rigid = own->AddComponent<NetworkRigidbody>();
    GameObject* other = GameObject::Create("Bob");
    session->playerCar = own;
    session->rigidPlayer = rigid;
    DecalLabelDynamic* mine = MakePart(own);
    DecalLabelDynamic* theirs = MakePart(other);
    // MakePart has already set "Alice". Without clearing it, the check on the own car would pass
    // even if DecalPlayerName did nothing.
    mine->Text = theirs->Text = "";
    mine->gameObject()->AddComponent<DecalPlayerName>();
    theirs->gameObject()->AddComponent<DecalPlayerName>();
    RunFrames(3);
    EXPECT_EQ(mine->Text, "Alice");
    EXPECT_EQ(theirs->Text, "Player");
    // Text shows what was assigned; lastText shows that the label has also taken it up.
    EXPECT_EQ(mine->lastText, "Alice");
    EXPECT_TRUE(DrawnMesh(mine) && DrawnMesh(theirs));
}

TEST_F(NameDecalTest, APartWithoutAMeshLosesItsOldTextAndGetsNoNewOne) {
    DecalLabelDynamic* bare = MakePart(nullptr, false);
    DecalLabelDynamic* label = MakePart();
    RunFrames(3);
    EXPECT_FALSE(DrawnMesh(bare));
    ASSERT_TRUE(DrawnMesh(label));
    label->GetComponent<engine::MeshFilter>()->sharedMesh = nullptr;
    // The text must change along with the mesh, since a label whose text and scale stay the same
    // is not rendered again and would keep its old decal.
    label->Text = "Bob";
    RunFrames(1);
    EXPECT_FALSE(DrawnMesh(label)) << "the previous text is gone";
    EXPECT_TRUE(label->m_DecalProjectors.empty());
    EXPECT_TRUE(label->material) << "the new text's material is set all the same";
}

TEST_F(NameDecalTest, ATemplateWithoutDecalsLeavesTheLabelInert) {
    engine::Resources::RegisterTemplate("Decals/Nothing", [] { return GameObject::Create("Nothing"); });
    DecalLabelDynamic* label = MakePart();
    // Replaced before the first frame, so the label has not yet built anything from the usual
    // template.
    label->decalsTemplate = engine::Resources::LoadTemplate("Decals/Nothing");
    RunFrames(3);
    EXPECT_TRUE(debugLog.Contains("Nothing has no decals component"));
    EXPECT_FALSE(label->m_Decals);
    EXPECT_EQ(Projections(debugLog), 0);
}

TEST_F(NameDecalTest, ACopyOfAProjectedPartDrawsItsOwnDecalWhereItStands) {
    DecalLabelDynamic* label = MakePart();
    RunFrames(3);
    ASSERT_TRUE(DrawnMesh(label));
    // Copied after the original has projected, so the copy is taken from a label that already has
    // its decals, material and projector. It must still end up with a decals object of its own.
    GameObject* copy = engine::Instantiate(label->gameObject());
    copy->transform()->SetPosition(Vector3(10, 0, 0));
    auto* copied = copy->GetComponent<DecalLabelDynamic>();
    RunFrames(2);
    ASSERT_TRUE(copied->m_Decals);
    EXPECT_NE(copied->m_Decals, label->m_Decals);
    auto mesh = DrawnMesh(copied);
    ASSERT_TRUE(mesh);
    EXPECT_NE(mesh, DrawnMesh(label));
    // The vertices are in the space of the mesh object, so its matrix is needed to find where the
    // decal stands in the world.
    const engine::Matrix4x4 toWorld =
        engine::LocalToWorldMatrix(*copied->m_Decals->transform()->Find(platform::MeshDecals::kMeshObjectName));
    // A copy still drawing at the original's place would give x near 0 and miss by about 10; the
    // tolerance of 1 just leaves room for the label's width.
    for (const Vector3& v : mesh->vertices) EXPECT_NEAR(toWorld.MultiplyPoint3x4(v).x, 10.0f, 1.0f);
    label->Scale = 0.03f;
    RunFrames(1);
    // Compares the mesh pointers, not their contents, so even an identical rebuilt mesh would
    // fail.
    EXPECT_EQ(DrawnMesh(copied), mesh) << "the original's new projection leaves the copy's decal alone";
}

// The session car as the races create it: the name over its bonnet, cut to the box and lifted
// by the offset.
TEST_F(NameDecalTest, OnTheSessionCarTheDecalLiesOnTheBonnetWithinTheOffsetAndTheBox) {
    content::RegisterSessionContent();
    GameObject* car = engine::Instantiate(engine::Resources::LoadTemplate("Dodge_Challenger"));
    ASSERT_TRUE(car);
    // A shifted and turned car keeps world and body space apart, so a projection that mixed them
    // up would show in the checks below.
    car->transform()->SetPosition(Vector3(3, 1, -2));
    car->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
    auto* label = car->GetComponentInChildren<DecalLabelDynamic>();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->GetComponent<DecalPlayerName>());
    EXPECT_TRUE(label->GetComponent<engine::MeshFilter>()->sharedMesh);
    ASSERT_TRUE(label->Position);
    RunFrames(3);
    // The car has not been made a session's playerCar here, so it gets the name used for other
    // cars.
    EXPECT_EQ(label->Text, "Player");
    auto mesh = DrawnMesh(label);
    ASSERT_TRUE(mesh);
    ASSERT_FALSE(mesh->triangles().empty());
    ASSERT_EQ(label->m_DecalProjectors.size(), 1u);
    // A reference into the label's list, usable here because no frame runs after it that could
    // project again and replace the box.
    const platform::DecalProjectorBox& box = *label->m_DecalProjectors[0];
    const engine::Matrix4x4 toWorld = engine::LocalToWorldMatrix(*label->m_Decals->transform()->Find(platform::MeshDecals::kMeshObjectName));
    const engine::Matrix4x4 toBody = engine::WorldToLocalMatrix(*label->transform());
    const engine::Matrix4x4 toBox = box.WorldToProjector();
    // Turns the lift from world units into the box's own, where the full depth is 1. An offset of
    // 0.01 in a box 0.5 deep would be 0.02.
    const float liftInBox = label->meshOffset / box.scale.y;
    for (const Vector3& v : mesh->vertices) {
        const Vector3 world = toWorld.MultiplyPoint3x4(v);
        const Vector3 body = toBody.MultiplyPoint3x4(world);
        // The bonnet is the body's top face at y = 0.85, in front of the glass.
        EXPECT_LE(std::abs(body.y - content::kNameOnBonnetY), label->meshOffset + 1e-4f);
        EXPECT_GT(body.z, 0.4f);
        const Vector3 inBox = toBox.MultiplyPoint3x4(world);
        // The box spans -0.5 to 0.5 on each of its axes. Cutting keeps x and z inside it, while y,
        // the depth, may go beyond by the lift, which is applied to the cut mesh.
        EXPECT_LE(std::abs(inBox.x), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(inBox.z), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(inBox.y), 0.5f + liftInBox + 1e-4f);
    }
}

} // namespace
