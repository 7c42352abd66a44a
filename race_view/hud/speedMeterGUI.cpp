/*
 * Clamps the rpm and speed written from outside to their limits and hands them to the bars,
 * counters and needles, any of which may be unset. A needle's angle runs linearly between its two
 * end angles, and its rotation is computed again only when that angle changes.
 */
#include "race_view/hud/speedMeterGUI.h"

#include <algorithm>
#include <bit>

#include "engine/Transform.h"
#include "race_view/hud/DigitCounterGUI.h"
#include "race_view/hud/progressBarGUI.h"

// With the default angles 75 and 275, rpm 50 of 100 gives a share of 0.5 and so 175 degrees. A
// limit of zero or less gives minAngle and avoids the division.
float speedMeterGUI::NeedleAngle(int value, int limit, float minAngle, float maxAngle) {
    const float share = limit > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(limit), 0.0f, 1.0f) : 0.0f;
    return minAngle + share * (maxAngle - minAngle);
}

engine::Quaternion speedMeterGUI::NeedleRotation(float angle, NeedleTurn& last) {
    const auto bits = std::bit_cast<std::uint32_t>(angle);
    // The known flag is needed because zero bits are also the real angle 0, which would otherwise
    // match a turn never computed.
    if (!last.known || last.angleBits != bits) last = {bits, true, engine::Quaternion::Euler(engine::Vector3(0.0f, 180.0f, angle))};
    return last.rotation;
}

void speedMeterGUI::Redraw() {
    // Raising a negative limit to 0 keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow.
    rpmValue = std::clamp(rpmValue, 0, std::max(0, maxRpmLimit));
    speedValue = std::clamp(speedValue, 0, std::max(0, maxSpeedLimit));
    for (progressBarGUI* bar : {objects.leftRPMBar.get(), objects.rightRPMBar.get()}) {
        // Only the number is handed over; the bar recolours in its own Redraw, which holds it to
        // 0..100.
        if (bar) bar->progress = rpmValue;
    }
    if (objects.speedCounter) objects.speedCounter->speedValue = speedValue;
    // The counter gets hundreds: an rpmValue of 45 reaches it as 4500.
    if (objects.rpmCounter) objects.rpmCounter->rpmValue = rpmValue * 100;
    if (objects.rpmNeedle) {
        objects.rpmNeedle->SetLocalRotation(NeedleRotation(NeedleAngle(rpmValue, maxRpmLimit, minRpmAngle, maxRpmAngle), rpmTurn_));
    }
    if (objects.speedNeedle) {
        objects.speedNeedle->SetLocalRotation(
            NeedleRotation(NeedleAngle(speedValue, maxSpeedLimit, minSpeedAngle, maxSpeedAngle), speedTurn_));
    }
}

void speedMeterGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(objects.leftRPMBar);
    map.Remap(objects.rightRPMBar);
    map.Remap(objects.speedCounter);
    map.Remap(objects.rpmCounter);
    map.Remap(objects.rpmNeedle);
    map.Remap(objects.speedNeedle);
}
