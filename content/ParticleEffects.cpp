/*
 * Makes particle effects entirely in code: pictures computed pixel by pixel, materials that wrap
 * them, and object trees of emitter, animator and renderer components. RegisterParticleEffects
 * ties resource names to builder functions, and the parts find one another through those names, so
 * the pictures and materials must be registered before an effect tree is built. BuildNosGround
 * joins flames and smoke under one root and serves both as a template and as a direct call from
 * AddNosGroundProjector. The test scene borrows the additive soft-dot material for its row of
 * emitters.
 */
#include "content/ParticleEffects.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "world/GroundEmitterProjector.h"
#include "world/particles/EllipsoidParticleEmitter.h"
#include "world/particles/ParticleAnimator.h"
#include "world/particles/ParticleRenderer.h"

namespace content {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector3;
using Halvori4::ParticleRenderMode;

// White with an alpha that falls smoothly from the centre to the rim.
std::shared_ptr<engine::Asset> SoftDot() {
    constexpr int kSize = 32;
    auto picture = std::make_shared<engine::Texture2D>(kSize, kSize);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres and maps them to -1..1, which keeps the dot symmetric: x =
            // 0 gives -0.96875 and x = 31 gives 0.96875.
            const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // With t = 1 - d this is the smoothstep t * t * (3 - 2t), flat at both ends, so
            // neither centre nor rim shows a crease. Half way out, d = 0.5 gives 0.25 * 2 = 0.5.
            // The corners lie beyond d = 1 and need the cut to zero, because the curve rises again
            // there.
            const float a = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d) * (3.0f - 2.0f * (1.0f - d)) * 1.0f;
            pixels[static_cast<std::size_t>(y * kSize + x)] = engine::Color(1.0f, 1.0f, 1.0f, a);
        }
    picture->SetPixels(pixels);
    picture->SetName("Effects/SoftDot");
    return picture;
}

// Eight frames, left to right then top to bottom: a flame tongue that rises and thins.
std::shared_ptr<engine::Asset> FlameSheet() {
    constexpr int kCell = 16, kColumns = 4, kRows = 2;
    auto picture = std::make_shared<engine::Texture2D>(kCell * kColumns, kCell * kRows);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(kCell * kColumns * kCell * kRows));
    for (int frame = 0; frame < kColumns * kRows; ++frame) {
        // Pixel rows count from the bottom of the picture, so the frame row is flipped: frame 0
        // starts at (0, 16) in the upper half, frame 5 at (16, 0) in the lower.
        const int cx = (frame % kColumns) * kCell, cy = (kRows - 1 - frame / kColumns) * kCell;
        // Shrinks from 0.9 in frame 0 to 0.34 in frame 7. The half-width at a given height is this
        // times the distance left to the top.
        const float width = 0.9f - 0.08f * static_cast<float>(frame);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const float u = (x + 0.5f) / kCell * 2.0f - 1.0f, v = (y + 0.5f) / kCell;
                const float edge = width * (1.0f - v);
                // Edge stays above zero because v ends at 15.5 / 16, so the division is defined.
                // The innermost |u| is 0.0625; where the edge is narrower than that the row is
                // blank, so thin frames are also shorter: frame 7 has nothing from y = 13 up.
                const float a = std::fabs(u) >= edge ? 0.0f : 1.0f - std::fabs(u) / edge;
                // Green runs from about 0.99 at the base to 0.61 at the tip, which turns the
                // tongue from yellow to orange.
                pixels[static_cast<std::size_t>((cy + y) * kCell * kColumns + cx + x)] =
                    engine::Color(1.0f, 0.6f + 0.4f * (1.0f - v), 0.2f, a);
            }
    }
    picture->SetPixels(pixels);
    picture->SetName("Effects/FlameSheet");
    return picture;
}

// Loads the picture by its resource name, so that name must already be registered when the
// material is built. The name argument should equal the one the material is registered under.
std::shared_ptr<engine::Asset> ParticleMaterial(const char* shader, const char* picture, const char* name) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    material->SetMainTexture(engine::Resources::Load<engine::Texture>(picture));
    material->SetName(name);
    return material;
}

