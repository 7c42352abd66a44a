// The chat message list. "LoadChatBatches": 100-line batches appended until the view holds
// 2,000 lines (ns per line). "DragFrame": one frame's scroll of the eight rows over 2,000 lines
// after warm-up (ns per frame, allocations per frame; target 0). The filter and the decoding of
// one line are measured by bench/chat_lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILabel.h"
#include "social/ChatIcon.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/ChatView.h"
#include "support/AllocationProbe.h"

namespace {

// An engine on a manual clock with rendering off, holding one chat view and its eight rows. The
// engine is started before any object is created and shut down by the destructor, so view must not
// be used once the stage is gone.
struct ChatStage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    ChatView* view = nullptr;

    ChatStage() {
        engine::Engine::Init(clock);
        engine::RenderSystem::SetEnabled(false);
        view = engine::GameObject::Create("ChatView")->AddComponent<ChatView>();
        for (int i = 0; i < 8; ++i) {
            auto* row = engine::GameObject::Create("ChatIcon" + std::to_string(i));
            row->transform()->SetParent(view->transform());
            auto* icon = row->AddComponent<ChatIcon>();
            // The row reaches its labels through these two fields; neither label is parented to
            // the row here.
            icon->nameLabel = engine::GameObject::Create("Name")->AddComponent<engine::UILabel>();
            icon->messageLabel = engine::GameObject::Create("Message")->AddComponent<engine::UILabel>();
            view->rows.emplace_back(icon);
        }
    }
    ~ChatStage() { engine::Engine::Shutdown(); }
};

ChatLines Batch(int n, int offset) {
    ChatLines lines;
    for (int i = 0; i < n; ++i) {
        auto line = std::make_shared<ChatMessage>();
        line->SenderId = "driver" + std::to_string((offset + i) % 7) + "_#$_com.tavrosk.brimhalt";
        line->SenderName = "Driver " + std::to_string((offset + i) % 7);
        line->Message = "line " + std::to_string(offset + i) + " of the channel, some forty characters";
        // No payload is decoded here, so the line is marked loaded by hand.
        line->SetIsLoaded(true);
        lines.push_back(line);
    }
    return lines;
}

void LoadChatBatches(benchmark::State& state) {
    ChatStage stage;
    std::vector<ChatLines> batches;
    // Built ahead of the timed loop, so that making the lines is not charged to LoadChat.
    for (int b = 0; b < 20; ++b) batches.push_back(Batch(100, b * 100));
    for (auto _ : state) {
        // Each iteration has to start from an empty view, or it would load onto the lines left by
        // the one before. The clearing is timed too.
        stage.view->ClearView();
        for (const auto& b : batches) stage.view->LoadChat(b);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(LoadChatBatches)->Unit(benchmark::kMicrosecond);

void DragFrame(benchmark::State& state) {
    ChatStage stage;
    for (int b = 0; b < 20; ++b) stage.view->LoadChat(Batch(100, b * 100));
    // Steps of -1 and +1 alternate, so the hundred drags cancel out and the list is not driven
    // towards one end.
    for (int i = 0; i < 100; ++i) stage.view->Drag(0, i % 2 ? 1.0f : -1.0f);   // warm-up
    long long frames = 0;
    // Read after the loading and the warm-up, so their allocations stay out of the figure.
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        stage.view->Drag(0, frames % 2 ? 1.0f : -1.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(DragFrame);

} // namespace
BENCHMARK_MAIN();
