// The projector's own life: creation, sizes of the painted textures, releasing, baking,
// loading and storing customisation texts, decal order.
#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "core/BinaryIO.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "paint/DecalableMesh.h"
#include "paint/TextureDecal.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Takes painted cars through creation, Set, Release, doBake and Load, and reads the result from
// the projector's fields, the texture pixels and the captured log. Car builds a panel 2 by 2 in
// size and calls EditorInit after the body is added, so the panel has its projectable slot before
// Set paints it. Cars share the static rt_pool: a texture that Release gives back can go to a
// later car of the same size.
class ProjectorLifecycleTest : public PaintFixture {
protected:
    TextureProjector* Car(std::shared_ptr<engine::Texture> texture) {
        auto* car = MakeCar();
        AddBody(car, "Body", PanelMesh({{Vector3(-1, -1, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)}}), std::move(texture));
        car->EditorInit();
        return car;
    }
};

TEST_F(ProjectorLifecycleTest, CreationLogsSupportAndMakesThePaintThroughDepth) {
    MakeCar();
    EXPECT_TRUE(debugLog.Has("Supported format = ==================== depth_format == Depth , depth value == 16 "
                             "depthShader supported == True decalShader supported == True"));
    ASSERT_TRUE(TextureProjector::PaintThroughDB);
    const auto& p = *TextureProjector::PaintThroughDB;
    EXPECT_EQ(p.name(), "texture_projector_paintThroughDB");
    EXPECT_EQ(p.width(), 4);
    EXPECT_EQ(p.height(), 4);
    EXPECT_EQ(p.depth(), 16);
    // The paint-through value 0.99 times 255 is 252.45, stored as 252 in an 8-bit channel; the
    // depth buffer below holds the same 0.99 as a float.
    for (const auto& c : p.pixels()) EXPECT_EQ(engine::Color32(c).r, 252);
    for (float d : TextureProjector::PaintThroughDB->depthBuffer()) EXPECT_FLOAT_EQ(d, 0.99f);

    auto* car = Car(grey);
    Picture("dot", Solid(4, 4, Color::white()));
    car->Decals = {Decal(car, "dot", Vector3(0, 0, -0.5f), engine::Quaternion::identity())};
    // Set reads the decals back from the text it is given, and an empty text would clear them, so
    // the hand-placed decal goes in by way of the car's own snapshot.
    car->Set(car->Snapshot().GetString(), 1.0f);
    ASSERT_TRUE(TextureProjector::db);
    EXPECT_EQ(TextureProjector::db->name(), "texture_projector_depth");
    EXPECT_EQ(TextureProjector::db->width(), 512);
    EXPECT_EQ(TextureProjector::db->depth(), 16);
    // The quad 0.5 into a box 1 deep: red holds 0.5 where the quad is seen, far elsewhere.
    EXPECT_NEAR(TextureProjector::db->PixelAt(256, 256).r, 128, 1);
}

TEST_F(ProjectorLifecycleTest, PaintedSizesFollowTheSourceAndTheFirstFactor) {
    struct Case {
        int w, h;
        float factor;
        int fw, fh;
    } cases[] = {{1024, 512, 1.0f, 2048, 1024}, {1024, 512, 0.5f, 1024, 512}, {2048, 2048, 1.0f, 2048, 2048}};
    // The painted width is min(2048, 2 * source width) times the factor: 1024 gives 2048 at factor
    // 1 and 1024 at 0.5, while 2048 is held at 2048 instead of growing to 4096. The height keeps
    // the source's proportion.
    for (const Case& c : cases) {
        auto* car = Car(Solid(c.w, c.h, Color::gray()));
        car->Set("", c.factor);
        const auto& t = *car->decalableTextures.at(0);
        EXPECT_EQ(t.final->width(), c.fw);
        EXPECT_EQ(t.final->height(), c.fh);
        // pixelSize leaves the factor out: at factor 0.5 the texture is 1024 wide, yet the
        // expected step is still 1 / 2048.
        EXPECT_FLOAT_EQ(t.pixelSize.x, 1.0f / std::min(2048, 2 * c.w));
        car->Set("", c.factor == 1.0f ? 0.5f : 1.0f);   // a second factor does not resize
        EXPECT_EQ(car->decalableTextures.at(0)->final->width(), c.fw);
        car->Release();
    }
}

