/*
 * Checks that engine::Instantiate copies a whole object tree and that the references held by its
 * components follow the copy. A reference to an object inside the copied tree is redirected to
 * that object's counterpart, while one to an object outside stays as it was. The source can be a
 * live object, one of its components, or a template that Resources builds on first load and keeps
 * out of the living scene. The last test stands apart: it checks parent and child poses and starts
 * and stops the engine itself instead of using the fixture.
 */
#include "engine/Engine.h"
#include "engine/Behaviour.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISlider.h"
#include "support/EngineFixture.h"

namespace {

// Probe component with one reference meant to point into its own tree, one meant to point outside
// it, a plain value, and a count of OnCreate calls. Together they show what was copied, what was
// remapped and when creation ran.
class Pointer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> outside;
    int value = 0;
    int creates = 0;
    void OnCreate() override { ++creates; }
    // Both references go through the map, whether or not their object was copied; the map changes
    // just the ones whose object has a counterpart in the copy.
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(target);
        map.Remap(outside);
    }
};

// Builds Root > Child > Grandchild with a Pointer on Root that targets Grandchild. A null outsider
// leaves the `outside` reference empty.
engine::GameObject* BuildTree(engine::GameObject* outsider) {
    auto* root = engine::GameObject::Create("Root");
    auto* child = engine::GameObject::Create("Child");
    auto* grandchild = engine::GameObject::Create("Grandchild");
    child->transform()->SetParent(root->transform());
    grandchild->transform()->SetParent(child->transform());
    grandchild->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto* p = root->AddComponent<Pointer>();
    p->target = engine::Ref<engine::GameObject>(grandchild);
    p->outside = engine::Ref<engine::Transform>(outsider ? outsider->transform() : nullptr);
    p->value = 7;
    return root;
}

using InstantiateTest = EngineFixture;

TEST_F(InstantiateTest, LiveObjectCopiesHierarchyAndRemapsInnerReferences) {
    auto* outsider = engine::GameObject::Create("Outsider");
    auto* root = BuildTree(outsider);
    auto* copy = engine::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    // Find takes a path relative to the copy, and only the root receives the "(Clone)" suffix, so
    // the inner names still match.
    ASSERT_NE(copy->transform()->Find("Child/Grandchild"), nullptr);
    EXPECT_FLOAT_EQ(copy->transform()->Find("Child/Grandchild")->localPosition().y, 2.0f);
    auto* p = copy->GetComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, 7);
    // The copy takes over the source's count and then adds its own OnCreate, for example 1 + 1 =
    // 2. Creating before copying would overwrite the new count and leave the two equal.
    EXPECT_EQ(p->creates, root->GetComponent<Pointer>()->creates + 1);   // fields copied, then created
    EXPECT_EQ(p->target.get(), copy->transform()->Find("Child/Grandchild")->gameObject());
    EXPECT_NE(p->target.get(), root->transform()->Find("Child/Grandchild")->gameObject());
    EXPECT_EQ(p->outside.get(), outsider->transform());
}

// A copied screen's button tints, button messages and slider drive the copy's own objects;
// a target outside the copied tree stays.
TEST_F(InstantiateTest, ToolkitButtonsAndSlidersPointIntoTheCopy) {
    auto* outsider = engine::GameObject::Create("Outsider");
    auto* root = engine::GameObject::Create("Screen");
    auto* look = engine::GameObject::Create("Look");
    auto* fill = engine::GameObject::Create("Fill");
    auto* thumb = engine::GameObject::Create("Thumb");
    for (auto* g : {look, fill, thumb}) g->transform()->SetParent(root->transform());
    root->AddComponent<engine::UIButton>()->tweenTarget = look;
    auto* inner = root->AddComponent<engine::UIButtonMessage>();
    inner->target = root;
    root->AddComponent<engine::UIButtonMessage>()->target = outsider;
    auto* slider = root->AddComponent<engine::UISlider>();
    slider->foreground = fill->transform();
    slider->thumb = thumb->transform();
    slider->eventReceiver = root;

    auto* copy = engine::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<engine::UIButton>()->tweenTarget.get(), copy->transform()->Find("Look")->gameObject());
    // The checks by index rely on the copy keeping the order in which the components were added:
    // first the message aimed at the screen itself, then the one aimed at the outsider.
    const auto messages = copy->GetComponents<engine::UIButtonMessage>();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->target.get(), copy);
    EXPECT_EQ(messages[1]->target.get(), outsider);
    auto* copied = copy->GetComponent<engine::UISlider>();
    EXPECT_EQ(copied->foreground.get(), copy->transform()->Find("Fill"));
    EXPECT_EQ(copied->thumb.get(), copy->transform()->Find("Thumb"));
    EXPECT_EQ(copied->eventReceiver.get(), copy);
}

TEST_F(InstantiateTest, TemplateIsBuiltOnceAndNeverLives) {
    int builds = 0;
    // The builder only runs when the template is first loaded. The counter shows that the second
    // load further down reuses the same tree.
    engine::Resources::RegisterTemplate("Messages/Box", [&] {
        ++builds;
        return BuildTree(nullptr);
    });
    auto* tmpl = engine::Resources::LoadTemplate("Messages/Box");
    ASSERT_NE(tmpl, nullptr);
    // The template takes the last part of its path as its name, in place of the "Root" given by
    // the builder.
    EXPECT_EQ(tmpl->name(), "Box");
    EXPECT_EQ(tmpl->GetComponent<Pointer>()->creates, 0);
    // The template's components were not created and a scene search does not find it, so it takes
    // no part in the running game.
    EXPECT_EQ(engine::GameObject::Find("Box"), nullptr);
    auto* a = engine::Instantiate(engine::Resources::LoadTemplate("Messages/Box"));
    auto* b = engine::Instantiate(tmpl);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(a->name(), "Box(Clone)");
    // The template's own count is 0, so a copy ends at 0 + 1 = 1.
    EXPECT_EQ(a->GetComponent<Pointer>()->creates, 1);
    EXPECT_EQ(a->GetComponent<Pointer>()->target.get(), a->transform()->Find("Child/Grandchild")->gameObject());
    EXPECT_NE(a->GetComponent<Pointer>()->target.get(), b->GetComponent<Pointer>()->target.get());
    // A path without a registered builder gives null.
    EXPECT_EQ(engine::Resources::LoadTemplate("Messages/Missing"), nullptr);
}

// Passing a component copies the whole object it sits on and returns the matching component of the
// copy.
TEST_F(InstantiateTest, ComponentInstantiateReturnsTheCopysComponent) {
    auto* root = BuildTree(nullptr);
    auto* p = engine::Instantiate(root->GetComponent<Pointer>());
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, root->GetComponent<Pointer>());
    EXPECT_EQ(p->gameObject()->name(), "Root(Clone)");
}

TEST(TransformTest, WorldPoseFollowsParent) {
    engine::Engine::Init();
    auto* parent = engine::GameObject::Create("p");
    auto* child = engine::GameObject::Create("c");
    parent->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    // A quarter turn about y carries the parent's local +z onto world +x, so the child's offset
    // (0, 0, 1) lands at 10 + 1 = 11 on x and 0 on z.
    parent->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // With false the child keeps its local pose, and its world pose follows from the new parent.
    // The later detaching call passes true, which keeps the world pose instead, so x must still
    // read 11.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0.0f, 0.0f, 1.0f});
    const engine::Vector3 world = child->transform()->position();
    EXPECT_NEAR(world.x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->InverseTransformPoint(world).magnitude(), 0.0f, 1e-5f);
    engine::Engine::Shutdown();
}

} // namespace
