#pragma once
// Car icons: the atlas cell of a car, the locked tint and the lookup of a car's catalogue
// entry among a carousel's children.
#include <string>

#include "engine/Color.h"

class CarInformations;
class UIGridSelected;
class UITextureDynamic;

namespace CarIconAtlas {

// Cell index of a columns x rows atlas, counted from the top left, on the icon's four points.
void SetCell(UITextureDynamic* icon, int index, int columns, int rows);
// Whether the car's lock key reads "true" (absent reads "true").
bool LockedByKey(const CarInformations& car);
// grayColor when locked, else white.
engine::Color Tint(const CarInformations& car, engine::Color grayColor);
// The first child of the carousel's sorted children whose entry's carID equals id ignoring
// case; activeOnly skips switched-off entries. Logs "grid is null" / "grid.nodesParent is null".
CarInformations* Find(UIGridSelected* grid, const std::string& id, bool activeOnly);
// The focus hot-spot follows the car's lock: off for a locked car, on otherwise.
void FollowLock(const CarInformations& car);

} // namespace CarIconAtlas
