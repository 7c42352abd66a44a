// The football tables reply: any text reads as none or applies without touching fields
// outside the tables.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "startup/ScoreConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScoreConfig::ResetForTests();
    auto read = ScoreConfig::ReadResponse(text);
    if (!read) return 0;
    ScoreConfig::Apply(*read);
    if (read->response.score.football_win == 0 && ScoreConfig::Football_Win != 10) std::abort();
    for (const auto& reward : read->response.rewards) {
        int* coins = nullptr;
        int* gems = nullptr;
        if (ScoreConfig::RewardFields(reward.name, reward.rank, coins, gems) && (!coins || !gems)) std::abort();
    }
    return 0;
}
