// The cone-spree announcements and the donut score holder the session fits on its car.
#include <gtest/gtest.h>

#include "car/vehicle/Airborne.h"
#include "car/vehicle/WallWalk.h"
#include "car/vehicle/WheelieTime.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "race_view/challenges/ConeSpreeManager.h"
#include "race_view/challenges/DetectDonut.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class ConeSpreeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        label = GameObject::Create("SpreeLabel")->AddComponent<engine::UILabel>();
        spree = GameObject::Create("Spree")->AddComponent<ConeSpreeManager>();
        spree->coneSpreeLabel = label;
        // The label has to be assigned before this frame, in which the manager starts; the tests
        // expect it hidden afterwards.
        RunFrames(1);
    }
    bool Shown() const { return label->gameObject()->activeSelf(); }

    engine::UILabel* label = nullptr;
    ConeSpreeManager* spree = nullptr;
};

TEST_F(ConeSpreeTest, FirstBloodIsAnnouncedOnceAndTheRepeatChangesNothing) {
    EXPECT_FALSE(Shown());
    spree->ProcessSpree(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(label->text(), "First blood");
    const float first = spree->lastTime;
    // The repeat comes one second after the announcement and must not restart its three seconds.
    // At 1.0 + 2.1 = 3.1 seconds the label is gone, whereas a restarted timer would hold it until
    // 4.0.
    RunGameSeconds(1.0);
    spree->ProcessSpree(1);
    EXPECT_FLOAT_EQ(spree->lastTime, first);
    RunGameSeconds(2.1);
    EXPECT_FALSE(Shown());
    spree->ProcessSpree(7);   // no such spree
    EXPECT_FALSE(Shown());
}

TEST_F(ConeSpreeTest, ALaterSpreeKeepsTheLabelUpThreeSecondsAfterIt) {
    spree->ProcessSpree(3);
    EXPECT_EQ(label->text(), "Kill!ng SPREE!!!");
    RunGameSeconds(2.0);
    // A lower number after a higher one is still announced, and it restarts the timer. After 2.5
    // more seconds the first spree is 4.5 seconds old, yet the label is up; at 3.1 seconds after
    // the second it is hidden.
    spree->ProcessSpree(2);
    EXPECT_EQ(label->text(), "Double Kill!!!");
    RunGameSeconds(2.5);
    EXPECT_TRUE(Shown());
    RunGameSeconds(0.6);
    EXPECT_FALSE(Shown());
}

TEST_F(ConeSpreeTest, WithoutALabelTheSpreeIsOnlyLogged) {
    DebugLogCapture debug;
    spree->coneSpreeLabel = nullptr;
    spree->ProcessSpree(2);
    EXPECT_TRUE(debug.Has("Double Kill!!!"));
}

using DetectDonutTest = EngineFixture;

TEST_F(DetectDonutTest, TheFinalScoreBanksTheSpinInProgress) {
    auto* donut = GameObject::Create("Car")->AddComponent<DetectDonut>();
    EXPECT_EQ(donut->getFinalScore(), 0);
    donut->totalRotation = 1;
    donut->currentRotation = -2;
    // The unfinished spin of -2 adds 2 to the banked 1, giving 3, where a plain sum would give -1.
    EXPECT_EQ(donut->getFinalScore(), 3);
}

TEST_F(DetectDonutTest, TheSessionsPlayerCarGetsOneOfEachCounterHoweverOftenItIsSet) {
    auto* session = GameObject::Create("MAIN")->AddComponent<GameSession>();
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    session->SetPlayerCar(first);
    session->SetPlayerCar(second);
    // Going back to the first car finds the counters from its earlier turn, which must be reused;
    // adding them blindly would leave two of each.
    session->SetPlayerCar(first);
    session->SetPlayerCar(first);   // the same car again: refused
    EXPECT_EQ(first->GetComponents<DetectDonut>().size(), 1u);
    EXPECT_EQ(first->GetComponents<Airborne>().size(), 1u);
    EXPECT_EQ(first->GetComponents<WheelieTime>().size(), 1u);
    EXPECT_EQ(first->GetComponents<WallWalk>().size(), 1u);
    // The session's own pointer must follow the switch back and name the first car's counter, not
    // the second's.
    EXPECT_EQ(session->detectDonut.get(), first->GetComponent<DetectDonut>());
    EXPECT_EQ(first->GetComponent<DetectDonut>()->getFinalScore(), 0);
    EXPECT_FALSE(session->policeSiren);
}

} // namespace
