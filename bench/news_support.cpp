// The news and support screens' work: a frame of the garage's scrolling strip and of the race
// ticker after warm-up (time and heap allocations per frame, target 0), the support chat's
// intake of a 200-message reply (measured on a row, listed, laid out) and a drag through
// 1,000 messages.
#include <benchmark/benchmark.h>

#include <string>

#include "common/BenchStage.h"
#include "content/SupportChatScreen.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "menus/SupportChatView.h"
#include "menus/UILabelInGameNews.h"
#include "menus/UILabelNews.h"

namespace {

using bench_common::BenchStage;
using bench_common::CountFrames;

void BM_GarageStripFrame(benchmark::State& state) {
    BenchStage stage;
    auto* camGo = engine::GameObject::Create("GuiCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    auto* labelGo = content::theme::Literal(camGo, "NewsLabel", "", {}, 24, engine::Color::white(), 1)->gameObject();
    auto* strip = labelGo->AddComponent<UILabelNews>();
    strip->updateInterval = 1e9f;   // the strip's scrolling alone
    strip->DownLoadedList = std::vector<std::string>{"Welcome back to Brimhalt, driver!", "Drift clean, drift long."};
    strip->SetLineIndex(0);
    for (int i = 0; i < 300; ++i) stage.Frame();
    CountFrames(state, [&] { stage.Frame(); });
}
BENCHMARK(BM_GarageStripFrame)->Unit(benchmark::kMicrosecond);

void BM_RaceTickerFrame(benchmark::State& state) {
    BenchStage stage;
    UILabelInGameNews::DownLoadedList = std::vector<std::string>{"Brimhalt Speedway: mind the hairpin.", "Weekly competition."};
    UILabelInGameNews::lastDownloadTime = 1e9f;   // no request: the scrolling alone
    auto* holder = engine::GameObject::Create("NewsText");
    auto* go = content::theme::Literal(holder, "RaceNewsLabel", "", {}, 24, engine::Color::white(), 1)->gameObject();
    auto* ticker = go->AddComponent<UILabelInGameNews>();
    ticker->Range = 2.0f;
    ticker->ScrollSpeed = 120.0f;
    ticker->updateInterval = 1e9f;
    ticker->SetLineIndex(0);
    for (int i = 0; i < 300; ++i) stage.Frame();
    CountFrames(state, [&] { stage.Frame(); });
    // The ticker's list and download time belong to the class and outlive the stage. Google
    // Benchmark may call this function several times in one process to settle the iteration count,
    // so the shared state is reset at the end of each call.
    UILabelInGameNews::ResetForTests();
}
BENCHMARK(BM_RaceTickerFrame)->Unit(benchmark::kMicrosecond);

// A view over the game's row template, its polls held off.
SupportChatView* MakeView() {
    content::RegisterSupportChat();
    auto* go = engine::GameObject::Create("SupportView");
    // Inactive while the view is added and set up; it is switched on only when the row, cell size
    // and interval are in place.
    go->SetActive(false);
    auto* view = go->AddComponent<SupportChatView>();
    auto* row = engine::Instantiate(engine::Resources::LoadTemplate("SupportChatIcon"));
    // This instance serves the view as its row pattern, so it is kept inactive itself.
    row->SetActive(false);
    view->iconPrefab = row;
    view->cellSize = {0.0f, 58.0f, 0.0f};
    view->updateInterval = 1e9f;
    go->SetActive(true);
    return view;
}

// Messages 0, 3, 6 and so on have two lines and the others one, so the intake meets both lengths;
// for n = 200 that is 67 of two lines and 133 of one. Odd indices carry "Support" in the last
// field, even ones an empty string.
SupportChatView::SupportRespond Messages(int n) {
    SupportChatView::SupportRespond reply;
    for (int i = 0; i < n; ++i)
        reply.Messages.push_back(SupportMessage{i % 3 ? "Thanks, the new car drifts well." : "Line one\nline two",
                                                "1700000000000", i % 2 ? "Support" : ""});
    return reply;
}

void BM_SupportIntake200(benchmark::State& state) {
    BenchStage stage;
    SupportChatView* view = MakeView();
    stage.Frame();
    const auto reply = Messages(200);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied with the timer stopped, so each timed intake starts from an empty message list.
        view->supportMessages.clear();
        state.ResumeTiming();
        view->Intake(reply);
    }
}
BENCHMARK(BM_SupportIntake200)->Unit(benchmark::kMicrosecond);

void BM_SupportDragThrough1000(benchmark::State& state) {
    BenchStage stage;
    SupportChatView* view = MakeView();
    stage.Frame();
    view->Intake(Messages(1000));
    float direction = -1.0f;
    for (auto _ : state) {
        // 58 is the cell height set in MakeView, so each step drags 87 units, one and a half rows,
        // and stops fall between rows as well as on them.
        view->Drag(0.0f, direction * 58.0f * 1.5f);
        // Turns the drag round at either end. When everything fits on the screen both tests hold,
        // and the second one decides the direction.
        if (view->index == 0) direction = 1.0f;
        if (view->index >= view->count - view->rowsCount) direction = -1.0f;
    }
    state.counters["lines"] = static_cast<double>(view->count);
}
BENCHMARK(BM_SupportDragThrough1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
