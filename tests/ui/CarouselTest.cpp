/*
 * Tests UIGridSelected, which keeps one child of nodesParent selected, tells items about it by
 * message and scrolls to the selection with a SpringPosition. Make builds a carousel while
 * inactive, lets the test configure it and then activates it, which restores a selection from
 * PlayerPrefs or the first-time index; if that gives none, the next frame takes the nearest item.
 * In grid mode the carousel moves its own object against the item, in camera mode it moves the
 * camera towards it. MakeView and StartView set up a camera over a wide strip to test scrolling
 * within bounds. Time moves only when a test runs frames or seconds.
 */
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpringPosition.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIGrid.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"
#include "ui/UIGridSelected.h"

using namespace engine;
using Align = UIGridSelected::Alighnment;
using Sort = UIGridSelected::SortType;

namespace {

using Messages = std::vector<std::string>;

// An item that records what the carousel tells it.
class Item : public Behaviour {
public:
    // Kept in order of arrival, because tests compare the whole list: an unselect followed by a
    // select differs from the reverse.
    Messages got;
    // Messages are found by their registered name, so a handler that is not registered here would
    // never be called.
    Item() {
        RegisterMessage("OnSelectItem", &Item::OnSelectItem);
        RegisterMessage("OnUnSelectItem", &Item::OnUnSelectItem);
    }
    void OnSelectItem() { got.push_back("select"); }
    void OnUnSelectItem() { got.push_back("unselect"); }
};

// Stands for an object outside the list that is told about selections. Its handler takes the
// chosen item as an argument, while an Item's own handler takes none.
class Forwarded : public Behaviour {
public:
    std::vector<GameObject*> got;
    Forwarded() { RegisterMessage("OnSelectItem", &Forwarded::OnSelectItem); }
    void OnSelectItem(GameObject* item) { got.push_back(item); }
};

// Fails on purpose inside the select handler, to show what a broken receiver does to the
// selection.
class Thrower : public Behaviour {
public:
    Thrower() { RegisterMessage("OnSelectItem", &Thrower::OnSelectItem); }
    void OnSelectItem() { throw std::runtime_error("item broke"); }
};

class Carousel : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Stored selections would otherwise leak from one test into the next, since the carousels
        // made here share one key.
        PlayerPrefs::DeleteAll();
        debugLog = std::make_unique<DebugLogCapture>();
        root = GameObject::Create("Root");
    }
    void TearDown() override {
        // The capture was created after the engine fixture was set up, so it is released before
        // that fixture is torn down.
        debugLog.reset();
        EngineFixture::TearDown();
    }

    // A carousel in grid mode at the origin over items at the given x (in hierarchy order),
    // configured while inactive, then enabled.
    UIGridSelected* Make(const std::vector<float>& xs, const std::function<void(UIGridSelected*)>& configure = {},
                         bool grid = true) {
        carouselGo = GameObject::Create("Carousel");
        carouselGo->transform()->SetParent(root->transform(), false);
        // Inactive before the component is added: otherwise activation would run before
        // nodesParent and the test's settings are in place.
        carouselGo->SetActive(false);
        // The component beside the carousel picks the mode: a UIGrid for grid mode, a Camera for
        // camera mode.
        if (grid) carouselGo->AddComponent<UIGrid>();
        else carouselGo->AddComponent<Camera>();
        auto* c = carouselGo->AddComponent<UIGridSelected>();
        c->name = "cars";
        nodes = GameObject::Create("Nodes");
        nodes->transform()->SetParent(root->transform(), false);
        // Tests that call Make in a loop rely on indices meaning the newest items. They also
        // destroy carouselGo and nodes themselves, as both pointers are overwritten here.
        items.clear();
        for (std::size_t i = 0; i < xs.size(); ++i) {
            auto* go = GameObject::Create("Item" + std::to_string(i));
            go->transform()->SetParent(nodes->transform(), false);
            go->transform()->SetLocalPosition(Vector3(xs[i], 0.0f, 0.0f));
            items.push_back(go->AddComponent<Item>());
        }
        c->nodesParent = nodes;
        if (configure) configure(c);
        // The restore happens inside this call, so the caller may already find an item selected
        // and messages recorded, before any frame has run.
        carouselGo->SetActive(true);
        return c;
    }
    // The index is not checked and the item must still exist, so take the pointer before
    // destroying an item if it is needed afterwards.
    GameObject* item(int i) const { return items[static_cast<std::size_t>(i)]->gameObject(); }
    // Gives -1 when nothing is selected and 99 when the selection is not one of the made items, so
    // a wrong object cannot pass for none. Destroyed items are skipped.
    int SelectedIndex(UIGridSelected* c) const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] && c->Selected() == items[i]->gameObject()) return static_cast<int>(i);
        return c->Selected() ? 99 : -1;
    }
    void ClearMessages() {
        for (auto& i : items)
            if (i) i->got.clear();
    }
    // Turning the component off and on repeats the restore from PlayerPrefs at once, without a
    // frame in between.
    void Reactivate(UIGridSelected* c) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }

    // Camera mode over a strip of pictures (1 root unit is 1 screen pixel, the view is 1280
    // wide): the strip spans -700 to 3360, items at 0, 400 and 3300.
    void MakeView() {
        ui = std::make_unique<uitest::Scene>();
        content = uitest::Scene::Child(ui->root, "Content", {0, 0, 0}, {1, 1, 1});
        // Centred on 1330 and 4060 wide, so it reaches from 1330 - 2030 = -700 to 1330 + 2030 =
        // 3360. This picture sets the outer bounds of the view, as the items lie inside it.
        back = uitest::Scene::Button(content, "Back", {1330, 0, 0}, {4060, 800}, 0, false)->gameObject();
        auto* strip = uitest::Scene::Child(content, "Items", {0, 0, 0}, {1, 1, 1});
        for (float x : {0.0f, 400.0f, 3300.0f})
            stripItems.push_back(uitest::Scene::Button(strip, "Item", {x, 0, 0}, {100, 100}, 1, false)->gameObject());
        RunFrames(1);
        GameObject* cam = ui->camera->gameObject();
        // Switched off while the drag and carousel components are added, so both are configured
        // before StartView activates them together.
        cam->SetActive(false);
        drag = cam->AddComponent<UIDraggableCamera>();
        drag->rootForBounds = content->transform();
        view = cam->AddComponent<UIGridSelected>();
        view->name = "strip";
        view->nodesParent = strip;
        view->fixScrollGap = true;
        view->readSelected = false;
    }
    // The strength has to be set before activation. After two frames the item at 0, nearest to the
    // camera, is selected and the spring is at rest, which the view tests take as their start.
    void StartView(float strength) {
        MakeView();
        view->scrollStrength = strength;
        ui->camera->gameObject()->SetActive(true);
        RunFrames(2);
    }
    // A local position. The view tests compare it with strip coordinates, as one unit is one
    // pixel.
    float cameraX() const { return ui->camera->transform()->localPosition().x; }

    std::unique_ptr<DebugLogCapture> debugLog;
    GameObject* root = nullptr;
    GameObject* carouselGo = nullptr;
    GameObject* nodes = nullptr;
    std::vector<Ref<Item>> items;   // destroyed items read as null
    std::unique_ptr<uitest::Scene> ui;
    GameObject* content = nullptr;
    GameObject* back = nullptr;
    std::vector<GameObject*> stripItems;
    UIDraggableCamera* drag = nullptr;
    UIGridSelected* view = nullptr;
};

