/*
 * Hangs the airport's roadside props under one "Scenery" node and registers two explosion effects
 * as resource templates. AddAirportScenery is the entry: it registers component types and
 * templates first, so both effect paths resolve by the time a prop asks for them, then lets each
 * builder add its own objects to the node. The effects are plain functions that build a new object
 * when called. A small behaviour on the node settles, at start, which camera counts as the main
 * one.
 */
#include "content/SceneryTrack.h"

#include "content/SceneryProps.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "race_view/cameras/SoccerCamera.h"
#include "engine/render/Material.h"
#include "world/SceneryTypes.h"
#include "world/particles/EllipsoidParticleEmitter.h"
#include "world/particles/ParticleAnimator.h"
#include "world/particles/ParticleRenderer.h"

namespace content {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector3;

// Sets up one burst of 90 to 120 particles that live 0.6 to 1.2 seconds. Random velocity spreads
// them sideways and up or down, while the constant 3 units upwards makes the cloud rise as a
// whole.
GameObject* ExplosionBurst() {
    GameObject* g = GameObject::Create("Explosion");
    auto* e = g->AddComponent<Halvori4::EllipsoidParticleEmitter>();
    e->oneShot = true;
    e->emit = true;
    e->minSize = 1.2f;
    e->maxSize = 2.4f;
    e->minEnergy = 0.6f;
    e->maxEnergy = 1.2f;
    e->minEmission = 90.0f;
    e->maxEmission = 120.0f;
    e->rndVelocity = Vector3(9.0f, 7.0f, 9.0f);
    e->worldVelocity = Vector3(0.0f, 3.0f, 0.0f);
    e->useWorldSpace = true;
    e->m_Ellipsoid = Vector3(1.0f, 1.0f, 1.0f);
    e->rndInitialRotations = true;
    auto* a = g->AddComponent<Halvori4::ParticleAnimator>();
    a->doesAnimateColor = true;
    // The five keys go from pale yellow through orange to dark smoke. Alpha falls 255, 240, 200,
    // 120, 0, so a particle has faded out when its life ends instead of popping away.
    a->colorAnimation0 = Color32(255, 250, 200, 255);
    a->colorAnimation1 = Color32(255, 200, 80, 240);
    a->colorAnimation2 = Color32(240, 110, 30, 200);
    a->colorAnimation3 = Color32(120, 60, 40, 120);
    a->colorAnimation4 = Color32(60, 50, 50, 0);
    a->sizeGrow = 0.9f;
    a->damping = 0.4f;
    a->autodestruct = 1;
    auto* r = g->AddComponent<Halvori4::ParticleRenderer>();
    r->SetSharedMaterial(engine::Resources::Load<engine::Material>("Effects/ParticleAdditive"));
    r->castShadows = false;
    r->receiveShadows = false;
    r->stretchParticles = Halvori4::ParticleRenderMode::SortedBillboard;
    r->maxParticleSize = 0.5f;
    return g;
}

// Nothing on this object dims or removes the light, so how long the flash lasts is up to whoever
// makes it.
GameObject* ExplosionFlash() {
    GameObject* g = GameObject::Create("ExplosionFlash");
    auto* light = g->AddComponent<engine::Light>();
    light->color = engine::Color(1.0f, 0.75f, 0.4f, 1.0f);
    light->intensity = 6.0f;
    return g;
}

// The chase rig's camera becomes the main camera the scenery's taps are cast from (the rig is
// looked up once the scene runs: while it is built it is not loaded).
class SceneryChaseCamera : public engine::Behaviour {
protected:
    void OnStart() override {
        // A main camera that already exists keeps its role; tagging a second one would make the
        // choice between them unclear.
        if (engine::Camera::main()) return;
        // The static instance is tried first and the scene search is the fallback. With no rig, or
        // a rig without a camera, nothing is tagged.
        SoccerCamera* rig = SoccerCamera::Instance ? SoccerCamera::Instance.get() : engine::FindObjectOfType<SoccerCamera>();
        if (GameObject* chase = rig ? rig->cam.get() : nullptr) chase->SetTag("MainCamera");
    }
};

} // namespace

void RegisterSceneryTemplates() {
    engine::Resources::RegisterTemplate("Effects/Explosion", ExplosionBurst);
    engine::Resources::RegisterTemplate("Effects/ExplosionFlash", ExplosionFlash);
}

void AddAirportScenery(const tracks::TrackSpec&, GameObject* root) {
    RegisterSceneryComponentTypes();
    RegisterSceneryTemplates();
    GameObject* scenery = GameObject::Create("Scenery");
    scenery->transform()->SetParent(root->transform(), false);
    scenery->AddComponent<SceneryChaseCamera>();
    scenery::BuildFigures(scenery);
    scenery::BuildAdBoards(scenery);
    scenery::BuildCrowdStand(scenery);
    scenery::BuildMysteryRoom(scenery);
    scenery::BuildEagle(scenery);
    scenery::BuildCrates(scenery);
    scenery::BuildAmbience(scenery);
}

} // namespace content
