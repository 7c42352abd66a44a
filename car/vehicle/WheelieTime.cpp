/*
 * Moves the current wheelie counters into the totals when the final score is asked for.
 */
#include "car/vehicle/WheelieTime.h"

#include "car/vehicle/CarControl.h"
#include "session/GameSession.h"

void WheelieTime::OnStart() {
    if (!carControl) carControl = engine::Ref<CarControl>(GetComponent<CarControl>());
    if (!session) session = GameSession::Instance;
}

float WheelieTime::getFinalScore() {
    totalFrontWheelie += currentFrontWheelie;
    totalRearWheelie += currentRearWheelie;
    totalSideWheelie += currentSideWheelie;
    // Cleared after adding, so a second call does not count them twice.
    currentFrontWheelie = currentRearWheelie = currentSideWheelie = 0.0f;
    return totalFrontWheelie + totalRearWheelie + totalSideWheelie;
}
