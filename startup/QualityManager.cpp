#include "startup/QualityManager.h"

const std::string QualityManager::gui_theme_reselution = "HD";
int QualityManager::DeviceQuality = 150;
