// What the frame loop keeps between frames: object activity and liveness, components by
// type and the per-hook behaviour lists follow every change; and a steady frame of
// behaviours, physics steps, a UI camera and keyboard navigation allocates nothing.
#include <cstring>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UIWidget.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"
#include "UiTestRig.h"

using namespace engine;

namespace {

// Records the hooks in call order as "name:hook". It is global and the tests clear it themselves:
// the hook order test compares it without clearing first, so entries left over from an earlier
// test would make it fail.
std::vector<std::string> g_calls;

// Overrides one hook only, as Later does with the other, so a call in the wrong pass would show up
// in the record.
class Framer : public Behaviour {
public:
    void OnFrame() override { g_calls.push_back(gameObject()->name() + ":frame"); }
};

class Later : public Behaviour {
public:
    void OnLateFrame() override { g_calls.push_back(gameObject()->name() + ":late"); }
};

class Both : public Behaviour {
public:
    Behaviour* destroyInFrame = nullptr;
    void OnFrame() override {
        g_calls.push_back(gameObject()->name() + ":frame");
        // DestroyImmediate acts in the middle of the running pass. The pointer is cleared straight
        // after, so that the next frame does not use a destroyed object.
        if (destroyInFrame) {
            DestroyImmediate(destroyInFrame);
            destroyInFrame = nullptr;
        }
    }
    void OnLateFrame() override { g_calls.push_back(gameObject()->name() + ":late"); }
};

// Has no hooks, and one object can carry several, which the lookup test relies on.
class Marker : public Behaviour {};

using FrameCostTest = EngineFixture;

TEST_F(FrameCostTest, ActivityAndLivenessFollowActiveFlagsParentsAndSceneLoads) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    GameObject* other = GameObject::Create("other");
    child->transform()->SetParent(root->transform());
    ASSERT_TRUE(child->activeInHierarchy());

    struct Step {
        const char* what;
        void (*apply)(GameObject* root, GameObject* child, GameObject* other);
        bool childActive;
    };
    // The steps build on each other, so their order counts. After "itself off" the child is a root
    // with its own flag off; the next step sets the flag and moves it under root, active since
    // "parent on". The last step hangs root under other before switching other off, so the change
    // has to travel down two levels.
    const Step steps[] = {
        {"parent off", [](GameObject* r, GameObject*, GameObject*) { r->SetActive(false); }, false},
        {"parent on", [](GameObject* r, GameObject*, GameObject*) { r->SetActive(true); }, true},
        {"under an inactive object", [](GameObject*, GameObject* c, GameObject* o) {
             o->SetActive(false);
             c->transform()->SetParent(o->transform());
         }, false},
        {"back to a root", [](GameObject*, GameObject* c, GameObject*) { c->transform()->SetParent(nullptr); }, true},
        {"itself off", [](GameObject*, GameObject* c, GameObject*) { c->SetActive(false); }, false},
        {"itself on under an active parent", [](GameObject* r, GameObject* c, GameObject*) {
             c->SetActive(true);
             c->transform()->SetParent(r->transform());
         }, true},
        {"grandparent off", [](GameObject* r, GameObject* c, GameObject* o) {
             o->SetActive(true);
             r->transform()->SetParent(o->transform());
             o->SetActive(false);
         }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.apply(root, child, other);
        // Checked before and after a frame: the answer must be right at once, and the frame must
        // not bring an old one back.
        EXPECT_EQ(child->activeInHierarchy(), s.childActive);
        RunFrames(1);
        EXPECT_EQ(child->activeInHierarchy(), s.childActive);
    }

    // Made while its scene is built: not live until the load completes, then live.
    static bool liveWhileBuilt = true;
    static GameObject* built = nullptr;
    SceneRegistry::Add("FrameCostScene", [] {
        built = GameObject::Create("built");
        liveWhileBuilt = built->IsLive();
    });
    SceneManager::LoadScene("FrameCostScene");
    RunFrames(1);
    EXPECT_FALSE(liveWhileBuilt);
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->IsLive());
    EXPECT_TRUE(built->activeInHierarchy());
}

