/*
 * Registers a computer-driven car under three template names, adds the online parts to a car, and
 * builds the objects an online race needs. The template factory takes a car from the best source
 * it can find and passes it through AddNetworkCarParts, which adds only what is missing and so can
 * also run on a car that already has some of the parts. BuildOnlineRaceObjects works apart from
 * that: it creates three separate objects and links their scripts to label children made on the
 * spot.
 */
#include "content/NetworkCarContent.h"

#include <string>

#include "content/TestCar.h"
#include "content/TestCarAI.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/ConnectingTesting.h"
#include "multiplayer/InstantiateAI.h"
#include "multiplayer/NetworkRigidbody.h"
#include "multiplayer/ServerCountStart.h"
#include "platform/NetworkView.h"
#include "ui/UILabelDynamic.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* Child(GameObject* parent, const std::string& name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

// Names must match exactly, so "Projector_Dirt" counts at any depth while "Projector_Dirt1" does
// not.
int CountNamed(GameObject* root, const std::string& name) {
    int n = 0;
    for (auto* t : root->GetComponentsInChildren<engine::Transform>(true)) n += t->gameObject()->name() == name ? 1 : 0;
    return n;
}

// Falls back in order: the AI template, the plain car template, then a car built directly.
// Whichever is used, the car is renamed "TestCar", and the body and "cone" are added only when the
// source lacks them.
GameObject* MakeComputerCar() {
    const GameObject* driver = engine::Resources::LoadTemplate("Cars/TestCarAI");
    if (!driver) driver = engine::Resources::LoadTemplate("Cars/TestCar");
    GameObject* car = driver ? engine::Instantiate(driver) : BuildTestCar(Vector3(0.0f, 0.5f, 0.0f));
    car->SetName("TestCar");
    if (!car->GetComponent<NetworkRigidbody>()) car->AddComponent<NetworkRigidbody>();
    if (CountNamed(car, "cone") == 0) Child(car, "cone");
    AddNetworkCarParts(car);
    return car;
}

} // namespace

void AddNetworkCarParts(GameObject* car) {
    if (!car->GetComponent<platform::NetworkView>()) car->AddComponent<platform::NetworkView>();
    // Counting starts from the projectors already there: a car with none gets one at z = 1 and one
    // at z = -1, a car with one gets only that at -1, and a car with two gets nothing.
    for (int n = CountNamed(car, "Projector_Dirt"); n < 2; ++n) {
        auto* projector = Child(car, "Projector_Dirt", Vector3(0.0f, 1.0f, n == 0 ? 1.0f : -1.0f))
                              ->AddComponent<engine::Projector>();
        // A material of its own for each projector, so a change to one does not show on another.
        projector->material = std::make_shared<engine::Material>(nullptr);
    }
    // This second pass is for projectors the car brought with it; those made above already have a
    // material.
    for (auto* projector : car->GetComponentsInChildren<engine::Projector>(true))
        if (projector->gameObject()->name() == "Projector_Dirt" && !projector->material)
            projector->material = std::make_shared<engine::Material>(nullptr);
    if (CountNamed(car, "NOS") == 0) Child(car, "NOS", Vector3(0.0f, 0.3f, -2.0f));
}

void RegisterNetworkCarContent() {
    // The empty suffix gives plain "AICars/TestCar"; the three names share one factory, so the
    // variants are built alike.
    for (const char* quality : {"", "_MED", "_LOW"})
        engine::Resources::RegisterTemplate(std::string("AICars/TestCar") + quality, [] { return MakeComputerCar(); });
}

GameObject* BuildOnlineRaceObjects() {
    GameObject* race = GameObject::Create("InstantiateAI");
    race->transform()->SetPosition(Vector3(0.0f, 0.5f, -40.0f));
    race->AddComponent<platform::NetworkView>();
    // The points stand 6 apart and centred on the parent: x = -9, -3, 3 and 9.
    for (int i = 0; i < 4; ++i) Child(race, "start" + std::to_string(i), Vector3(-9.0f + 6.0f * i, 0.0f, 0.0f));
    auto* deal = race->AddComponent<InstantiateAI>();
    deal->Levels = {{{"TestCar", "TestCar", "TestCar"}},
                    {{"TestCar", "TestCar", "TestCar", "TestCar"}},
                    {{"TestCar", "TestCar", "TestCar", "TestCar"}}};

    // Only the InstantiateAI object is returned; this one and the connection check are created
    // without a parent.
    GameObject* count = GameObject::Create("ServerCountStart");
    auto* countdown = count->AddComponent<ServerCountStart>();
    countdown->titleLabel = Child(count, "title")->AddComponent<engine::UILabel>();
    countdown->label = Child(count, "count")->AddComponent<UILabelDynamic>();

    GameObject* connecting = GameObject::Create("ConnectingTesting");
    auto* check = connecting->AddComponent<ConnectingTesting>();
    check->message = Child(connecting, "message")->AddComponent<engine::UILabel>();
    connecting->SetActive(false);
    return race;
}

} // namespace content
