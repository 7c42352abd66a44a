/*
 * Tests a room that shows either its upper or its lower walls, depending on whether the player's
 * own car is inside one of its trigger volumes. The fixture builds the room, two overlapping
 * volumes and two cars, of which one belongs to the player. The first test moves the cars and lets
 * physics report entering and leaving; the second calls the room's methods directly. Both read the
 * result from the renderers' enabled flags and from activeRooms, the volumes the player's car is
 * in.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "multiplayer/NetworkRigidbody.h"
#include "world/MysteryRoom.h"

using engine::GameObject;
using engine::Vector3;

namespace scenery_tests {

// Named after the component it tests.
class MysteryRoom : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        GameObject* root = GameObject::Create("Room");
        // The leading :: is needed because inside this fixture the plain name means the fixture
        // itself.
        room = root->AddComponent<::MysteryRoom>();
        GameObject* top = Child(root, "Top", Vector3::zero());
        GameObject* bottom = Child(root, "Bottom", Vector3::zero());
        topWall = top->AddComponent<engine::MeshRenderer>();
        bottomWall = bottom->AddComponent<engine::MeshRenderer>();
        lamp = Child(bottom, "Lamp", Vector3::zero())->AddComponent<engine::MeshRenderer>();
        // Has to be off before the first step, so that the room meets it that way. Showing the
        // bottom must bring back just the renderers that were on.
        lamp->SetEnabled(false);   // unlit in the scene
        room->top = top->transform();
        room->bottom = bottom->transform();
        for (int i = 0; i < 2; ++i) {
            // The volumes are 6 wide with centres 5 apart, so along x they cover -3 to 3 and 2 to
            // 8 from kRoom and overlap between 2 and 3.
            GameObject* volume = Child(root, "Trigger" + std::to_string(i), kRoom + Vector3(5.0f * static_cast<float>(i), 1, 0));
            auto* box = volume->AddComponent<engine::BoxCollider>();
            box->SetSize(Vector3(6, 4, 6));
            box->SetIsTrigger(true);
            volume->AddComponent<RoomTrigger>();
        }
        mine = MakeCar(-1, true, kAway);
        other = MakeCar(7, false, kAway + Vector3(20, 0, 0));
        ASSERT_TRUE(mine && other);
        Step(2);
    }
    static GameObject* Child(GameObject* parent, const std::string& name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        // Set after the parent, so that the position is meant in world space.
        g->transform()->SetPosition(at);
        return g;
    }
    void Put(NetworkRigidbody* car, Vector3 at) {
        car->transform()->SetPosition(at + Vector3(0, 0.2f, 0));
        // The car is teleported, so physics has to step before the triggers notice that it came or
        // went.
        Step(2);
    }
    // Both walls are checked, so a state with both or neither shown fails.
    bool TopShown() const { return topWall->enabled() && !bottomWall->enabled(); }
    bool BottomShown() const { return !topWall->enabled() && bottomWall->enabled(); }

    static constexpr Vector3 kRoom{400, 0, 400};
    static constexpr Vector3 kAway{400, 0, 300};
    ::MysteryRoom* room = nullptr;
    engine::MeshRenderer *topWall = nullptr, *bottomWall = nullptr, *lamp = nullptr;
    NetworkRigidbody *mine = nullptr, *other = nullptr;
};

TEST_F(MysteryRoom, TheTopReturnsOnlyOnceThePlayersCarHasLeftEveryTrigger) {
    EXPECT_TRUE(TopShown()) << "the top shows at first";
    Put(other, kRoom);
    EXPECT_TRUE(TopShown()) << "another player's car switched the room";
    Put(mine, kRoom);
    EXPECT_TRUE(BottomShown());
    EXPECT_FALSE(lamp->enabled()) << "a renderer off in the scene was switched on";
    EXPECT_EQ(room->activeRooms.size(), 1u);
    Put(mine, kRoom + Vector3(2.5f, 0, 0));   // inside both volumes
    EXPECT_EQ(room->activeRooms.size(), 2u);
    // Leaving the first volume while still in the second must not bring back the top, or the room
    // would flicker as a car crosses it.
    Put(mine, kRoom + Vector3(6.5f, 0, 0));  // the second only
    EXPECT_TRUE(BottomShown());
    Put(mine, kAway);
    EXPECT_TRUE(TopShown());
    EXPECT_TRUE(room->activeRooms.empty());
}

// A repeated enter must not count twice, since one exit then has to restore the top. An exit from
// a volume that was not entered must not restore it while the first is still occupied.
TEST_F(MysteryRoom, EnteringTwiceCountsOnceAndLeavingAnUnenteredTriggerChangesNothing) {
    auto* first = room->transform()->Find("Trigger0")->gameObject()->GetComponent<RoomTrigger>();
    auto* second = room->transform()->Find("Trigger1")->gameObject()->GetComponent<RoomTrigger>();
    ASSERT_EQ(first->mysteryRoom.get(), room);
    room->CarEnteredRoom(first, mine->gameObject());
    room->CarEnteredRoom(first, mine->gameObject());
    EXPECT_EQ(room->activeRooms.size(), 1u);
    room->CarExitedRoom(second, mine->gameObject());
    EXPECT_TRUE(BottomShown());
    room->CarExitedRoom(first, mine->gameObject());
    EXPECT_TRUE(TopShown());
}

} // namespace scenery_tests
