/*
 * Builds in code the effects a car carries, plus a ramp to try them on. AddCarEffects runs the
 * steps on a finished car: sparks, wheel flames and tyres, jumper, horn and lights, then distance
 * detail. The helpers hang nodes under the car and, where a name may already be taken, reuse the
 * child found there. RegisterCarEffects supplies the flame chain, the air blast and the clear
 * badge picture as resources, and belongs before the first car, since the badge's default names
 * that picture.
 */
#include "content/CarEffects.h"

#include <cmath>
#include <memory>

#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarVisuals.h"
#include "car/vehicle/CarWheel.h"
#include "content/PhysicsLayers.h"
#include "content/SoccerArena.h"
#include "core/ZDUtiles.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "ui/UITextureDynamic.h"
#include "world/BackedSkinnedFlame.h"
#include "world/CarLOD.h"
#include "world/FlameCreator.h"
#include "world/Horn.h"
#include "world/Jumper.h"
#include "world/Lights.h"
#include "world/ObjectFlameCreator.h"
#include "world/particles/EllipsoidParticleEmitter.h"
#include "world/particles/ParticleAnimator.h"
#include "world/particles/ParticleRenderer.h"
#include "world/puncherTyre.h"
#include "world/sparkEffect.h"
#include "world/sparkMesh.h"

namespace content {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector3;

// The test car's body bottom is 0.2 m above the wheel mounts and the car rests about 0.45 m
// above the ground; the marker sits just under the body, so its 0.5 m ray misses the car's
// own colliders and reaches the ground only when the body drops about 0.1 m.
constexpr Vector3 kUnderside{0.0f, 0.15f, 0.0f};
constexpr float kProjectorDisableDistance = 60.0f;
// The team badge's picture until the car is given its team's: one clear texel.
const char* const kBadgeNone = "CarBadgeNone";

GameObject* Child(GameObject* parent, const char* name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

GameObject* FindOrAdd(GameObject* parent, const char* name) {
    if (engine::Transform* t = parent->transform()->Find(name)) return t->gameObject();
    return Child(parent, name);
}

template <class T>
T* GetOrAdd(GameObject* g) {
    if (T* c = g->GetComponent<T>()) return c;
    return g->AddComponent<T>();
}

// A flat square of the given half size in the x-z plane, facing up.
std::shared_ptr<engine::Mesh> FlatQuad(float half) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("FlatQuad");
    // Corners run so that the triangles face up: with half = 0.5 the first one's edges are (0, 0,
    // 1) and (1, 0, 1), whose cross product is (0, 1, 0). Reversing the order would turn the quad
    // face down.
    mesh->vertices = {Vector3(-half, 0, -half), Vector3(-half, 0, half), Vector3(half, 0, half), Vector3(half, 0, -half)};
    mesh->uv = {engine::Vector2(0, 0), engine::Vector2(0, 1), engine::Vector2(1, 1), engine::Vector2(1, 0)};
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    return mesh;
}

// Makes a clip with one straight-line curve whose last key falls on the clip's end. For lightsUp
// (0 to 1 over 0.4 s) the value halfway, at 0.2 s, is 0.5. The path names the animated node
// relative to the one holding the Animation.
std::shared_ptr<engine::AnimationClip> Clip(const char* name, const char* path, const char* property, float from,
                                            float to, float length) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName(name);
    clip->SetCurve(path, property, engine::AnimationCurve::Linear(0.0f, from, length, to));
    clip->SetLength(length);
    return clip;
}

GameObject* BuildCarFlames() {
    GameObject* root = GameObject::Create("CarFlames");
    auto quad = FlatQuad(0.5f);
    auto material = engine::Resources::Load<engine::Material>("Effects/FlameAdditive");
    for (int i = 0; i < kCarFlamePieces; ++i) {
        GameObject* piece = Child(root, ("Flame" + std::to_string(i)).c_str());
        piece->AddComponent<engine::MeshFilter>()->sharedMesh = quad;
        auto* renderer = piece->AddComponent<engine::MeshRenderer>();
        if (material) renderer->SetSharedMaterial(material);
    }
    auto* chain = root->AddComponent<BackedSkinnedFlame>();
    // Called after the loop because the chain gathers the pieces already parented to its node.
    chain->CollectChildren();
    return root;
}

