/*
 * Maps cell numbers to texture coordinates and reads a car's stored lock for the tint and the
 * camera's focus area. Tint and FollowLock both go through LockedByKey, so they follow the saved
 * value and not the entry's isLocked copy. Find walks the carousel's sorted children and returns
 * null when nothing matches.
 */
#include "garage/CarIconAtlas.h"

#include <vector>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformations.h"
#include "garage/DrawFocuseArea.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace CarIconAtlas {

void SetCell(UITextureDynamic* icon, int index, int columns, int rows) {
    if (!icon || columns <= 0 || rows <= 0 || index < 0) return;
    const int col = index % columns;
    const int row = index / columns;
    // Rows count from the top while v grows upwards, hence the flip. Index 6 in a 4 x 8 atlas is
    // column 2, row 1: u runs from 0.5 to 0.75 and v from 0.75 to 0.875.
    const float left = static_cast<float>(col) / static_cast<float>(columns);
    const float right = static_cast<float>(col + 1) / static_cast<float>(columns);
    const float bottom = static_cast<float>(rows - 1 - row) / static_cast<float>(rows);
    const float top = static_cast<float>(rows - row) / static_cast<float>(rows);
    icon->uv = {{right, top}, {right, bottom}, {left, bottom}, {left, top}};
    icon->Set();
}

bool LockedByKey(const CarInformations& car) { return PlayerPrefsWrapper::GetString(car.LockKey(), "true") == "true"; }

engine::Color Tint(const CarInformations& car, engine::Color grayColor) {
    return LockedByKey(car) ? grayColor : engine::Color::white();
}

CarInformations* Find(UIGridSelected* grid, const std::string& id, bool activeOnly) {
    if (!grid) {
        Debug::LogError("grid is null");
        return nullptr;
    }
    if (!grid->nodesParent) {
        Debug::LogError("grid.nodesParent is null");
        return nullptr;
    }
    // The sorted list may not have been built yet, and searching it empty would miss every car.
    if (grid->SortedChilds.empty()) grid->CalculatedSorted();
    const std::string wanted = ZDUtiles::ToLower(id);
    for (const auto& child : grid->SortedChilds) {
        if (!child) continue;
        if (activeOnly && !child->gameObject()->activeSelf()) continue;
        auto* car = child->gameObject()->GetComponent<CarInformations>();
        if (car && ZDUtiles::ToLower(car->carID) == wanted) return car;
    }
    return nullptr;
}

void FollowLock(const CarInformations& car) {
    CameraRotate* rig = CameraRotate::instance.get();
    DrawFocuseArea* focus = rig ? rig->focuserObject.get() : nullptr;
    if (!focus) return;
    if (LockedByKey(car)) focus->DisableFocus();
    else focus->EnableFocus();
}

} // namespace CarIconAtlas
