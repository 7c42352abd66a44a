// Reading an inventory answer of 1,000 gifts (500 sent, 500 received) and a gift's time parse.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "social/GiftRecords.h"

namespace {

constexpr int kGifts = 1000;

std::string InventoryText() {
    nlohmann::json sent = nlohmann::json::array(), received = nlohmann::json::array();
    for (int i = 0; i < kGifts; ++i) {
        const bool mine = i % 2 == 0;
        nlohmann::json g = {{"id", i}, {"productID", "jetfirecombostyle1"}, {"from", mine ? "me" : "friend" + std::to_string(i)},
                            {"fromName", "Sender"}, {"to", mine ? "friend" + std::to_string(i) : "me"}, {"toName", "Receiver"},
                            {"message", "Enjoy the car"}, {"status", i % 5}, {"time", std::to_string(1767225600000LL + i)}};
        (mine ? sent : received).push_back(g);
    }
    nlohmann::json items = nlohmann::json::array({{{"produdctID", "jetfire"}, {"quantity", 3}}});
    return nlohmann::json{{"items", items}, {"requests", sent}, {"receiveRequests", received}, {"error", ""}}.dump();
}

void BM_ReadInventory(benchmark::State& state) {
    const std::string text = InventoryText();
    for (auto _ : state) {
        auto reply = ReadIMRecord<InventoryReply>(text);
        benchmark::DoNotOptimize(reply);
    }
    state.SetLabel("1,000 gifts");
}
BENCHMARK(BM_ReadInventory)->Unit(benchmark::kMicrosecond);

void BM_TimeParse(benchmark::State& state) {
    for (auto _ : state) {
        GiftRequest g;
        g.time = "1767225600123";
        benchmark::DoNotOptimize(g.timeInLong());
    }
}
BENCHMARK(BM_TimeParse)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
