// The network car's online creation details and the remote-call handlers nothing sends.
#include <gtest/gtest.h>

#include "NetworkCarFixture.h"
#include "engine/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/challenges/RacingSystem.h"
#include "startup/SceneParameters.h"

namespace {

using NetworkCarOnline = NetworkCarFixture;

// Collects the dirt projectors of switched-off objects too: the Grass case expects to find both
// while they are inactive. The order matters to the caller, which takes index 0 as the coloured
// one.
std::vector<engine::Projector*> Dirt(NetworkRigidbody* car) {
    std::vector<engine::Projector*> out;
    for (auto* p : car->gameObject()->GetComponentsInChildren<engine::Projector>(true))
        if (p->gameObject()->name() == "Projector_Dirt") out.push_back(p);
    return out;
}

TEST_F(NetworkCarOnline, DirtProjectorsFollowTheScenesSnowOrSand) {
    struct Case {
        const char* param;
        bool on;
        engine::Color first;
    };
    // Colours are written as bytes over 255, so 158 becomes about 0.62. The Grass colour is a
    // filler, since colours are compared only where the projectors are on.
    const Case cases[] = {
        {"Snow", true, engine::Color(158 / 255.0f, 170 / 255.0f, 178 / 255.0f, 217 / 255.0f)},
        {"Sand", true, engine::Color(204 / 255.0f, 120 / 255.0f, 66 / 255.0f, 200 / 255.0f)},
        {"Grass", false, engine::Color()},
    };
    AddPlayer(2);
    // Raised before each use, so the cases get cars 3001, 3002 and 3003 in the one session.
    int carId = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        engine::GameObject* scene = engine::GameObject::Create("SceneParameters");
        scene->AddComponent<SceneParameters>()->parameters = {{c.param, "1"}};
        NetworkRigidbody* car = MakeCar(2, ++carId, false);
        // Read before the frame runs, because the scene's setting shows on the projectors only
        // after Step.
        const engine::Color before = Dirt(car)[1]->material->color();
        Step();
        const auto dirt = Dirt(car);
        ASSERT_EQ(dirt.size(), 2u);
        for (auto* p : dirt) EXPECT_EQ(p->gameObject()->activeSelf(), c.on);
        if (c.on) {
            EXPECT_EQ(dirt[0]->material->color(), c.first);
            EXPECT_EQ(dirt[1]->material->color(), before);   // only the first is coloured
        }
        // Removed at once, so that the next case's car finds only its own scene parameters.
        engine::DestroyImmediate(scene);
    }
}

// Calls the handler directly on one of two cars. The second car is never initialised and serves as
// the control for the shared material and the race list.
TEST_F(NetworkCarOnline, ReceiveInitMarksTheConeHidesNitroAndJoinsTheRace) {
    AddPlayer(2);
    NetworkRigidbody* car = MakeCar(2, 3001, false);
    NetworkRigidbody* other = MakeCar(2, 3002, false, {10, 0.5f, 0});
    auto* race = engine::GameObject::Create("RacingSystem")->AddComponent<RacingSystem>();
    engine::GameObject* cone = car->gameObject()->transform()->Find("cone")->gameObject();
    auto* renderer = cone->AddComponent<engine::MeshRenderer>();
    // One material on both cones: colouring it in place would turn the other car's cone red as
    // well.
    auto shared = std::make_shared<engine::Material>(nullptr);
    renderer->SetSharedMaterial(shared);
    other->gameObject()->transform()->Find("cone")->gameObject()->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    Step();
    // Two values travel in one argument. The player type checked next is plain AI, so the handler
    // has to separate the mine bit from it.
    car->receiveInit(NetworkRigidbody::AI | NetworkRigidbody::IsMineBit);
    EXPECT_EQ(car->playerType, NetworkRigidbody::AI);
    EXPECT_EQ(cone->layer(), engine::LayerMask::NameToLayer("miniMap"));
    EXPECT_NE(renderer->sharedMaterial(), shared);   // its own copy
    EXPECT_EQ(renderer->sharedMaterial()->color(), engine::Color(1, 0, 0, 1));
    EXPECT_NE(shared->color(), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(car->gameObject()->transform()->Find("NOS")->gameObject()->activeSelf());
    // Exactly one entry, as the second car never received the call.
    ASSERT_EQ(race->aiCars.size(), 1u);
    EXPECT_EQ(race->aiCars[0].get(), car->gameObject());
}

} // namespace
