// The frame loop's hook lists while a call changes them: behaviours added, one destroyed at
// once, one that leaves its hook.
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

std::vector<std::string> g_hookCalls;

class HookProbe : public engine::Behaviour {
public:
    std::function<void(HookProbe*)> onFrame;
    void OnFrame() override {
        g_hookCalls.push_back(gameObject()->name());
        if (onFrame) onFrame(this);
    }
};

// Called once, then back on the default: the loop drops it.
class OnceProbe : public engine::Behaviour {
public:
    int calls = 0;
    void OnFrame() override {
        ++calls;
        g_hookCalls.push_back(gameObject()->name());
        if (calls == 1) return;
        Behaviour::OnFrame();
    }
};

HookProbe* MakeProbe(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<HookProbe>();
}

class HookLoopTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hookCalls.clear();
    }
};

TEST_F(HookLoopTest, CallsThatAddDestroyAndLeaveKeepTheOrderOfTheRest) {
    auto* first = MakeProbe("first");
    auto* doomed = MakeProbe("doomed");
    auto* self = MakeProbe("self");
    auto* once = engine::GameObject::Create("once")->AddComponent<OnceProbe>();
    MakeProbe("last");
    RunFrames(1);
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"first", "doomed", "self", "once", "last"}));

    // The first adds many behaviours (they join at their start, next frame) and destroys a later
    // one at once; the third destroys itself at once.
    engine::Ref<HookProbe> doomedRef(doomed);
    bool added = false;
    first->onFrame = [&added, doomed](HookProbe*) {
        if (added) return;
        added = true;
        for (int i = 0; i < 200; ++i) MakeProbe("added");
        engine::DestroyImmediate(doomed->gameObject());
    };
    self->onFrame = [](HookProbe* p) { engine::DestroyImmediate(p->gameObject()); };
    g_hookCalls.clear();
    RunFrames(1);
    EXPECT_TRUE(doomedRef == nullptr);
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"first", "self", "once", "last"}));
    EXPECT_EQ(once->calls, 2);

    g_hookCalls.clear();
    RunFrames(1);
    std::vector<std::string> expected{"first", "last"};
    expected.insert(expected.end(), 200, "added");
    EXPECT_EQ(g_hookCalls, expected);
    EXPECT_EQ(once->calls, 2);
}

} // namespace