// The carousel sits at 0 and the items at -200, 50 and 300, so the nearest is item 1. A usable
// stored index wins over firstTimeSelected. An unusable one, 7 or -1, does not fall back to
// firstTimeSelected: nothing is selected at first and the nearest item is taken on the next frame.
TEST_F(Carousel, FirstActivationRestoresTheStoredOrFirstTimeIndex) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        int firstTime;
        // The index right after Make returns, with -1 for none; the next field is the index once a
        // frame has run.
        int wantAtOnce;
        int wantAfterFrame;
    };
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, 2, 2, 2},
        {"first time -1 takes the nearest on the first frame", std::nullopt, -1, -1, 1},
        {"stored beats first time", 0, 2, 0, 0},
        {"stored past the list", 7, 2, -1, 1},
        {"stored -1", -1, 2, -1, 1},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        // The key is the carousel's name, set to cars in Make, followed by _selected.
        if (c.stored) PlayerPrefs::SetInt("cars_selected", *c.stored);
        auto* carousel = Make({-200.0f, 50.0f, 300.0f}, [&](UIGridSelected* g) { g->firstTimeSelected = c.firstTime; });
        EXPECT_EQ(SelectedIndex(carousel), c.wantAtOnce) << c.what;
        // At start every child is told it is not selected; the restored one is then selected.
        for (int i = 0; i < 3; ++i) {
            Messages want{"unselect"};
            if (i == c.wantAtOnce) want.push_back("select");
            EXPECT_EQ(items[static_cast<std::size_t>(i)]->got, want) << c.what << " item " << i;
        }
        RunFrames(1);
        EXPECT_EQ(SelectedIndex(carousel), c.wantAfterFrame) << c.what;
        DestroyImmediate(carouselGo);
        DestroyImmediate(nodes);
    }
    EXPECT_EQ(debugLog->Errors(), 0);
}

