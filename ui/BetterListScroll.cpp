#include "ui/BetterListScroll.h"

#include <cmath>

#include "core/Debug.h"

namespace {

constexpr int kLoopSteps = 1000;

// Rows crossed beyond the stepping loop, counted at once: the rows that bring |y| back within
// one cell, and what is left of |y|.
double CountRemainingRows(double& distance, double cell) {
    double rows = std::ceil(distance / cell) - 1.0;
    if (rows < 0.0) rows = 0.0;
    distance -= rows * cell;
    // Rounding of huge distances: keep the rest within (0, cell].
    if (distance > cell || distance <= 0.0) distance = std::fmod(distance, cell);
    if (distance <= 0.0) distance += cell;
    return rows;
}

} // namespace

BetterListStep BetterListScroll(int index, float y, int count, int rowsCount, float cellHeight) {
    if (count <= rowsCount) return {0, 0.0f};
    double row = index;
    if (!(cellHeight > 0.0f) || !std::isfinite(y)) {
        Debug::LogErrorFormat("BetterList : no rows crossed (cell height {0}, y {1})", cellHeight, y);
        y = 0.0f;
    } else if (std::fabs(y) > cellHeight) {
        const float sign = y > 0.0f ? 1.0f : -1.0f;
        int steps = 0;
        while (std::fabs(y) > cellHeight && steps < kLoopSteps) {
            row += sign;
            y -= sign * cellHeight;
            ++steps;
        }
        if (std::fabs(y) > cellHeight) {
            double distance = std::fabs(static_cast<double>(y));
            row += sign * CountRemainingRows(distance, static_cast<double>(cellHeight));
            y = sign * static_cast<float>(distance);
            if (std::fabs(y) > cellHeight) y = sign * cellHeight;
        }
    }
    const int last = count - rowsCount;
    if (row < 0.0) row = 0.0;
    else if (row > last) row = last;
    BetterListStep step{static_cast<int>(row), y};
    if (step.index == 0 && step.y < 0.0f) step.y = 0.0f;
    if (step.index == last && step.y > 0.0f) step.y = 0.0f;
    return step;
}