GameObject* BuildAirBlast() {
    GameObject* root = GameObject::Create("AirBlast");
    auto* e = root->AddComponent<Halvori4::EllipsoidParticleEmitter>();
    e->oneShot = true;
    e->emit = true;
    e->minSize = 0.4f;
    e->maxSize = 0.8f;
    e->minEnergy = 0.3f;
    e->maxEnergy = 0.6f;
    // Within the emitter's first store (20), so the whole burst shows on its first frame.
    e->minEmission = 16.0f;
    e->maxEmission = 20.0f;
    // Fast sideways and slow upward, from an equally flat ellipsoid, so the blast spreads as a
    // disc; in world space it stays behind when the car moves on.
    e->rndVelocity = Vector3(4.0f, 0.5f, 4.0f);
    e->useWorldSpace = true;
    e->m_Ellipsoid = Vector3(0.6f, 0.05f, 0.6f);
    auto* a = root->AddComponent<Halvori4::ParticleAnimator>();
    // Alpha falls by 40 a step, 160, 120, 80, 40, 0, so particles fade out instead of vanishing
    // while still visible.
    a->doesAnimateColor = true;
    a->colorAnimation0 = Color32(255, 255, 255, 160);
    a->colorAnimation1 = Color32(230, 230, 230, 120);
    a->colorAnimation2 = Color32(200, 200, 200, 80);
    a->colorAnimation3 = Color32(180, 180, 180, 40);
    a->colorAnimation4 = Color32(160, 160, 160, 0);
    a->sizeGrow = 1.5f;
    a->damping = 0.6f;
    auto* r = root->AddComponent<Halvori4::ParticleRenderer>();
    if (auto material = engine::Resources::Load<engine::Material>("Effects/ParticleAlphaBlended"))
        r->SetSharedMaterial(material);
    r->stretchParticles = Halvori4::ParticleRenderMode::Billboard;
    return root;
}

void AddSparks(GameObject* car) {
    GameObject* marker = Child(car, "Underside", kUnderside);
    GameObject* sparks = Child(marker, "Sparks");
    sparks->AddComponent<sparkEffect>()->size = engine::Vector2(0.05f, 0.2f);
    auto* mesh = sparks->AddComponent<sparkMesh>();
    mesh->mat = engine::Resources::Load<engine::Material>("Effects/ParticleAdditive");
    mesh->size = 0.5f;
    mesh->speed = 1.0f;
    mesh->life = 0.05f;
    mesh->angleMinRange = Vector3(-30.0f, 0.0f, 0.0f);
    mesh->angleMaxRange = Vector3(0.0f, 360.0f, 0.0f);
}

void AddWheelEffects(GameObject* car) {
    car->AddComponent<FlameCreator>();
    // Passing true takes in wheels on inactive children too. The list is complete before the loop
    // adds nodes under the wheels.
    for (CarWheel* wheel : car->GetComponentsInChildren<CarWheel>(true)) {
        GameObject* w = wheel->gameObject();
        auto* flames = w->AddComponent<ObjectFlameCreator>();
        flames->carWheel = wheel;
        // The tyre model, posed from cold to hot by its "heat" clip (it swells a little).
        GameObject* tyre = Child(w, "puncherTyre");
        GameObject* model = Child(tyre, "TyreModel");
        auto* animation = tyre->AddComponent<engine::Animation>();
        // The clip's path is the child's name, so renaming "TyreModel" means changing both. With a
        // length of 1 the time reads as a heat fraction: at 0.5 the x scale is 1.04.
        animation->clip = Clip("heat", "TyreModel", "localScale.x", 1.0f, 1.08f, 1.0f);
        animation->AddClip(animation->clip, "heat");
        auto* props = tyre->AddComponent<puncherTyre>();
        props->wheel = w->transform();
        props->tyre = model->transform();
    }
}

