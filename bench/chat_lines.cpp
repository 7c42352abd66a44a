// The chat's line path without the screen. "FilterLine": a 100-character line through a word
// list of 1,000 entries. "DecodeLine": one received line's payload read into its placeholder
// (items per second: lines decoded per second on one thread).
#include <benchmark/benchmark.h>

#include <string>

#include "social/ChatMessages.h"
#include "social/WordFilter.h"

namespace {

void FilterLine(benchmark::State& state) {
    WordList list;
    for (int i = 0; i < 1000; ++i) list["word" + std::to_string(i)] = "****";
    std::string line;
    while (line.size() < 100) line += "a word999 of text ";
    line.resize(100);
    for (auto _ : state) benchmark::DoNotOptimize(wordfilter::Process(list, line));
}
BENCHMARK(FilterLine);

void DecodeLine(benchmark::State& state) {
    ChatMessage sent;
    sent.SenderId = "u1_#$_com.tavrosk.brimhalt";
    sent.SenderName = "Driver";
    sent.Message = "a chat line of some fifty characters, for the bench";
    sent.Time = "1700000000000";
    const ChatBytes payload = sent.Serialize();
    for (auto _ : state) {
        auto line = chatpayload::LinePlaceholder(ChatPayloadCode::ChatMessage, payload);
        line->DoThreadJob();
        benchmark::DoNotOptimize(line->GetIsLoaded());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeLine);

} // namespace

BENCHMARK_MAIN();
