/*
 * Builds a small test scene for camera effects, water, lighting changes, mesh combining,
 * billboards and texture animation, and registers the shaders and generated assets that go with
 * it. RegisterEffectsTestScene is the way in: it registers the shaders, then the night assets as
 * factories under their names, then the scene's builder. When the scene is built, five functions
 * each add their own group of objects. Shaders must be registered before that, because materials
 * look them up by name.
 */
#include "content/EffectsTestScene.h"

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "startup/SceneParameters.h"
#include "world/CameraFacing.h"
#include "world/CombineSkinnedMeshes.h"
#include "world/HeartBeat.h"
#include "world/MotionBlurEdge.h"
#include "world/QualitySwitches.h"
#include "world/SceneLighting.h"
#include "world/TextureAnimators.h"
#include "world/Underwater.h"

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Quaternion;
using engine::Vector3;

namespace content {
namespace {

// Each call makes a new material, so recolouring one shape leaves the others alone even when they
// started with the same colour.
std::shared_ptr<Material> Plain(Color color, const char* shader = "Unlit/Color") {
    auto m = std::make_shared<Material>(engine::Shader::Find(shader));
    m->SetColor(color);
    return m;
}

// The position is local: relative to the parent if there is one, otherwise the world position. The
// mesh is taken by value and moved into a shared pointer, so no two shapes share one.
GameObject* Shape(const char* name, engine::Mesh mesh, Vector3 at, std::shared_ptr<Material> material,
                  GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(at);
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(std::move(mesh));
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return g;
}

// Every pixel gets the same colour, so a small size is enough; the lightmaps here use 8, which is
// 64 pixels.
std::shared_ptr<engine::Texture2D> Flat(int size, Color color, const std::string& name) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    for (auto& p : t->mutablePixels()) p = color;
    t->SetName(name);
    return t;
}

void AddCamera() {
    GameObject* g = GameObject::Create("MainCamera");
    g->SetTag("MainCamera");
    // From a height of 3 and tilted down by 10 degrees, the view axis meets the ground about 17
    // units ahead, near z = 5, which is where most of the test objects stand.
    g->transform()->SetPosition(Vector3(0.0f, 3.0f, -12.0f));
    g->transform()->SetRotation(Quaternion::Euler(10.0f, 0.0f, 0.0f));
    g->AddComponent<engine::Camera>()->farClipPlane = 200.0f;
    auto* edge = g->AddComponent<MotionBlurEdge>();
    auto* motion = g->AddComponent<engine::MotionBlur>();
    motion->blurAmount = 0.5f;
    auto* glow = g->AddComponent<engine::Glow>();
    auto* grading = g->AddComponent<engine::ColorCorrection>();
    auto* reflection = g->AddComponent<engine::Reflection2D>();
    // The controller comes after the effects it steers, because the lines below hand it pointers
    // to those components on this same camera.
    auto* controller = g->AddComponent<EffectController>();
    controller->generate2dReflection = reflection;
    controller->glowEffect = glow;
    controller->motionBlur = edge;
    controller->colorCorrection = grading;
    g->AddComponent<engine::Bloom>();
    auto* source = g->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* beat = g->AddComponent<HeartBeat>();
    // 441 samples at 44100 Hz last a hundredth of a second. The source beside it has playOnAwake
    // off, so nothing sounds just because the scene starts.
    beat->sound = engine::AudioClip::Create("Effects/SilentBeat", 441, 1, 44100);
    beat->period = 1.2f;
    beat->min = 0.3f;
    beat->max = 0.7f;
}

void AddWater() {
    engine::Mesh plane = engine::Mesh::Quad();
    GameObject* water = Shape("Water", std::move(plane), Vector3(0.0f, 0.0f, 10.0f), Plain(Color(0.1f, 0.4f, 0.6f, 0.5f), "Transparent/Diffuse"));
    // A quad stands upright, so a quarter turn about x lays it flat. The scale acts on the quad's
    // own x and y, which is why the 30s are there and z stays 1; a unit quad then covers z from -5
    // to 25.
    water->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    water->transform()->SetLocalScale(Vector3(30.0f, 30.0f, 1.0f));
    water->AddComponent<WaterMovement>();
    water->AddComponent<UnderwaterPostEffects>();
}

void AddLighting() {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogColor = Color(0.7f, 0.75f, 0.8f, 1.0f);
    // Replaces the whole list with a single day map, so 0 is the only valid index; the night
    // switch below uses that index.
    engine::LightmapSettings::lightmaps = {engine::LightmapData{Flat(8, Color(0.8f, 0.8f, 0.7f, 1.0f), "Effects/DayLightmap")}};
    auto* params = GameObject::Create("SceneParameters")->AddComponent<SceneParameters>();
    params->cubmap = std::make_shared<engine::Cubemap>(8, Color(0.6f, 0.7f, 0.9f, 1.0f));
    params->materialParameters.push_back({"FuraiMaterial", Plain(Color(0.3f, 0.3f, 0.3f, 1.0f))});

    GameObject* euro = GameObject::Create("euro2016");
    // Day and night grass stand in exactly the same place, so only one of them should be active at
    // a time; the night version starts switched off.
    Shape("grass_day", engine::Mesh::Cube(), Vector3(-6.0f, 0.5f, 4.0f), Plain(Color(0.3f, 0.7f, 0.2f, 1.0f)), euro);
    Shape("grass_night", engine::Mesh::Cube(), Vector3(-6.0f, 0.5f, 4.0f), Plain(Color(0.1f, 0.2f, 0.1f, 1.0f)), euro)
        ->SetActive(false);

    GameObject* car = Shape("ReflectiveBody", engine::Mesh::Cube(), Vector3(6.0f, 0.5f, 4.0f),
                            Plain(Color(0.8f, 0.1f, 0.1f, 1.0f), "Effects/Reflective"));
    car->AddComponent<CubemapSetter>();
    GameObject* road = Shape("Road", engine::Mesh::Cube(), Vector3(0.0f, -0.6f, 4.0f), Plain(Color(0.5f, 0.5f, 0.5f, 1.0f)));
    // A unit cube scaled to 0.2 in height and centred at -0.6 has its top at -0.5, which keeps the
    // road below the water plane at height 0.
    road->transform()->SetLocalScale(Vector3(4.0f, 0.2f, 8.0f));
    road->AddComponent<LoadSceneSpecificMaterial>();
    road->AddComponent<LightmapperObjectUV>();
    road->AddComponent<OverrideLightmap>();

    GameObject* night = GameObject::Create("NightSwitch");
    // Stays inactive after the build, so the scene opens in daylight until something activates
    // this object. The three asset names set below must match the ones RegisterEffectsTestScene
    // registers.
    night->SetActive(false);
    auto* change = night->AddComponent<ChangeLightmap>();
    change->newLightmap = "Effects/NightLightmap";
    change->newProps = "Effects/NightProbes";
    change->cubeMap = "Effects/NightCube";
    change->index = 0;
}

void AddCombined() {
    GameObject* root = GameObject::Create("CombinedProps");
    root->transform()->SetPosition(Vector3(0.0f, 0.0f, 20.0f));
    // Twelve cubes form a grid of four columns and three rows, centred on x. For i = 7 the column
    // is 3 and the row 1, giving x = 3 * 1.5 - 2.25 = 2.25 and y = 1.5, with a turn of 105
    // degrees.
    for (int i = 0; i < 12; ++i) {
        GameObject* part = Shape(("Prop" + std::to_string(i)).c_str(), engine::Mesh::Cube(),
                                 Vector3(static_cast<float>(i % 4) * 1.5f - 2.25f, 0.5f + static_cast<float>(i / 4), 0.0f),
                                 Plain(Color(0.9f, 0.6f, 0.2f, 1.0f)), root);
        part->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 15.0f * static_cast<float>(i), 0.0f));
    }
    // Added once all parts hang under the root, since combining works on children that already
    // exist. The material repeats the parts' colour, so the combined mesh looks the same.
    auto* combine = root->AddComponent<CombineSkinnedMeshes>();
    combine->partMat = Plain(Color(0.9f, 0.6f, 0.2f, 1.0f));
    combine->combineChildren = true;
}

