#pragma once
// A picture of the canvas model: a texture (white when none) stretched over the rect, or
// Filled: cropped along one direction by fillAmount, the texture cropped with it. A sprite,
// when set, gives the texture and its window in place of texture.
#include <memory>

#include "engine/canvas/Graphic.h"

namespace engine {

class Sprite;
class Texture;

class CanvasImage : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    std::shared_ptr<Texture> texture;
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;          // 0: left or bottom, 1: right or top
    float fillAmount = 1.0f;     // 0..1, used when Filled

    void Draw(UIDrawList& list, const Matrix4x4& toScreen, float alpha) override;
};

} // namespace engine
