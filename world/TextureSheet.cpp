/*
 * Computes where one frame of a texture sheet lies in texture coordinates, and checks the grid
 * first: SheetFrameRect divides by both counts, so SheetUsable has to pass before it.
 */
#include "world/TextureSheet.h"

#include <string>

#include "core/Debug.h"

SheetFrame SheetFrameRect(int i, int cx, int cy) {
    const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
    // In a 4 x 2 sheet, frame 5 is column 1, row 1: offset (0.25, 0).
    return {engine::Vector2(static_cast<float>(i % cx) / fx, 1.0f - 1.0f / fy - static_cast<float>(i / cx) / fy),
            engine::Vector2(1.0f / fx, 1.0f / fy)};
}

bool SheetUsable(int cx, int cy, const char* owner, bool& warned) {
    if (cx > 0 && cy > 0) return true;
    if (!warned) Debug::LogError(std::string(owner) + " : sheet needs at least one column and row, has " +
                                 std::to_string(cx) + " x " + std::to_string(cy));
    warned = true;
    return false;
}
