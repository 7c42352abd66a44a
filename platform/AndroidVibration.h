#pragma once
// The Android vibration service as the engine's bridge to platform classes reaches it: the
// current activity (only on Android) hands out the "vibrator" system service. The stand-in's
// vibrator records every vibrate call in milliseconds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AndroidVibrator {
public:
    void vibrate(std::int64_t milliseconds) { calls_.push_back(milliseconds); }
    const std::vector<std::int64_t>& calls() const { return calls_; }

private:
    std::vector<std::int64_t> calls_;
};

class AndroidActivity {
public:
    // The running activity; null when the engine's platform is not Android.
    static AndroidActivity* current();
    // "vibrator" gives the device's vibrator; any other name none.
    std::shared_ptr<AndroidVibrator> getSystemService(const std::string& name);

    // Test side: the device's vibrator and how many services were asked for.
    static const std::shared_ptr<AndroidVibrator>& deviceVibrator();
    static int serviceRequests();
    static void ResetForTests();
};

} // namespace platform