TEST_F(ProjectorLifecycleTest, FailuresOfTheCarsMakeUpAreLogged) {
    auto* car = Car(grey);
    auto orphan = std::make_shared<TextureProjector::ProjectableMesh>();
    orphan->materialIndex = 3;
    car->ProjectableMeshes.push_back(orphan);
    // A decalable mesh whose texture no slot shows.
    auto* extra = AddBody(car, "Extra", PanelMesh({{Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)}}),
                          Solid(8, 8, Color::black()));
    // EditorInit ran inside Car, before this body existed, so its texture has no slot among the
    // projectable meshes. The name makes the logged line predictable.
    extra->GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->mainTexture()->SetName("loose");
    car->Set("", 1.0f);
    EXPECT_TRUE(debugLog.Has("Owner mesh is null for 3"));
    EXPECT_TRUE(debugLog.Has("Can not find dt for loose"));
    EXPECT_EQ(car->decalableTextures.size(), 1u);
}

TEST_F(ProjectorLifecycleTest, ReleaseGivesTexturesBackAndReleaseOldForgetsTheSources) {
    auto* car = Car(grey);
    car->Set("", 1.0f);
    // Kept as a bare address to recognise the same texture later, first waiting in the pool and
    // then as the next car's painted texture.
    engine::RenderTexture* final = car->decalableTextures[0]->final;
    car->ReleaseOld();
    EXPECT_FALSE(car->decalableTextures[0]->old);
    car->Release();
    EXPECT_TRUE(car->decalableTextures.empty());
    ASSERT_EQ(TextureProjector::rt_pool.waiting().size(), 1u);
    EXPECT_EQ(TextureProjector::rt_pool.waiting()[0].get(), final);
    // The next car at that size takes it again.
    auto* next = Car(grey);
    next->Set("", 1.0f);
    EXPECT_EQ(next->decalableTextures[0]->final, final);
    EXPECT_TRUE(TextureProjector::rt_pool.waiting().empty());
}

TEST_F(ProjectorLifecycleTest, BakeCopiesTheFinalAndTheNextPassPaintsAPooledOne) {
    for (float factor : {1.0f, 0.5f}) {
        auto* car = Car(grey);
        car->bodyColor = body;
        car->Set("", factor);
        auto& t = *car->decalableTextures[0];
        // Copied before baking, because doBake leaves t.final null; the copy is compared with the
        // baked texture and with the repaint.
        const std::vector<engine::Color32> painted = t.final->pixels();
        const int w = t.final->width();
        car->doBake();
        ASSERT_TRUE(t.baked);
        EXPECT_EQ(t.baked->width(), w);   // read at the painted texture's own size
        EXPECT_EQ(t.baked->GetPixels32(), painted);
        EXPECT_EQ(t.final, nullptr);
        auto* renderer = car->gameObject()->GetComponentInChildren<engine::MeshRenderer>();
        EXPECT_EQ(renderer->sharedMaterials[0]->mainTexture(), t.baked);
        // Painting again swaps the roles back: a final texture replaces the baked one in the
        // material, baked is dropped, and the same text, colour and factor give the same pixels at
        // the same size.
        car->Set("", factor);
        ASSERT_TRUE(t.final);
        EXPECT_EQ(t.final->width(), w);
        EXPECT_EQ(t.final->pixels(), painted);
        EXPECT_EQ(renderer->sharedMaterials[0]->mainTexture().get(), t.final);
        EXPECT_FALSE(t.baked);
        car->Release();
    }
}

