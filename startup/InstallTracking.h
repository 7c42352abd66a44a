#pragma once
// Posts the device's advertising identifier with the device and player identities to the
// advertising server on every start. Kept across scene loads.
#include <string>

#include "engine/Behaviour.h"

class InstallTracking : public engine::Behaviour {
public:
    std::string advertisingID;
    bool isLimitAdTrackingEnabled = false;   // carries the platform's tracking-enabled flag

    void GetAdvertisingID();
    void AdvertisingIdentifierCallback(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMsg);
    engine::Routine Upload();

protected:
    void OnStart() override;
};
