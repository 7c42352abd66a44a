#pragma once
// A long vertical list shown with a few fixed rows: drags shift the row container by less
// than a row, every whole row crossed moves the first-visible index, and the owner is told
// ("UpdateItems" with the index) to refill its rows from there.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class BetterList : public engine::Behaviour {
public:
    int index = 0;                     // first entry scrolled to
    int count = 100;                   // entries
    int rowsCount = 5;                 // rows visible at once
    engine::Vector2 cellSize;          // only the height is used
    engine::Vector2 uiScale{1.0f, 1.0f};
    engine::Ref<engine::GameObject> UpdateItemsTarget;

    // New entry count; re-clamps and asks the owner to refill.
    void DoFilling(int totalItems);
    void Drag(engine::Vector2 delta);
    void Scroll(float value);

    void RemapReferences(const engine::ReferenceMap& map) override;
};
