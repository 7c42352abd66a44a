// The game's list widgets. "BetterListScroll": a virtualised list of 10,000 entries shown
// with 8 label rows, its owner refilling the rows on every "UpdateItems"; each iteration is
// one 37 px drag and one engine frame (drawing off), down to the last entry and back up.
// "CarouselIdle": an idle carousel of 200 items, one engine frame (the nearest-item scan).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "support/AllocationProbe.h"
#include "ui/BetterList.h"
#include "ui/BetterListItem.h"
#include "ui/UIGridSelected.h"

namespace {

using namespace engine;

// One reusable row. The list moves over thousands of entries while the same eight rows get new
// texts.
class LabelRow : public BetterListItem {
public:
    UILabel* label = nullptr;
    // Null means that no entry belongs to this row. It is then flattened to a height of zero
    // rather than deactivated, and its label keeps the old text.
    void Show(const std::string* text) {
        // Show can be called before the row has been set up, and targetScale is read right after
        // this, so the setup is made up for here.
        if (!inited) OnCreated();
        Vector3 s = targetScale;
        if (text) label->SetText(*text);
        else s.y = 0.0f;
        transform()->SetLocalScale(s);
    }
};

// Supplies the list's data: it holds the texts and writes them into the rows when the list sends
// the index of its first entry.
class RowsOwner : public Behaviour {
public:
    std::vector<LabelRow*> rows;
    std::vector<std::string> entries;
    // The list reaches its owner by this message name; a different spelling here would leave the
    // rows unfilled.
    RowsOwner() { RegisterMessage("UpdateItems", &RowsOwner::UpdateItems); }
    void UpdateItems(int first) {
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // Row 0 is the spare one above the visible rows, hence the - 1. With first = 0, row 0
            // gets entry -1 and is hidden while row 7 shows entry 6; with first = 9993, row 7
            // shows 9999, the last one. Signed arithmetic keeps -1 negative instead of wrapping
            // round.
            const long e = static_cast<long>(first) + static_cast<long>(k) - 1;
            const bool has = e >= 0 && e < static_cast<long>(entries.size());
            rows[k]->Show(has ? &entries[static_cast<std::size_t>(e)] : nullptr);
        }
    }
};

GameObject* Child(GameObject* parent, const std::string& name, Vector3 pos, Vector3 scale) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    return go;
}

// Owns the engine session of the scrolling benchmark. Drawing is off from the start, so the setup
// frame does not draw either.
struct ListScreen {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    BetterList* list = nullptr;
    float direction = 1.0f;

    ListScreen() {
        Screen::SetSize(1280, 720);
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        auto font = Font::Load(Font::DefaultPath(), 18);
        auto* root = GameObject::Create("UI Root");
        root->AddComponent<UIRoot>();
        root->AddComponent<UIPanel>();
        auto* container = Child(root, "Rows", {0, 0, 0}, {1, 1, 1});
        list = container->AddComponent<BetterList>();
        // Seven rows count as visible, one fewer than the eight made below.
        list->rowsCount = 7;
        list->cellSize = Vector2(300.0f, 34.0f);
        auto* owner = root->AddComponent<RowsOwner>();
        for (int i = 0; i < 10000; ++i) owner->entries.push_back("Club member number " + std::to_string(i));
        // Row 0 is at y = 136 and rows 1 to 7 run from 102 to -102, centred on the list's origin.
        for (int k = 0; k < 8; ++k) {
            auto* go = Child(container, "Row" + std::to_string(k), {0, 136.0f - k * 34.0f, 0}, {18, 18, 1});
            auto* label = go->AddComponent<UILabel>();
            label->SetTrueTypeFont(font);
            auto* row = go->AddComponent<LabelRow>();
            row->label = label;
            owner->rows.push_back(row);
        }
        // The target, the rows and the entries must be in place before DoFilling, so that a refill
        // it sends finds something to fill. The count passed has to match the number of entries.
        list->UpdateItemsTarget = root;
        list->DoFilling(10000);
        Step();
    }
    ~ListScreen() { Engine::Shutdown(); }

    // The direction is decided before the drag, so the list turns round at either end and a run of
    // any length keeps scrolling.
    void Step() {
        // The highest first index that still fills the window: 10000 - 7 = 9993.
        const int last = list->count - list->rowsCount;
        if (direction > 0.0f && list->index >= last) direction = -1.0f;
        // At the top the index alone is not enough: the list may be at index 0 and still be
        // shifted by part of a row, so it goes on until that offset is gone too.
        if (direction < 0.0f && list->index <= 0 && list->transform()->localPosition().y <= 0.0f) direction = 1.0f;
        // 37 is more than the row height of 34, so a drag is longer than one row and calls for new
        // row contents.
        list->Drag(Vector2(0.0f, 37.0f * direction));
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
};

void BM_BetterListScroll(benchmark::State& state) {
    ListScreen screen;
    for (int i = 0; i < 20000; ++i) screen.Step();   // warm-up: one trip down and most of the way back
    // Taken before the allocation total is read, so collecting the objects is not counted as an
    // allocation of the drags.
    const double objectsBefore = static_cast<double>(AllGameObjects(true).size());
    const long long allocationsBefore = AllocationProbe::TotalAllocations();
    long long drags = 0;
    for (auto _ : state) {
        screen.Step();
        ++drags;
    }
    // Read before the counters are written, because adding counters may allocate as well.
    const long long allocations = AllocationProbe::TotalAllocations() - allocationsBefore;
    state.counters["allocs_per_drag"] = drags ? static_cast<double>(allocations) / static_cast<double>(drags) : 0.0;
    state.counters["objects_before"] = objectsBefore;
    // Equal to objects_before when scrolling reuses its rows and creates no objects.
    state.counters["objects_after"] = static_cast<double>(AllGameObjects(true).size());
}
BENCHMARK(BM_BetterListScroll)->Unit(benchmark::kNanosecond);

// A carousel that gets no input at all, which shows what it costs merely to have one on screen.
struct IdleCarousel {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    IdleCarousel() {
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        auto* root = GameObject::Create("Root");
        auto* go = Child(root, "Carousel", {0, 0, 0}, {1, 1, 1});
        // Kept inactive while the fields are set and the items added, so the carousel first
        // becomes active with its 200 items present.
        go->SetActive(false);
        auto* grid = go->AddComponent<UIGrid>();
        grid->cellWidth = 100.0f;
        auto* carousel = go->AddComponent<UIGridSelected>();
        carousel->name = "bench";
        carousel->readSelected = false;
        for (int i = 0; i < 200; ++i) Child(go, "Item" + std::to_string(i), {0, 0, 0}, {1, 1, 1});
        go->SetActive(true);
        // Two seconds of frames to let the layout and any opening movement settle before the
        // timing.
        for (int i = 0; i < 120; ++i) Step();
    }
    ~IdleCarousel() { Engine::Shutdown(); }

    void Step() {
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
};

void BM_CarouselIdle(benchmark::State& state) {
    IdleCarousel carousel;
    for (auto _ : state) carousel.Step();
}
BENCHMARK(BM_CarouselIdle)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
