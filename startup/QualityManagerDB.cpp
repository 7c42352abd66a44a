/*
 * Fills a hash map of scores in the constructor and looks them up by exact model name.
 */
#include "startup/QualityManagerDB.h"

QualityManagerDB::QualityManagerDB() {
    devicesQuality.reserve(1000);
    devicesQuality["Intel(R) Core(TM) i7-3960X CPU @ 3.30GHz (16301 MB)"] = 100;   // a development desktop
}

int QualityManagerDB::GetDeviceQuality(const std::string& model) const {
    auto it = devicesQuality.find(model);
    return it == devicesQuality.end() ? 0 : it->second;
}
