#pragma once
// Statistics of one online match kept by each car's network component.
#include <cstdint>
#include <vector>

struct DriftOnlineConeCollect {
    bool CollectedByMe = false;
    std::int32_t PlayerCount = 0;

    float GetRank() const { return CollectedByMe ? 100.0f : 0.0f; }
};

struct DriftOnlineMatch {
    float PlayTime = 0;
    float PlayRank = 0;
    std::vector<DriftOnlineConeCollect> PlayConeCollected;

    // 50 with no cones, else the mean of the cones' ranks.
    float GetRank() const {
        if (PlayConeCollected.empty()) return 50.0f;
        float sum = 0;
        for (const auto& cone : PlayConeCollected) sum += cone.GetRank();
        return sum / static_cast<float>(PlayConeCollected.size());
    }
};
