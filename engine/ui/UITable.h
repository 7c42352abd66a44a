#pragma once
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Vector2.h"

namespace engine {

// Lays out children of any size: columns (0: one row) with each column as wide and each
// row as tall as its largest child, padding around every cell, rows going down (or up).
class UITable : public Behaviour {
public:
    enum class Direction { Down, Up };
    int columns = 0;
    Direction direction = Direction::Down;
    Vector2 padding;
    bool sorted = false;
    bool hideInactive = true;
    bool repositionNow = false;
    Event<> onReposition;

    void Reposition();

    UITable() = default;
    UITable(const UITable& o)
        : Behaviour(o), columns(o.columns), direction(o.direction), padding(o.padding), sorted(o.sorted),
          hideInactive(o.hideInactive), repositionNow(o.repositionNow) {}

protected:
    void OnStart() override { Reposition(); }
    void OnLateFrame() override;
};

} // namespace engine
