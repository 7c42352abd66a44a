/*
 * Checks a scrolling list that shows many entries with a handful of rows. The list keeps the index
 * of the first entry and a container offset of at most one row height. A drag changes the offset,
 * whole rows crossed are moved into the index, and the owner is then sent UpdateItems with that
 * index to refill the rows. The tests start with the scroll arithmetic alone, go on to drags with
 * and without an owner, and end with the drag views, row creation and per-aspect layouts that feed
 * the list.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "support/EngineFixture.h"
#include "ui/BetterList.h"
#include "ui/BetterListDragView.h"
#include "ui/BetterListItem.h"
#include "ui/BetterListLayout.h"
#include "ui/BetterListScroll.h"
#include "ui/UILayout.h"

using namespace engine;

namespace {

// A row that shows one entry, or nothing.
class Row : public BetterListItem {
public:
    // The value -1 means that the row shows nothing.
    int entry = -1;
    // The creation step must have run before the scale is touched, because it saves the full scale
    // in targetScale. A row without data is hidden by a y scale of 0 and stays active, so a later
    // call can bring it back to its full height.
    void SetUp(int e, bool hasData) {
        if (!inited) OnCreated();
        entry = hasData ? e : -1;
        Vector3 s = targetScale;
        if (!hasData) s.y = 0.0f;
        transform()->SetLocalScale(s);
    }
    Vector3 fullScale() const { return targetScale; }
    bool isInited() const { return inited; }
};

// A list owner that follows the contract: row k shows entry i + k - 1.
class Owner : public Behaviour {
public:
    Ref<GameObject> container;
    int entries = 0;
    // Holds the index of each call in order, so the tests can check both the values and how often
    // the list asked.
    std::vector<int> updates;
    // The list reaches its owner by message name, so the handler has to be registered under
    // exactly this name.
    Owner() { RegisterMessage("UpdateItems", &Owner::UpdateItems); }
    void UpdateItems(int first) {
        updates.push_back(first);
        std::vector<Row*> rows = container->GetComponentsInChildren<Row>(true);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // The first row is a spare one above the visible top. With first = 0 it asks for entry
            // -1 and is emptied, while row 1 shows entry 0.
            const int e = first + static_cast<int>(k) - 1;
            rows[k]->SetUp(e, e >= 0 && e < entries);
        }
    }
};

class VirtualisedList : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The log capture starts after the engine is up, and TearDown releases it before the
        // engine goes down.
        debugLog = std::make_unique<DebugLogCapture>();
        auto* listGo = GameObject::Create("List");
        container = GameObject::Create("Rows");
        container->transform()->SetParent(listGo->transform(), false);
        list = container->AddComponent<BetterList>();
        list->cellSize = Vector2(0.0f, 100.0f);
        owner = GameObject::Create("Owner")->AddComponent<Owner>();
        owner->container = container;
        // Without a target the list logs a message on a drag, which would upset the tests that
        // expect no errors.
        list->UpdateItemsTarget = owner->gameObject();
    }
    void TearDown() override {
        debugLog.reset();
        EngineFixture::TearDown();
    }

    // The scale is set before the Row component is added, because adding it saves the current
    // scale as the full one and then collapses the row.
    void AddRows(int n) {
        for (int k = 0; k < n; ++k) {
            auto* go = GameObject::Create("Row" + std::to_string(k));
            go->transform()->SetParent(container->transform(), false);
            go->transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
            go->AddComponent<Row>();
        }
    }
    // Puts the list in a known state without a drag. The x of 7 and z of 3 are arbitrary non-zero
    // values that let a test see whether a vertical drag disturbs the other axes.
    void Place(int index, float y) {
        list->index = index;
        container->transform()->SetLocalPosition(Vector3(7.0f, y, 3.0f));
    }
    float y() const { return container->transform()->localPosition().y; }

    std::unique_ptr<DebugLogCapture> debugLog;
    GameObject* container = nullptr;
    BetterList* list = nullptr;
    Owner* owner = nullptr;
};

// The offset is divided into whole rows that go to the index and a rest that stays in y. From
// index 2 with y = 190 and rows of 100, one row is crossed, which gives index 3 and y = 90. The
// highest index is count - rows, so 20 entries in 5 rows stop at 15, and 0 is the limit when the
// entries are fewer than the rows. At either limit, movement beyond it is dropped and y becomes 0.
TEST_F(VirtualisedList, ScrollStepCrossesWholeRowsAndHoldsTheEnds) {
    struct Case {
        const char* what;
        int index;
        float y;
        int count, rows;
        int wantIndex;
        float wantY;
    };
    const std::vector<Case> cases = {
        {"fewer entries than rows", 2, 40.0f, 3, 5, 0, 0.0f},
        {"within one row", 2, 80.0f, 20, 5, 2, 80.0f},
        {"exactly one row is not crossed", 2, 100.0f, 20, 5, 2, 100.0f},
        {"one row up", 2, 190.0f, 20, 5, 3, 90.0f},
        {"two rows down", 3, -250.0f, 20, 5, 1, -50.0f},
        {"first index holds y at 0", 0, -50.0f, 20, 5, 0, 0.0f},
        {"crossing past the first", 1, -350.0f, 20, 5, 0, 0.0f},
        {"last index holds y at 0", 15, 50.0f, 20, 5, 15, 0.0f},
        {"crossing past the last", 14, 350.0f, 20, 5, 15, 0.0f},
        {"a shrunken list clamps the index", 40, 0.0f, 20, 5, 15, 0.0f},
        {"5000 rows in one step", 0, 500040.0f, 10000, 8, 5000, 40.0f},
        {"5000 rows back", 5000, -500040.0f, 10000, 8, 0, 0.0f},
        {"far past the end", 10, 1e20f, 10000, 8, 9992, 0.0f},
    };
    // The 1e20 case would cross 1e18 rows, more than an int can hold, so the step has to be
    // limited before it becomes an index. It ends at 10000 - 8 = 9992.
    for (const Case& c : cases) {
        const BetterListStep s = BetterListScroll(c.index, c.y, c.count, c.rows, 100.0f);
        EXPECT_EQ(s.index, c.wantIndex) << c.what;
        EXPECT_FLOAT_EQ(s.y, c.wantY) << c.what;
    }
    EXPECT_EQ(debugLog->Errors(), 0);
}

// A cell height that is zero, negative or not a number, or an offset that is not finite, gives no
// usable row count. The index is then kept, y falls back to 0 and exactly one error is logged.
TEST_F(VirtualisedList, BadCellHeightOrDeltaCrossesNoRow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float y, cell;
    };
    for (const Case& c : std::vector<Case>{{250.0f, 0.0f}, {250.0f, -100.0f}, {250.0f, nan}, {nan, 100.0f}, {inf, 100.0f}, {-inf, 100.0f}}) {
        debugLog->Clear();
        const BetterListStep s = BetterListScroll(4, c.y, 20, 5, c.cell);
        EXPECT_EQ(s.index, 4) << c.y << " " << c.cell;
        EXPECT_EQ(s.y, 0.0f) << c.y << " " << c.cell;
        EXPECT_EQ(debugLog->Errors(), 1) << c.y << " " << c.cell;
    }
}

// The new offset is y + deltaY x scaleY, so 40 + 75 x 2 = 190 crosses one row and leaves 90. The
// horizontal part of 500 has no effect. The owner is asked once for each drag even if the index
// did not change, since the handler is also what redraws the rows.
TEST_F(VirtualisedList, DragMovesTheContainerAndAsksTheOwnerOnce) {
    struct Case {
        const char* what;
        int count, rows, index;
        float y, deltaY, scaleY;
        int wantIndex;
        float wantY;
    };
    const std::vector<Case> cases = {
        {"fewer entries than rows", 3, 5, 0, 40.0f, 150.0f, 1.0f, 0, 0.0f},
        {"one row up", 20, 5, 4, 40.0f, 150.0f, 1.0f, 5, 90.0f},
        {"drag scale applies to y", 20, 5, 4, 40.0f, 75.0f, 2.0f, 5, 90.0f},
        {"down at the first index", 20, 5, 0, 0.0f, -60.0f, 1.0f, 0, 0.0f},
        {"up at the last index", 20, 5, 15, 0.0f, 60.0f, 1.0f, 15, 0.0f},
    };
    for (const Case& c : cases) {
        // The cases share one list and one owner, so the calls recorded for the previous case must
        // go first.
        owner->updates.clear();
        list->count = c.count;
        list->rowsCount = c.rows;
        list->uiScale = Vector2(1.0f, c.scaleY);
        Place(c.index, c.y);
        list->Drag(Vector2(500.0f, c.deltaY));
        EXPECT_EQ(list->index, c.wantIndex) << c.what;
        EXPECT_FLOAT_EQ(y(), c.wantY) << c.what;
        EXPECT_EQ(container->transform()->localPosition().x, 7.0f) << c.what;
        EXPECT_EQ(container->transform()->localPosition().z, 3.0f) << c.what;
        EXPECT_EQ(owner->updates, std::vector<int>{c.wantIndex}) << c.what;
    }
    EXPECT_EQ(debugLog->Errors(), 0);
}

// The distance is handled in one step: 500040 / 100 gives 5000 rows and a rest of 40. One request
// to the owner shows that it is not called for each row passed.
TEST_F(VirtualisedList, FlingAcrossThousandsOfRowsLandsAndRefills) {
    list->count = 10000;
    list->rowsCount = 8;
    Place(0, 0.0f);
    list->Drag(Vector2(0.0f, 500000.0f + 40.0f));
    EXPECT_EQ(list->index, 5000);
    EXPECT_LE(std::fabs(y()), 100.0f);
    EXPECT_EQ(owner->updates, std::vector<int>{5000});
    EXPECT_EQ(debugLog->Errors(), 0);
}

TEST_F(VirtualisedList, DoFillingZeroEmptiesEveryRow) {
    AddRows(6);
    owner->entries = 30;
    list->count = 30;
    Place(9, -30.0f);
    // The owner's data must shrink before DoFilling, because the refill happens inside that call
    // and reads the entry count. Placing the list at index 9 with an offset first makes the return
    // to 0 visible.
    owner->entries = 0;
    list->DoFilling(0);
    EXPECT_EQ(list->index, 0);
    EXPECT_EQ(y(), 0.0f);
    EXPECT_EQ(owner->updates, std::vector<int>{0});
    for (Row* row : container->GetComponentsInChildren<Row>(true)) {
        EXPECT_EQ(row->entry, -1);
        EXPECT_EQ(row->transform()->localScale().y, 0.0f);
    }
}

// With 7 entries and 5 rows the last index is 2. The first two drags go from 0 to index 1 with y =
// 50 and then to index 2 with y = 10. The drag of 100 is held at the end with y = 0, -30 moves the
// offset alone, and -1000 runs back to index 0.
TEST_F(VirtualisedList, RowsFollowTheIndexAfterEveryDrag) {
    AddRows(6);
    owner->entries = 7;
    list->rowsCount = 5;
    list->DoFilling(7);
    const std::vector<float> drags = {150.0f, 60.0f, 100.0f, -30.0f, 400.0f, -1000.0f, 37.0f};
    for (float d : drags) {
        list->Drag(Vector2(0.0f, d));
        std::vector<Row*> rows = container->GetComponentsInChildren<Row>(true);
        ASSERT_EQ(rows.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            // The same formula the owner uses: at index 2 the six rows show entries 1 to 6, at
            // index 0 the first row is empty.
            const int e = list->index + k - 1;
            const bool hasData = e >= 0 && e < 7;
            EXPECT_EQ(rows[static_cast<std::size_t>(k)]->entry, hasData ? e : -1) << "drag " << d << " row " << k;
            EXPECT_EQ(rows[static_cast<std::size_t>(k)]->transform()->localScale().y, hasData ? 1.0f : 0.0f)
                << "drag " << d << " row " << k;
        }
        EXPECT_LE(std::fabs(y()), 100.0f);
    }
    // The extra request is the one made by DoFilling.
    EXPECT_EQ(owner->updates.size(), drags.size() + 1);
}

// Moving the container does not depend on the owner: 40 + 150 still crosses one row. Only the
// refill is left out, and the log says so.
TEST_F(VirtualisedList, MissingOwnerIsLoggedAndTheListStillMoves) {
    list->count = 20;
    Place(4, 40.0f);
    list->UpdateItemsTarget = nullptr;
    list->Drag(Vector2(0.0f, 150.0f));
    EXPECT_EQ(list->index, 5);
    EXPECT_FLOAT_EQ(y(), 90.0f);
    EXPECT_TRUE(debugLog->Contains("no UpdateItemsTarget"));

    // An owner without the handler: the engine reports the missing receiver.
    debugLog->Clear();
    list->UpdateItemsTarget = GameObject::Create("Deaf");
    // A drag of zero still sends the message, which is enough to bring out the missing handler.
    list->Drag(Vector2(0.0f, 0.0f));
    EXPECT_TRUE(debugLog->Contains("UpdateItems"));
    EXPECT_EQ(debugLog->Errors(), 1);
}

TEST_F(VirtualisedList, DragViewForwardsOnlyItsDirection) {
    struct Case {
        UIGridSelected::Alighnment dir;
        int wantIndex;
        float wantY;
    };
    auto* viewGo = GameObject::Create("View");
    // The view finds its list among its parents when it is created, so it must be attached under
    // the container before the component is added.
    viewGo->transform()->SetParent(container->transform(), false);
    auto* view = viewGo->AddComponent<BetterListDragView>();
    ASSERT_EQ(view->draggableCamera.get(), list);
    list->count = 20;
    // A vertical or two-way view passes the drag on, and the list moves from 4 to 5. A horizontal
    // one keeps it, so index and offset stay as placed.
    for (const Case& c : std::vector<Case>{{UIGridSelected::Alighnment::Both, 5, 90.0f},
                                           {UIGridSelected::Alighnment::Vertical, 5, 90.0f},
                                           {UIGridSelected::Alighnment::Horizental, 4, 40.0f}}) {
        view->dragDir = c.dir;
        Place(4, 40.0f);
        viewGo->SendMessage("OnDrag", Vector2(30.0f, 150.0f));
        EXPECT_EQ(list->index, c.wantIndex) << static_cast<int>(c.dir);
        EXPECT_FLOAT_EQ(y(), c.wantY) << static_cast<int>(c.dir);
    }
    view->dragDir = UIGridSelected::Alighnment::Both;
    // OnDrag is called directly here, so the disabled view has to refuse it by itself.
    view->SetEnabled(false);
    Place(4, 40.0f);
    view->OnDrag(Vector2(0.0f, 150.0f));
    EXPECT_EQ(list->index, 4);
    // A message that finds no handler is logged as an error, so the zero count also covers
    // OnScroll.
    viewGo->SendMessage("OnScroll", 3.0f);
    EXPECT_EQ(debugLog->Errors(), 0);
}

// Pressing or dragging the list must not turn the garage camera too. A press raises
// DisableRotating to at least 0.2 and a drag to at least 0.1, and a larger value already there is
// kept, so a short pause cannot cut a longer one.
TEST_F(VirtualisedList, DragViewPausesTheGarageOrbit) {
    auto* orbit = GameObject::Create("Garage Camera")->AddComponent<CameraRotate>();
    auto* viewGo = GameObject::Create("View");
    viewGo->transform()->SetParent(container->transform(), false);
    viewGo->AddComponent<BetterListDragView>();
    list->count = 20;
    struct Case {
        const char* what;
        float before;
        bool press;
        float after;
    };
    const std::vector<Case> cases = {
        {"press below", 0.0f, true, 0.2f},
        {"press above", 5.0f, true, 5.0f},
        {"drag below", 0.0f, false, 0.1f},
        {"drag between", 0.15f, false, 0.15f},
    };
    for (const Case& c : cases) {
        orbit->DisableRotating = c.before;
        if (c.press) viewGo->SendMessage("OnPress", true);
        else viewGo->SendMessage("OnDrag", Vector2(0.0f, 10.0f));
        EXPECT_FLOAT_EQ(orbit->DisableRotating, c.after) << c.what;
    }
    // Letting go is no reason to pause, so a release leaves the value at 0.
    orbit->DisableRotating = 0.0f;
    viewGo->SendMessage("OnPress", false);
    EXPECT_EQ(orbit->DisableRotating, 0.0f);

    // Outside the garage a press finds no orbit camera and does nothing.
    DestroyImmediate(orbit->gameObject());
    viewGo->SendMessage("OnPress", true);
    EXPECT_EQ(debugLog->Errors(), 0);
}

TEST_F(VirtualisedList, DragViewWithTargetAddsTheListThere) {
    auto* other = GameObject::Create("Other Rows");
    auto* viewGo = GameObject::Create("View");
    // The object is inactive while target is set, because the view reads target once it becomes
    // active.
    viewGo->SetActive(false);
    auto* view = viewGo->AddComponent<BetterListDragView>();
    view->target = other->transform();
    viewGo->SetActive(true);
    BetterList* added = other->GetComponent<BetterList>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(view->draggableCamera.get(), added);
    // The target is cleared after use, and from then on the view works through draggableCamera.
    EXPECT_EQ(view->target.get(), nullptr);

    // A target that already has a list gets no second one.
    auto* again = GameObject::Create("View 2");
    again->SetActive(false);
    auto* view2 = again->AddComponent<BetterListDragView>();
    view2->target = other->transform();
    again->SetActive(true);
    EXPECT_EQ(view2->draggableCamera.get(), added);
    EXPECT_EQ(other->GetComponents<BetterList>().size(), 1u);
}

// Creation saves the scale (2, 3, 4) and then sets y to 0, so a new row stays out of sight until
// it has data. SetUp brings back the saved 3.
TEST_F(VirtualisedList, RowCreationKeepsItsScaleAndCollapsesOnce) {
    auto* go = GameObject::Create("Row");
    go->transform()->SetLocalScale(Vector3(2.0f, 3.0f, 4.0f));
    auto* row = go->AddComponent<Row>();
    EXPECT_TRUE(row->isInited());
    EXPECT_EQ(row->fullScale(), Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2.0f, 0.0f, 4.0f));

    row->SetUp(0, true);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2.0f, 3.0f, 4.0f));
    // A second creation call has to do nothing. Otherwise it would collapse a row that is in use.
    row->OnCreated();
    EXPECT_EQ(go->transform()->localScale(), Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(row->fullScale(), Vector3(2.0f, 3.0f, 4.0f));

    // A row set up before it was ever created runs the creation step itself.
    auto* hidden = GameObject::Create("Hidden Row");
    hidden->SetActive(false);
    hidden->transform()->SetLocalScale(Vector3(5.0f, 6.0f, 1.0f));
    auto* early = hidden->AddComponent<Row>();
    EXPECT_FALSE(early->isInited());
    // The full scale (5, 6, 1) must be saved before SetUp writes y = 0; in the other order the row
    // would keep a height of 0 for good.
    early->SetUp(-1, false);
    EXPECT_TRUE(early->isInited());
    EXPECT_EQ(early->fullScale(), Vector3(5.0f, 6.0f, 1.0f));
    EXPECT_EQ(hidden->transform()->localScale(), Vector3(5.0f, 0.0f, 1.0f));
}

TEST_F(VirtualisedList, LayoutForTheNotifiedAspectTakesEffectAtTheNextDrag) {
    auto* go = container;
    auto* layout = go->AddComponent<UILayout>();
    auto* perAspect = go->AddComponent<BetterListLayout>();
    // Each entry holds an aspect, the row count, the cell size and the drag scale. The first entry
    // is also the fallback, so its place in the list matters.
    perAspect->betterLayout = {
        {1.5f, 4, Vector2(0.0f, 60.0f), Vector2(1.0f, 1.0f)},
        {4.0f / 3.0f, 6, Vector2(0.0f, 50.0f), Vector2(1.0f, 1.0f)},
        {16.0f / 9.0f, 7, Vector2(0.0f, 80.0f), Vector2(1.0f, 2.0f)},
    };
    RunFrames(1);   // subscribes when it starts
    list->count = 20;

    struct Case {
        float aspect;
        int wantRows;
        float wantCell;
    };
    // The aspect 2.22 matches no entry and gets the first one, 4 rows of 60, although 16:9 would
    // be the nearest.
    for (const Case& c : std::vector<Case>{{1.7777778f, 7, 80.0f}, {1.3333334f, 6, 50.0f}, {1.5f, 4, 60.0f}, {2.2222223f, 4, 60.0f}}) {
        debugLog->Clear();
        layout->onLayoutChanged.Raise(c.aspect);
        EXPECT_EQ(list->rowsCount, c.wantRows) << c.aspect;
        EXPECT_EQ(list->cellSize.y, c.wantCell) << c.aspect;
        EXPECT_TRUE(debugLog->Has("OnLayoutChanged : aspect = " + NumberText::Format(c.aspect))) << c.aspect;
    }

    // A nearest fit sends the message, which the list does not answer: it keeps its values.
    layout->onLayoutChanged.Raise(1.7777778f);
    Place(3, 0.0f);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    go->SendMessage("OnLayoutChanged", 1.5f);
    EXPECT_EQ(list->rowsCount, 7);
    EXPECT_EQ(debugLog->Errors(), 0);

    // The new row height and drag scale apply from the next drag: 2 x 45 = 90 crosses one 80 row.
    list->Drag(Vector2(0.0f, 45.0f));
    EXPECT_EQ(list->index, 4);
    EXPECT_FLOAT_EQ(y(), 10.0f);
}

} // namespace
