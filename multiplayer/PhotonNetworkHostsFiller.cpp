#include "multiplayer/PhotonNetworkHostsFiller.h"

#include "engine/Transform.h"
#include "ui/BetterListScroll.h"

void PhotonNetworkHostsFiller::Drag(engine::Vector2 delta) {
    engine::Vector3 position = transform()->localPosition();
    const BetterListStep step = BetterListScroll(index, delta.y * uiScale.y + position.y, count, rowsCount, cellSize.y);
    index = step.index;
    position.y = step.y;
    transform()->SetLocalPosition(position);
    RefreshRows();
}

void PhotonNetworkHostsFiller::Scroll(float) {}

void PhotonNetworkHostsFiller::RefreshRows() {}
