#pragma once
// Device quality. So far only the interface themes' resolution folder; the start-up work
// completes the class.
#include <string>

class QualityManager {
public:
    // The resolution folder of interface themes (paths under "theme1/HD"); nothing changes it.
    static const std::string gui_theme_reselution;
    // The device's quality score: 150 and up high, 100 to 149 medium, below 100 low.
    static int DeviceQuality;
};
