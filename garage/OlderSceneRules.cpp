/*
 * Small stateless calculations for model choice, spawn points and race time, which turn unusable
 * input into a defined value instead of failing. RaceClock builds on WholeSeconds; the others
 * stand alone.
 */
#include "garage/OlderSceneRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/Debug.h"

namespace oldscenes {

std::string NextModelName(const std::vector<std::string>& names, const std::string& current) {
    if (names.empty()) return {};
    auto it = std::find(names.begin(), names.end(), current);
    // The increment runs only after a match, so end() is never advanced. With a, b, c: b gives c,
    // c gives a, and an unknown name gives a.
    if (it == names.end() || ++it == names.end()) return names.front();
    return *it;
}

int SpawnChildIndex(const std::string& playerText, int count) {
    if (count <= 0) return -1;
    long long index = -1;
    const char* end = playerText.data() + playerText.size();
    const auto [ptr, ec] = std::from_chars(playerText.data(), end, index);
    // The whole text must be consumed, and the range is checked before narrowing to int. With
    // count 4, "3" gives 3, while "4", "-1" and "3x" give 0.
    if (playerText.empty() || ec != std::errc() || ptr != end || index < 0 || index >= count) {
        Debug::Log("spawn point \"" + playerText + "\" is not one of " + std::to_string(count) + ", using 0");
        return 0;
    }
    return static_cast<int>(index);
}

std::int64_t WholeSeconds(float seconds) {
    if (!std::isfinite(seconds)) return 0;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const double t = std::trunc(static_cast<double>(seconds));
    // Converting a double outside the int64 range is undefined, so both ends are caught before the
    // cast.
    if (t >= 9.2233720368547758e18) return kMax;
    if (t <= -9.2233720368547758e18) return kMin;
    return static_cast<std::int64_t>(t);
}

std::string RaceClock(float seconds) {
    const std::int64_t whole = WholeSeconds(seconds);
    // For 3725.9 the whole seconds are 3725, which gives 1:2:5.
    const std::int64_t h = (whole / 3600) % 60, m = (whole / 60) % 60, s = whole % 60;
    return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

} // namespace oldscenes