// In grid mode the content is moved, so showing the item at 300 means sliding the carousel's own
// object to -300.
TEST_F(Carousel, RestoredItemIsScrolledTo) {
    auto* c = Make({-200.0f, 50.0f, 300.0f}, [](UIGridSelected* g) { g->firstTimeSelected = 2; });
    RunSeconds(3.0);
    EXPECT_EQ(SelectedIndex(c), 2);
    EXPECT_NEAR(carouselGo->transform()->localPosition().x, -300.0f, 0.01f);
}

TEST_F(Carousel, DestroyedEntryAtTheStoredIndexRelistsAndTheNextActivationRestores) {
    PlayerPrefs::SetInt("cars_selected", 0);
    auto* c = Make({0.0f, 100.0f, 200.0f});
    ASSERT_EQ(SelectedIndex(c), 0);
    PlayerPrefs::SetInt("cars_selected", 1);
    DestroyImmediate(item(1));
    // The stored index 1 now points at a destroyed entry. This activation only rebuilds the list,
    // from three entries to two, and keeps item 0 selected.
    c->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_EQ(c->SortedChilds.size(), 2u);
    EXPECT_EQ(SelectedIndex(c), 0);
    // With the list rebuilt, index 1 means the former item 2, so the same stored number now
    // restores a different item than it would have before.
    Reactivate(c);
    EXPECT_EQ(SelectedIndex(c), 2);
}

TEST_F(Carousel, UnfreezOnEnableClearsFreez) {
    for (bool unfreeze : {true, false}) {
        auto* c = Make({0.0f, 100.0f}, [&](UIGridSelected* g) {
            g->freez = true;
            g->unfreezOnEnable = unfreeze;
        });
        EXPECT_EQ(c->freez, !unfreeze);
        EXPECT_EQ(SelectedIndex(c), 0);   // a restore selects even when frozen
        DestroyImmediate(carouselGo);
        DestroyImmediate(nodes);
    }
}

// Choosing the current item again serves to scroll back to it: doScroll is raised, but neither
// select nor unselect is sent.
TEST_F(Carousel, WritingTheSelectedItemAgainScrollsWithoutMessages) {
    auto* c = Make({0.0f, 100.0f, 200.0f});
    RunFrames(1);
    ClearMessages();
    c->doScroll = false;
    c->SetSelected(item(0));
    EXPECT_TRUE(c->doScroll);
    for (Item* i : items) EXPECT_TRUE(i->got.empty());
}

TEST_F(Carousel, FrozenCarouselIgnoresWritesButNotForceSelected) {
    auto* c = Make({0.0f, 100.0f, 200.0f});
    c->freez = true;
    ClearMessages();
    c->SetSelected(item(1));
    EXPECT_EQ(SelectedIndex(c), 0);
    // Forcing goes past the freeze without lifting it, and still asks for a scroll.
    c->ForceSelected(item(2));
    EXPECT_EQ(SelectedIndex(c), 2);
    EXPECT_TRUE(c->freez);
    EXPECT_TRUE(c->doScroll);
    // Item 0 was selected until now and yet gets no unselect, because forcing does not treat it as
    // the old selection. SetSelected does send one.
    EXPECT_EQ(items[0]->got, Messages{});
    EXPECT_EQ(items[1]->got, Messages{});
    EXPECT_EQ(items[2]->got, Messages{"select"});
}

