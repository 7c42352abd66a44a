#pragma once
// The theme's generated pictures: each a painter of its own size, rows from the top.
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace content::theme {

struct PictureSpec {
    std::string name;
    int width = 0, height = 0;
    int border = 0;   // the sliced border in pixels (0: not sliced)
    std::function<void(std::vector<engine::Color>& pixels, int w, int h)> paint;
    bool inAtlas = true;   // false: only the texture (pictures of dynamic picture widgets)
};

const std::vector<PictureSpec>& Pictures();

} // namespace content::theme
