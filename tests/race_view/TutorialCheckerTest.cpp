// The driving tutorial's zones count in order, only for the local player's own car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/challenges/TutorialChecker.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds three trigger zones along z at 20, 40 and 60, each with its own reward object, and lists
// them in one checker. Cars wait at x = 50, well outside the zones, which reach from x = -3 to 3.
class TutorialCheckerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* checker = GameObject::Create("Checker")->AddComponent<TutorialChecker>();
        for (int i = 0; i < 3; ++i) {
            GameObject* zone = GameObject::Create("Zone" + std::to_string(i));
            // The zone stays inactive while it is put together, so it is switched on with its box
            // and its reward already in place.
            zone->SetActive(false);
            zone->transform()->SetPosition(Vector3(0.0f, 0.0f, 20.0f * static_cast<float>(i + 1)));
            auto* box = zone->AddComponent<engine::BoxCollider>();
            box->SetSize(Vector3(6.0f, 3.0f, 2.0f));
            box->SetIsTrigger(true);
            auto* trigger = zone->AddComponent<TutorialCheckPointTrigger>();
            rewards.push_back(GameObject::Create("Reward" + std::to_string(i)));
            trigger->enableObject = rewards.back();
            zone->SetActive(true);
            zones.push_back(trigger);
            // The order of this list is the order in which the zones have to be reached.
            checker->checkpoints.emplace_back(trigger);
        }
    }
    // A car with its collider two levels down, as the tutorial's car template has it.
    GameObject* Car(const std::string& collider, bool mine, bool ai) {
        // The collider's name is a parameter because the zones judge a car by it, along with the
        // two ownership flags set at the end.
        GameObject* car = GameObject::Create("Car");
        car->transform()->SetPosition(Vector3(50.0f, 0.0f, 0.0f));
        car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* rigid = car->AddComponent<NetworkRigidbody>();
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(car->transform(), false);
        GameObject* shell = GameObject::Create(collider);
        shell->transform()->SetParent(body->transform(), false);
        shell->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.8f, 1.0f, 4.0f));
        RunFrames(1);   // started: then who owns it
        rigid->SetIsMine(mine);
        rigid->SetIsAI(ai);
        return car;
    }
    // Into zone i and back out.
    void Through(GameObject* car, int i) {
        // The car is placed in the zone and not driven there. The frames after each move let
        // physics notice the entry and the exit, so that the next visit counts as a new entry.
        car->transform()->SetPosition(zones[static_cast<std::size_t>(i)]->transform()->position());
        RunFrames(3);
        car->transform()->SetPosition(Vector3(50.0f, 0.0f, 0.0f));
        RunFrames(3);
    }
    std::vector<bool> Reached() const {
        std::vector<bool> r;
        for (auto* z : zones) r.push_back(z->hasReached);
        return r;
    }

    std::vector<TutorialCheckPointTrigger*> zones;
    std::vector<GameObject*> rewards;
};

// One car makes all the visits, so progress builds up from step to step. Zone 2 is ignored while
// zone 1 is still open and counts on the next visit, once zone 1 has been reached.
TEST_F(TutorialCheckerTest, ZonesOneThreeTwoThreeReachOneTwoThreeAndShowTheirRewards) {
    for (GameObject* reward : rewards) EXPECT_FALSE(reward->activeSelf());
    GameObject* car = Car("CarColider", true, false);
    struct Step { int zone; std::vector<bool> reached; };
    const std::vector<Step> steps = {
        {0, {true, false, false}},
        {2, {true, false, false}},   // out of order: nothing
        {1, {true, true, false}},
        {2, {true, true, true}},
        {2, {true, true, true}},     // again: nothing more
    };
    for (const Step& s : steps) {
        Through(car, s.zone);
        EXPECT_EQ(Reached(), s.reached) << "zone " << s.zone;
    }
    for (GameObject* reward : rewards) EXPECT_TRUE(reward->activeSelf());
}

// A car counts when it is the local player's, is not computer driven and has a collider named
// "carcolider" in any letter case. Each rejected case breaks one of these conditions.
TEST_F(TutorialCheckerTest, OnlyTheLocalPlayersOwnCarColliderCounts) {
    struct Case { const char* what; const char* collider; bool mine, ai, counts; };
    // The accepted case has to come last: the zones are shared by all cases and hasReached stays
    // set once a car has counted.
    const std::vector<Case> cases = {
        {"another player's car", "carcolider", false, false, false},
        {"a computer car", "CarColider", true, true, false},
        {"another collider of the car", "Bumper", true, false, false},
        {"the player's car, any case", "CARCOLIDER", true, false, true},
    };
    for (const Case& c : cases) {
        GameObject* car = Car(c.collider, c.mine, c.ai);
        Through(car, 0);
        EXPECT_EQ(zones[0]->hasReached, c.counts) << c.what;
        // The car is removed and a frame run, so that it is gone before the next one is built.
        engine::Destroy(car);
        RunFrames(1);
    }
    // A null checkpoint is refused with false.
    EXPECT_FALSE(TutorialChecker::Instance->ReachedCheckpoint(nullptr));
}

} // namespace
