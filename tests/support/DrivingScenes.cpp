/*
 * Builds three driving scenes on a manual clock and runs them in 0.02 s frames. Each constructor
 * starts the engine, makes the ground and the cars, and keeps raw pointers to the components that
 * take the inputs; each destructor shuts the engine down, after which those pointers are dead. A
 * frame writes its inputs first, then advances the clock, then steps the engine. Scripted inputs
 * are constant or follow from the frame counter alone, so a scene built twice is driven the same
 * way.
 */
#include "support/DrivingScenes.h"

#include <cmath>
#include <string>

#include "ai/BaseRacingLine.h"
#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarPhysicsController.h"
#include "car/vehicle/UlvekCarControl.h"
#include "content/CarEffects.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "content/TestCarAI.h"
#include "content/TestLevel.h"
#include "content/TestTrack.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "world/LevelTriggers.h"
#include "world/NosGiftSpawner.h"
#include "world/Portals.h"

namespace {

// Serves as both the frame length and the fixed physics step, so one clock advance makes one
// physics step due. Fifty frames make a second.
constexpr double kSceneStep = 0.02;

// Counts what enters the volumes, to show the cars really cross them.
class VolumeEntryCounter : public engine::Behaviour {
protected:
    // The count is static: it sums over the volumes and carries on from one scene to the next, so
    // one scene's share is the difference between two readings.
    void OnZoneEnter(engine::Collider*) override { ++LevelCars::entries; }
};

engine::GameObject* TriggerVolume(const std::string& name, engine::Vector3 at) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetPosition(at);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(engine::Vector3(6.0f, 3.0f, 6.0f));
    // As a trigger the box reports cars that enter it instead of stopping them.
    box->SetIsTrigger(true);
    return g;
}

} // namespace

ArenaCars::ArenaCars(int count, bool assisted) : clock(std::make_shared<engine::ManualClock>()) {
    engine::Engine::Init(clock);
    engine::Time::SetFixedDeltaTime(static_cast<float>(kSceneStep));
    content::BuildTestArena();
    if (assisted) content::BuildSessionObjects();
    content::TestCarOptions options;
    options.assists = assisted;
    options.physicsPresets = assisted;
    // The side of the smallest square grid that holds all cars. For 10 cars the root is 3.16 and
    // the side 4, so car 9 stands in column 1, row 2, at (30, 0.5, 60). With a count of 0 the
    // loop, and with it the division by side, does not run.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 at(static_cast<float>(i % side) * 30.0f, 0.5f, static_cast<float>(i / side) * 30.0f);
        engine::GameObject* car = content::BuildTestCar(at, engine::Quaternion::identity(), options);
        cars.push_back(car->GetComponent<UlvekCarControl>());
        // Only cars that have the controller are listed, so presets can be shorter than cars and
        // the indexes of the two need not match.
        if (auto* p = car->GetComponent<CarPhysicsController>()) presets.push_back(p);
    }
}

ArenaCars::~ArenaCars() { engine::Engine::Shutdown(); }

void ArenaCars::Step() {
    // A cycle of 400 frames, or 8 s: throttle in frames 0 to 249, then coasting, with the
    // handbrake on in frames 381 to 399. The steering swings once in about 314 frames, so it
    // drifts against that cycle.
    const float throttle = step % 400 < 250 ? 0.8f : 0.0f;
    const float steer = std::sin(static_cast<float>(step) * 0.02f) * 0.5f;
    const float handbrake = step % 400 > 380 ? 1.0f : 0.0f;
    for (auto* c : cars) {
        c->motorInput = throttle;
        c->steerInput = steer;
        c->handbrakeInput = handbrake;
    }
    // Every second: Normal, Drift, Normal, nitro, ...
    if (step % 50 == 0) {
        // Step 0 takes the first entry, step 50 the second, step 150 the last, and step 200 starts
        // over.
        static const int kStates[4] = {0, 4, 0, 3};
        for (auto* p : presets) p->ChangeState(kStates[(step / 50) % 4]);
    }
    ++step;
    clock->Advance(kSceneStep);
    engine::Engine::Step();
}

TrackCars::TrackCars(int count, bool ai, bool drawn) : clock(std::make_shared<engine::ManualClock>()) {
    engine::Engine::Init(clock);
    engine::RenderSystem::SetEnabled(drawn);
    engine::Time::SetFixedDeltaTime(static_cast<float>(kSceneStep));
    content::RegisterTestTrackScene();
    engine::SceneManager::LoadScene("TestTrack");
    // One frame runs between loading the scene and looking up its racing line. The car lists are
    // still empty, so it sets no inputs, but it leaves step at 1 when the cars are made.
    Step();
    BaseRacingLine* line = engine::GameObject::Find("RacingLine")->GetComponent<BaseRacingLine>();
    for (int i = 0; i < count; ++i) {
        // The fraction stays below 1: four cars get 0, 0.25, 0.5 and 0.75, so on a closed line the
        // last does not land on the first.
        const RacingLineNode n = line->GetNode(static_cast<float>(i) / static_cast<float>(count));
        const engine::Vector3 at = n.position + engine::Vector3(0, 0.5f, 0);
        if (ai) drivers.push_back(content::BuildTestCarAI(at, n.rotation, {false})->GetComponent<AI4UlvekVehiclePhysics>());
        else scripted.push_back(content::BuildTestCar(at, n.rotation)->GetComponent<UlvekCarControl>());
    }
}

