#include "content/SoccerArena.h"

#include "content/DialogTemplates.h"
#include "content/DrivingScene.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/ReplayCamera.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "world/Jumper.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kGoalDistance = 60.0f;

GameObject* Child(GameObject* parent, const char* name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

std::shared_ptr<engine::Material> Unlit() {
    return std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
}

void Goal(const char* name, int id, FootballTeam team, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->SetActive(false);
    g->transform()->SetPosition(at);
    auto* goal = g->AddComponent<FootballGoal>();
    goal->Id = id;
    goal->Team = team;
    goal->freezBallPos = Child(g, "freezBallPos", Vector3(0.0f, 1.0f, 0.0f));
    goal->Board = Child(g, "Board", Vector3(0.0f, 4.0f, 0.0f))->AddComponent<engine::UILabel>();
    g->SetActive(true);
}

} // namespace

void BuildSoccerArenaGoals(bool capture) {
    Goal("RedGoal", 0, FootballTeam::Red, Vector3(0.0f, 0.0f, -kGoalDistance));
    Goal("BlueGoal", 1, FootballTeam::Blue, Vector3(0.0f, 0.0f, kGoalDistance));
    if (capture) {
        Goal("RedGoal2", 2, FootballTeam::Red, Vector3(-kGoalDistance, 0.0f, 0.0f));
        Goal("BlueGoal2", 3, FootballTeam::Blue, Vector3(kGoalDistance, 0.0f, 0.0f));
    }
    GameObject::Create("ReplayCamera")->AddComponent<ReplayCamera>();
}

void DressSoccerBall(GameObject* ball) {
    auto* component = ball->GetComponent<NetworkBall>();
    if (!component) return;
    if (!component->Wind) component->Wind = Child(ball, "Wind");
    for (const char* name : {"TrailLeft", "TrailRight"}) {
        auto* trail = Child(component->Wind.get(), name)->AddComponent<engine::TrailRenderer>();
        trail->SetSharedMaterial(Unlit());
    }
    auto* glow = Child(ball, "glow")->AddComponent<engine::MeshRenderer>();
    glow->SetSharedMaterial(Unlit());
    component->glow = glow;
}

void AddJumper(GameObject* car) {
    GameObject* jumper = Child(car, "Jumper");
    GameObject* heatwave = Child(jumper, "heatwave");
    heatwave->SetActive(false);
    jumper->AddComponent<Jumper>()->heatwave = heatwave;
}

void RegisterSoccerArena() {
    auto scene = [](bool capture) {
        BuildTestArena();
        BuildSceneGuiManager();
        BuildDrivingScene();
        BuildSoccerArenaGoals(capture);
    };
    engine::SceneRegistry::Add("SoccerArena", [scene] { scene(false); });
    engine::SceneRegistry::Add("SoccerArenaCapture", [scene] { scene(true); });
}

} // namespace content
