/*
 * Finds which axis or button the player moves and binds it to a slot. SetInput clears the recorded
 * ranges and starts a routine that calls ScanInput about every 0.1 seconds; a pass either reports
 * an id whose range has widened or takes another sample. The scan ends at the first find or after
 * about 7 seconds.
 */
#include "car/wheel_device/InputScan.h"

#include "car/wheel_device/WheelInput.h"
#include "engine/Time.h"

namespace {
constexpr int kFirstAxis = 100, kLastAxis = 124, kLastButton = 24;
constexpr float kSwing = 10000.0f;
constexpr float kScanSeconds = 7.0f;
} // namespace

void InputScan::SetInput(GameOptions::InputType slot) {
    scanInputMin.clear();
    scanInputMax.clear();
    StartRoutine(WaitForInput(slot));
}

engine::Routine InputScan::WaitForInput(GameOptions::InputType slot) {
    const float start = engine::Time::time();
    for (;;) {
        const int found = ScanInput(slot);
        if (found != -1) {
            if (dinput) dinput->SetMapValue(WheelInput::currentDeviceID(), slot, found);
            break;
        }
        co_await engine::WaitForSeconds(0.1f);
        if (engine::Time::time() - start >= kScanSeconds) break;
    }
    scanType = GameOptions::InputType::None;
}

int InputScan::ScanInput(GameOptions::InputType slot) {
    if (slot == scanType && scanCount > 3) {
        int found = -1;
        for (int id = kFirstAxis; id <= kLastAxis; ++id) {
            // An axis must travel more than 10000, so jitter is ignored: 0 to 12000 counts, 0 to
            // 9000 does not.
            if (scanInputMax.count(id) && Abs(scanInputMax[id] - scanInputMin[id]) > kSwing) found = id;
        }
        for (int id = 0; id <= kLastButton; ++id) {
            // Runs after the axes and overwrites found, so a button wins over an axis, and the
            // highest id wins among several buttons.
            if (scanInputMax.count(id) && scanInputMax[id] != scanInputMin[id]) found = id;
        }
        if (found != -1) return found;
    } else if (slot != scanType) {
        scanType = slot;
    }
    const int index = WheelInput::currentDeviceID();
    for (int id = kFirstAxis; id <= kLastAxis; ++id) Sample(id, dinput ? dinput->getAnalogue(index, id) : 0.0f);
    for (int id = 0; id <= kLastButton; ++id) Sample(id, dinput && dinput->getButton(index, id) ? -1.0f : 0.0f);
    ++scanCount;
    return -1;
}

void InputScan::Sample(int inputId, float value) {
    auto min = scanInputMin.find(inputId);
    if (min == scanInputMin.end()) {
        // The first value sets both ends, so a button already held shows no change until released.
        scanInputMin[inputId] = value;
        scanInputMax[inputId] = value;
        return;
    }
    if (value < min->second) min->second = value;
    float& max = scanInputMax[inputId];
    if (value > max) max = value;
}
