/*
 * Registers the templates and the arena scene a session uses, and builds the objects behind them
 * in code. Registration makes none of these objects: it stores functions that build a car, a ball
 * or the scene when the registry calls them. Car and ball start from a plain physics object and
 * gain named children, components and dressing step by step. The child names are part of the
 * contract, since code can find those parts by name.
 */
#include "content/SessionContent.h"
#include "content/NitroKitContent.h"

#include "car/input/RelayGUIInput.h"
#include "car/input/RelayMoga.h"
#include "content/PlateContent.h"
#include "content/CarBodyCollider.h"
#include "content/CarEffects.h"
#include "content/DialogTemplates.h"
#include "content/NameDecalContent.h"
#include "content/NetworkCarContent.h"
#include "content/DrivingScene.h"
#include "content/PaintableCar.h"
#include "content/RaceCarGhutra.h"
#include "content/ParticleEffects.h"
#include "content/PhysicsLayers.h"
#include "content/SoccerArena.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "content/WheelMenuContent.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "paint/TextureProjector.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// The parent is set before the position, so local is measured from the parent and not from the
// world origin.
GameObject* Child(GameObject* parent, const char* name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

// Corners have no parent, so the position given is the world position.
GameObject* Corner(const char* name, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    return g;
}

// Starts from the drivable test car and adds what a session needs on top of it. The object is
// named "Dodge_Challenger" whichever of the three template names was asked for.
GameObject* MakeSessionCar() {
    GameObject* car = BuildTestCar(Vector3(0.0f, 0.5f, 0.0f));
    car->SetName("Dodge_Challenger");
    car->AddComponent<TextureProjector>();
    car->AddComponent<NetworkRigidbody>();
    // The marker lies 0.2 above the car's origin; the other children here sit on the origin
    // itself.
    Child(car, "CoM", Vector3(0.0f, 0.2f, 0.0f));
    Child(car, "ppname")->AddComponent<engine::UILabel>();
    Child(car, "ppteam");
    Child(car, "pole")->AddComponent<engine::MeshRenderer>();
    Child(car, "cone");
    Child(car, "InfoBoard");
    Child(car, "Startupobjects");
    AddJumper(car);
    AddNosGroundProjector(car);
    AddCarEffects(car);
    AddPaintableBody(car);
    AddPlateAnchors(car);
    AddCarFlag(car);
    AddPlayerNameDecal(car);
    AddNetworkCarParts(car);
    AddRaceCarDial(car);
    AddCarBodyCollider(car);
    AddNitroTank(car);
    AddRaceCarGhutra(car);
    return car;
}

// Makes a ball of mass 1 and radius 1 whose centre starts 2 units up, so it has 1 unit to fall to
// ground at height 0.
GameObject* MakeBall() {
    // Layers are registered before the ball is put on one. The call is made for each ball, so it
    // has to bear being repeated.
    RegisterPhysicsLayers();
    GameObject* ball = GameObject::Create("SoccerBall");
    ball->SetLayer(kLayerSoccerBall);
    ball->transform()->SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetMass(1.0f);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(1.0f);
    auto* component = ball->AddComponent<NetworkBall>();
    // The component gets its labels and child objects directly here, before DressSoccerBall works
    // on the finished ball.
    component->teamName1 = Child(ball, "teamName1")->AddComponent<engine::UILabel>();
    component->teamName2 = Child(ball, "teamName2")->AddComponent<engine::UILabel>();
    component->Wind = Child(ball, "Wind");
    component->shadow = Child(ball, "shadow");
    DressSoccerBall(ball);
    return ball;
}

} // namespace

GameObject* BuildSessionObjects() {
    // The two corners span a box centred on x = 0 and z = 0: 215.12 wide, 53 high and 332.6 long,
    // with its floor at height 0.
    Corner("MinObj", Vector3(-107.56f, 0.0f, -166.3f));
    Corner("MaxObj", Vector3(107.56f, 53.0f, 166.3f));
    Corner("centerSpawn", Vector3(0.0f, 2.0f, 0.0f));
    GameObject* main = GameObject::Create("MAIN");
    main->AddComponent<RelayGUIInput>();
    main->AddComponent<RelayMoga>();
    main->AddComponent<GameSession>();
    return main;
}

void RegisterSessionContent() {
    RegisterNitroKit();
    engine::Resources::RegisterTemplate("GoalSound", [] { return GameObject::Create("GoalSound"); });
    engine::Resources::RegisterTemplate("PlayerName", [] { return GameObject::Create("PlayerName"); });
    // The three quality names share one builder, so "_MED" and "_LOW" give the same car as the
    // full name. The ball's names below work the same way.
    for (const char* name : {"Dodge_Challenger", "Dodge_Challenger_MED", "Dodge_Challenger_LOW"}) {
        engine::Resources::RegisterTemplate(name, [] { return MakeSessionCar(); });
    }
    for (const char* name : {"SoccerBall", "SoccerBall_MED", "SoccerBall_LOW"}) {
        engine::Resources::RegisterTemplate(name, [] { return MakeBall(); });
    }
    // The arena is built first, then the session objects, then the interface and online race parts
    // that go with them.
    engine::SceneRegistry::Add("SessionArena", [] {
        BuildTestArena();
        BuildSessionObjects();
        BuildSceneGuiManager();
        BuildOnlineRaceObjects();
        AddWheelMenu();
    });
}

} // namespace content
