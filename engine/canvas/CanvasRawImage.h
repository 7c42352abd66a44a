#pragma once
// A texture of the canvas model drawn over the rect through a window of its texture
// coordinates (uvRect; the whole texture by default); white when it has none.
#include <memory>

#include "engine/Rect.h"
#include "engine/canvas/Graphic.h"

namespace engine {

class Texture;

class CanvasRawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Draw(UIDrawList& list, const Matrix4x4& toScreen, float alpha) override;
};

} // namespace engine
