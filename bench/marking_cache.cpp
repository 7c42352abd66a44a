// The marked-text cache and the marking clients' own work: a GetMarked answered from a
// 10,000-entry list with the match first, in the middle and last; building a request
// body and reading a reply for a 2,000-character text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "inhouse/GPTIntegration.h"
#include "inhouse/GeminiIntegration.h"
#include "inhouse/InhouseTimerUtil.h"
#include "inhouse/MarkedTextList.h"
#include "inhouse/PromptList.h"

using namespace QVStandardExt;

namespace {

// Fixture that empties the shared lists. The library calls a benchmark function again while it
// settles the iteration count, and without the reset each call of BM_GetMarkedHit would add its
// 10,000 entries to the earlier ones.
struct Engine {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::LogSinkToken quiet;
    Engine() {
        engine::Logger::SetConsoleEnabled(false);
        engine::Engine::Init(clock);
        Utiles::TimerUtil::ResetForTests();
        MarkedTextList::ResetForTests();
        PromptList::ResetForTests();
    }
    ~Engine() {
        Utiles::TimerUtil::ResetForTests();
        MarkedTextList::ResetForTests();
        engine::Engine::Shutdown();
    }
};

// Texts differ only in the trailing number, so those of equal length share a long prefix.
std::string Text(int i) { return "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 text number " + std::to_string(i); }

void BM_GetMarkedHit(benchmark::State& state) {
    Engine engine;
    MarkedTextList* list = MarkedTextList::Instance();
    constexpr int kEntries = 10000;
    for (int i = 0; i < kEntries; ++i) list->AddText(Text(i), "marked", "prompt");
    // Arguments 0, 1 and 2 pick entries 0, 9999 / 2 = 4999 and 9999.
    const std::string wanted = Text(static_cast<int>(state.range(0) * (kEntries - 1) / 2));
    int answers = 0;
    for (auto _ : state) {
        Utiles::TimerUtil::CallCoroutine(
            MarkedTextList::GetMarked(wanted, "prompt", [&](const std::string&) { ++answers; }));
    }
    // The engine is never stepped here, so the count matches only if each answer arrives within
    // CallCoroutine itself.
    if (answers != state.iterations()) state.SkipWithError("an answer was missing");
}
BENCHMARK(BM_GetMarkedHit)->Arg(0)->Arg(1)->Arg(2)->ArgName("first_middle_last");

// 400 repeats of the five characters make exactly 2,000. The text has no quotes or backslashes,
// which lets BM_ParseReply paste it into JSON unescaped.
std::string LongText() {
    std::string text;
    while (text.size() < 2000) text += "word ";
    return text.substr(0, 2000);
}

// Each iteration builds both bodies, so the time reported is their sum.
void BM_BuildRequest(benchmark::State& state) {
    Engine engine;
    const std::string text = LongText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GPTIntegration::CreateRequestBody(text, ""));
        benchmark::DoNotOptimize(GeminiIntegration::CreateRequestBody(text, ""));
    }
}
BENCHMARK(BM_BuildRequest)->Unit(benchmark::kMicrosecond);

void BM_ParseReply(benchmark::State& state) {
    Engine engine;
    const std::string text = LongText();
    // The two clients expect differently nested replies. Both are built once, outside the timing,
    // and parsed in the same iteration.
    const std::string chat = R"({"choices":[{"message":{"role":"assistant","content":")" + text + R"("}}]})";
    const std::string gem = R"({"candidates":[{"content":{"parts":[{"text":")" + text + R"("}]}}]})";
    for (auto _ : state) {
        benchmark::DoNotOptimize(GPTIntegration::ProcessResponse(chat));
        benchmark::DoNotOptimize(GeminiIntegration::ProcessResponse(gem));
    }
}
BENCHMARK(BM_ParseReply)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
