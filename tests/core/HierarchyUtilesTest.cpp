/*
 * Checks helpers that search, change and measure the object tree, spread over two classes,
 * ZDUtiles and UTILES, whose lookups partly overlap. The tests build small trees with Make and
 * tell objects apart by pointer or by the id in a Marker component. The expected results rest on a
 * pre-order walk, with a parent before its children and siblings in the order they were added, so
 * the order of the Make calls is part of a test.
 */
#include <string>
#include <vector>

#include "core/QVStandardExtUtiles.h"
#include "core/ZDUtiles.h"
#include "engine/Bounds.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MeshRenderer.h"
#include "world/OnlyShadowMesh.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using QVStandardExt::UTILES;

namespace {

// Gives the typed searches a component to look for, and the id tells which object it was found on.
class Marker : public engine::Behaviour {
public:
    int id = 0;
};

class HierarchyUtilesTest : public EngineFixture {
protected:
    // A marker of 0 means no Marker component is added, so 0 cannot serve as an id. Without a
    // parent the object stays at the top level.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr, int marker = 0) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform());
        if (marker) g->AddComponent<Marker>()->id = marker;
        return g;
    }
    // A search that finds nothing yields -1, so it shows up as a failed comparison and not as a
    // null access.
    static int Id(const Marker* m) { return m ? m->id : -1; }
    static std::vector<int> Ids(const std::vector<Marker*>& ms) {
        std::vector<int> out;
        for (auto* m : ms) out.push_back(m->id);
        return out;
    }
};

} // namespace

TEST_F(HierarchyUtilesTest, IgnoreCaseAppliesToTheFirstLevelOnly) {
    GameObject* root = Make("root");
    GameObject* a = Make("A", root);
    GameObject* target = Make("Target", a);
    GameObject* direct = Make("Direct", root);
    EXPECT_EQ(ZDUtiles::findChildByName(root, "DIRECT", true), direct);
    // Target sits two levels down, below A, where the ignore-case flag no longer applies, so the
    // exact spelling is needed to find it.
    EXPECT_EQ(ZDUtiles::findChildByName(root, "TARGET", true), nullptr);
    EXPECT_EQ(ZDUtiles::findChildByName(root, "Target", true), target);
    EXPECT_EQ(ZDUtiles::findGoByName(root, "root"), nullptr);   // the start is never tested
    EXPECT_EQ(ZDUtiles::findChildByName(nullptr, "A"), nullptr);
}

TEST_F(HierarchyUtilesTest, TypedSearchesSkipMatchesWithoutTheComponent) {
    GameObject* root = Make("root");
    GameObject* first = Make("Wheel", root);          // no Marker
    Make("Wheel", first, 2);                          // below the first match
    Make("wheel", root, 3);
    Make("Wheel", root, 4);
    // The first Wheel matches by name but has no Marker, so the search goes on into its children
    // and finds id 2 before it gets to the sibling with id 4.
    EXPECT_EQ(Id(ZDUtiles::findChildByName<Marker>(root->transform(), "Wheel")), 2);
    EXPECT_EQ(Id(UTILES::findChildByName<Marker>(root, "Wheel")), 2);
    // Id 2 comes earlier in the walk, but it lies on the second level, where case counts again.
    // The next direct child that matches WHEEL without regard to case is the one with id 3.
    EXPECT_EQ(Id(ZDUtiles::findChildByName<Marker>(root, "WHEEL", true)), 3);

    std::vector<Marker*> exact, anyCase, contains;
    ZDUtiles::findChildsByName<Marker>(root->transform(), "Wheel", exact);
    // Unlike the single search above, the list searches carry the flag down to deeper levels, so
    // id 2 is included here.
    ZDUtiles::findChildsByName<Marker>(root->transform(), "WHEEL", anyCase, true);
    ZDUtiles::findChildsContainsName<Marker>(root->transform(), "HEE", contains, true);
    EXPECT_EQ(Ids(exact), (std::vector<int>{2, 4}));
    EXPECT_EQ(Ids(anyCase), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Ids(contains), (std::vector<int>{2, 3, 4}));
    std::vector<GameObject*> objects;
    ZDUtiles::findChildsContainsName(root->transform(), "Whe", objects);
    // Case counts in this call: the three objects named Wheel match, with or without a Marker, and
    // the lower-case wheel does not.
    EXPECT_EQ(objects.size(), 3u);
}