void AddFacingAndSheets() {
    for (int i = 0; i < 2; ++i) {
        GameObject* sprite = Shape(("Billboard" + std::to_string(i)).c_str(), engine::Mesh::Quad(),
                                   Vector3(i == 0 ? -3.0f : 3.0f, 2.0f, 8.0f), Plain(Color(1.0f, 1.0f, 0.6f, 1.0f)));
        sprite->AddComponent<billboard>();
    }
    GameObject* flash = GameObject::Create("FlashingLight");
    flash->transform()->SetPosition(Vector3(0.0f, 5.0f, 12.0f));
    flash->AddComponent<engine::Light>()->type = engine::LightType::Point;
    flash->AddComponent<CameraFlashRandom>();

    auto flames = engine::Resources::Load<engine::Texture2D>("Effects/FlameSheet");
    auto sheetMaterial = Plain(Color::white(), "Unlit/Transparent");
    sheetMaterial->SetMainTexture(flames);
    GameObject* sheetQuad = Shape("SheetQuad", engine::Mesh::Quad(), Vector3(-1.5f, 1.0f, 6.0f), sheetMaterial);
    // Switched off while SpriteSheet is added and given its grid, so the component does not start
    // with default values. Four by two makes eight cells, each a quarter of the sheet wide and
    // half of it high.
    sheetQuad->SetActive(false);
    auto* sheet = sheetQuad->AddComponent<SpriteSheet>();
    sheet->uvTieX = 4;
    sheet->uvTieY = 2;
    sheetQuad->SetActive(true);
    GameObject* animQuad = Shape("AnimQuad", engine::Mesh::Quad(), Vector3(1.5f, 1.0f, 6.0f), Plain(Color::white(), "Unlit/Texture"));
    auto* anim = animQuad->AddComponent<AnimTextureUV>();
    anim->uvAnimationTileX = 4;
    anim->uvAnimationTileY = 2;
}

