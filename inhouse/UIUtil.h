#pragma once
// Static toolbox for the canvas model: graphic alpha, world to canvas coordinates, text
// measuring and alignment, rich-text styling, screen rectangles, raw-image aspect windows,
// and texts set through their localizer when they have one.
#include <string>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/GlyphProvider.h"

namespace engine {
class Camera;
class Canvas;
class CanvasRawImage;
class CanvasText;
class Component;
class Font;
class GameObject;
class Graphic;
class RectTransform;
class Transform;
}

namespace QVStandardExt {

class UIUtil {
public:
    static float GetAlpha(const engine::Graphic* graphic);
    static void SetAlpha(engine::Graphic* graphic, float alpha);

    // Relative to the canvas's pivot, in canvas units.
    static engine::Vector2 WorldToCanvasPosition(const engine::Canvas* canvas, const engine::Camera* camera,
                                                 engine::Vector3 position);

    // Advances of the characters the font has (others add 0).
    static float GetTextWidth(const std::string& text, engine::Font* font, int size, engine::FontStyle style);
    // (widest line + 4, sum of (line height + 4)); lines split at CR LF, CR or LF; a missing
    // character is 10 wide.
    static engine::Vector2 GetTextSize(const std::string& text, engine::Font* font, int size, engine::FontStyle style);

    static void RightAlightText(engine::CanvasText* text);
    static void LeftAlightText(engine::CanvasText* text);

    static bool IsPointerOverGameObject();

    static std::string Styling(const std::string& text, engine::FontStyle fontStyle);
    static std::string Styling(const std::string& text, bool bold, bool italic);
    static std::string Styling(const std::string& text, engine::Color colour, bool bold, bool italic);

    static void SetFadeEnable(engine::GameObject* object, bool enabled);
    static void SetFadeEnable(engine::Transform* transform, bool enabled);
    static void SetPanelAlpha(engine::GameObject* object, float alpha);
    static void SetPanelAlpha(engine::Transform* transform, float alpha);

    // Through the object's localizer when it has one: a localisable value becomes its key,
    // any other value is written into the text as it is.
    static void SetText(engine::CanvasText* text, const std::string& value);
    static void SetTextValue(engine::CanvasText* text, const std::string& value) { SetText(text, value); }

    static void FlipAnchorHorizontaly(engine::RectTransform* rect);

    // Screen pixels from the top-left corner.
    static engine::Rect GetScreenRect(const engine::RectTransform* rect);
    static engine::Rect GetScreenRect(const engine::Component* component);

    // A centred window of the texture with the given aspect ratio. No texture, a texture
    // with a zero side or a ratio that is not finite logs and changes nothing.
    static void SetUVRectAscpectRatio(engine::CanvasRawImage* rawImage, float aspectRatio);
};

} // namespace QVStandardExt