TEST_F(HierarchyUtilesTest, PartOfNameAndMainParent) {
    GameObject* root = Make("root");
    GameObject* body = Make("Body", root);
    GameObject* car = Make("car", body);
    Make("Wheel_FL", root);
    // The test runs the other way round from a usual search: the child's name has to occur inside
    // the given text, as Body does in PlayerBODY when case is ignored. The empty last argument
    // sets no further limit, while "x" rules the match out.
    EXPECT_EQ(ZDUtiles::findChildByNameIsPartOf(root, "PlayerBODY", true, ""), body);
    EXPECT_EQ(ZDUtiles::findChildByNameIsPartOf(root, "PlayerBODY", true, "x"), nullptr);
    EXPECT_EQ(ZDUtiles::findChildByNameIsPartOf(root, "the car", false, ""), car);
    // The main parent is the topmost ancestor, so the climb goes from car past Body to root.
    EXPECT_EQ(ZDUtiles::getMainParent(car), root);
    EXPECT_EQ(ZDUtiles::getMainParent(car->transform()), root->transform());
}

TEST_F(HierarchyUtilesTest, SetEnabledSkipsExcludedAndDestroyed) {
    GameObject* root = Make("root");
    auto* a = Make("Light_A", root, 1)->GetComponent<Marker>();
    auto* b = Make("SkipMe", root, 2)->GetComponent<Marker>();
    auto* gone = Make("Gone", root, 3)->GetComponent<Marker>();
    // Ref is used because one entry is destroyed while the list still holds it. A raw pointer
    // would dangle, whereas a Ref lets SetEnabled notice and pass over it.
    std::vector<engine::Ref<Marker>> all = {a, b, gone};
    engine::DestroyImmediate(gone->gameObject());
    // The exclusion ignores case, so skipme keeps the object SkipMe enabled.
    ZDUtiles::SetEnabled(all, false, "skipme");
    EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(b->enabled());
    ZDUtiles::SetEnabled(std::vector<Marker*>{a, b}, true);
    EXPECT_TRUE(a->enabled());
}

