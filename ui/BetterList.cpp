/*
 * Turns drags into a container offset and a first-row index. Drag adds the scaled movement, lets
 * BetterListScroll step and clamp both values, moves the container, then messages the owner to
 * refill.
 */
#include "ui/BetterList.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/BetterListScroll.h"

void BetterList::DoFilling(int totalItems) {
    count = totalItems;
    // A zero drag still runs the clamp: with 5 rows, index 40 becomes 3 when the count falls to 8.
    Drag(engine::Vector2(0.0f, 0.0f));
}

void BetterList::Drag(engine::Vector2 delta) {
    engine::Vector3 position = transform()->localPosition();
    const float y = delta.y * uiScale.y + position.y;
    // With cells 100 high, 20 entries, 5 rows and index 3, a y of 120 gives index 4 and y 20.
    const BetterListStep step = BetterListScroll(index, y, count, rowsCount, cellSize.y);
    index = step.index;
    position.y = step.y;
    transform()->SetLocalPosition(position);
    if (!UpdateItemsTarget) {
        Debug::LogError("BetterList : no UpdateItemsTarget", gameObject());
        return;
    }
    UpdateItemsTarget->SendMessage("UpdateItems", engine::Value(index), engine::SendMessageOptions::RequireReceiver);
}

void BetterList::Scroll(float) {}

void BetterList::RemapReferences(const engine::ReferenceMap& map) { map.Remap(UpdateItemsTarget); }
