/*
 * Checks how a scene's lighting data reaches renderers and global shader state: cube maps,
 * lightmap slots, light probes, day and night grass, a lightmap matrix and a scene-specific
 * material. The SceneParameters component made in SetUp supplies the cube map and the named
 * materials, and the components under test read from it. Some of them act as soon as their object
 * becomes active, so those objects are built inactive, filled in and activated last. Others act in
 * their first frame, for which the tests call RunFrames. Lightmap settings, render settings and
 * the resource registry are static and thus shared between tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "startup/SceneParameters.h"
#include "support/EngineFixture.h"
#include "world/SceneLighting.h"

using engine::GameObject;
using engine::LightmapSettings;
using engine::Material;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

class SceneLightingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::ShaderDesc d;
        // _Cube is what makes a material count as reflective in these tests; Unlit/Color, used for
        // the other bodies, has no such property.
        d.properties = {"_MainTex", "_Color", "_Cube"};
        engine::Shader::Register("Test/Reflective", d);
        params = GameObject::Create("SceneParameters")->AddComponent<SceneParameters>();
        cube = std::make_shared<engine::Cubemap>(4);
    }
    void TearDown() override {
        // An empty loader replaces each night resource, because the registry is static and
        // MissingResourcesAreSkippedSilently depends on finding none.
        for (const char* name : {"NightMap", "NightProbes", "NightCube"}) engine::Resources::RegisterAsset(name, {});
        EngineFixture::TearDown();
    }
    engine::Renderer* Body(const char* name, GameObject* parent, bool reflective) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        auto* r = g->AddComponent<engine::MeshRenderer>();
        auto shader = engine::Shader::Find(reflective ? "Test/Reflective" : "Unlit/Color");
        // The two slots hold separate material objects, so a test can tell a change to the first
        // slot from a change to the second.
        r->sharedMaterials = {std::make_shared<Material>(shader), std::make_shared<Material>(shader)};
        return r;
    }
    void SceneLightmaps(int count) {
        // The slots are copies of one LightmapData and share its texture pointer, so a replaced
        // slot is recognised by comparing it with the night texture and not with its neighbour.
        LightmapSettings::lightmaps.assign(static_cast<std::size_t>(count), engine::LightmapData{std::make_shared<engine::Texture2D>()});
    }
    void RegisterNightResources() {
        night = std::make_shared<engine::Texture2D>(8, 8);
        probes = std::make_shared<engine::LightProbes>();
        nightCube = std::make_shared<engine::Cubemap>(8);
        // The loaders capture the pointers by value and hand out the same object on each load,
        // which lets the tests compare by identity.
        engine::Resources::RegisterAsset("NightMap", [t = night] { return t; });
        engine::Resources::RegisterAsset("NightProbes", [p = probes] { return p; });
        engine::Resources::RegisterAsset("NightCube", [c = nightCube] { return c; });
    }
    ChangeLightmap* Changer(int index) {
        GameObject* g = GameObject::Create("Changer");
        // The object stays inactive until the caller activates it, so that fields such as Ambient
        // can still be set before the component acts.
        g->SetActive(false);
        auto* c = g->AddComponent<ChangeLightmap>();
        c->newLightmap = "NightMap";
        c->newProps = "NightProbes";
        c->cubeMap = "NightCube";
        c->index = index;
        return c;
    }
    // Sets up the daytime state, grass_day on and grass_night off under one parent, which a
    // ChangeLightmap is expected to reverse.
    void Grass() {
        GameObject* euro = GameObject::Create("euro2016");
        for (const char* name : {"grass_day", "grass_night"}) {
            GameObject* g = GameObject::Create(name);
            g->transform()->SetParent(euro->transform(), false);
        }
        GameObject::Find("grass_night")->SetActive(false);
    }
    SceneParameters* params = nullptr;
    std::shared_ptr<engine::Cubemap> cube;
    std::shared_ptr<engine::Texture2D> night;
    std::shared_ptr<engine::LightProbes> probes;
    std::shared_ptr<engine::Cubemap> nightCube;
};

TEST_F(SceneLightingTest, AssignCubemapFillsEveryReflectiveMaterial) {
    params->cubmap = cube;
    engine::Renderer* car = Body("Car", nullptr, true);
    engine::Renderer* wheel = Body("Wheel", car->gameObject(), true);
    engine::Renderer* seat = Body("Seat", car->gameObject(), false);
    // Keeps the original material of the second slot, to show afterwards that the cube map went
    // into a copy and left the shared object alone.
    auto sharedBefore = car->sharedMaterials[1];
    // The setter is added to the car alone, so the wheel gets its cube map through the search
    // among the children.
    auto* setter = car->gameObject()->AddComponent<CubemapSetter>();
    DebugLogCapture debug;
    setter->AssignCubemap();
    for (engine::Renderer* r : {car, wheel})
        for (auto& m : r->sharedMaterials) EXPECT_EQ(m->GetTexture("_Cube"), cube);
    EXPECT_NE(car->sharedMaterials[1], sharedBefore);     // own copies
    EXPECT_EQ(sharedBefore->GetTexture("_Cube"), nullptr);
    // The seat's shader has no _Cube; its materials are passed over, and the log count below shows
    // that this happens without a message.
    for (auto& m : seat->sharedMaterials) EXPECT_FALSE(m->HasProperty("_Cube"));
    EXPECT_EQ(debug.Total(), 0);
    // On the second call the slots already hold the setter's own copies, and the cube map must
    // still be in place afterwards.
    setter->AssignCubemap();
    EXPECT_EQ(car->sharedMaterials[0]->GetTexture("_Cube"), cube);
    // A repaint puts a shared material in a slot: the next call copies it, the shared one stays clean.
    auto paint = std::make_shared<Material>(engine::Shader::Find("Test/Reflective"));
    car->sharedMaterials[0] = paint;
    setter->AssignCubemap();
    EXPECT_NE(car->sharedMaterials[0], paint);
    EXPECT_EQ(car->sharedMaterials[0]->GetTexture("_Cube"), cube);
    EXPECT_EQ(paint->GetTexture("_Cube"), nullptr);
}

TEST_F(SceneLightingTest, AssignCubemapWithoutACubemapWarns) {
    engine::Renderer* car = Body("Car", nullptr, true);
    DebugLogCapture debug;
    // The scene's cube map was not set here, so the call logs a message and leaves the material as
    // it was.
    car->gameObject()->AddComponent<CubemapSetter>()->AssignCubemap();
    EXPECT_TRUE(debug.Has("cubmap is null"));
    EXPECT_EQ(car->sharedMaterials[0]->GetTexture("_Cube"), nullptr);
}

TEST_F(SceneLightingTest, ChangeLightmapOutOfRangeStillAppliesProbesAndCubemap) {
    SceneLightmaps(1);
    RegisterNightResources();
    Grass();
    params->cubmap = cube;
    engine::Renderer* car = Body("Car", nullptr, true);
    car->gameObject()->AddComponent<CubemapSetter>();
    // This frame lets the setter apply the day cube map by itself. The assertion after it fixes
    // that starting point, so a later night cube map can just come from the changer.
    RunFrames(1);
    ASSERT_EQ(car->sharedMaterials[0]->GetTexture("_Cube"), cube);
    auto before = LightmapSettings::lightmaps[0].lightmapColor;
    DebugLogCapture debug;
    // Index 3 with a single lightmap fails the range check. That skips the slot replacement and
    // nothing else: probes, cube map and grass are still switched.
    ChangeLightmap* changer = Changer(3);
    changer->gameObject()->SetActive(true);
    // No frame runs between the activation and these checks, so the whole switch has to happen
    // during SetActive.
    EXPECT_TRUE(debug.Has("light map index out of range, index : 3, range : 1"));
    EXPECT_EQ(LightmapSettings::lightmaps[0].lightmapColor, before);
    EXPECT_EQ(LightmapSettings::lightProbes, probes);
    EXPECT_EQ(params->cubmap, nightCube);
    // Storing the new cube map in the scene parameters is not enough, since the materials hold
    // their own reference; the setter on the car has to be run again.
    EXPECT_EQ(car->sharedMaterials[0]->GetTexture("_Cube"), nightCube);
    EXPECT_TRUE(GameObject::Find("grass_night")->activeSelf());
    // The day grass is reached as the first child of euro2016, the order in which Grass attached
    // the two.
    EXPECT_FALSE(GameObject::Find("euro2016")->transform()->children()[0]->gameObject()->activeSelf());
}

TEST_F(SceneLightingTest, ChangeLightmapReplacesTheSlotAndCapturesAtStart) {
    SceneLightmaps(2);
    RegisterNightResources();
    ChangeLightmap* changer = Changer(1);
    changer->Ambient = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
    // Index 1 is the last valid slot of two. Activation swaps this slot and leaves slot 0
    // untouched.
    changer->gameObject()->SetActive(true);
    EXPECT_EQ(LightmapSettings::lightmaps[1].lightmapColor, night);
    EXPECT_NE(LightmapSettings::lightmaps[0].lightmapColor, night);
    // The second half of the work waits for the first frame: the component takes its copy of the
    // lightmap list and sets the ambient colour.
    RunFrames(1);
    EXPECT_EQ(changer->lightmaps.size(), 2u);
    EXPECT_EQ(engine::RenderSettings::ambientLight, changer->Ambient);
}

TEST_F(SceneLightingTest, ChangeLightmapWithoutLightmapsOnlySwitchesTheGrass) {
    RegisterNightResources();
    Grass();
    params->cubmap = cube;
    const engine::Color ambient = engine::RenderSettings::ambientLight;
    DebugLogCapture debug;
    // Index 0 would be out of range for an empty list too, but an empty list counts as a scene
    // without lightmaps: no message, and probes, cube map and ambient colour stay, although night
    // resources are registered. The grass is switched all the same.
    ChangeLightmap* changer = Changer(0);
    changer->gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(GameObject::Find("grass_night")->activeSelf());
    EXPECT_EQ(LightmapSettings::lightProbes, nullptr);
    EXPECT_EQ(params->cubmap, cube);
    EXPECT_EQ(engine::RenderSettings::ambientLight, ambient);
    EXPECT_EQ(debug.Total(), 0);
}

TEST_F(SceneLightingTest, MissingResourcesAreSkippedSilently) {
    SceneLightmaps(1);
    DebugLogCapture debug;
    // The slot index is valid here but none of the three named resources exists, nor do the grass
    // objects; the component has to pass over these gaps without logging.
    ChangeLightmap* changer = Changer(0);
    changer->gameObject()->SetActive(true);
    EXPECT_EQ(LightmapSettings::lightProbes, nullptr);
    EXPECT_EQ(debug.Total(), 0) << debug.Last();
}

TEST_F(SceneLightingTest, OverrideLightmapSetsTheRenderersSlot) {
    GameObject* g = GameObject::Create("Rock");
    g->SetActive(false);
    auto* r = g->AddComponent<engine::MeshRenderer>();
    auto* o = g->AddComponent<OverrideLightmap>();
    o->lightmapIndex = 2;
    o->lightmapScaleOffset = engine::Vector4(0.5f, 0.5f, 0.25f, 0.0f);
    // Renderer and fields are in place before the activation, and no frame follows: the override
    // copies index and scale offset as the object becomes active.
    g->SetActive(true);
    EXPECT_EQ(r->lightmapIndex, 2);
    EXPECT_EQ(r->lightmapScaleOffset.z, 0.25f);
}

void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b) {
    // Compares element by element and prints the index of the one that differs, which points to
    // the wrong row or column.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-6f) << i;
}

TEST_F(SceneLightingTest, LightmapMatrixIsPublishedWhenTheObjectRenders) {
    engine::RenderTexture target(32, 32, 24);
    GameObject* cam = GameObject::Create("Cam");
    // Ten units back on z the camera has the cube at the origin in view. This matters because the
    // matrix is published as part of drawing the object.
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->targetTexture = &target;
    GameObject* terrain = GameObject::Create("Terrain");
    terrain->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    terrain->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Material>(engine::Shader::Find("Unlit/Color")));
    auto* uv = terrain->AddComponent<LightmapperObjectUV>();
    RunFrames(1);
    camera->Render();
    const Matrix4x4 atOrigin = engine::Shader::GetGlobalMatrix("_LightmapMatrix");
    // An object at the origin without rotation leaves the fixed part of the matrix: a scale of
    // 1/1450 with z mirrored, followed by a quarter turn about x.
    ExpectMatrixNear(atOrigin, Matrix4x4::TRS(Vector3::zero(), Quaternion::Euler(90, 0, 0),
                                              Vector3(1 / 1450.0f, 1 / 1450.0f, -1 / 1450.0f)));
    // Traced through: z = 1450 is scaled to -1, and the quarter turn carries -z onto +y, so y
    // comes out as 1.
    EXPECT_NEAR(atOrigin.MultiplyPoint3x4(Vector3(0, 0, 1450)).y, 1.0f, 1e-5f);     // 90° about x

    // Moved and turned: y and z of the position exchanged, the turn undone.
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition(Vector3(145, 29, 290));
    other->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    // The terrain is still the object being drawn, but the pose now comes from theObject, and the
    // next render has to publish it.
    uv->theObject = other->transform();
    uv->fudgeScale = 2.0f;
    camera->Render();
    const Matrix4x4 moved = engine::Shader::GetGlobalMatrix("_LightmapMatrix");
    // The position (145, 29, 290) divided by 1450 is (0.1, 0.02, 0.2). Exchanging y and z and
    // negating the new z gives (0.1, 0.2, -0.02). The fudgeScale of 2 does not enter here; it
    // doubles just the scale, to 2/1450.
    EXPECT_NEAR(moved.m03, 0.1f, 1e-6f);
    EXPECT_NEAR(moved.m13, 0.2f, 1e-6f);
    EXPECT_NEAR(moved.m23, -0.02f, 1e-6f);
    ExpectMatrixNear(moved, Matrix4x4::TRS(Vector3(0.1f, 0.2f, -0.02f),
                                           Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, -45, 0),
                                           Vector3(2 / 1450.0f, 2 / 1450.0f, -2 / 1450.0f)));
}

TEST_F(SceneLightingTest, SceneSpecificMaterialReplacesTheFirstSlot) {
    auto scene = std::make_shared<Material>(engine::Shader::Find("Unlit/Color"));
    struct Case {
        const char* name;
        bool asMaterial, asText;
        bool replaced, nulled;
    };
    const Case cases[] = {
        {"material", true, false, true, false},
        {"text", false, true, false, true},
        {"absent", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parameters component outlives the loop pass, so both lists are emptied; otherwise
        // the material of the first case would also be found in the later ones.
        params->materialParameters.clear();
        params->parameters.clear();
        if (c.asMaterial) params->materialParameters.push_back({"FuraiMaterial", scene});
        if (c.asText) params->parameters.push_back({"FuraiMaterial", "asphalt"});
        engine::Renderer* road = Body("Road", nullptr, false);
        // Remembered to show that the replacement stops at the first slot in all three cases.
        auto second = road->sharedMaterials[1];
        road->gameObject()->AddComponent<LoadSceneSpecificMaterial>();
        RunFrames(1);
        if (c.replaced) {
            EXPECT_EQ(road->sharedMaterials[0], scene);
        } else if (c.nulled) {
            EXPECT_EQ(road->sharedMaterials[0], nullptr);
        } else {
            EXPECT_NE(road->sharedMaterials[0], nullptr);
        }
        EXPECT_EQ(road->sharedMaterials[1], second);
    }
}

} // namespace