TEST_F(ProjectorLifecycleTest, NewDecalsLieOnTopAndEmptyTextsKeepTheFittings) {
    auto* car = Car(grey);
    Picture("red", Solid(4, 4, Color(1, 0, 0, 1)));
    Picture("blue", Solid(4, 4, Color(0, 0, 1, 1)));
    // AddDecal puts the newest decal at index 0 and makes it Active, and index 0 is painted last;
    // with both opaque decals moved to one place below, the centre texel is blue.
    auto first = car->AddDecal("red", false, 0.1f, 2.0f, false, 7);
    auto second = car->AddDecal("blue", true, 0.1f, 2.0f, false, 7);
    EXPECT_EQ(car->Decals[0], second);
    EXPECT_EQ(car->Active, second);
    EXPECT_TRUE(second->enabled);
    for (auto& d : car->Decals) d->localPosition = Vector3(0, 0, -0.5f);
    car->Init();
    car->editMode = false;
    car->calculateTextures();
    EXPECT_EQ(TexelOf(*car->decalableTextures[0]->final, Vector2(0.5f, 0.5f)), engine::Color32(Color(0, 0, 1, 1)));

    car->bodyColor = Color(0.1f, 0.2f, 0.3f, 1);
    car->wheelTypeFront = 3;
    car->propId = "Roof_1";
    // An empty text removes the decals but leaves colour, wheels and prop as they were just set.
    car->Set("", 1.0f);
    EXPECT_TRUE(car->Decals.empty());
    EXPECT_EQ(car->bodyColor, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(car->wheelTypeFront, 3);
    EXPECT_EQ(car->propId, std::optional<std::string>("Roof_1"));
    EXPECT_EQ(car->bodyType, TextureProjector::BodyType::Metal);
    EXPECT_FALSE(car->disable);
    EXPECT_FALSE(car->enable);
}

TEST_F(ProjectorLifecycleTest, BytesLoadLikeTextsAndEmptyBytesKeepTheNameLists) {
    auto* car = Car(grey);
    TextureProjectorSnapshot s;
    s.BodyColor = Color(0.5f, 0.25f, 1, 1);
    s.BodyType = 2;
    s.Disable = std::vector<std::string>{"Spoiler"};
    BinaryWriter w;
    s.Write(w);
    // Load has to rebuild the whole snapshot from what Write produced; lastSaved holds it, and
    // body type 2 arrives as Matt.
    car->Load(std::span<const std::uint8_t>(w.Data()));
    EXPECT_TRUE(car->lastSaved == s);
    EXPECT_EQ(car->bodyType, TextureProjector::BodyType::Matt);
    EXPECT_EQ(car->disable, s.Disable);
    car->Load(std::span<const std::uint8_t>());
    EXPECT_EQ(car->disable, s.Disable);
    EXPECT_EQ(car->bodyColor, s.BodyColor);
    const std::uint8_t junk[] = {1, 2};
    car->Load(std::span<const std::uint8_t>(junk));
    EXPECT_EQ(car->disable, s.Disable);
}

TEST_F(ProjectorLifecycleTest, StoredTextsLiveUnderTheCarModel) {
    auto* car = Car(grey);
    // With no car_body_model stored yet, Save files the text under Dodge_Challenger plus
    // _projector; once the model is set, the same call writes to Jetfire's key.
    car->Save("abc");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("Dodge_Challenger_projector"), "abc");
    PlayerPrefsWrapper::SetString("car_body_model", "Jetfire");
    car->Save("xyz");
    EXPECT_EQ(TextureProjector::GetLocalTexture("Jetfire"), "xyz");
    EXPECT_EQ(TextureProjector::GetBasic(), "");
    EXPECT_FALSE(TextureProjector::GetBasicSnap());
}

} // namespace

namespace {

TEST_F(ProjectorLifecycleTest, TexturesOfAnEarlierEngineRunAreForgottenQuietly) {
    auto* car = Car(grey);
    car->Set("", 1.0f);
    car->Release();
    ASSERT_EQ(TextureProjector::rt_pool.waiting().size(), 1u);
    // rt_pool is static and outlives the engine, so its waiting entry belongs to the run that ends
    // here. The request below has the size of that entry; a stale entry still on the list would
    // log the null message that the pool gives for destroyed textures.
    engine::Engine::Shutdown();
    engine::Engine::Init(clock);
    auto* t = TextureProjector::rt_pool.Get(1024, 1024, 0, engine::RenderTextureFormat::Default);
    ASSERT_TRUE(t);
    EXPECT_FALSE(debugLog.Contains("Free RenderTexture is null"));
    TextureProjector::rt_pool.Destroy(t);
}

} // namespace
