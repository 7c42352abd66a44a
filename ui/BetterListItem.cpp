/*
 * Records a row's full scale once, then flattens its height to zero.
 */
#include "ui/BetterListItem.h"

#include "engine/Transform.h"

void BetterListItem::OnCreated() {
    // A second run would record the flattened height as the full one.
    if (inited) return;
    inited = true;
    targetScale = transform()->localScale();
    engine::Vector3 collapsed = targetScale;
    collapsed.y = 0.0f;
    transform()->SetLocalScale(collapsed);
}