TrackCars::~TrackCars() {
    engine::Engine::Shutdown();
    // The drawing switch is global, so it goes back on here whatever this scene had chosen.
    engine::RenderSystem::SetEnabled(true);
}

// Writes inputs to the scripted cars only; the drivers list gets none from here.
void TrackCars::Step() {
    const float throttle = step % 400 < 250 ? 0.8f : 0.0f;
    const float steer = std::sin(static_cast<float>(step) * 0.02f) * 0.5f;
    for (auto* c : scripted) {
        c->motorInput = throttle;
        c->steerInput = steer;
    }
    ++step;
    clock->Advance(kSceneStep);
    engine::Engine::Step();
}

// Layers, content and templates are registered before anything is built, and the session is read
// last, once its objects exist. The drawing switch stays as set here, so the caller has to restore
// it.
GameSession* BuildLevelGround(bool drawn) {
    engine::RenderSystem::SetEnabled(drawn);
    engine::Time::SetFixedDeltaTime(static_cast<float>(kSceneStep));
    content::RegisterPhysicsLayers();
    content::RegisterSessionContent();
    content::RegisterCarEffects();
    content::RegisterLevelLayers();
    content::RegisterLevelTemplates();
    content::BuildTestArena();
    content::BuildSessionObjects();
    return GameSession::Instance.get();
}

long long LevelCars::entries = 0;

LevelCars::LevelCars(bool triggers, bool drawn) : clock(std::make_shared<engine::ManualClock>()) {
    engine::Engine::Init(clock);
    session = BuildLevelGround(drawn);
    if (triggers) BuildTriggers();
    for (int i = 0; i < 16; ++i) {
        // A 4 x 4 grid from -45 to 45: car 6 is in column 2, row 1, at x 15, z -15.
        const engine::Vector3 at(-45.0f + 30.0f * static_cast<float>(i % 4), 0.5f, -45.0f + 30.0f * static_cast<float>(i / 4));
        auto action = session->CreateCar(1, -1 - i, false, "Dodge_Challenger", at, engine::Quaternion::identity(), false, "");
        // A car that came without an action or a rigid body is left out, so the list may hold
        // fewer than sixteen.
        if (action && action->rigid) cars.push_back(action->rigid->GetComponent<CarControl>());
    }
    // Runs the scene's first frames here, so they stay out of what a caller times afterwards.
    Frames(2);
}

LevelCars::~LevelCars() {
    // A static flag, which would otherwise carry over into the next scene of the process.
    GameManager::IsFullReplay = false;
    engine::Engine::Shutdown();
    engine::RenderSystem::SetEnabled(true);
}

void LevelCars::BuildTriggers() {
    engine::GameObject* managerObject = engine::GameObject::Create("PortalManager");
    auto* manager = managerObject->AddComponent<PortalManager>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* p = engine::GameObject::Create("Spawn");
        // The spawn points lie at z 70, beyond the last trigger row at z 60.
        p->transform()->SetPosition(engine::Vector3(-40.0f + 40.0f * static_cast<float>(i), 0.5f, 70.0f));
        manager->spawnPoints.emplace_back(p->transform());
    }
    for (int i = 0; i < 50; ++i) {
        // Ten columns 13 apart and five rows 30 apart. Trigger 27 is in column 7, row 2, at x 31,
        // z 0.
        const engine::Vector3 at(-60.0f + 13.0f * static_cast<float>(i % 10), 1.5f, -60.0f + 30.0f * static_cast<float>(i / 10));
        engine::GameObject* g = TriggerVolume("Trigger" + std::to_string(i), at);
        g->AddComponent<VolumeEntryCounter>();
        // The index picks the kind: 10 portals, 15 grass triggers, 15 toggles and 10 NOS spawners.
        if (i < 10) {
            g->AddComponent<Portal>();
        } else if (i < 25) {
            g->AddComponent<GrassTrigger>();
        } else if (i < 40) {
            g->AddComponent<engine::MeshRenderer>();
            g->AddComponent<ToggleObjectTrigger>();
        } else {
            auto* nos = g->AddComponent<NosGiftSpawner>();
            nos->nosObject = engine::Resources::LoadTemplate("NosGift");
            nos->spawnEvery = 2.0f;
        }
    }
}

void LevelCars::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        for (CarControl* car : cars) {
            car->motorInput = 0.6f;
            car->steerInput = 0.4f;
        }
        clock->Advance(kSceneStep);
        engine::Engine::Step();
    }
}