void BuildEffectsTestScene() {
    AddCamera();
    AddWater();
    AddLighting();
    AddCombined();
    AddFacingAndSheets();
}

} // namespace

void RegisterEffectShaders() {
    MotionBlurEdge::RegisterShader();
    engine::ShaderDesc composite;
    // Like the clear shader below, this one serves a full-screen pass, so it draws whichever way
    // the surface faces and leaves the depth buffer untouched.
    composite.cull = engine::CullMode::Off;
    composite.depthWrite = false;
    composite.properties = {"_MainTex", "_ColorBuffer", "_SunColor"};
    engine::Shader::Register("Hidden/SunShaftsComposite", composite);
    engine::ShaderDesc clear;
    // The pass ignores its input and returns transparent black for each pixel.
    clear.passes = {[](const engine::ShaderInput&) { return Color::clear(); }};
    clear.cull = engine::CullMode::Off;
    clear.depthWrite = false;
    engine::Shader::Register("Hidden/SimpleClear", clear);
    // Culling and depth writing keep their defaults here, because this shader is used on a solid
    // body in the scene and not on a screen pass.
    engine::ShaderDesc reflective;
    reflective.properties = {"_MainTex", "_Color", "_Cube"};
    engine::Shader::Register("Effects/Reflective", reflective);
}

void RegisterEffectsTestScene() {
    RegisterEffectShaders();
    // The factory runs when the asset is loaded, not now. The same string serves as the registered
    // key and as the texture's own name, so change both together.
    engine::Resources::RegisterAsset("Effects/NightLightmap", [] { return Flat(8, Color(0.1f, 0.1f, 0.2f, 1.0f), "Effects/NightLightmap"); });
    engine::Resources::RegisterAsset("Effects/NightProbes", [] {
        auto probes = std::make_shared<engine::LightProbes>();
        probes->SetName("Effects/NightProbes");
        return probes;
    });
    engine::Resources::RegisterAsset("Effects/NightCube", [] {
        auto cube = std::make_shared<engine::Cubemap>(8, Color(0.05f, 0.05f, 0.15f, 1.0f));
        cube->SetName("Effects/NightCube");
        return cube;
    });
    // The builder is local to this file, so the registered scene name is the only way to reach it
    // from outside.
    engine::SceneRegistry::Add("EffectsTestScene", [] { BuildEffectsTestScene(); });
}

} // namespace content
