/*
 * Checks how a car's visuals react to collisions and tyre wear. Impact tests feed hand-made
 * collisions straight into OnHit and watch the reported local position and velocity frame by
 * frame, while the scrape test uses a real wall and physics contacts. Burst tests lower tyre
 * health and follow the result through the visuals' counters, the added puncher components and the
 * messages caught by a recorder. Bursting depends on a static switch that must be on for tyres to
 * burst.
 */
#include <cmath>

#include "CarVisualsFixture.h"
#include "content/PhysicsLayers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "world/carTyrePuncher.h"

using engine::Vector3;

namespace {

// Counts named messages and keeps the last argument.
class Recorder : public engine::Behaviour {
public:
    // Messages are matched by these names, so they have to equal the ones the car code sends.
    Recorder() {
        RegisterMessage("carPuncher", &Recorder::Puncher);
        RegisterMessage("disableSmokeButton", &Recorder::SmokeButton);
    }
    std::vector<int> punctured;
    int smokeButton = 0;

private:
    void Puncher(int wheel) { punctured.push_back(wheel); }
    void SmokeButton() { ++smokeButton; }
};

class CarImpactsTest : public CarVisualsFixture {
protected:
    // Builds a collision with a single contact in world coordinates, which lets a test choose
    // exact numbers instead of steering a car into something.
    static engine::Collision Hit(Vector3 point, Vector3 normal, Vector3 relative) {
        engine::Collision c;
        c.relativeVelocity = relative;
        engine::ContactPoint p;
        p.point = point;
        p.normal = normal;
        c.contacts.push_back(p);
        return c;
    }
};

TEST_F(CarImpactsTest, ImpactsWithinTheIntervalAreReportedAsOneAveraged) {
    VisualCar car = SpawnVisual();
    // 1.2 s lets the car settle on its wheels and leaves the reporting interval behind, so the
    // next hits are reported in the very next frame.
    Steps(60);
    const Vector3 origin = car.position();
    car.visuals->OnHit(Hit(origin + Vector3(1, 0.5f, 1), Vector3(-1, 0, 0), Vector3(5, 0, 0)));
    car.visuals->OnHit(Hit(origin + Vector3(1, 0.5f, -1), Vector3(-1, 0, 0), Vector3(3, 0, 0)));
    RunFrames(1, 0.02);
    // The two positions are averaged: x is (1 + 1) / 2 = 1 and z is (1 - 1) / 2 = 0. The velocity
    // comes out as 5 + 3 = 8.
    EXPECT_NEAR(car.visuals->localImpactPosition.x, 1.0f, 1e-3f);
    EXPECT_NEAR(car.visuals->localImpactPosition.z, 0.0f, 1e-3f);
    EXPECT_NEAR(car.visuals->localImpactVelocity.x, 8.0f, 1e-3f);
    RunFrames(1, 0.02);
    // A report lasts one frame and is then cleared, so readers have to take it in that frame.
    EXPECT_EQ(car.visuals->localImpactVelocity, Vector3::zero());
    // One more at once waits for the interval (at least 0.2 x (1 - 0.4) s), then reports.
    car.visuals->OnHit(Hit(origin + Vector3(0, 0.5f, 2), Vector3(0, 0, -1), Vector3(0, 0, 4)));
    RunFrames(1, 0.02);
    EXPECT_EQ(car.visuals->localImpactVelocity, Vector3::zero());
    int reported = 0;
    // The minimum wait is 0.12 s, or six steps; twenty steps (0.4 s) leave room for a longer one.
    // Counting the frames also catches a hit reported twice.
    for (int i = 0; i < 20; ++i) {
        RunFrames(1, 0.02);
        if (car.visuals->localImpactVelocity != Vector3::zero()) ++reported;
    }
    EXPECT_EQ(reported, 1);
    // A slow first touch is no impact.
    car.visuals->OnHit(Hit(origin + Vector3(1, 0.5f, 0), Vector3(-1, 0, 0), Vector3(0.5f, 0, 0)));
    RunFrames(20, 0.02);
    EXPECT_EQ(car.visuals->localImpactVelocity, Vector3::zero());
}

TEST_F(CarImpactsTest, AScrapeAlongAWallMovesTheDragVelocityWhichDecaysAfter) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(content::kLayerWall);
    // A box one unit wide centred at x 1.5 has its near face at x 1, close beside the car spawned
    // at x 0.
    wall->transform()->SetPosition(Vector3(1.5f, 1.0f, 0));
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 2, 400));
    VisualCar car = SpawnVisual();
    Steps(50);
    // Pressed gently against the wall (well under the impact speed) while driving along it.
    Vector3 strongest = Vector3::zero();
    for (int i = 0; i < 30; ++i) {
        Vector3 v = car.body->velocity();
        // Set again before each step because contact and friction change it. The vertical part is
        // kept so that gravity and suspension go on working.
        car.body->SetVelocity(Vector3(0.4f, v.y, 12.0f));
        Steps(1);
        if (car.visuals->localDragVelocity.magnitude() > strongest.magnitude()) strongest = car.visuals->localDragVelocity;
    }
    const float peak = strongest.magnitude();
    EXPECT_GT(strongest.z, 8.0f);                          // along the wall, in car space
    EXPECT_LT(std::fabs(strongest.x), 0.5f);
    EXPECT_GT(car.visuals->localDragPosition.x, 0.3f);   // on the car's right side
    // Away from the wall the scrape fades out.
    for (int i = 0; i < 100; ++i) {
        Vector3 v = car.body->velocity();
        car.body->SetVelocity(Vector3(-1.0f, v.y, 0.0f));
        Steps(1);
    }
    EXPECT_LT(car.visuals->localDragVelocity.magnitude(), 0.05f * peak);
}

