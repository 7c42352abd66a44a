#pragma once
// Places an interface element for the screen's aspect. So far only its fit notification.
#include "engine/Behaviour.h"
#include "engine/Event.h"

class UILayout : public engine::Behaviour {
public:
    UILayout();
    UILayout(const UILayout& o) : Behaviour(o) {}

    // Told the aspect of the authored layout that matched the screen.
    engine::Event<float> onLayoutChanged;

    // Receiver of the message of the same name, so that message always has one here.
    void OnLayoutChanged(float aspect) {}

    // Re-applies the placement; counted until placements are stored.
    void fix() { ++fixCount; }
    int fixCount = 0;
};
