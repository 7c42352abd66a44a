// Driving along a long path with its ribbon, its scored flame and the car's trail: once warm,
// a frame of checking, scoring and rebuilding allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "race_view/challenges/PathMeshFlame.h"
#include "race_view/challenges/PlayerFollowPath.h"
#include "race_view/challenges/WayPointsPath.h"
#include "race_view/challenges/WayPointsPathMesh.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

using PathFrameAllocationTest = EngineFixture;

TEST_F(PathFrameAllocationTest, AFrameOnThePathAllocatesNothingOnceWarm) {
    GameObject* path = GameObject::Create("Path");
    for (int i = 0; i < 200; ++i) {
        GameObject* p = GameObject::Create("P" + std::to_string(i));
        p->transform()->SetParent(path->transform(), false);
        p->transform()->SetPosition(Vector3(0.0f, 0.0f, 2.0f * static_cast<float>(i)));
    }
    path->AddComponent<wayPointsPath>();
    path->AddComponent<wayPointsPathMesh>();
    auto* band = GameObject::Create("Flame")->AddComponent<wayPPMeshFlame>();
    band->wpp = path->GetComponent<wayPointsPath>();
    auto* trail = GameObject::Create("Trail")->AddComponent<PlayerPathMeshFlame>();
    trail->life = 1.0f;   // about ten points alive at a time
    GameObject* car = GameObject::Create("Car");
    auto* follow = GameObject::Create("Follow")->AddComponent<playerFollowPath>();
    follow->paths = {engine::Ref<GameObject>(path)};
    RunFrames(1);
    follow->setPlayerTransform(car);
    float z = 0.0f;
    auto drive = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            z += 0.3f;
            car->transform()->SetPosition(Vector3(0.2f, 0.0f, z));
            if (f % 6 == 0) trail->FireItUp(0, car->transform()->position());
            RunFrames(1);
        }
    };
    drive(120);   // warm: the meshes and the trail have grown their storage
    ASSERT_TRUE(follow->isInsidePath);
    const long long allocations = AllocationProbe::TotalAllocations();
    drive(300);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - allocations, 0);
    EXPECT_TRUE(follow->isInsidePath);
    EXPECT_GT(follow->currentPlace, 40);
}

} // namespace