TEST_F(Carousel, SelectionIsForwardedAndAnInactiveItemIsNotTold) {
    auto* a = GameObject::Create("Paint button")->AddComponent<Forwarded>();
    auto* b = GameObject::Create("Lock panel")->AddComponent<Forwarded>();
    auto* gone = GameObject::Create("Gone");
    auto* c = Make({0.0f, 100.0f, 200.0f}, [&](UIGridSelected* g) {
        g->forwardOnSelect = {a->gameObject(), gone, b->gameObject()};
        g->firstTimeSelected = -1;
    });
    // Leaves a dead reference between two live receivers. It has to be skipped without an error,
    // and the one behind it must still be told.
    DestroyImmediate(gone);
    c->SetSelected(item(1));
    EXPECT_EQ(a->got, std::vector<GameObject*>{item(1)});
    EXPECT_EQ(b->got, std::vector<GameObject*>{item(1)});

    // An inactive item can be selected and is passed on to the receivers, but gets no select
    // itself. The item before it still gets its unselect.
    item(2)->SetActive(false);
    ClearMessages();
    c->SetSelected(item(2));
    EXPECT_EQ(items[2]->got, Messages{});
    EXPECT_EQ(items[1]->got, Messages{"unselect"});
    EXPECT_EQ(a->got.size(), 2u);
    EXPECT_EQ(a->got.back(), item(2));
    EXPECT_EQ(debugLog->Errors(), 0);
}

TEST_F(Carousel, UserDataChangeUnselectsTheOthersAndRestores) {
    auto* c = Make({0.0f, 100.0f, 200.0f}, [](UIGridSelected* g) { g->firstTimeSelected = 1; });
    // A fourth child without a handler for unselect. The list is rebuilt to include it, so the
    // coming broadcast reaches it and causes the one expected error.
    auto* plain = GameObject::Create("No handler");
    plain->transform()->SetParent(nodes->transform(), false);
    c->CalculatedSorted();
    PlayerPrefs::SetInt("cars_selected", 2);
    ClearMessages();
    // Item 1 is selected and index 2 is stored. The unselect goes to the items other than the
    // current one, then the stored item is forced, so item 2 receives both messages in that order.
    carouselGo->SendMessage("OnUserDataChanged");
    EXPECT_EQ(items[0]->got, (Messages{"unselect"}));
    EXPECT_EQ(items[1]->got, Messages{});   // the old selection, and forcing skips it
    EXPECT_EQ(items[2]->got, (Messages{"unselect", "select"}));
    EXPECT_EQ(SelectedIndex(c), 2);
    EXPECT_EQ(debugLog->CountContaining("OnUnSelectItem"), 1);   // the engine reports the missing receiver
    EXPECT_EQ(debugLog->Errors(), 1);

    // A destroyed entry at the stored index is forced as none: the selection stays.
    PlayerPrefs::SetInt("cars_selected", 0);
    DestroyImmediate(item(0));
    carouselGo->SendMessage("OnUserDataChanged");
    EXPECT_EQ(SelectedIndex(c), 2);
    EXPECT_EQ(c->oldSelected.get(), nullptr);
}

// The exception from the item must not escape SetSelected or undo it: its text is logged, and
// selected and oldSelected both end up on the new item.
TEST_F(Carousel, ThrowingReceiverIsLoggedAndTheSelectionStands) {
    auto* c = Make({0.0f, 100.0f}, [](UIGridSelected* g) { g->firstTimeSelected = -1; });
    item(1)->AddComponent<Thrower>();
    c->SetSelected(item(1));
    EXPECT_TRUE(debugLog->Has("exeption item broke"));
    EXPECT_EQ(SelectedIndex(c), 1);
    EXPECT_EQ(c->oldSelected.get(), item(1));
}