std::shared_ptr<engine::Material> Additive() { return engine::Resources::Load<engine::Material>("Effects/ParticleAdditive"); }
std::shared_ptr<engine::Material> FlameAdditive() { return engine::Resources::Load<engine::Material>("Effects/FlameAdditive"); }
std::shared_ptr<engine::Material> AlphaBlended() {
    return engine::Resources::Load<engine::Material>("Effects/ParticleAlphaBlended");
}

// Parents first and sets the position afterwards, so the offset is relative to the parent. With a
// null parent the object stays at the scene's root and the offset is a world position.
GameObject* Child(GameObject* parent, const char* name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

// Flames licking along the ground from the exhaust.
void AddNosFlames(GameObject* root) {
    GameObject* g = Child(root, "Flames");
    auto* e = g->AddComponent<Halvori4::EllipsoidParticleEmitter>();
    e->minSize = 0.35f;
    e->maxSize = 0.6f;
    // Lifetimes in seconds times the emission rate give the live count: from 40 * 0.25 = 10 to 60
    // * 0.45 = 27 flames at once.
    e->minEnergy = 0.25f;
    e->maxEnergy = 0.45f;
    e->minEmission = 40.0f;
    e->maxEmission = 60.0f;
    e->worldVelocity = Vector3(0.0f, 0.6f, 0.0f);
    e->rndVelocity = Vector3(0.6f, 0.3f, 0.6f);
    e->emitterVelocityScale = 0.2f;
    e->tangentVelocity = Vector3(0.0f, 0.0f, 0.8f);
    e->rndAngularVelocity = 90.0f;
    // Particles stay where they were born in the world, so a moving car leaves a trail instead of
    // dragging the flames along.
    e->useWorldSpace = true;
    e->m_Ellipsoid = Vector3(0.25f, 0.05f, 0.25f);
    e->m_MinEmitterRange = 0.0f;
    e->rndInitialRotations = true;
    auto* a = g->AddComponent<Halvori4::ParticleAnimator>();
    a->doesAnimateColor = true;
    a->colorAnimation0 = Color32(255, 255, 255, 255);
    a->colorAnimation1 = Color32(255, 220, 140, 230);
    a->colorAnimation2 = Color32(255, 150, 60, 180);
    a->colorAnimation3 = Color32(200, 70, 20, 90);
    // Alpha reaches zero at the end of life, so a flame fades out rather than vanishing at full
    // strength.
    a->colorAnimation4 = Color32(120, 30, 10, 0);
    a->sizeGrow = 0.8f;
    a->force = Vector3(0.0f, 1.5f, 0.0f);
    a->damping = 0.5f;
    auto* r = g->AddComponent<Halvori4::ParticleRenderer>();
    r->SetSharedMaterial(FlameAdditive());
    r->castShadows = false;
    r->receiveShadows = false;
    r->stretchParticles = ParticleRenderMode::SortedBillboard;
    r->maxParticleSize = 0.25f;
    // Four columns, two rows, played once over a particle's life. The first two numbers must match
    // kColumns and kRows in FlameSheet, or the frames are cut across their borders.
    r->uVAnimation = {4, 2, 1.0f};
}

// Grey smoke rising behind the flames.
void AddNosSmoke(GameObject* root) {
    GameObject* g = Child(root, "Smoke", Vector3(0.0f, 0.1f, 0.0f));
    auto* e = g->AddComponent<Halvori4::EllipsoidParticleEmitter>();
    e->minSize = 0.5f;
    e->maxSize = 0.9f;
    e->minEnergy = 0.6f;
    e->maxEnergy = 1.0f;
    e->minEmission = 15.0f;
    e->maxEmission = 20.0f;
    e->worldVelocity = Vector3(0.0f, 1.0f, 0.0f);
    e->rndVelocity = Vector3(0.4f, 0.2f, 0.4f);
    e->emitterVelocityScale = 0.1f;
    e->angularVelocity = 20.0f;
    e->rndAngularVelocity = 40.0f;
    e->useWorldSpace = true;
    e->m_Ellipsoid = Vector3(0.3f, 0.1f, 0.3f);
    e->m_MinEmitterRange = 0.2f;
    e->rndInitialRotations = true;
    auto* a = g->AddComponent<Halvori4::ParticleAnimator>();
    a->doesAnimateColor = true;
    // Smoke starts clear, peaks at alpha 120 and fades again, so it neither pops in among the
    // flames nor pops out above them.
    a->colorAnimation0 = Color32(200, 200, 200, 0);
    a->colorAnimation1 = Color32(190, 190, 190, 120);
    a->colorAnimation2 = Color32(170, 170, 170, 90);
    a->colorAnimation3 = Color32(150, 150, 150, 50);
    a->colorAnimation4 = Color32(140, 140, 140, 0);
    a->sizeGrow = 1.2f;
    a->rndForce = Vector3(0.5f, 0.2f, 0.5f);
    a->damping = 0.7f;
    auto* r = g->AddComponent<Halvori4::ParticleRenderer>();
    // Additive drawing can only brighten what is behind it; grey smoke needs alpha blending to
    // cover or darken the scene.
    r->SetSharedMaterial(AlphaBlended());
    r->castShadows = false;
    r->receiveShadows = false;
    r->stretchParticles = ParticleRenderMode::SortedBillboard;
    r->maxParticleSize = 0.35f;
}

// Gives the test emitters distinct object names. The six modes the scene uses have their own case,
// so none of them becomes "Other".
const char* ModeName(ParticleRenderMode mode) {
    switch (mode) {
        case ParticleRenderMode::Billboard: return "Billboard";
        case ParticleRenderMode::Stretch2D: return "Stretch2D";
        case ParticleRenderMode::SortedBillboard: return "SortedBillboard";
        case ParticleRenderMode::Stretch: return "Stretch";
        case ParticleRenderMode::HorizontalBillboard: return "HorizontalBillboard";
        case ParticleRenderMode::VerticalBillboard: return "VerticalBillboard";
        default: return "Other";
    }
}

void BuildParticleTestScene() {
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition(Vector3(0.0f, 4.0f, -12.0f));
    camera->transform()->LookAt(Vector3(0.0f, 1.0f, 0.0f));
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color::black();

    GameObject* ground = GameObject::Create("Ground");
    // The box is one unit high, so lowering it by half puts its top face at y = 0.
    ground->transform()->SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    ground->transform()->SetLocalScale(Vector3(30.0f, 1.0f, 30.0f));
    ground->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
    auto grey = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    grey->SetColor(engine::Color(0.3f, 0.3f, 0.3f, 1.0f));
    groundRenderer->SetSharedMaterial(grey);

    const ParticleRenderMode modes[] = {ParticleRenderMode::Billboard,           ParticleRenderMode::Stretch2D,
                                        ParticleRenderMode::SortedBillboard,     ParticleRenderMode::Stretch,
                                        ParticleRenderMode::HorizontalBillboard, ParticleRenderMode::VerticalBillboard};
    // Six emitters 2.5 apart run from -6.25 to 6.25, centred in front of the camera. Another mode
    // in the list needs a new start value to keep the row centred.
    float x = -6.25f;
    for (ParticleRenderMode mode : modes) {
        GameObject* g = GameObject::Create(std::string("Emitter") + ModeName(mode));
        g->transform()->SetPosition(Vector3(x, 1.0f, 0.0f));
        x += 2.5f;
        auto* e = g->AddComponent<Halvori4::EllipsoidParticleEmitter>();
        e->emit = true;
        e->minSize = 0.2f;
        e->maxSize = 0.4f;
        e->minEnergy = 1.0f;
        e->maxEnergy = 1.5f;
        e->minEmission = 20.0f;
        e->maxEmission = 30.0f;
        e->worldVelocity = Vector3(0.0f, 1.0f, 0.0f);
        e->rndVelocity = Vector3(1.0f, 0.5f, 1.0f);
        e->rndAngularVelocity = 45.0f;
        e->useWorldSpace = true;
        e->m_Ellipsoid = Vector3(0.3f, 0.3f, 0.3f);
        // Plain billboards start upright; the other modes start at random angles.
        e->rndInitialRotations = mode != ParticleRenderMode::Billboard;
        auto* a = g->AddComponent<Halvori4::ParticleAnimator>();
        a->doesAnimateColor = true;
        a->colorAnimation0 = Color32(255, 255, 255, 255);
        a->colorAnimation1 = Color32(255, 230, 120, 255);
        a->colorAnimation2 = Color32(255, 160, 60, 200);
        a->colorAnimation3 = Color32(160, 60, 20, 120);
        a->colorAnimation4 = Color32(60, 20, 10, 0);
        a->sizeGrow = 0.3f;
        a->force = Vector3(0.0f, -0.5f, 0.0f);
        a->damping = 0.9f;
        auto* r = g->AddComponent<Halvori4::ParticleRenderer>();
        r->SetSharedMaterial(Additive());
        r->stretchParticles = mode;
        // The stretch settings are given to each emitter alike, though they matter to the
        // stretching modes. The camera stands still here, so its velocity scale adds nothing.
        r->velocityScale = 0.1f;
        r->lengthScale = 1.0f;
        r->cameraVelocityScale = 1.0f;
        r->maxParticleSize = 0.5f;
    }
}

} // namespace

