// 1,000 form posts against a loopback server through RequestManager, 16 in flight at a time.
// Reports requests per second and the main thread's cost per completion (frames, creating and
// sending requests; the waits on the network thread are not counted).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/RequestManager.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "support/LoopbackHttpServer.h"

namespace {

constexpr int kTotal = 1000;
constexpr int kInFlight = 16;

void BM_FormPosts(benchmark::State& state) {
    LoopbackHttpServer server(true);
    server.On("/Brimhalt/heart_beat.jsp", LoopbackReply::Ok("{\"error\":\"\"}"));
    const std::string url = server.Url("/Brimhalt/heart_beat.jsp");
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine::Init(clock);

    using Clock = std::chrono::steady_clock;
    // These three totals run over all iterations, while started and finished begin again at zero
    // for each batch.
    double mainSeconds = 0.0;
    long long completions = 0;
    long long failures = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<engine::WebRequest>> flying;
        int started = 0;
        int finished = 0;
        while (finished < kTotal) {
            const auto begin = Clock::now();
            // Two limits apply: at most 16 requests in flight and 1,000 started per batch. Once
            // started reaches 1,000 nothing is added, and the outer loop only drains what is left.
            while (static_cast<int>(flying.size()) < kInFlight && started < kTotal) {
                engine::WebForm form;
                form.AddField("bundle", "com.tavrosk.brimhalt");
                form.AddField("myID", "u" + std::to_string(started) + "_#$_com.tavrosk.brimhalt");
                form.AddField("version", 5);
                auto request = RequestManager::Get(url, form);
                request->Send();
                flying.push_back(std::move(request));
                ++started;
            }
            clock->Advance(1.0 / 60.0);
            engine::Engine::Step();
            // A finished entry is overwritten by the last one and the vector shrinks, so i stays
            // put to examine the entry moved into its place. Only an unfinished request advances
            // i.
            for (std::size_t i = 0; i < flying.size();) {
                if (flying[i]->isDone()) {
                    // A failed request still counts as finished, so errors cannot keep the batch
                    // from ending.
                    failures += flying[i]->error().empty() ? 0 : 1;
                    flying[i] = std::move(flying.back());
                    flying.pop_back();
                    ++finished;
                } else {
                    ++i;
                }
            }
            mainSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
            // The clock reading above is taken before this wait, which keeps the wait out of
            // mainSeconds. After the last completion there is nothing to wait for.
            if (finished < kTotal) engine::WebRequest::WaitForNetwork(5.0);
        }
        completions += finished;
    }
    engine::Engine::Shutdown();
    server.Stop();

    state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(completions), benchmark::Counter::kIsRate);
    // Five batches of 1,000 give 5,000 completions, so 0.05 s of main-thread time would be
    // reported as 10 microseconds.
    state.counters["main_us_per_completion"] = mainSeconds * 1e6 / static_cast<double>(completions);
    state.counters["failures"] = static_cast<double>(failures);
}

BENCHMARK(BM_FormPosts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
