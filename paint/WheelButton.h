#pragma once
// A wheel of the customisation editor. So far its display name and the applied purchase.
#include <string>

#include "engine/Behaviour.h"

class WheelButton : public engine::Behaviour {
public:
    WheelButton();
    WheelButton(const WheelButton& other);

    std::string WheelName;
    // The store's "OnBuyDone": the bought wheel is fitted (counted until fitting is built).
    void OnBuyDone();
    int buyDoneCount = 0;
};