TEST_F(HierarchyUtilesTest, EnableChildrenByNameStopsBelowAMatch) {
    GameObject* root = Make("root");
    GameObject* lock = Make("Lock", root);
    GameObject* lockBelowLock = Make("Lock", lock);
    GameObject* panel = Make("Panel", root);
    GameObject* lockBelowPanel = Make("Lock", panel);
    // A match is switched off and its branch is not entered, while Panel does not match and is
    // searched further. The checks read activeSelf, the object's own flag, so the inner Lock still
    // counts as active although its parent is off.
    UTILES::enableChildrenByName(root->transform(), false, "Lock");
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(lockBelowLock->activeSelf());
    EXPECT_FALSE(lockBelowPanel->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(HierarchyUtilesTest, PathsAndFindPreferTheInstancedPath) {
    GameObject* menu = Make("Menu");
    GameObject* panel = Make("Panel", menu);
    GameObject* inst = Make("_inst_Menu");
    GameObject* instPanel = Make("Panel", inst);
    EXPECT_EQ(UTILES::GetPath(panel), "/Menu/Panel");
    // Find first tries the path with _inst_ put before its first name, here /_inst_Menu/Panel, and
    // falls back to the path as given when that object does not exist.
    EXPECT_EQ(UTILES::Find("/Menu/Panel"), instPanel->transform());
    EXPECT_EQ(ZDUtiles::Find("/Menu/Panel"), instPanel->transform());
    engine::DestroyImmediate(inst);
    EXPECT_EQ(UTILES::Find("/Menu/Panel"), panel->transform());
    EXPECT_EQ(UTILES::Find("/Nothing"), nullptr);
    panel->SetActive(false);
    EXPECT_EQ(UTILES::Find("/Menu/Panel"), panel->transform());   // inactive objects count
}

TEST_F(HierarchyUtilesTest, ComponentLookupsInPreOrder) {
    GameObject* root = Make("root", nullptr, 1);
    GameObject* a = Make("a", root);
    Make("a1", a, 2);
    GameObject* b = Make("b", root, 3);
    GameObject* b1 = Make("b1", b);
    // The start object counts in this search: root returns its own Marker, while a has none and
    // the search goes on to a1.
    EXPECT_EQ(Id(UTILES::GetComponentBy<Marker>(root->transform())), 1);
    EXPECT_EQ(Id(UTILES::GetComponentBy<Marker>(a->transform())), 2);
    EXPECT_EQ(Ids(UTILES::GetComponentsBy<Marker>(root->transform())), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(UTILES::getAllComponents<Marker>(b)), (std::vector<int>{3}));
    EXPECT_EQ(Id(UTILES::GetParent<Marker>(b1)), 3);
    EXPECT_EQ(UTILES::GetParent<Marker>(root), nullptr);   // proper ancestors only
    EXPECT_EQ(Id(UTILES::GetOrAdd<Marker>(b)), 3);
    // The Marker on the parent b does not count for b1, so a new one is added to b1 itself.
    EXPECT_NE(UTILES::GetOrAddComponent<Marker>(b1->transform()), nullptr);
    UTILES::SetCompnentEnable<Marker>(b, false);
    EXPECT_FALSE(b->GetComponent<Marker>()->enabled());
    UTILES::SetCompnentEnable<Marker>(a, false);   // has none: nothing happens
}

TEST_F(HierarchyUtilesTest, AddAsRootAndClearChildren) {
    GameObject* parent = Make("parent");
    // The parent stands away from the origin, so a local position of zero differs from both the
    // child's old position and the world origin. AddAsRoot must reset the local position and scale
    // along with the parenting.
    parent->transform()->SetPosition({5, 0, 0});
    GameObject* child = Make("child");
    child->transform()->SetPosition({1, 2, 3});
    child->transform()->SetLocalScale({2, 2, 2});
    UTILES::AddAsRoot(child, parent);
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(child->transform()->localPosition(), engine::Vector3::zero());
    EXPECT_EQ(child->transform()->localScale(), engine::Vector3::one());
    Make("second", parent);
    // The count is read in the same frame, so the children have to be detached at once and not at
    // the end of the frame.
    UTILES::ClearChildren(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST_F(HierarchyUtilesTest, RectBoundsAreTheRectangleInItsOwnSpaceWhateverItsPose) {
    GameObject* canvas = Make("Canvas");
    auto* root = canvas->AddComponent<engine::RectTransform>();
    root->sizeDelta = {200.0f, 100.0f};
    GameObject* panel = Make("Panel", canvas);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.5f};
    rect->sizeDelta = {-20.0f, 0.0f};
    rect->pivot = {0.0f, 0.0f};
    // Position, rotation and scale are set to odd values to show that they leave the bounds
    // unchanged.
    panel->transform()->SetLocalPosition({5.0f, 7.0f, 0.0f});
    panel->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 30.0f));
    panel->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});

    EXPECT_EQ(UTILES::GetRect(panel), rect);
    EXPECT_EQ(UTILES::GetRect(Make("Plain")), nullptr);
    // The anchors span the full width and half the height of the 200 by 100 canvas, which makes
    // 200 by 50. The sizeDelta takes 20 off the width, leaving 180 by 50. The pivot at the lower
    // left corner puts the minimum at 0, 0.
    const engine::Bounds box = UTILES::GetBounds(rect);
    EXPECT_NEAR(box.min().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box.min().y, 0.0f, 1e-3f);
    EXPECT_NEAR(box.max().x, 180.0f, 1e-3f);
    EXPECT_NEAR(box.max().y, 50.0f, 1e-3f);
    EXPECT_NEAR(box.extents.z, 0.0f, 1e-5f);
}

TEST_F(HierarchyUtilesTest, ShadowOnlyMeshesAreRegisteredWithEveryMotionBlur) {
    GameObject* camera = Make("Camera");
    auto* blur = camera->AddComponent<engine::MotionBlur>();
    GameObject* car = Make("Car");
    GameObject* shadow = Make("Shadow", car);
    shadow->AddComponent<OnlyShadowMesh>();
    auto* shadowRenderer = shadow->AddComponent<engine::MeshRenderer>();
    Make("Body", car)->AddComponent<engine::MeshRenderer>();

    // Of the two renderers under the car, the one that shares its object with OnlyShadowMesh is
    // registered, and the one on Body is left out.
    ZDUtiles::ExecludeFromBlur(car);
    ASSERT_EQ(blur->registered().size(), 1u);
    EXPECT_EQ(blur->registered()[0].get(), shadowRenderer);
    ZDUtiles::ExecludeFromBlur(car);   // registering twice keeps one entry
    EXPECT_EQ(blur->registered().size(), 1u);
}