TEST_F(Carousel, SaveSelectedStoresTheIndexAtOnce) {
    auto* c = Make({0.0f, 100.0f, 200.0f}, [](UIGridSelected* g) {
        g->saveSelected = true;
        g->firstTimeSelected = -1;
    });
    EXPECT_FALSE(PlayerPrefs::HasKey("cars_selected"));
    c->SetSelected(item(2));
    // Read without running a frame, so the write happens during the selection. The default of -5
    // is no possible index, so a missing key would be noticed.
    EXPECT_EQ(PlayerPrefs::GetInt("cars_selected", -5), 2);
    // An object outside the list has no index to store, so the earlier value 2 must survive.
    c->SetSelected(GameObject::Create("Not listed"));
    EXPECT_EQ(PlayerPrefs::GetInt("cars_selected", -5), 2);
}

TEST_F(Carousel, GoNextAndGoBackStepWithAndWithoutWrap) {
    struct Case {
        int from;   // -1: nothing selected
        bool next, wrap;
        int want;
    };
    // Four items, so the last index is 3. Without wrap the ends hold: 3 stays 3 and 0 stays 0.
    // With wrap they join: 3 goes to 0 and 0 goes to 3. With nothing selected, stepping forward
    // gives 0, and stepping back gives 0 without wrap but 3 with it.
    const std::vector<Case> cases = {
        {-1, true, false, 0}, {0, true, false, 1}, {3, true, false, 3}, {3, true, true, 0},
        {1, false, true, 0}, {0, false, true, 3}, {0, false, false, 0}, {-1, false, false, 0}, {-1, false, true, 3},
    };
    auto* c = Make({0.0f, 100.0f, 200.0f, 300.0f}, [](UIGridSelected* g) { g->firstTimeSelected = -1; });
    for (const Case& k : cases) {
        // Written straight to the fields so that a starting point costs no messages or scrolling.
        // Both fields are set, as after a normal selection.
        c->selected = k.from < 0 ? nullptr : item(k.from);
        c->oldSelected = c->selected;
        if (k.next) c->GoNext(k.wrap);
        else c->GoBack(k.wrap);
        EXPECT_EQ(SelectedIndex(c), k.want) << k.from << (k.next ? " next " : " back ") << k.wrap;
    }
    c->selected = item(3);
    c->oldSelected = c->selected;
    // The step can also be asked for by message, with the wrap choice as its argument.
    carouselGo->SendMessage("GoNext", true);
    EXPECT_EQ(SelectedIndex(c), 0);

    c->Clear();
    // The children are gone only after a frame, so they are counted after it. Stepping through the
    // empty list must then log no error.
    RunFrames(1);
    EXPECT_TRUE(c->SortedChilds.empty());
    EXPECT_EQ(nodes->transform()->childCount(), 0);
    c->GoNext(true);
    c->GoBack(false);
    EXPECT_EQ(debugLog->Errors(), 0);
}

