#pragma once
// The built-in table of device scores by model name.
#include <string>
#include <unordered_map>

class QualityManagerDB {
public:
    QualityManagerDB();
    std::unordered_map<std::string, int> devicesQuality;
    // The model's score, or 0.
    int GetDeviceQuality(const std::string& model) const;
};