TEST_F(FrameCostTest, ComponentLookupsFollowAddedAndDestroyedComponents) {
    GameObject* g = GameObject::Create("g");
    // A lookup that finds nothing comes first on purpose: if that miss were remembered, the
    // component added next would stay hidden.
    EXPECT_EQ(g->GetComponent<Marker>(), nullptr);
    Marker* first = g->AddComponent<Marker>();
    EXPECT_EQ(g->GetComponent<Marker>(), first);
    // The same component must also be found through its base class, so an added or destroyed
    // Marker has to change the answer for both types.
    EXPECT_EQ(g->GetComponent<Behaviour>(), first);
    Marker* second = g->AddComponent<Marker>();
    // With two of a type the one added first wins, and the second takes over as soon as the first
    // is destroyed.
    EXPECT_EQ(g->GetComponent<Marker>(), first);
    DestroyImmediate(first);
    EXPECT_EQ(g->GetComponent<Marker>(), second);
    EXPECT_EQ(g->GetComponent<Behaviour>(), second);
    // Destroy, unlike DestroyImmediate above, is checked only after a frame has run.
    Destroy(second);
    RunFrames(1);
    EXPECT_EQ(g->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(g->GetComponent<Behaviour>(), nullptr);
    EXPECT_NE(g->GetComponent<Transform>(), nullptr);
}

TEST_F(FrameCostTest, HooksRunInStartOrderWhileBehavioursLeaveAndAreDestroyed) {
    Time::SetFixedDeltaTime(10.0f);
    auto* a = GameObject::Create("a")->AddComponent<Framer>();
    GameObject::Create("b")->AddComponent<Later>();
    auto* c = GameObject::Create("c")->AddComponent<Both>();
    auto* d = GameObject::Create("d")->AddComponent<Both>();
    RunFrames(1);
    // All frame hooks come before all late hooks, and within a pass the objects keep the order
    // they were made in. Object a has no late hook and b no frame hook, so each appears once.
    const std::vector<std::string> frame = {"a:frame", "c:frame", "d:frame", "b:late", "c:late", "d:late"};
    EXPECT_EQ(g_calls, frame);
    g_calls.clear();
    RunFrames(1);
    EXPECT_EQ(g_calls, frame);

    // Disabled: skipped, and back in its place when enabled again.
    g_calls.clear();
    a->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:frame", "d:frame", "b:late", "c:late", "d:late"}));
    // Back in first place, not at the end: enabling again must not count as a new start.
    a->SetEnabled(true);
    g_calls.clear();
    RunFrames(1);
    EXPECT_EQ(g_calls, frame);

    // Destroyed by an earlier one in the same pass: never called again.
    c->destroyInFrame = d;
    g_calls.clear();
    RunFrames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:frame", "c:frame", "b:late", "c:late"}));
    g_calls.clear();
    // Made after d was destroyed, so it joins at the end of both passes, behind c.
    auto* e = GameObject::Create("e")->AddComponent<Both>();
    RunFrames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:frame", "c:frame", "e:frame", "b:late", "c:late", "e:late"}));
    EXPECT_NE(e, nullptr);
    // Leaves the shared record empty for the tests that follow.
    g_calls.clear();
}

// Switches an object on or off from its own frame hook.
class Switcher : public Behaviour {
public:
    GameObject* target = nullptr;
    bool activate = false;
    void OnFrame() override {
        g_calls.push_back(gameObject()->name() + ":frame");
        if (target) target->SetActive(activate);
        // Acts once, so the second frame of each case shows the settled state.
        target = nullptr;
    }
};

TEST_F(FrameCostTest, AnObjectSwitchedOffByAnEarlierHookMissesTheRestOfThatPass) {
    Time::SetFixedDeltaTime(10.0f);
    // Made before the child, so its hook runs earlier in the same pass and can still decide
    // whether the child is called.
    auto* s = GameObject::Create("s")->AddComponent<Switcher>();
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Framer>();
    GameObject::Create("after")->AddComponent<Later>();
    // Runs the first frames of all objects outside the record, so the cases compare only later
    // ones.
    RunFrames(1);
    g_calls.clear();

    struct Case {
        const char* what;
        GameObject* target;
        bool activate;
        std::vector<std::string> calls;   // this pass, then the next
        std::vector<std::string> next;
    } cases[] = {
        {"parent off", parent, false, {"s:frame", "after:late"}, {"s:frame", "after:late"}},
        {"parent on", parent, true, {"s:frame", "child:frame", "after:late"}, {"s:frame", "child:frame", "after:late"}},
        {"itself off", child, false, {"s:frame", "after:late"}, {"s:frame", "after:late"}},
        {"itself on", child, true, {"s:frame", "child:frame", "after:late"}, {"s:frame", "child:frame", "after:late"}},
    };
    // Each case starts from the state the last one left, going off and on first through the parent
    // and then through the child itself. Switching on works within the pass as well: the child
    // comes after s, so it is called in the very frame that activates it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->target = c.target;
        s->activate = c.activate;
        RunFrames(1);
        EXPECT_EQ(g_calls, c.calls);
        g_calls.clear();
        RunFrames(1);
        EXPECT_EQ(g_calls, c.next);
        g_calls.clear();
    }
}