// By x the positions 30, -10, 20 and 0 become -10, 0, 20, 30, which is items 1, 3, 2, 0. The other
// sort values, y, z and name included, keep the hierarchy order.
TEST_F(Carousel, OnlySortTypeXOrdersByWorldX) {
    const std::vector<float> xs = {30.0f, -10.0f, 20.0f, 0.0f};
    struct Case {
        Sort sort;
        std::vector<int> order;
    };
    for (const Case& k : std::vector<Case>{{Sort::x, {1, 3, 2, 0}}, {Sort::none, {0, 1, 2, 3}}, {Sort::y, {0, 1, 2, 3}},
                                           {Sort::z, {0, 1, 2, 3}}, {Sort::name, {0, 1, 2, 3}}}) {
        auto* c = Make(xs, [&](UIGridSelected* g) {
            g->sortType = k.sort;
            g->firstTimeSelected = -1;
        });
        item(0)->transform()->SetLocalPosition(Vector3(30.0f, -50.0f, -50.0f));
        // The list is rebuilt explicitly, since an item was moved after activation had already
        // sorted it.
        c->CalculatedSorted();
        ASSERT_EQ(c->SortedChilds.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(c->SortedChilds[i]->gameObject(), item(k.order[i])) << static_cast<int>(k.sort) << " at " << i;
        // The index is the place in the sorted list and not in the hierarchy. An object that is
        // not listed gives -1.
        EXPECT_EQ(c->GetSelectedIndex(item(k.order[2])), 2);
        EXPECT_EQ(c->GetSelectedIndex(root), -1);
        DestroyImmediate(carouselGo);
        DestroyImmediate(nodes);
    }
}

TEST_F(Carousel, EquallyNearItemsGoToTheFirstListed) {
    struct Case {
        std::vector<float> xs;
        Sort sort;
        int want;
    };
    // The first two items are both 10 away from the camera, so list order decides. Unsorted, item
    // 0 wins whichever side it is on. Sorted by x, the one at -10 comes first, which is item 1 in
    // the last case.
    for (const Case& k : std::vector<Case>{{{10.0f, -10.0f, 500.0f}, Sort::none, 0},
                                           {{-10.0f, 10.0f, 500.0f}, Sort::none, 0},
                                           {{10.0f, -10.0f, 500.0f}, Sort::x, 1}}) {
        auto* c = Make(k.xs, [&](UIGridSelected* g) {
            g->sortType = k.sort;
            g->firstTimeSelected = -1;
        }, false);
        RunFrames(1);
        EXPECT_EQ(SelectedIndex(c), k.want) << k.xs[0];
        DestroyImmediate(carouselGo);
        DestroyImmediate(nodes);
    }
}

TEST_F(Carousel, SelectedScaleTweensInAndOutOverOneSecond) {
    auto* c = Make({0.0f, 100.0f}, [](UIGridSelected* g) {
        g->enableSelectedScale = true;
        g->selectedScale = Vector3(2.0f, 2.0f, 2.0f);
        g->resetScale = Vector3(0.5f, 0.5f, 0.5f);
    });
    c->freez = true;   // keep the nearest item from taking over
    // Halfway through the one second tween the scale must lie strictly between the starting 1 and
    // the target 2; after the full second it must equal the target exactly.
    RunSeconds(0.5);
    const float half = item(0)->transform()->localScale().x;
    EXPECT_GT(half, 1.0f);
    EXPECT_LT(half, 2.0f);
    RunSeconds(0.5);
    EXPECT_EQ(item(0)->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));

    c->ForceSelected(item(1));   // forcing clears the old selection: it is not scaled back
    RunSeconds(1.0);
    EXPECT_EQ(item(1)->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(item(0)->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
    // SetSelected is ignored while frozen, so the freeze has to go first.
    c->freez = false;
    c->SetSelected(item(0));
    RunSeconds(1.0);
    // A normal change does scale the old item back, to resetScale and not to the scale it started
    // with, hence 0.5 and not 1.
    EXPECT_EQ(item(1)->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(item(0)->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
}

// The target is the item's local position times the carousel's scale, negated: 300 * 2 gives -600,
// 50 * 3 gives -150 and 7 * 1 gives -7. The spring works in local space here.
TEST_F(Carousel, GridModeGlidesItsOwnObjectToTheItem) {
    auto* c = Make({0.0f, 300.0f}, [](UIGridSelected* g) { g->firstTimeSelected = -1; });
    carouselGo->transform()->SetLocalScale(Vector3(2.0f, 3.0f, 1.0f));
    item(1)->transform()->SetLocalPosition(Vector3(300.0f, 50.0f, 7.0f));
    c->ForceSelected(item(1));
    RunSeconds(3.0);
    EXPECT_EQ(SelectedIndex(c), 1);
    const Vector3 p = carouselGo->transform()->localPosition();
    EXPECT_NEAR(p.x, -600.0f, 0.01f);
    EXPECT_NEAR(p.y, -150.0f, 0.01f);
    EXPECT_NEAR(p.z, -7.0f, 0.01f);
    EXPECT_FALSE(c->spring->worldSpace);
}

// The camera starts at (0, 1, -10) and the item is at (5, 3, 0). Horizental takes over x and keeps
// y at 1, Vertical takes over y and keeps x at 0, and Both takes the two. The depth of -10 stays
// in each case.
TEST_F(Carousel, CameraModeMovesTheCameraOnItsAxesOnly) {
    struct Case {
        Align align;
        Vector3 want;
    };
    for (const Case& k : std::vector<Case>{{Align::Horizental, {5.0f, 1.0f, -10.0f}},
                                           {Align::Vertical, {0.0f, 3.0f, -10.0f}},
                                           {Align::Both, {5.0f, 3.0f, -10.0f}}}) {
        auto* c = Make({-50.0f, 5.0f}, [&](UIGridSelected* g) {
            g->alighn = k.align;
            g->firstTimeSelected = -1;
        }, false);
        carouselGo->transform()->SetPosition(Vector3(0.0f, 1.0f, -10.0f));
        // Moved well away, so item 1 remains the nearest wherever the camera ends up and keeps the
        // selection to the end.
        item(0)->transform()->SetPosition(Vector3(-50.0f, -50.0f, 0.0f));
        item(1)->transform()->SetPosition(Vector3(5.0f, 3.0f, 0.0f));
        c->ForceSelected(item(1));
        RunSeconds(3.0);
        EXPECT_EQ(SelectedIndex(c), 1) << static_cast<int>(k.align);
        const Vector3 p = carouselGo->transform()->position();
        EXPECT_NEAR(p.x, k.want.x, 0.01f) << static_cast<int>(k.align);
        EXPECT_NEAR(p.y, k.want.y, 0.01f) << static_cast<int>(k.align);
        EXPECT_NEAR(p.z, k.want.z, 0.01f) << static_cast<int>(k.align);
        EXPECT_TRUE(c->spring->worldSpace);
        DestroyImmediate(carouselGo);
        DestroyImmediate(nodes);
    }
}

TEST_F(Carousel, CopyPointsAtItsOwnItems) {
    auto* receiver = GameObject::Create("Receiver");
    // Placed under root so that the copy contains a receiver of its own, to which the copied
    // reference can be redirected.
    receiver->transform()->SetParent(root->transform(), false);
    auto* c = Make({0.0f, 100.0f, 200.0f}, [&](UIGridSelected* g) {
        g->firstTimeSelected = 1;
        g->forwardOnSelect = {receiver};
    });
    // Copying the whole root takes the carousel, its items and the receiver along. The copy's
    // references must lead to its own objects, or a selection in one carousel would act on the
    // other.
    GameObject* copy = Instantiate(root);
    auto* cc = copy->GetComponentInChildren<UIGridSelected>();
    ASSERT_NE(cc, nullptr);
    ASSERT_NE(cc, c);
    Transform* copiedNodes = copy->transform()->Find("Nodes");
    ASSERT_NE(copiedNodes, nullptr);
    EXPECT_EQ(cc->nodesParent.get(), copiedNodes->gameObject());
    ASSERT_EQ(cc->SortedChilds.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(cc->SortedChilds[i].get(), copiedNodes->GetChild(static_cast<int>(i)));
    EXPECT_EQ(cc->Selected(), copiedNodes->GetChild(1)->gameObject());
    EXPECT_EQ(cc->forwardOnSelect[0].get(), copy->transform()->Find("Receiver")->gameObject());
    EXPECT_EQ(cc->spring.get(), cc->GetComponent<SpringPosition>());
    // The copy has made its own selection by now, and the original must not have noticed.
    EXPECT_EQ(SelectedIndex(c), 1);
}

TEST_F(Carousel, MisplacedCarouselLogsAndDisablesItself) {
    struct Case {
        bool parent, grid, camera;
        const char* message;
    };
    for (const Case& k : std::vector<Case>{{false, true, false, "no parent for UIGridSelected"},
                                           {true, false, false, "no UIGrid for UIGridSelected"}}) {
        debugLog->Clear();
        auto* go = GameObject::Create("Bad Carousel");
        if (k.parent) go->transform()->SetParent(root->transform(), false);
        go->SetActive(false);
        if (k.grid) go->AddComponent<UIGrid>();
        auto* c = go->AddComponent<UIGridSelected>();
        c->name = "bad";
        auto* child = GameObject::Create("Child")->AddComponent<Item>();
        child->transform()->SetParent(go->transform(), false);
        // Index 0 would restore the child if the carousel started at all, so an empty selection
        // shows that it gave up before restoring.
        PlayerPrefs::SetInt("bad_selected", 0);
        go->SetActive(true);
        RunFrames(2);
        EXPECT_TRUE(debugLog->Has(k.message)) << k.message;
        EXPECT_FALSE(c->enabled()) << k.message;
        EXPECT_TRUE(c->SortedChilds.empty()) << k.message;
        EXPECT_EQ(c->Selected(), nullptr) << k.message;
        // Not even the unselect that activation normally sends may have arrived.
        EXPECT_TRUE(child->got.empty()) << k.message;
    }
}

TEST_F(Carousel, ViewItemInViewGoesIdleWithoutRetargeting) {
    // The view is 1280 wide around 0 and so reaches to 640. The item at 400 ends at 450 and is
    // fully visible, which means selecting it needs no scrolling.
    StartView(8.0f);
    ASSERT_EQ(view->Selected(), stripItems[0]);
    SpringPosition* spring = view->spring.get();
    ASSERT_NE(spring, nullptr);
    EXPECT_FALSE(spring->enabled());
    // A marker value that no scroll would produce. If it is still there afterwards, the spring was
    // never given a new target.
    spring->target = Vector3(99.0f, 99.0f, 99.0f);
    view->SetSelected(stripItems[1]);
    RunFrames(1);
    EXPECT_FALSE(view->doScroll);
    EXPECT_FALSE(spring->enabled());
    EXPECT_EQ(spring->target, Vector3(99.0f, 99.0f, 99.0f));
    EXPECT_EQ(cameraX(), 0.0f);
}

TEST_F(Carousel, ViewHeldAtItsBoundsTheSpringStops) {
    StartView(8.0f);
    // The item at 3300 lies far outside the view, so this time the spring starts and aims at the
    // item itself, with no regard to the bounds.
    view->SetSelected(stripItems[2]);
    RunFrames(1);
    SpringPosition* spring = view->spring.get();
    EXPECT_TRUE(spring->enabled());
    EXPECT_NEAR(spring->target.x, stripItems[2]->transform()->position().x, 1e-5f);
    // The spring's target of 3300 can never be reached, because the camera is held at the bounds.
    // It has to notice this and stop, while the item stays selected.
    RunSeconds(4.0);
    // The view may not pass the strip's right edge (3360 - 640).
    EXPECT_EQ(view->Selected(), stripItems[2]);
    EXPECT_FALSE(spring->enabled());
    EXPECT_NEAR(cameraX(), 2720.0f, 1.0f);
}

TEST_F(Carousel, ViewBoundsAreRecomputedAtOnceAfterASelectionThenOnceASecond) {
    // A weak scroll keeps the camera on its way during the whole test, so doScroll stays set while
    // the bounds are watched.
    StartView(0.5f);
    const float initial = drag->bounds().max().x;
    // Moves only the right edge. For 3560 the centre is 1430 and the width 4260, which gives -700
    // to 3560.
    auto widen = [&](float right) {
        // The strip's left edge stays at -700.
        back->transform()->SetLocalPosition(Vector3((right - 700.0f) / 2.0f, 0.0f, 0.0f));
        back->transform()->SetLocalScale(Vector3(right + 700.0f, 800.0f, 1.0f));
    };
    view->SetSelected(stripItems[2]);
    // Widened after the selection but before the frame, so the new edge can only be seen if that
    // frame recomputes the bounds.
    widen(3560.0f);
    RunFrames(1);
    const float once = drag->bounds().max().x;
    EXPECT_GT(once, initial);
    ASSERT_TRUE(view->doScroll);

    widen(3760.0f);
    // After 30 frames the bounds are still the earlier ones; the 35 that follow carry the wait
    // past the interval and the second widening shows.
    RunFrames(30);
    EXPECT_EQ(drag->bounds().max().x, once);
    RunFrames(35);
    EXPECT_TRUE(view->doScroll);   // still heading for the item: no write reset the counter
    EXPECT_GT(drag->bounds().max().x, once);
}

} // namespace