void AddHornAndLights(GameObject* car) {
    auto* source = Child(car, "Horn")->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;     // silent: no clip yet
    car->AddComponent<Horn>();
    GameObject* group = FindOrAdd(car, "Startupobjects");
    // Mirrored 0.6 m either side of the centre line and 2.1 m ahead, the front face of a 4.2 m
    // long body. The nodes are made before Lights is added, so they are in place by then.
    Child(group, "HeadlightLeft", Vector3(-0.6f, 0.5f, 2.1f));
    Child(group, "HeadlightRight", Vector3(0.6f, 0.5f, 2.1f));
    GameObject* lights = Child(car, "Startuplights");
    auto* animation = lights->AddComponent<engine::Animation>();
    // The node keeps its scale until a clip is played by name; the down clip starts at the scale
    // where the up clip ends.
    animation->playAutomatically = false;
    animation->AddClip(Clip("lightsUp", "", "localScale.y", 0.0f, 1.0f, 0.4f), "lightsUp");
    animation->AddClip(Clip("lightsDown", "", "localScale.y", 1.0f, 0.0f, 0.4f), "lightsDown");
    car->AddComponent<Lights>();
}

void AddDistanceDetail(GameObject* car) {
    GameObject* dirt = FindOrAdd(car, CarLOD::kDirtProjector);
    auto* projector = GetOrAdd<engine::Projector>(dirt);
    auto* lod = car->AddComponent<CarLOD>();
    lod->visual = car->GetComponent<CarVisuals>();
    lod->projectors = {engine::Ref<engine::Projector>(projector)};
    lod->projectorDisableDistance = kProjectorDisableDistance;
    lod->playerName = GetOrAdd<engine::UILabel>(FindOrAdd(car, "ppname"));
    lod->playerTeam = GetOrAdd<UITextureDynamic>(FindOrAdd(car, "ppteam"));
    // A badge without its team's picture shows nothing rather than a bare white square.
    lod->playerTeam->defaultFile = kBadgeNone;
    // Set comes after defaultFile so that the clear picture is the one in force from the start.
    lod->playerTeam->Set();
}

std::shared_ptr<engine::Asset> ClearPicture() {
    auto picture = std::make_shared<engine::Texture2D>(1, 1);
    picture->SetPixels({engine::Color(0.0f, 0.0f, 0.0f, 0.0f)});
    picture->SetName(kBadgeNone);
    return picture;
}

} // namespace

void AddCarEffects(GameObject* car) {
    // CarLOD is added by the last step below, so finding one means the effects are already on;
    // without this check a repeat call would double the sparks, flames and horn.
    if (!car || car->GetComponent<CarLOD>()) return;
    AddSparks(car);
    AddWheelEffects(car);
    // A jumper anywhere below the car counts, even an inactive one, so a car built with its own
    // doesn't get two.
    if (!car->GetComponentInChildren<Jumper>(true)) AddJumper(car);
    AddHornAndLights(car);
    AddDistanceDetail(car);
}

GameObject* AddTestRamp(engine::Transform* parent) {
    RegisterPhysicsLayers();
    constexpr float kLength = 8.0f, kHeight = 1.2f;
    const float slope = std::atan2(kHeight, kLength);
    // The tilted box has to span the slope, not the floor distance: sqrt(64 + 1.44) is about 8.09
    // m, at an angle of about 8.5 degrees.
    const float length = std::sqrt(kLength * kLength + kHeight * kHeight);
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->SetLayer(kLayerGround);
    if (parent) ramp->transform()->SetParent(parent, false);
    // A thin box tilted about x; its top face runs from the floor at z = 20 up to the lip.
    ramp->transform()->SetLocalRotation(engine::Quaternion::Euler(Vector3(-slope * 57.29578f, 0.0f, 0.0f)));
    // The centre lies at y = 0.5, z = 24: half the rise less half the 0.2 m thickness. The tilted
    // top face then starts within a couple of millimetres of the floor and ends near 1.2 m, with
    // no step at the foot.
    ramp->transform()->SetLocalPosition(Vector3(0.0f, kHeight * 0.5f - 0.1f, 20.0f + kLength * 0.5f));
    ramp->AddComponent<engine::BoxCollider>()->SetSize(Vector3(6.0f, 0.2f, length));
    return ramp;
}

void RegisterCarEffects() {
    // Keys come from the classes that use the resources, and the badge goes through PicturePath,
    // so a changed name or folder stays in step on both sides.
    engine::Resources::RegisterTemplate(BackedSkinnedFlame::resFile, BuildCarFlames);
    engine::Resources::RegisterTemplate(Jumper::kAirBlast, BuildAirBlast);
    engine::Resources::RegisterAsset(UITextureDynamic::PicturePath(kBadgeNone, false), [] { return ClearPicture(); });
}

} // namespace content
