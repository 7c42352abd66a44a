#include "content/ChallengeScenes.h"

#include <string>

#include "content/TestLevelLooks.h"
#include "content/TestTrack.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "garage/RacingHUD.h"
#include "multiplayer/InstantiateAI.h"
#include "race_view/cameras/MiniMap.h"
#include "race_view/challenges/LapRaceWiring.h"
#include "race_view/challenges/RacingSystem.h"
#include "race_view/challenges/SpeedCamera.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace looks = level_looks;

GameObject* Child(GameObject* parent, const std::string& name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

// A camera on a pole at the road's side; its zone spans the road.
SpeedCamera* BuildSpeedCamera(const std::string& name, Vector3 roadCentre, Quaternion heading, float limit, bool photo) {
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPosition(roadCentre);
    root->transform()->SetRotation(heading);
    GameObject* pole = Child(root, "Pole", Vector3(8.0f, 0.0f, 0.0f));
    looks::Shape(pole, "Post", Vector3(0.0f, 1.6f, 0.0f), looks::Box(Vector3(0.25f, 3.2f, 0.25f)), looks::Lit(Color(0.35f, 0.36f, 0.4f, 1.0f)));
    looks::Shape(pole, "Head", Vector3(0.0f, 3.4f, 0.0f), looks::Box(Vector3(0.6f, 0.5f, 0.9f)), looks::Lit(Color(0.95f, 0.75f, 0.1f, 1.0f)));
    auto* camera = root->AddComponent<SpeedCamera>();
    camera->speed = limit;
    camera->takePhoto = photo;
    auto* light = Child(pole, "Flash", Vector3(0.0f, 3.4f, -0.6f))->AddComponent<engine::Light>();
    light->color = Color::white();
    light->intensity = 4.0f;
    light->range = 14.0f;
    camera->light = light;
    auto* lens = Child(pole, "PhotoCamera", Vector3(0.0f, 3.4f, -0.5f))->AddComponent<engine::Camera>();
    lens->SetEnabled(false);
    camera->camera = lens;
    GameObject* zone = Child(root, "Trigger", Vector3(0.0f, 1.0f, 0.0f));
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(14.0f, 2.5f, 2.0f));
    box->SetIsTrigger(true);
    zone->AddComponent<SpeedCameraTrigger>()->parent = root;
    return camera;
}

// A computer racer: the racing-line test car with a painted body and cabin.
GameObject* BuildLapRacer(Color paint) {
    const GameObject* driver = engine::Resources::LoadTemplate("AICars/TestCar");
    GameObject* car = driver ? engine::Instantiate(driver) : nullptr;
    if (!car) return nullptr;
    car->SetName("LapRacer");
    looks::Shape(car, "Paint", Vector3(0.0f, 0.5f, 0.0f), looks::Box(Vector3(1.8f, 0.6f, 4.2f)), looks::Lit(paint));
    looks::Shape(car, "Cabin", Vector3(0.0f, 1.05f, -0.3f), looks::Box(Vector3(1.5f, 0.5f, 2.0f)), looks::Lit(Color(0.12f, 0.13f, 0.16f, 1.0f)));
    return car;
}

constexpr const char* kRacers[] = {"LapRacerRed", "LapRacerBlue", "LapRacerGreen"};

} // namespace

// The speed fines beside the race board; the board is hidden at the finish.
void AddLapRaceHud(RacingSystem* race, GameObject* hudRoot) {
    engine::Transform* board = hudRoot ? hudRoot->transform()->Find("UI Root (3D)") : nullptr;
    auto* hud = hudRoot ? hudRoot->GetComponent<RacingHUD>() : nullptr;
    if (!board || !hud) return;
    GameObject* live = board->gameObject();
    race->disableAtFinish.emplace_back(live);
    theme::Panel(live, "FinesBoard", {470, 318}, {140, 72}, 1);
    theme::Text(live, "SpeedFinesCaption", "Speed fines", {470, 338}, theme::TextSize::kSmall, theme::Colours::kTextDim, 2);
    hud->speedFinesLabel = theme::Literal(live, "SpeedFines", "0", {470, 308}, theme::TextSize::kBody, theme::Colours::kText, 2);
}

void AddLapRaceContent(RacingSystem* race, GameObject* spawnPoint, GameObject* spawner, GameObject* mapCamera) {
    race->racingAudio = engine::AudioClip::Create("RaceMusic", 44100 * 4, 2, 44100);
    race->MessageStyle.fontSize = 36;
    race->MessageStyle.alignment = engine::TextAnchor::UpperCenter;
    race->MessageStyle.normal.textColor = Color(1.0f, 0.86f, 0.2f, 1.0f);
    race->MessageStyle.padding = {0, 0, 110, 0};   // below the HUD's board

    const Vector3 start = TestTrackStartPosition();
    const Quaternion heading = TestTrackStartRotation();
    const Vector3 forward = heading * Vector3::forward();
    const Vector3 right = heading * Vector3::right();
    // The grid behind the line: three computer cars ahead of the player, who starts last.
    if (spawnPoint) spawnPoint->transform()->SetPosition(start - forward * 20.0f);
    if (spawner) spawner->transform()->SetPosition(start - forward * 20.0f);
    GameObject* grid = GameObject::Create("InstantiateAI");
    grid->transform()->SetPosition(start);
    grid->transform()->SetRotation(heading);
    const Vector3 slots[] = {right * -4.5f - forward * 5.0f, right * 4.5f - forward * 5.0f, right * 4.5f - forward * 12.0f};
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = GameObject::Create("start" + std::to_string(i));
        slot->transform()->SetParent(grid->transform(), false);
        slot->transform()->SetPosition(start + slots[i]);
        slot->transform()->SetRotation(heading);
    }
    auto* cars = grid->AddComponent<InstantiateAI>();
    const InstantiateAI::CarsInluded field{{kRacers[0], kRacers[1], kRacers[2]}};
    cars->Levels = {field, field, field};

    // The first camera on the start straight, the second on the far straight with its photo.
    BuildSpeedCamera("SpeedCamera1", start + forward * 45.0f, heading, 40.0f, false);
    const Vector3 far(-start.x, start.y, start.z);
    BuildSpeedCamera("SpeedCamera2", far, Quaternion::LookRotation(-forward), 120.0f, true);

    auto* wiring = race->gameObject()->AddComponent<LapRaceWiring>();
    wiring->race = race;
    if (mapCamera) wiring->miniMap = mapCamera->AddComponent<MiniMap>();
}

void RegisterChallengeScenes() {
    const Color paints[] = {{0.85f, 0.15f, 0.12f, 1.0f}, {0.15f, 0.35f, 0.85f, 1.0f}, {0.2f, 0.7f, 0.25f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        const Color paint = paints[i];
        engine::Resources::RegisterTemplate(std::string("AICars/") + kRacers[i], [paint] { return BuildLapRacer(paint); });
    }
}

} // namespace content
