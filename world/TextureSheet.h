#pragma once
// Frame rectangles of a texture sheet: frames run left to right, then top to bottom.
#include "engine/Vector2.h"

struct SheetFrame {
    engine::Vector2 offset;
    engine::Vector2 scale;
};

// Frame i of a sheet of cx columns and cy rows; both must be above 0.
SheetFrame SheetFrameRect(int i, int cx, int cy);
// True when both counts are above 0; otherwise logs once per owner ("warned" keeps it).
bool SheetUsable(int cx, int cy, const char* owner, bool& warned);
