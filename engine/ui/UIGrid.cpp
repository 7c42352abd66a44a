/*
 * Places the children cell by cell, at start, on request, or on the next frame after repositionNow
 * is set, keeping each child's z.
 */
#include "engine/ui/UIGrid.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIMath.h"

namespace engine {
void UIGrid::OnFrame() {
    if (repositionNow) Reposition();
}

void UIGrid::Reposition() {
    repositionNow = false;
    int x = 0, y = 0;
    for (Transform* c : UIMath::LayoutChildren(transform(), hideInactive, sorted)) {
        float z = c->localPosition().z;
        Vector3 p = arrangement == Arrangement::Horizontal ? Vector3(cellWidth * x, -cellHeight * y, z)
                                                           : Vector3(cellWidth * y, -cellHeight * x, z);
        c->SetLocalPosition(p);
        // With maxPerLine 3, the fifth child gets x = 1, y = 1: (cellWidth, -cellHeight) in either
        // arrangement.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    onReposition.Raise();
}

} // namespace engine
