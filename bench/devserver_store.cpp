// The stand-in's state per request, with 10,000 players in the store: a coin purchase on the
// database (one transaction: the purse row and an owned-item row) and, on the same machine,
// on the whole-document JSON store it replaced (the players file read whole, changed and
// rewritten through the write-then-rename helper, as every purchase did); and a leaderboard
// page read with 100,000 scores. Both stores flush to disk on every purchase. p99_ms is the
// 99th percentile of one purchase; purchases are timed on the wall clock (the flush is the
// cost), so items_per_second is purchases a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "support/TempDir.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/LeaderboardTables.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"
#include "tools/devserver/StoreTables.h"

namespace {

using json = nlohmann::json;

constexpr int kPlayers = 10000;
constexpr int kScores = 100000;
constexpr int kRichPurse = 1000000000;   // never short of coins, however many purchases run
const char* const kProduct = "jqs_decal_flags";

std::string PlayerId(int i) { return "player-" + std::to_string(i) + "_#$_com.tavrosk.brimhalt"; }

// Builds the form for one purchase. n makes the second item new each time: n = 5 asks for item-5,
// while kProduct stays the same in every request. The products field is a JSON array written as
// text.
devserver::DevRequest Purchase(int player, long long n) {
    devserver::DevRequest request;
    request.method = "POST";
    request.path = devserver::kStoreVerificationBase + "buy_with_vm.jsp";
    request.form.fields = {{"userID", PlayerId(player)}, {"bundle", "com.tavrosk.brimhalt"}, {"accessToken", "token"},
                           {"productID", kProduct}, {"products", "[\"item-" + std::to_string(n) + "\"]"}, {"vmType", "coins"}};
    return request;
}

// Keeps one duration in milliseconds for each call of Time, because the benchmark library's own
// figure is an average and cannot give a percentile.
struct Percentile {
    std::vector<double> ms;
    template <class F>
    void Time(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Sorts the samples in place, so their order of arrival is lost. The index uses whole-number
    // arithmetic: 3,000 samples give 2970, 200 give 198 and a single one gives 0. With no samples
    // the result is 0.
    double P99() {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
};

// The landed store: every purchase loads the players document, changes one player and
// writes the whole document back.
class JsonDocumentStore {
public:
    // Writes all 10,000 players up front, outside the timed purchases. The StateStore is held by
    // reference, so it must outlive this object.
    explicit JsonDocumentStore(devserver::StateStore& files) : files_(files), path_(files.PathOf("store_players.json")) {
        json all = json::object();
        for (int i = 0; i < kPlayers; ++i) {
            all[PlayerId(i)] = {{"Coins", kRichPurse}, {"Gems", 50}, {"Nos", 0}, {"Smoke", 0}, {"Effect", 0},
                                {"Products", {{{"ProductID", "jqs_wheel_5"}, {"Message", "bought with vm"}, {"Status", 1}},
                                              {{"ProductID", "jqs_wheel_6"}, {"Message", "bought with vm"}, {"Status", 1}}}}};
        }
        engine::AtomicFile::Write(path_, all.dump(2) + "\n");
    }
    // The userID must be one of the seeded players, whose record has the Coins and Products read
    // here. Returns false when the purse is short, before anything is changed, or when the write
    // fails.
    bool Buy(const devserver::DevRequest& request) {
        // Loaded again for each purchase, so reading the prices is part of the measured time. The
        // final false makes the parser return a discarded value instead of throwing.
        const auto prices = json::parse(files_.Load("store_prices.json", "{}", &devserver::StateStore::IsJsonObject), nullptr, false);
        int cost = 0;
        for (const auto& p : prices["prices"])
            if (p["productId"] == kProduct) cost = p["coins"];
        std::string text;
        engine::AtomicFile::ReadAll(path_, text);
        json all = json::parse(text, nullptr, false);
        json& player = all[request.form.Get("userID")];
        if (player["Coins"].get<int>() < cost) return false;
        player["Coins"] = player["Coins"].get<int>() - cost;
        // Grants kProduct and the first entry of the products array. A player's first purchase
        // adds both; a later one finds kProduct owned and adds just the new item.
        for (const std::string& id : {std::string(kProduct), json::parse(request.form.Get("products"))[0].get<std::string>()}) {
            bool owned = false;
            for (const auto& entry : player["Products"]) owned = owned || entry.value("ProductID", "") == id;
            if (!owned) player["Products"].push_back({{"ProductID", id}, {"Message", "bought with vm"}, {"Status", 1}});
        }
        // The whole document is serialised again for a change to one player, so the cost grows
        // with the number of players, not with the size of the change.
        return engine::AtomicFile::Write(path_, all.dump(2) + "\n");
    }

private:
    devserver::StateStore& files_;
    std::string path_;
};

struct Stand {
    Stand() {
        // An empty sink drops the log lines, so printing them does not enter the timings; the
        // destructor takes it out again.
        devserver::SetLogSink([](const std::string&) {});
        files.Prepare();
        std::string error;
        db.Open(files.PathOf(devserver::Database::FileName()), error);
        devserver::RegisterEndpoints(router, state);
        // Runs after RegisterEndpoints has been given state, so callbacks added to the list there
        // are included. Each one gets a Write of its own.
        for (const auto& defaults : state.defaults) db.Write([&] { return defaults(db); });
    }
    ~Stand() { devserver::SetLogSink(nullptr); }

    // The order of these members matters. files takes its path from dir, and state is made from
    // files and db. Destruction runs in reverse, so the database is gone before the temporary
    // directory that holds its file.
    TempDir dir;
    devserver::StateStore files{dir.File("devserver")};
    devserver::Database db;
    devserver::ServerState state{files, db, {}};
    devserver::Router router;
};

void BM_CoinPurchase_Sqlite(benchmark::State& state) {
    Stand stand;
    // All the players are seeded in one Write, before timing starts. Once a call fails, ok stays
    // false, the remaining calls are skipped and the lambda returns false.
    stand.db.Write([&] {
        bool ok = true;
        for (int i = 0; i < kPlayers; ++i) {
            ok = ok && devserver::PutPurse(stand.db, PlayerId(i), {kRichPurse, 50, 0, 0, 0}) &&
                 devserver::GrantProduct(stand.db, PlayerId(i), {"jqs_wheel_5", "bought with vm", 1}) &&
                 devserver::GrantProduct(stand.db, PlayerId(i), {"jqs_wheel_6", "bought with vm", 1});
        }
        return ok;
    });
    Percentile latency;
    long long n = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 10,000, so the steps visit each player once before any
        // repeats: 0, 7919, 5838, 3757 and so on. The 3,000 iterations therefore buy for 3,000
        // different players.
        const auto request = Purchase(static_cast<int>((n * 7919) % kPlayers), n);
        ++n;
        // The request is built before the sample starts, so p99_ms covers handling it and checking
        // the reply, not making the form.
        latency.Time([&] {
            auto reply = stand.router.Handle(request);
            // Success is judged by the reply's text, which must contain an empty error field.
            if (reply.body.find("\"error\":\"\"") == std::string::npos) state.SkipWithError("purchase failed");
        });
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["p99_ms"] = latency.P99();
}
// Waiting for a flush uses little CPU time, hence the wall clock. The fixed iteration count also
// fixes how many samples the percentile rests on.
BENCHMARK(BM_CoinPurchase_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3000)->UseRealTime();

void BM_CoinPurchase_JsonDocuments(benchmark::State& state) {
    Stand stand;   // for the price file
    JsonDocumentStore store(stand.files);
    Percentile latency;
    long long n = 0;
    for (auto _ : state) {
        const auto request = Purchase(static_cast<int>((n * 7919) % kPlayers), n);
        ++n;
        latency.Time([&] {
            if (!store.Buy(request)) state.SkipWithError("purchase failed");
        });
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["p99_ms"] = latency.P99();
}
// With 200 samples the percentile is the one at index 198, the second slowest purchase.
BENCHMARK(BM_CoinPurchase_JsonDocuments)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

void BM_LeaderboardPage_100kScores(benchmark::State& state) {
    Stand stand;
    const char* boards[] = {"easy_scores", "medium_scores", "hard_scores", "multi_scores", "overall_scores",
                            "country_scores", "day_scores", "week_scores", "month_scores", "competition_scores",
                            "like_scores", "goal_scores", "friends_scores", "week_friends_scores", "week_country_scores"};
    stand.db.Write([&] {
        bool ok = true;
        for (int i = 0; i < kScores; ++i) {
            // 1,000,003 is a prime above kScores, so all the scores differ, and they do not arrive
            // sorted: i = 126 gives 997,794 and i = 127 wraps round to 5,710.
            const devserver::ScoreRow row{"Driver " + std::to_string(i), (i * 7919LL) % 1000003, PlayerId(i), "", "US"};
            // Spreads the rows over the boards, about 6,667 on each. The 15 is the length of the
            // boards array and must change with it.
            ok = ok && devserver::PutScore(stand.db, "", boards[i % 15], row);
        }
        return ok;
    });
    devserver::DevRequest request;
    request.method = "POST";
    request.path = devserver::kServerBase + "GetScore5";
    request.form.fields = {{"userID", PlayerId(1)}, {"bundle", "com.tavrosk.brimhalt"}};
    Percentile latency;
    std::size_t bytes = 0;
    for (auto _ : state) {
        latency.Time([&] { bytes = stand.router.Handle(request).body.size(); });
    }
    state.counters["p99_ms"] = latency.P99();
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LeaderboardPage_100kScores)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