// The world pose as the hierarchy defines it, one level at a time.
Quaternion RotationByLevels(const Transform* t) {
    // The parent's rotation stands on the left, because quaternion products depend on their order.
    return t->parent() ? RotationByLevels(t->parent()) * t->localRotation() : t->localRotation();
}
Vector3 ScaleByLevels(const Transform* t) {
    return t->parent() ? Vector3::Scale(ScaleByLevels(t->parent()), t->localScale()) : t->localScale();
}
// Goes up to the root first and then undoes one level at a time on the way back: position,
// rotation, scale. An axis with zero scale gives 0 instead of a division by zero. With position
// (1, 0, 0), no rotation and scale (2, 0, 1), the point (5, 3, 2) becomes (4, 3, 2) and then (2,
// 0, 2).
Vector3 IntoLocalByLevels(const Transform* t, Vector3 p) {
    const Vector3 inParent = t->parent() ? IntoLocalByLevels(t->parent(), p) : p;
    const Vector3 s = t->localScale();
    const Vector3 unrotated = Quaternion::Inverse(t->localRotation()) * (inParent - t->localPosition());
    return Vector3::Scale(unrotated, Vector3(s.x == 0.0f ? 0.0f : 1.0f / s.x, s.y == 0.0f ? 0.0f : 1.0f / s.y,
                                             s.z == 0.0f ? 0.0f : 1.0f / s.z));
}

// Stricter than ==, since even 0 and -0 differ. Float products can change in their last bits when
// grouped differently, so the engine has to multiply in the same order as the functions above.
template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

TEST_F(FrameCostTest, WorldPosesOfShallowAndDeepHierarchiesAreTheProductsOfTheirLevels) {
    // Deeper than the walk keeps in one go, with a zero scale on one level.
    std::vector<Transform*> chain;
    for (int i = 0; i < 40; ++i) {
        Transform* t = GameObject::Create("level")->transform();
        if (!chain.empty()) t->SetParent(chain.back(), false);
        const float f = static_cast<float>(i);
        t->SetLocalPosition(Vector3(0.3f * f, -1.7f + f, 2.9f - 0.1f * f));
        t->SetLocalRotation(Quaternion::Euler(13.0f * f, 7.0f + f, -29.0f * f));
        // Level 23 is flat in y, so every deeper level has a world scale of 0 there. Of the depths
        // tested below, those from 31 on cover this case and those up to 17 do not.
        t->SetLocalScale(i == 23 ? Vector3(1.0f, 0.0f, 1.0f) : Vector3(1.0f + 0.01f * f, 0.97f, 1.03f));
        chain.push_back(t);
    }
    const Vector3 p(4.5f, -2.25f, 10.0f);
    // Depth 15 means a chain of 16 transforms and depth 31 one of 32, so the list takes in both
    // sides of these lengths as well as the root and the deepest level.
    for (std::size_t depth : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 39u}) {
        SCOPED_TRACE(depth);
        const Transform* t = chain[depth];
        EXPECT_TRUE(SameBits(t->rotation(), RotationByLevels(t)));
        EXPECT_TRUE(SameBits(t->lossyScale(), ScaleByLevels(t)));
        EXPECT_TRUE(SameBits(t->InverseTransformPoint(p), IntoLocalByLevels(t, p)));
    }
    // Setting a world position goes through the same path into the parent's space.
    chain[30]->SetPosition(p);
    EXPECT_TRUE(SameBits(chain[30]->localPosition(), IntoLocalByLevels(chain[29], p)));
}

