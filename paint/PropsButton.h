#pragma once
// A prop of the customisation editor. So far its display name and the applied purchase.
#include <string>

#include "engine/Behaviour.h"

class PropsButton : public engine::Behaviour {
public:
    PropsButton();
    PropsButton(const PropsButton& other);

    std::string propName;
    // The store's "OnBuyDone": the bought prop is put on (counted until fitting is built).
    void OnBuyDone();
    int buyDoneCount = 0;
};
