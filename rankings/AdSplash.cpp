#include "rankings/AdSplash.h"

#include "core/Debug.h"

void AdSplash::Setup(const std::shared_ptr<AdInfo>& ad) {
    if (!ad) {
        Debug::LogException("ArgumentNullException: ad");
        return;
    }
    adInfo = ad;
    if (adInfo->displayTime <= 1) adInfo->displayTime = 4;
}
