#pragma once
// Choosing among quality ranges: scanned from the last entry to the first, the first whose
// minimum is at most the score wins.
#include <vector>

template <class Range>
const Range* ChooseQualityRange(const std::vector<Range>& ranges, int score) {
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        if (it->Quality <= score) return &*it;
    return nullptr;
}
