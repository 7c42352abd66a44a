/*
 * Turns a replay's raw values into row labels, giving an empty text or zero where a value cannot
 * be shown.
 */
#include "replay/ReplayRowTexts.h"

#include <cmath>
#include <cstdio>

#include "engine/WallClock.h"
#include "replay/GameSessionUtil.h"
#include "replay/SessionFlowActions.h"

namespace ReplayRowTexts {

namespace {
// The finite test comes first so that NaN and infinities never reach the conversion; a finite
// number outside its range fails there and also gives "".
std::string DatePart(double oaDate, const char* pattern) {
    engine::DateTime start;
    if (!std::isfinite(oaDate) || !engine::WallClock::TryFromOADate(oaDate, start)) return "";
    return start.ToString(pattern);
}
} // namespace

std::string ShortDate(double oaDate) { return DatePart(oaDate, "MM/dd/yyyy"); }

std::string ShortTime(double oaDate) { return DatePart(oaDate, "HH:mm"); }

std::string Period(int seconds) {
    std::string text = GameSessionUtil::SecondsToTimeString(seconds);
    if (seconds < 60) text += " sec";
    return text;
}

// 12 becomes "12.00 kb", and a non-finite size "0.00 kb". snprintf cuts an overlong number to fit
// the buffer.
std::string Kilobytes(double kilobytes) {
    if (!std::isfinite(kilobytes)) kilobytes = 0.0;
    char text[48];
    std::snprintf(text, sizeof text, "%.2f kb", kilobytes);
    return text;
}

std::string ModeName(GameSession::Mode mode) { return SessionInitializeAction::ModeName(static_cast<std::int32_t>(mode)); }

} // namespace ReplayRowTexts
