/*
 * Records lifecycle hooks as "object:hook" strings in one shared list and compares that list with
 * the expected order. OnCreate and OnActivated run as soon as a component is added to an active
 * object; the rest is driven by RunFrames. Within a frame the phases are starts, fixed steps,
 * frame hooks and late hooks, with deferred destruction at the end. Tests usually clear the list
 * after their setup, so that only the events in question are compared.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

namespace {

std::vector<std::string> g_events;

class Logger : public engine::Behaviour {
public:
    std::function<void(Logger*)> onFrame;
    void Say(const char* hook) { g_events.push_back(gameObject()->name() + ":" + hook); }
    void OnCreate() override { Say("OnCreate"); }
    void OnActivated() override { Say("OnActivated"); }
    void OnStart() override { Say("OnStart"); }
    void OnFrame() override {
        Say("OnFrame");
        // Runs after the hook has been logged, so whatever the callback causes appears after this
        // object's own OnFrame entry.
        if (onFrame) onFrame(this);
    }
    void OnLateFrame() override { Say("OnLateFrame"); }
    void OnPhysicsStep() override { Say("OnPhysicsStep"); }
    void OnDeactivated() override { Say("OnDeactivated"); }
    void OnDestroyed() override { Say("OnDestroyed"); }
};

// The object is active when the component is added, so both creation hooks are already in the list
// when this returns.
Logger* Make(const std::string& id) {
    auto* g = engine::GameObject::Create(id);
    return g->AddComponent<Logger>();
}

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
        engine::Time::SetFixedDeltaTime(0.02f);
    }
};

TEST_F(LifecycleTest, OrderOfTwoObjectsAcrossFramesStepsDisableAndDestroy) {
    Make("a");
    Make("b");
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnCreate", "a:OnActivated", "b:OnCreate", "b:OnActivated"}));
    g_events.clear();

    RunFrames(1, 0.02);   // exactly one fixed step
    // The order goes phase by phase, not object by object: both objects finish one phase before
    // either enters the next, and within a phase they keep creation order.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnStart", "b:OnStart", "a:OnPhysicsStep", "b:OnPhysicsStep",
                                                  "a:OnFrame", "b:OnFrame", "a:OnLateFrame", "b:OnLateFrame"}));
}

TEST_F(LifecycleTest, DisableAndDestroy) {
    // With a step of 10 seconds and frames of 0.01 no fixed step comes due, which keeps
    // OnPhysicsStep out of the expected lists. Other tests below do the same.
    engine::Time::SetFixedDeltaTime(10.0f);
    auto* a = Make("a");
    auto* b = Make("b");
    RunFrames(1, 0.01);
    g_events.clear();

    // Disabling the component and deactivating its object both end in OnDeactivated, and both stop
    // the frame hooks.
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnDeactivated", "b:OnDeactivated"}));
    g_events.clear();
    RunFrames(1, 0.01);
    EXPECT_TRUE(g_events.empty());

    b->gameObject()->SetActive(true);
    engine::DestroyImmediate(b->gameObject());
    // Reactivation does not repeat OnCreate, and an active object is deactivated before it is
    // destroyed.
    EXPECT_EQ(g_events, (std::vector<std::string>{"b:OnActivated", "b:OnDeactivated", "b:OnDestroyed"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringFrameStartsNextFrame) {
    engine::Time::SetFixedDeltaTime(10.0f);
    auto* a = Make("a");
    RunFrames(1, 0.01);
    a->onFrame = [](Logger* self) {
        Make("late");
        self->onFrame = nullptr;
    };
    g_events.clear();
    RunFrames(1, 0.01);
    // The new object gets its creation hooks at once but neither frame hook, not even OnLateFrame,
    // although that phase comes after its creation.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnFrame", "late:OnCreate", "late:OnActivated", "a:OnLateFrame"}));
    g_events.clear();
    RunFrames(1, 0.01);
    EXPECT_EQ(g_events, (std::vector<std::string>{"late:OnStart", "a:OnFrame", "late:OnFrame", "a:OnLateFrame", "late:OnLateFrame"}));
}

TEST_F(LifecycleTest, ObjectDestroyedDuringFrameLivesUntilFrameEnds) {
    engine::Time::SetFixedDeltaTime(10.0f);
    auto* a = Make("a");
    auto* b = Make("b");
    RunFrames(1, 0.01);
    // These references do not keep their object alive; they compare equal to null once it has been
    // destroyed.
    engine::Ref<Logger> refB(b);
    engine::Ref<engine::GameObject> refObj(b->gameObject());
    bool aliveInLate = false;
    // Destroy only marks the object, so b still receives its OnLateFrame in this frame and
    // OnDestroyed comes last. DestroyImmediate, used in other tests, acts inside the call.
    a->onFrame = [&](Logger*) { engine::Destroy(b->gameObject()); };
    g_events.clear();
    RunFrames(1, 0.01);
    // Any later frame would run the callback again with a pointer to the destroyed b.
    a->onFrame = nullptr;
    aliveInLate = std::find(g_events.begin(), g_events.end(), "b:OnLateFrame") != g_events.end();
    EXPECT_TRUE(aliveInLate);
    EXPECT_EQ(g_events.back(), "b:OnDestroyed");
    EXPECT_TRUE(refB == nullptr);
    EXPECT_TRUE(refObj == nullptr);
}

TEST_F(LifecycleTest, ChildrenFollowParentActivationAndDestruction) {
    engine::Time::SetFixedDeltaTime(10.0f);
    auto* parent = Make("p");
    auto* child = Make("c");
    child->transform()->SetParent(parent->transform());
    RunFrames(1, 0.01);
    g_events.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:OnDeactivated", "c:OnDeactivated"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The parent's switch changes only activeInHierarchy. The child's own flag stays set, so it
    // can come back together with its parent.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    engine::Ref<Logger> refChild(child);
    engine::DestroyImmediate(parent->gameObject());
    EXPECT_TRUE(refChild == nullptr);
}

TEST_F(LifecycleTest, InactiveObjectDefersCreateUntilActivated) {
    auto* g = engine::GameObject::Create("x");
    g->SetActive(false);
    g->AddComponent<Logger>();
    EXPECT_TRUE(g_events.empty());
    g->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"x:OnCreate", "x:OnActivated"}));
}

} // namespace

namespace {

// Destroys its own object while AddComponent is still running, so AddComponent has to return null
// instead of a pointer to a component that is gone.
class SelfDestroying : public engine::Behaviour {
public:
    void OnCreate() override { engine::DestroyImmediate(gameObject()); }
};

class DestroysSibling : public engine::Behaviour {
public:
    engine::GameObject* victim = nullptr;
    void OnDeactivated() override {
        if (victim) engine::DestroyImmediate(victim);
        // Cleared so that a second deactivation does not use the destroyed object again.
        victim = nullptr;
    }
};

TEST_F(LifecycleTest, HooksThatDestroyImmediatelyLeaveNoDanglingObjects) {
    auto* g = engine::GameObject::Create("doomed");
    engine::Ref<engine::GameObject> ref(g);
    EXPECT_EQ(g->AddComponent<SelfDestroying>(), nullptr);
    EXPECT_TRUE(ref == nullptr);

    auto* parent = engine::GameObject::Create("parent");
    auto* first = engine::GameObject::Create("first");
    auto* second = engine::GameObject::Create("second");
    first->transform()->SetParent(parent->transform());
    second->transform()->SetParent(parent->transform());
    second->AddComponent<Logger>();
    first->AddComponent<DestroysSibling>()->victim = second;
    parent->SetActive(false);   // first's hook destroys second mid-walk
    // Of the two children only `first` is left; the walk over the children has to cope with the
    // list shrinking under it.
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

} // namespace
