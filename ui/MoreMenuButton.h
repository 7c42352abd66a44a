#pragma once
// Opens the about page over the garage (once), records the visit and uploads the journal.
#include "engine/Behaviour.h"

class MoreMenuButton : public engine::Behaviour {
public:
    static constexpr const char* kScreen = "AboutPage";
    static constexpr float kBlockSeconds = 1000.0f;

    MoreMenuButton();
    MoreMenuButton(const MoreMenuButton&) = default;
    void OnClick();
};