// The root carries no emitter of its own; it exists so that flames and smoke can be moved or
// switched as one object.
GameObject* BuildNosGround() {
    GameObject* root = GameObject::Create("NosGround");
    AddNosFlames(root);
    AddNosSmoke(root);
    return root;
}

// Does nothing without a car. A repeated call adds a second projector and effect, as nothing looks
// for an earlier one.
void AddNosGroundProjector(GameObject* car) {
    if (!car) return;
    GameObject* projector = Child(car, "NosGroundProjector", Vector3(0.0f, 0.4f, -2.1f));
    // The half turn faces the rear and the 30 degrees tip it down. On flat ground 0.4 below, the
    // line lands 0.4 / tan 30 = 0.69 further back, about 2.8 behind the car's origin.
    projector->transform()->SetLocalRotation(engine::Quaternion::Euler(30.0f, 180.0f, 0.0f));
    GameObject* effect = BuildNosGround();
    // The effect hangs from the car, not from the projector, so it does not inherit the
    // projector's tilt.
    effect->transform()->SetParent(car->transform(), false);
    auto* p = projector->AddComponent<GroundEmitterProjector>();
    p->ProjectedObject = effect;
}

// The two additive materials share a shader and differ in their picture: soft dots for general
// use, the frame sheet for flames.
void RegisterParticleEffects() {
    engine::Resources::RegisterAsset("Effects/SoftDot", [] { return SoftDot(); });
    engine::Resources::RegisterAsset("Effects/FlameSheet", [] { return FlameSheet(); });
    engine::Resources::RegisterAsset("Effects/ParticleAdditive", [] {
        return ParticleMaterial("Particles/Additive", "Effects/SoftDot", "Effects/ParticleAdditive");
    });
    engine::Resources::RegisterAsset("Effects/FlameAdditive", [] {
        return ParticleMaterial("Particles/Additive", "Effects/FlameSheet", "Effects/FlameAdditive");
    });
    engine::Resources::RegisterAsset("Effects/ParticleAlphaBlended", [] {
        return ParticleMaterial("Particles/Alpha Blended", "Effects/SoftDot", "Effects/ParticleAlphaBlended");
    });
    engine::Resources::RegisterTemplate("Effects/NosGround", [] { return BuildNosGround(); });
    engine::SceneRegistry::Add("ParticleTest", [] { BuildParticleTestScene(); });
}

} // namespace content
