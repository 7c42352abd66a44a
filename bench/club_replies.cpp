// Reading a club search answer of 500 clubs (its first line) and merging it with the last
// search's 500, pictures carried over; reading a club information answer of 12 members.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/Debug.h"
#include "engine/render/Texture2D.h"
#include "social/ClubRecords.h"
#include "support/AllocationProbe.h"

namespace {

// Sizes both the reply and the known list, so their IDs, 0 to 499, match one to one in the merge.
constexpr int kClubs = 500;

// One club's JSON, with the varying fields derived from id: Club(3) is not public and has 997
// points.
nlohmann::json Club(int id) {
    return {{"memberCount", 0}, {"ID", id}, {"creationTime", "1767225600000"}, {"updateTime", "1767225600000"},
            {"name", "Club number " + std::to_string(id)}, {"password", ""}, {"ownerId", "owner" + std::to_string(id) + "_#$_b"},
            {"isPublic", id % 2 == 0}, {"title", "We drift at night"}, {"description", "A club for drifters"},
            {"point", 1000 - id}, {"imageUrl", "http://127.0.0.1/club_image.jsp?id=" + std::to_string(id)}, {"country", "ZD"}};
}

std::string SearchReply() {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < kClubs; ++i)
        list.push_back({{"club", Club(i)}, {"ownerName", "Owner " + std::to_string(i)}, {"count", i % 12}, {"requestPending", false}});
    // The line feed ends the first line, which is the part ClubBody::FirstLine asks ReadClubReply
    // for.
    return nlohmann::json{{"driftClubs", list}, {"refreshInterval", "10000"}, {"lastUpdateTime", "1767225600000"},
                          {"error", ""}}.dump() + "\n";
}

// Stands for the previous search's result. All the clubs hold the same small texture, so the setup
// makes one picture and not 500.
std::vector<std::shared_ptr<DriftClub>> KnownClubs() {
    std::vector<std::shared_ptr<DriftClub>> known;
    auto picture = std::make_shared<engine::Texture2D>(4, 4);
    for (int i = 0; i < kClubs; ++i) {
        auto c = std::make_shared<DriftClub>();
        c->ID = i;
        c->image = picture;
        c->infoDownloaded = true;
        known.push_back(c);
    }
    return known;
}

void BM_SearchReplyOf500Clubs(benchmark::State& state) {
    Debug::Enable = false;
    // The body and the known list are made once, outside the timing; each iteration reads the same
    // text and merges against the same list.
    const std::string body = SearchReply();
    auto known = KnownClubs();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        auto reply = ReadClubReply<SearchClubReply>(body, ClubBody::FirstLine);
        auto merged = MergeSearchResult(known, reply->driftClubs);
        // Counted before reply and merged are destroyed. Their release at the end of the iteration
        // still falls within the measured time.
        allocations += AllocationProbe::TotalAllocations() - before;
        benchmark::DoNotOptimize(merged);
    }
    // Seconds a club (shown with an SI prefix).
    state.counters["time_a_club"] =
        benchmark::Counter(kClubs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Divides by iterations and then by clubs: 1,000,000 allocations over 10 iterations would be
    // 100,000 a reply and 200 a club.
    state.counters["allocs_a_club"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations()) / kClubs;
}
BENCHMARK(BM_SearchReplyOf500Clubs)->Unit(benchmark::kMicrosecond);

void BM_ClubInformationOf12Members(benchmark::State& state) {
    Debug::Enable = false;
    nlohmann::json info;
    info["club_info"] = Club(3);
    info["club_event"] = {{"ID", 4}, {"clubID", 3}, {"type", 2}, {"cars", {"a", "b"}}};
    // The key does not exist before the first pass: indexing creates it as null, and push_back
    // turns that null into an array.
    for (int i = 0; i < 12; ++i)
        info["members"].push_back({{"profileID", "m" + std::to_string(i) + "_#$_b"}, {"clubID", 3}, {"xp", i * 100},
                                   {"level", 5}, {"days", 3}, {"name", "Member " + std::to_string(i)}, {"country", "ZD"}});
    info["rank"] = 2;
    // The same record goes in as both club_join and club_own, so one body carries two clubs and 24
    // member entries.
    const std::string body = nlohmann::json{{"club_join_extra", nlohmann::json::array()}, {"club_join", info},
                                            {"club_own", info}, {"error", ""}, {"message", ""}}.dump();
    for (auto _ : state) {
        auto reply = ReadClubReply<InfoClubReply>(body, ClubBody::Whole);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_ClubInformationOf12Members)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
