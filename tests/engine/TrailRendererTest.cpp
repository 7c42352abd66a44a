/*
 * Moves an object in fixed 0.02 s frames and checks which points its trail keeps, when they
 * expire, and when the object removes itself.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineFixture.h"

using engine::Vector3;

namespace {

class TrailRendererTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object = engine::GameObject::Create("Trail");
        trail = object->AddComponent<engine::TrailRenderer>();
        // Points last about five of the 0.02 s frames, and a new one needs a move of at least 0.5.
        trail->time = 0.1f;
        trail->minVertexDistance = 0.5f;
    }
    void MoveAndStep(float x) {
        object->transform()->SetPosition(Vector3(x, 0, 0));
        RunFrames(1, 0.02);
    }
    engine::GameObject* object = nullptr;
    engine::TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, KeepsSpacedPointsForItsTimeWhileEmitting) {
    for (float x : {0.0f, 0.2f, 0.6f, 1.2f}) MoveAndStep(x);
    // The move to 0.2 is too short to add a point; 0.6 and 1.2 are each 0.6 past the last one
    // kept. Four frames take 0.08 s, so nothing has expired.
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(1), Vector3(0.6f, 0, 0));
    // An index past the end gives the zero vector.
    EXPECT_EQ(trail->GetPosition(7), Vector3::zero());
    EXPECT_GE(trail->bounds().max().x, 1.2f);
    trail->emitting = false;
    RunFrames(10, 0.02);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    MoveAndStep(3.0f);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, AutodestructRemovesTheObjectOnceTheRibbonIsEmpty) {
    trail->autodestruct = true;
    MoveAndStep(0.0f);
    engine::Ref<engine::GameObject> alive(object);
    trail->emitting = false;
    // 0.06 s is within the points' life; five more frames make 0.16 s, which is past it.
    RunFrames(3, 0.02);
    EXPECT_TRUE(alive);
    RunFrames(5, 0.02);
    EXPECT_FALSE(alive);
}

} // namespace
