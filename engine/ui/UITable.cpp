/*
 * Places the children of a table in a grid in two passes: the first measures every child and finds
 * the largest size per column and row, the second sets positions from those sizes. It runs at
 * start, on a direct call, or in the late frame after repositionNow was set.
 */
#include "engine/ui/UITable.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIMath.h"

namespace engine {
void UITable::OnLateFrame() {
    if (repositionNow) Reposition();
}

void UITable::Reposition() {
    // Cleared before the event is raised, so a handler that sets it again gets another layout in a
    // later late frame.
    repositionNow = false;
    auto list = UIMath::LayoutChildren(transform(), hideInactive, sorted);
    if (list.empty()) {
        onReposition.Raise();
        return;
    }
    const int count = static_cast<int>(list.size());
    const int cols = columns > 0 ? columns : count;
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + cols - 1) / cols;
    std::vector<Bounds> bounds(list.size());
    std::vector<float> colWidth(cols, 0.0f), rowHeight(rows, 0.0f);
    for (int i = 0; i < count; ++i) {
        Transform* c = list[i];
        Bounds b = UIMath::CalculateRelativeWidgetBounds(c, c);
        Vector3 s = c->localScale();
        // The bounds are in the child's own space; its scale brings them into the table's, where
        // cells are measured.
        b.SetMinMax(Vector3::Scale(b.min(), s), Vector3::Scale(b.max(), s));
        bounds[i] = b;
        colWidth[i % cols] = std::max(colWidth[i % cols], b.size().x);
        rowHeight[i / cols] = std::max(rowHeight[i / cols], b.size().y);
    }
    float yOffset = 0.0f;
    for (int r = 0; r < rows; ++r) {
        float xOffset = 0.0f;
        for (int col = 0; col < cols; ++col) {
            int i = r * cols + col;
            if (i >= count) break;
            Transform* c = list[i];
            const Bounds& b = bounds[i];
            Vector3 p = c->localPosition();
            // The child's bounds start at its cell's corner plus the padding.
            p.x = xOffset + padding.x - b.min().x;
            // Going down, the top edge is aligned: yOffset 40, padding 2 and max y 10 give -52, so
            // the top lands at -42.
            if (direction == Direction::Down) p.y = -(yOffset + padding.y) - b.max().y;
            else p.y = yOffset + padding.y - b.min().y;
            c->SetLocalPosition(p);
            xOffset += colWidth[col] + padding.x * 2.0f;
        }
        yOffset += rowHeight[r] + padding.y * 2.0f;
    }
    onReposition.Raise();
}

} // namespace engine
