/*
 * Gives each garage test a clean starting state and builds the cars and models it works with.
 * SetUp clears the stored preferences and the static state of the classes involved, then creates
 * the garage root and its line-up. Tests register a model's template with Model and add a car with
 * Entry, which hangs it under the current lineUp, so a test that loads a scene must call
 * MakeGarageRoot again before adding cars. TearDown empties the registered templates and hands
 * over to EngineFixture last.
 */
#include "GarageFixture.h"

#include "core/EncryptedPlayerPrefs.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIButton.h"
#include "garage/CarInformations.h"
#include "garage/ShutterClass.h"
#include "paint/TextureProjector.h"
#include "session/GameSession.h"
#include "startup/QualityManager.h"

void GarageFixture::SetUp() {
    EngineFixture::SetUp();
    engine::PlayerPrefs::DeleteAll();
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EncryptedPlayerPrefs::ResetForTests();
    // Set again after the reset, so every test reads and writes preferences with the same keys.
    EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
    QualityManager::ResetForTests();
    // A fixed measurement keeps the quality choice from depending on the machine that runs the
    // tests.
    QualityManager::SetMeasuredForTests(150);
    GameSession::SetTimeScale(1.0f);
    CarInformations::ResetForTests();
    ShutterClass::ResetForTests();
    debugLog = std::make_unique<DebugLogCapture>();
    MakeGarageRoot();
}

// Overwrites both pointers and destroys nothing, so call it when the earlier objects are already
// gone.
void GarageFixture::MakeGarageRoot() {
    root = engine::GameObject::Create("_Inst_GarageScene");
    lineUp = engine::GameObject::Create("LineUp");
    lineUp->transform()->SetParent(root->transform(), false);
}

void GarageFixture::TearDown() {
    for (const auto& name : models) engine::Resources::RegisterTemplate("InGarage/" + name, {});
    // Ends the log capture while the engine is still up.
    debugLog.reset();
    CarInformations::ResetForTests();
    GameSession::SetTimeScale(1.0f);
    EngineFixture::TearDown();
}

CarInformations* GarageFixture::Entry(const std::string& id, const std::string& asset, bool unlockAtStart,
                                      bool defaultHidden) {
    auto* go = engine::GameObject::Create("car:" + id);
    // Stays inactive until the fields are filled, so the component wakes with its id and assets
    // known.
    go->SetActive(false);
    go->transform()->SetParent(lineUp->transform(), false);
    auto* car = go->AddComponent<CarInformations>();
    car->carID = id;
    car->carName = id;
    car->carModelHIAsset = asset;
    // Asset "Car" gives "Car" and "Car_phone"; Model("Car") registers only the first.
    car->carModelLOWAsset = asset + "_phone";
    car->unlockAtStart = unlockAtStart;
    car->defaultHidden = defaultHidden;
    car->bodyMeshName = "BODY";
    go->SetActive(true);
    return car;
}

void GarageFixture::Model(const std::string& name) {
    models.push_back(name);
    engine::Resources::RegisterTemplate("InGarage/" + name, [name] {
        auto* model = engine::GameObject::Create(name);
        model->AddComponent<TextureProjector>();
        auto* body = engine::GameObject::Create("Body");
        body->transform()->SetParent(model->transform(), false);
        auto* filter = body->AddComponent<engine::MeshFilter>();
        // Made inside the builder, so each copy of the model owns its mesh and a change to one
        // leaves the others alone.
        filter->sharedMesh = std::make_shared<engine::Mesh>();
        filter->sharedMesh->SetName("car_body_mesh");
        auto* tap = engine::GameObject::Create("Tap");
        tap->transform()->SetParent(body->transform(), false);
        tap->AddComponent<engine::UIButtonMessage>();
        auto* startup = engine::GameObject::Create("Startupobjects");
        startup->transform()->SetParent(model->transform(), false);
        auto* plate = engine::GameObject::Create("NumplateBW");
        plate->transform()->SetParent(model->transform(), false);
        return model;
    });
}