TEST_F(CarImpactsTest, WornTyresBurstOnceAndGetAPuncher) {
    DebugLogCapture debug;
    // Static, so it is set before the car is spawned and applies to more than this one car.
    CarVisuals::tyreBurstable = true;
    VisualCar car = SpawnVisual();
    auto* recorder = car.object->AddComponent<Recorder>();
    // Little health is left, so a short slide is enough to wear a marking tyre below 0.
    for (int i = 0; i < 4; ++i) car.wheel(i)->health = 3.0f;
    Steps(50);
    Slide(car, 100, 30);
    // The sliding rear tyres wore below 0 and burst; the front ones did not mark.
    EXPECT_TRUE(car.visuals->wheelExploded[2] || car.visuals->wheelExploded[3]);
    EXPECT_FALSE(car.visuals->wheelExploded[0]);
    const int exploded = car.visuals->explodedTyres;
    EXPECT_EQ(static_cast<int>(car.object->GetComponents<carTyrePuncher>().size()), exploded);
    ASSERT_EQ(static_cast<int>(recorder->punctured.size()), exploded);
    for (int wheel : recorder->punctured) EXPECT_TRUE(car.visuals->wheelExploded[static_cast<std::size_t>(wheel)]) << wheel;
    EXPECT_EQ(debug.CountExact("Is this used???"), static_cast<std::size_t>(exploded));
    // The burst tyres stay below 0 during these steps; a message sent again for the same tyre
    // would make the count exceed the number of bursts.
    Steps(30);
    EXPECT_EQ(static_cast<int>(recorder->punctured.size()), car.visuals->explodedTyres);
}

TEST_F(CarImpactsTest, OutsideBurstModesTyresNeverBurst) {
    VisualCar car = SpawnVisual();
    Steps(10);
    // Health far below 0 is not enough by itself: the burst switch was not turned on here.
    car.wheel(1)->health = -5.0f;
    Steps(10);
    EXPECT_EQ(car.visuals->explodedTyres, 0);
    EXPECT_EQ(car.object->GetComponent<carTyrePuncher>(), nullptr);
}

TEST_F(CarImpactsTest, TwoBurstsOnARearDriveCarOrFourOtherwiseDisableTheSmokeButtonOnce) {
    struct Case {
        bool rearDrive;
        int burstsToDisable;
    };
    for (const Case c : {Case{true, 2}, Case{false, 4}}) {
        SetUp();
        CarVisuals::tyreBurstable = true;
        // The smoke button message goes to this object and not to the car, so the recorder sits
        // here.
        auto* main = engine::GameObject::Create("MAIN");
        auto* recorder = main->AddComponent<Recorder>();
        content::TestCarOptions options;
        options.carSettings = c.rearDrive;
        VisualCar car = SpawnVisual(Vector3(0, 0.5f, 0), options);
        Steps(10);
        for (int i = 0; i < 4; ++i) {
            car.wheel(i)->health = -1.0f;
            Steps(2);
            EXPECT_EQ(car.visuals->explodedTyres, i + 1);
            // With rear drive the count turns 1 at the second burst (i = 1) and must still be 1
            // after the fourth; otherwise it stays 0 until i = 3.
            EXPECT_EQ(recorder->smokeButton, i + 1 >= c.burstsToDisable ? 1 : 0) << c.rearDrive << i;
        }
        EXPECT_TRUE(car.visuals->smokeButtonDisabled);
        TearDown();
    }
    // Gives the framework's final TearDown an engine to take down.
    SetUp();
}

} // namespace
