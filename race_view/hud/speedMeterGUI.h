#pragma once
// A car's dial: two rpm bars, the speed and rpm counters and two needles, redrawn each frame
// from the values its feeder writes.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"

class progressBarGUI;
class speedoCounterGUI;
class rpmCounterGUI;
namespace engine { class Transform; }

struct speedMeterObjects {
    engine::Ref<progressBarGUI> leftRPMBar, rightRPMBar;
    engine::Ref<speedoCounterGUI> speedCounter;
    engine::Ref<rpmCounterGUI> rpmCounter;
    engine::Ref<engine::Transform> rpmNeedle, speedNeedle;
};

class speedMeterGUI : public engine::Behaviour {
public:
    int rpmValue = 0;
    int maxRpmLimit = 100;
    float minRpmAngle = 75.0f;
    float maxRpmAngle = 275.0f;
    int speedValue = 0;
    int maxSpeedLimit = 999;
    float minSpeedAngle = 75.0f;
    float maxSpeedAngle = 275.0f;
    speedMeterObjects objects;

    // The needle's turn for a value of a limit (value / limit as reals, within 0..1).
    static float NeedleAngle(int value, int limit, float minAngle, float maxAngle);
    void Redraw();

protected:
    void OnFrame() override { Redraw(); }
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // A needle's last turn and the rotation it makes (the same bits again for the same angle).
    struct NeedleTurn {
        std::uint32_t angleBits = 0;
        bool known = false;
        engine::Quaternion rotation;
    };
    static engine::Quaternion NeedleRotation(float angle, NeedleTurn& last);
    NeedleTurn rpmTurn_, speedTurn_;
};