// Reads what behaviours read every frame: a component, a child by path, activity.
class Reader : public Behaviour {
public:
    // Goes up by one for each read that succeeds, which makes four per frame when one physics step
    // falls in it. The total shows later that the reads did happen.
    int seen = 0;
    void OnPhysicsStep() override { seen += GetComponent<BoxCollider>() ? 1 : 0; }
    void OnFrame() override {
        seen += transform()->Find("arm/hand") ? 1 : 0;
        seen += gameObject()->activeInHierarchy() ? 1 : 0;
    }
    void OnLateFrame() override { seen += isActiveAndEnabled() ? 1 : 0; }
};

TEST_F(FrameCostTest, ASteadyFrameOfBehavioursPhysicsAndTheUiAllocatesNothing) {
    // Rendering is kept out of the measurement. The switch is static, so the end of the test turns
    // it on again.
    RenderSystem::SetEnabled(false);
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    uitest::Scene ui;
    auto* menu = uitest::Scene::Child(ui.root, "Menu", {0, 0, 0}, {1, 1, 1});
    menu->AddComponent<UIKeyScreen>();
    // The buttons sit at x -300, -100, 100 and 300, which puts B1 at -100.
    for (int i = 0; i < 4; ++i)
        uitest::Scene::Button(menu, "B" + std::to_string(i), {-300.0f + 200.0f * static_cast<float>(i), 0, 0}, {120, 60}, 2)
            ->gameObject()
            ->AddComponent<UIKeyNavigation>();
    std::vector<Reader*> readers;
    for (int i = 0; i < 50; ++i) {
        GameObject* g = GameObject::Create("reader");
        g->AddComponent<BoxCollider>();
        GameObject* arm = GameObject::Create("arm");
        arm->transform()->SetParent(g->transform());
        // Builds the path "arm/hand" that Reader looks up in every frame.
        GameObject::Create("hand")->transform()->SetParent(arm->transform());
        readers.push_back(g->AddComponent<Reader>());
    }
    // The mouse rests on B1, moving a pixel every frame: a UI raycast each frame.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // The x alternates between 540 and 541. The pointer therefore never rests, yet it
            // stays well within a button 120 wide.
            Input::SetMousePosition(540.0f + static_cast<float>(i % 2), 360.0f);
            RunFrames(1);
        }
    };
    frames(30);   // warm-up: starts, first lookups, the hover and the selection
    // Proves that the raycast hits something. With nothing hovered, the count below would leave
    // out the hover work.
    ASSERT_NE(UICamera::hoveredObject(), nullptr);
    EXPECT_EQ(UICamera::hoveredObject()->name(), "B1");

    // Taken after the checks above, so that nothing they allocate is counted. Only the 300 frames
    // lie between the two readings.
    const long long before = AllocationProbe::TotalAllocations();
    frames(300);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    // 30 warm-up frames and 300 measured ones, at four reads each, make 1320. This holds only if
    // every lookup succeeded and the physics steps matched the frames in number.
    EXPECT_EQ(readers.front()->seen, 330 * 4);
    RenderSystem::SetEnabled(true);
}

} // namespace
