// Switching hierarchies on and off, with hooks that switch other hierarchies during the walk,
// reaches every hook in order and, once warm, allocates nothing.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Null means that nothing is recorded. The allocation test leaves it null, because building and
// storing these strings would itself allocate.
std::vector<std::string>* g_scratchCalls = nullptr;

// Records its hooks; on activation and deactivation it switches `other` the same way.
class ScratchSwitcher : public Behaviour {
public:
    GameObject* other = nullptr;
    int activations = 0;
    int deactivations = 0;

protected:
    void OnActivated() override {
        ++activations;
        if (g_scratchCalls) g_scratchCalls->push_back(gameObject()->name() + " on");
        // Runs a second activation walk while the outer one is still in progress. The activeSelf
        // check skips a target that is already in the wanted state.
        if (other && !other->activeSelf()) other->SetActive(true);
    }
    void OnDeactivated() override {
        ++deactivations;
        if (g_scratchCalls) g_scratchCalls->push_back(gameObject()->name() + " off");
        if (other && other->activeSelf()) other->SetActive(false);
    }
};

class LifecycleScratchTest : public EngineFixture {
protected:
    // root > a > b, each with a switcher; b's switches `side` > c.
    void SetUp() override {
        EngineFixture::SetUp();
        root = Make("root", nullptr);
        a = Make("a", root);
        b = Make("b", a);
        side = Make("side", nullptr);
        c = Make("c", side);
        b->GetComponent<ScratchSwitcher>()->other = side;
        RunFrames(1);
    }
    void TearDown() override {
        // The vector it points to is a local of the test body and is already gone here, while
        // tearing down the engine may still fire hooks.
        g_scratchCalls = nullptr;
        EngineFixture::TearDown();
    }
    GameObject* Make(const char* name, GameObject* parent) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        g->AddComponent<ScratchSwitcher>();
        return g;
    }
    GameObject *root = nullptr, *a = nullptr, *b = nullptr, *side = nullptr, *c = nullptr;
};

TEST_F(LifecycleScratchTest, NestedSwitchesReachEveryHookInOrder) {
    std::vector<std::string> calls;
    g_scratchCalls = &calls;
    root->SetActive(false);
    // `side` is not below `root`; it goes off because b's hook switches it. Its walk runs inside
    // that hook, so its entries come right after b's.
    EXPECT_EQ(calls, (std::vector<std::string>{"root off", "a off", "b off", "side off", "c off"}));
    EXPECT_FALSE(side->activeSelf());
    calls.clear();
    root->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"root on", "a on", "b on", "side on", "c on"}));
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(LifecycleScratchTest, SwitchingFramesAllocateNothingOnceWarm) {
    // Root is off on even frames and on on odd ones, and `a` flips on every third, so the switches
    // meet in different combinations, including flips of `a` under an inactive root.
    auto frame = [this](int i) {
        root->SetActive(i % 2 != 0);
        if (i % 3 == 0) a->SetActive(!a->activeSelf());
        RunFrames(1);
    };
    // The warm-up lets reused storage grow to its working size before counting starts.
    for (int i = 0; i < 20; ++i) frame(i);
    // The warm-up flips `a` seven times, at 0, 3 and so on up to 18, which leaves it off.
    // Switching it on gives the measured run a fully active start.
    if (!a->activeSelf()) a->SetActive(true);
    const int before = c->GetComponent<ScratchSwitcher>()->deactivations;

    const long long allocations = AllocationProbe::TotalAllocations();
    for (int i = 0; i < 300; ++i) frame(i);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - allocations, 0);
    // Guards against a run that allocates nothing because nothing happened. In each six frames c
    // goes off twice, so 300 frames give about 100 deactivations, well above the limit.
    EXPECT_GT(c->GetComponent<ScratchSwitcher>()->deactivations, before + 50);   // the nested walks ran
}

} // namespace
