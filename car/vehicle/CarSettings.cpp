/*
 * Each frame cuts the driver's choices down to what the car has fitted, wraps the cycled modes
 * back into range and then writes the result to the controller. The order matters, because the
 * controller is fed from the corrected values. Those values also stay in the fields, where the
 * name getters read them. Without a controller the choices are still corrected but go nowhere.
 */
#include "car/vehicle/CarSettings.h"

#include <algorithm>

#include "car/vehicle/CarExternalInput.h"
#include "car/vehicle/UlvekCarControl.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

void CarSettings::OnStart() {
    m_Car = engine::Ref<UlvekCarControl>(GetComponent<UlvekCarControl>());
    m_ExternalInput = engine::Ref<CarExternalInput>(GetComponent<CarExternalInput>());
    if (m_ExternalInput) m_ExternalInput->SetEnabled(externalInput);
}

void CarSettings::OnFrame() {
    // Service mode leaves both the choices and the controller as the last normal frame set them.
    if (serviceMode) return;
    // An assist that is not fitted is cleared in the stored choice itself, so fitting it later
    // does not switch it back on.
    tc = tc && hasTC;
    abs = abs && hasABS;
    esp = esp && hasESP;

    if (hasTractionModes >= 3) hasTractionModes = 0;
    if (hasTractionModes == 0) {
        mainTractionAxle = std::clamp(mainTractionAxle, 0, 2);
        tractionAxle = mainTractionAxle;
    } else if (hasTractionModes == 1) {
        // Stepping the axle up by one toggles it: with main axle 1, a step to 2 stays at 2, and a
        // step to 3 returns to 1.
        if (tractionAxle >= 3) tractionAxle = mainTractionAxle;
        else if (tractionAxle != mainTractionAxle) tractionAxle = 2;
    } else if (hasTractionModes == 2) {
        if (tractionAxle >= 3) tractionAxle = 0;
        else if (tractionAxle < 0) tractionAxle = 2;
    }

    UlvekCarControl* car = m_Car.get();
    if (car) {
        car->autoMotorMax = tc && !bypassTC;
        car->autoBrakeMax = abs && !bypassABS;
        car->autoSteerLevel = esp ? espLevel : 0.0f;
        static constexpr float balance[] = {0.0f, 1.0f, 0.5f};
        static constexpr float force[] = {2.0f, 2.0f, 1.0f};
        // An axle outside the tables leaves the controller's last balance and force in place.
        if (tractionAxle >= 0 && tractionAxle <= 2) {
            car->motorBalance = balance[tractionAxle];
            car->motorForceFactor = force[tractionAxle];
        }
    }

    if (!hasVariableStabilizer) stabilizerMode = mainStabilizerMode;
    if (stabilizerMode < 0) stabilizerMode = 4;
    else if (stabilizerMode >= 5) stabilizerMode = 0;
    float level = 0.0f;
    switch (stabilizerMode) {
        // Auto picks by speed: 10 gives comfort. Without a controller or body the speed counts as
        // 0, which gives the off-road level.
        case 0: {
            engine::Rigidbody* rb = car ? car->rigidbody() : nullptr;
            const float speed = rb ? rb->velocity().magnitude() : 0.0f;
            level = speed < 3.25f ? STAB_OFFROAD : speed < 19.5f ? STAB_COMFORT : STAB_SPORT;
            break;
        }
        case 1: level = STAB_OFFROAD; break;
        case 2: level = STAB_COMFORT; break;
        case 3: level = STAB_SPORT; break;
        default: level = 0.0f; break;
    }
    if (car) car->antiRollLevel = level * stabilizerFactor;

    if (m_ExternalInput) m_ExternalInput->SetEnabled(externalInput);
    if (externalInput && car) car->readUserInput = false;
}

std::string CarSettings::getStabilizerModeStr() const {
    if (stabilizerFactor == 0.0f) return "none";
    switch (stabilizerMode) {
        case 0: {
            // Auto stores no choice of its own, so the name is read back from the level: 0.4 at
            // factor 0.5 gives 0.8, which is Comfort.
            const float r = m_Car ? m_Car->antiRollLevel / stabilizerFactor : 0.0f;
            if (r < STAB_OFFROAD) return "none";
            if (r < STAB_COMFORT) return "Offroad";
            if (r < STAB_SPORT) return "Comfort";
            return "Sport";
        }
        case 1: return "Offroad";
        case 2: return "Comfort";
        case 3: return "Sport";
        default: return "none";
    }
}

std::string CarSettings::getStabilizerModeShortStr() const {
    if (stabilizerFactor == 0.0f) return "none";
    switch (stabilizerMode) {
        case 0: return "AUTO";
        case 1: return "offroad";
        case 2: return "comfort";
        case 3: return "sport";
        default: return "none";
    }
}

std::string CarSettings::getTractionAxleStr() const {
    switch (tractionAxle) {
        case 0: return "front";
        case 1: return "rear";
        case 2: return "4x4";
        default: return "?";
    }
}

void CarSettings::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(m_Car);
    map.Remap(m_ExternalInput);
}
