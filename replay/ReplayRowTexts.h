#pragma once
// The texts a replay row shows: the session start's short date and time (as recorded, no zone
// conversion), the length ("1:15", or "0:45 sec" under a minute), the size in kilobytes and
// the mode's name.
#include <string>

#include "session/GameSession.h"

namespace ReplayRowTexts {

// "MM/dd/yyyy" of an OLE-automation date; "" when it is not one.
std::string ShortDate(double oaDate);
// "HH:mm" of an OLE-automation date; "" when it is not one.
std::string ShortTime(double oaDate);
// Minutes and seconds of a length in seconds, " sec" after it under a minute.
std::string Period(int seconds);
// Kilobytes with two decimals and " kb".
std::string Kilobytes(double kilobytes);
// The mode's name ("SingleFree").
std::string ModeName(GameSession::Mode mode);

} // namespace ReplayRowTexts
