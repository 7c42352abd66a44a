/*
 * Decides whether an offer is still running and how the first offer of a run is presented, using
 * plain values only. Times are passed in by the caller, so results depend on the arguments alone.
 */
#include "profile/Offer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

bool Offer::isValid(std::int64_t serverTimeMs) const {
    const auto end = offers::ReadExpiry(expiryTime);
    if (end.kind == offers::ExpiryKind::NoEnd) return true;
    return end.kind == offers::ExpiryKind::At && offers::MillisecondsLeft(end.atMs, serverTimeMs) > 0;
}

namespace offers {

Expiry ReadExpiry(const std::string& text) {
    if (text.empty()) return {};
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars rejects a leading plus, so it is skipped here. "12x" leaves unread characters and
    // an out-of-range number sets an error; both are malformed.
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) return {ExpiryKind::Malformed, 0};
    return {ExpiryKind::At, value};
}

std::int64_t MillisecondsLeft(std::int64_t endMs, std::int64_t nowMs) {
    std::int64_t left = 0;
    if (!__builtin_sub_overflow(endMs, nowMs, &left)) return left;
    // The true difference does not fit: an end at the 64-bit maximum with now at -1 returns the
    // maximum, not a wrapped negative.
    return endMs > nowMs ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::string OleText(double ole) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, ole);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<double> ReadOleText(const std::string& text) {
    double value = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars also accepts "inf" and "nan", hence the finite check.
    if (text.empty() || error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool StartingIsBig(const std::string& lastShowText, double nowOle, int intervalHours) {
    if (lastShowText.empty()) return true;
    const auto last = ReadOleText(lastShowText);
    if (!last) return false;
    // OLE dates count days, so 0.25 is 6 hours and passes an interval of 4. The tolerance absorbs
    // rounding when exactly the interval has passed.
    return (nowOle - *last) * 24.0 >= static_cast<double>(intervalHours) - 1e-9;
}

int StartingIndex(int count, int drawn) {
    if (count <= 2) return 0;
    const int span = count - 1;   // 0 .. count - 2
    // The second modulo handles negative draws: count 5 and drawn -3 give -3, then 1.
    return ((drawn % span) + span) % span;
}

} // namespace offers
