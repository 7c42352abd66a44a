#pragma once
// The free-NOS dialog: a NOS video, or a share of the free-NOS link (recorded at once).
#include "engine/Behaviour.h"

class FreeNosMessage : public engine::Behaviour {
public:
    static constexpr const char* kProductKey = "jqs_nos_5";

    FreeNosMessage();
    void OnWatchAdClicked();
    void OnShareClicked();
    void OnCloseClicked();
};
