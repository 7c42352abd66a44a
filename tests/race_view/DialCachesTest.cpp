// What the dial keeps from frame to frame: each needle's rotation for its last angle, and the
// counters' source digits. Each must give what working it out afresh gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"
#include "race_view/hud/DigitCounterGUI.h"
#include "race_view/hud/speedMeterGUI.h"
#include "support/EngineFixture.h"

namespace {

bool SameBits(engine::Quaternion a, engine::Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

engine::GameObject* DialChild(engine::GameObject* parent, const std::string& name) {
    auto* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

class DialCachesTest : public EngineFixture {};

TEST_F(DialCachesTest, EachNeedleTakesTheFreshRotationOfItsAngle) {
    auto* object = engine::GameObject::Create("Speedo");
    auto* dial = object->AddComponent<speedMeterGUI>();
    dial->objects.rpmNeedle = DialChild(object, "rpmNeedle")->transform();
    dial->objects.speedNeedle = DialChild(object, "speedNeedle")->transform();
    struct Step {
        int rpm, speed;
        float minRpmAngle;
    };
    // Changes, repeats, a return to an earlier angle, a needle left alone while the other
    // turns, and angles differing only in the sign of zero.
    const Step steps[] = {{0, 0, 75.0f}, {0, 0, 75.0f}, {40, 0, 75.0f}, {40, 300, 75.0f}, {0, 300, 75.0f},
                          {0, 300, -0.0f}, {0, 300, 0.0f}, {0, 300, -0.0f}, {100, 999, 75.0f}, {100, 999, 75.0f}};
    for (const Step& s : steps) {
        dial->rpmValue = s.rpm;
        dial->speedValue = s.speed;
        dial->minRpmAngle = s.minRpmAngle;
        // Something else turning the needles between frames does not stick.
        dial->objects.rpmNeedle->SetLocalRotation(engine::Quaternion::Euler(engine::Vector3(1, 2, 3)));
        RunFrames(1);
        const float rpmAngle = speedMeterGUI::NeedleAngle(dial->rpmValue, dial->maxRpmLimit, dial->minRpmAngle, dial->maxRpmAngle);
        const float speedAngle =
            speedMeterGUI::NeedleAngle(dial->speedValue, dial->maxSpeedLimit, dial->minSpeedAngle, dial->maxSpeedAngle);
        EXPECT_TRUE(SameBits(dial->objects.rpmNeedle->localRotation(), engine::Quaternion::Euler(engine::Vector3(0, 180, rpmAngle))))
            << s.rpm << " " << s.minRpmAngle;
        EXPECT_TRUE(
            SameBits(dial->objects.speedNeedle->localRotation(), engine::Quaternion::Euler(engine::Vector3(0, 180, speedAngle))))
            << s.speed;
    }
}

// The source's digits reordered, replaced and given another sprite between frames.
TEST_F(DialCachesTest, ACounterFollowsItsSourcesDigitsAsTheyChange) {
    engine::GameObject* source = engine::GameObject::Create("Digits");
    for (int i = 0; i < 10; ++i) DialChild(source, std::to_string(i))->AddComponent<engine::UISprite>()->SetSpriteName("n" + std::to_string(i));
    engine::GameObject* owner = engine::GameObject::Create("Counter");
    for (int i = 1; i <= 3; ++i) DialChild(owner, "digit" + std::to_string(i))->AddComponent<engine::UISprite>();
    auto* counter = owner->AddComponent<speedoCounterGUI>();
    counter->sourceObject = source;
    auto shown = [&] {
        std::string text;
        for (int i = 3; i >= 1; --i)
            text += owner->transform()->Find("digit" + std::to_string(i))->gameObject()->GetComponent<engine::UISprite>()->spriteName() + " ";
        return text;
    };
    counter->speedValue = 120;
    RunFrames(1);
    EXPECT_EQ(shown(), "n1 n2 n0 ");
    // The source's child 9 moved to the front: index 0 is now "n9", index 1 "n0", index 2 "n1".
    source->transform()->GetChild(9)->SetSiblingIndex(0);
    RunFrames(1);
    EXPECT_EQ(shown(), "n0 n1 n9 ");
    // Index 1 replaced by a new object with its own sprite.
    engine::DestroyImmediate(source->transform()->GetChild(1)->gameObject());
    engine::GameObject* fresh = DialChild(source, "fresh");
    fresh->transform()->SetSiblingIndex(1);
    fresh->AddComponent<engine::UISprite>()->SetSpriteName("f");
    RunFrames(1);
    EXPECT_EQ(shown(), "f n1 n9 ");
    // Index 2's sprite swapped for another component.
    engine::GameObject* two = source->transform()->GetChild(2)->gameObject();
    engine::DestroyImmediate(two->GetComponent<engine::UISprite>());
    two->AddComponent<engine::UISprite>()->SetSpriteName("s");
    RunFrames(1);
    EXPECT_EQ(shown(), "f s n9 ");
}

} // namespace
