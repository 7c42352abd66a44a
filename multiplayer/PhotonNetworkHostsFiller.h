#pragma once
// The online room list's scrolling: drags step its rows as the virtualised lists do; the room
// rows themselves come with the room browser.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"

class PhotonNetworkHostsFiller : public engine::Behaviour {
public:
    int index = 0;                     // first room row shown
    int count = 0;                     // rooms listed
    int rowsCount = 5;                 // rows visible at once
    engine::Vector2 cellSize;          // only the height is used
    engine::Vector2 uiScale{1.0f, 1.0f};

    void Drag(engine::Vector2 delta);
    void Scroll(float value);
    // Fills the room rows from index on.
    void RefreshRows();
};
