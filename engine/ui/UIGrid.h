#pragma once
// Lays its children out in cells of a fixed size, in rows (Horizontal) or columns
// (Vertical), maxPerLine to a line (0: one line), from the top-left going right and down.
#include "engine/Behaviour.h"
#include "engine/Event.h"

namespace engine {

class UIGrid : public Behaviour {
public:
    enum class Arrangement { Horizontal, Vertical };
    Arrangement arrangement = Arrangement::Horizontal;
    int maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool repositionNow = false;
    bool sorted = false;          // by name
    bool hideInactive = true;     // inactive children take no cell
    Event<> onReposition;

    void Reposition();

    UIGrid() = default;
    UIGrid(const UIGrid& o)
        : Behaviour(o), arrangement(o.arrangement), maxPerLine(o.maxPerLine), cellWidth(o.cellWidth),
          cellHeight(o.cellHeight), repositionNow(o.repositionNow), sorted(o.sorted), hideInactive(o.hideInactive) {}

protected:
    void OnStart() override { Reposition(); }
    void OnFrame() override;
};

} // namespace engine
