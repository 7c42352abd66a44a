#include "race_view/hud/speedMeterGUI.h"

#include <algorithm>

#include "engine/Transform.h"
#include "race_view/hud/DigitCounterGUI.h"
#include "race_view/hud/progressBarGUI.h"

float speedMeterGUI::NeedleAngle(int value, int limit, float minAngle, float maxAngle) {
    const float share = limit > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(limit), 0.0f, 1.0f) : 0.0f;
    return minAngle + share * (maxAngle - minAngle);
}

void speedMeterGUI::Redraw() {
    rpmValue = std::clamp(rpmValue, 0, std::max(0, maxRpmLimit));
    speedValue = std::clamp(speedValue, 0, std::max(0, maxSpeedLimit));
    for (progressBarGUI* bar : {objects.leftRPMBar.get(), objects.rightRPMBar.get()}) {
        if (bar) bar->progress = rpmValue;
    }
    if (objects.speedCounter) objects.speedCounter->speedValue = speedValue;
    if (objects.rpmCounter) objects.rpmCounter->rpmValue = rpmValue * 100;
    if (objects.rpmNeedle) {
        objects.rpmNeedle->SetLocalEulerAngles({0.0f, 180.0f, NeedleAngle(rpmValue, maxRpmLimit, minRpmAngle, maxRpmAngle)});
    }
    if (objects.speedNeedle) {
        objects.speedNeedle->SetLocalEulerAngles(
            {0.0f, 180.0f, NeedleAngle(speedValue, maxSpeedLimit, minSpeedAngle, maxSpeedAngle)});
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
