// A digit counter keeps the digits it found; a changed set of digit children or digit
// sprites is still followed.
#include <gtest/gtest.h>

#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"
#include "race_view/hud/DigitCounterGUI.h"
#include "support/EngineFixture.h"

namespace {

engine::GameObject* DigitChild(engine::GameObject* parent, const std::string& name) {
    auto* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

class SpeedDigitsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        source = engine::GameObject::Create("Digits");
        for (int i = 0; i < 10; ++i)
            DigitChild(source, std::to_string(i))->AddComponent<engine::UISprite>()->SetSpriteName("n" + std::to_string(i));
        owner = engine::GameObject::Create("Counter");
        for (int i = 1; i <= 3; ++i) DigitChild(owner, "digit" + std::to_string(i))->AddComponent<engine::UISprite>();
        counter = owner->AddComponent<speedoCounterGUI>();
        counter->sourceObject = source;
    }
    std::string Shown() const {
        std::string text;
        for (int i = 3; i >= 1; --i) {
            const std::string& name =
                owner->transform()->Find("digit" + std::to_string(i))->gameObject()->GetComponent<engine::UISprite>()->spriteName();
            text += name.empty() ? "?" : name.substr(1);
        }
        return text;
    }
    engine::GameObject* source = nullptr;
    engine::GameObject* owner = nullptr;
    speedoCounterGUI* counter = nullptr;
};

TEST_F(SpeedDigitsTest, ReplacedRenamedAndMovedDigitsAreFollowed) {
    counter->speedValue = 123;
    RunFrames(1);
    ASSERT_EQ(Shown(), "123");

    // The tens digit replaced by a new object of the same name.
    engine::DestroyImmediate(owner->transform()->Find("digit2")->gameObject());
    DigitChild(owner, "digit2")->AddComponent<engine::UISprite>();
    counter->speedValue = 456;
    RunFrames(1);
    EXPECT_EQ(Shown(), "456");

    // The ones digit renamed away and another child named in its place.
    engine::GameObject* oldOnes = owner->transform()->Find("digit1")->gameObject();
    oldOnes->SetName("spare");
    DigitChild(owner, "digit1")->AddComponent<engine::UISprite>();
    counter->speedValue = 457;
    RunFrames(1);
    EXPECT_EQ(Shown(), "457");
    EXPECT_EQ(oldOnes->GetComponent<engine::UISprite>()->spriteName(), "n6");

    // The hundreds digit moved under another parent: no longer the counter's.
    engine::GameObject* hundreds = owner->transform()->Find("digit3")->gameObject();
    hundreds->transform()->SetParent(source->transform(), false);
    log.Clear();
    counter->speedValue = 789;
    RunFrames(1);
    EXPECT_TRUE(log.Has("digit not exist type : digit3"));
    EXPECT_EQ(hundreds->GetComponent<engine::UISprite>()->spriteName(), "n4");

    // A digit's sprite swapped for another, and the source's sprite renamed.
    engine::GameObject* tens = owner->transform()->Find("digit2")->gameObject();
    engine::DestroyImmediate(tens->GetComponent<engine::UISprite>());
    tens->AddComponent<engine::UISprite>();
    source->transform()->GetChild(1)->gameObject()->GetComponent<engine::UISprite>()->SetSpriteName("x1");
    counter->speedValue = 11;
    RunFrames(1);
    EXPECT_EQ(tens->GetComponent<engine::UISprite>()->spriteName(), "x1");
    EXPECT_EQ(owner->transform()->Find("digit1")->gameObject()->GetComponent<engine::UISprite>()->spriteName(), "x1");
}

} // namespace
