// An animator keeps an entry for each of its controller's parameters from its creation, so a
// first set allocates nothing; until set, each reads as it did without the entry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

using engine::Animator;
using engine::AnimatorControllerParameterType;
using engine::RuntimeAnimatorController;

namespace {

std::shared_ptr<RuntimeAnimatorController> ControllerWith(float shakyDefault, float speedDefault) {
    auto c = std::make_shared<RuntimeAnimatorController>();
    c->parameters.push_back({"a parameter with a long name", AnimatorControllerParameterType::Bool, shakyDefault});
    c->parameters.push_back({"speed", AnimatorControllerParameterType::Float, speedDefault});
    c->states.push_back({});
    c->states.back().name = "idle";
    return c;
}

using AnimatorHeldParametersTest = EngineFixture;

TEST_F(AnimatorHeldParametersTest, HeldParametersReadAsUnsetThroughEveryControllerAndSetWithoutAllocating) {
    const std::string shaky = "a parameter with a long name";
    auto* held = engine::GameObject::Create("held")->AddComponent<Animator>();
    held->runtimeAnimatorController = ControllerWith(1.0f, 2.5f);
    RunFrames(2);   // started: it holds its controller's parameters
    // One never created holds none.
    Animator bare;
    bare.runtimeAnimatorController = ControllerWith(1.0f, 2.5f);

    const auto same = [&](const char* when) {
        for (const std::string& n : {shaky, std::string("speed"), std::string("missing")}) {
            EXPECT_EQ(held->GetFloat(n), bare.GetFloat(n)) << when << " " << n;
            EXPECT_EQ(held->GetBool(n), bare.GetBool(n)) << when << " " << n;
            EXPECT_EQ(held->HasParameter(n), bare.HasParameter(n)) << when << " " << n;
        }
    };
    same("held");
    // Another controller: held entries follow its defaults, or are missing with it.
    auto other = ControllerWith(0.0f, 7.0f);
    other->parameters.pop_back();
    held->runtimeAnimatorController = bare.runtimeAnimatorController = other;
    same("after a controller change");
    held->runtimeAnimatorController = bare.runtimeAnimatorController = nullptr;
    same("with no controller");
    held->runtimeAnimatorController = bare.runtimeAnimatorController =
        ControllerWith(1.0f, 2.5f);

    const long long before = AllocationProbe::TotalAllocations();
    held->SetBool(shaky, false);
    held->SetFloat("speed", 4.0f);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    bare.SetBool(shaky, false);
    bare.SetFloat("speed", 4.0f);
    same("once set");

    // Any NaN set reads back as a NaN, never as unset.
    const float pattern = std::bit_cast<float>(0x7fc0'beefu);
    held->SetFloat("speed", pattern);
    EXPECT_TRUE(std::isnan(held->GetFloat("speed")));
    EXPECT_TRUE(held->HasParameter("speed"));
    held->runtimeAnimatorController = nullptr;
    EXPECT_TRUE(std::isnan(held->GetFloat("speed")));
}

} // namespace
