#pragma once
// Something a canvas draws in its rect: a colour and whether it catches pointer rays.
// Adding a graphic adds a CanvasRenderer to its object.
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Vector2.h"

namespace engine {

class UIDrawList;
class RectTransform;
struct Matrix4x4;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // A local point moved so that it falls on a whole screen pixel.
    Vector2 PixelAdjustPoint(Vector2 local) const;
    // Adds the graphic's quads in screen pixels; alpha is the inherited alpha.
    virtual void Draw(UIDrawList& list, const Matrix4x4& toScreen, float alpha) = 0;

protected:
    void OnCreate() override;
    // Quad of a local rect (and its uv) through toScreen, in the draw list's order.
    static void AddLocalQuad(UIDrawList& list, const Matrix4x4& toScreen, float x0, float y0, float x1, float y1,
                             float u0, float v0, float u1, float v1, Color32 colour);
    static Color32 Tinted(Color colour, float alpha);
};

} // namespace engine
