#pragma once
// Looks of the immediate-mode GUI: what a control shows (GUIContent), how it is drawn per
// state (GUIStyle) and the set of styles in use (GUISkin).
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/RectOffset.h"
#include "engine/canvas/TextAnchor.h"
#include "engine/ui/GlyphProvider.h"

namespace engine {

class Font;
class Texture;

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

struct GUIContent {
    std::string text;
    std::shared_ptr<Texture> image;
    std::string tooltip;
    GUIContent() = default;
    GUIContent(std::string t) : text(std::move(t)) {}
    GUIContent(const char* t) : text(t) {}
    GUIContent(std::shared_ptr<Texture> img) : image(std::move(img)) {}
};

struct GUIStyleState {
    std::shared_ptr<Texture> background;
    Color textColor = Color::white();
    Color backgroundColor = Color::clear();   // flat fill used when there is no background picture
};

class GUIStyle {
public:
    GUIStyle() = default;
    explicit GUIStyle(std::string n) : name(std::move(n)) {}

    std::string name;
    GUIStyleState normal, hover, active, focused, onNormal, onHover, onActive;
    RectOffset border, padding, margin;
    std::shared_ptr<Font> font;      // the skin's (else the engine's) font when unset
    int fontSize = 0;                // 0: 14
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    bool clipping = true;
    Vector2 contentOffset;
    float fixedWidth = 0.0f, fixedHeight = 0.0f;

    // Size of content in this style (padding included); height with word wrap at a width.
    Vector2 CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    int effectiveFontSize() const { return fontSize > 0 ? fontSize : 14; }

    static GUIStyle& none();
};

class GUISkin {
public:
    GUISkin();
    std::shared_ptr<Font> font;
    GUIStyle box, button, toggle, label, textField, textArea, window, horizontalSlider, horizontalSliderThumb,
        verticalSlider, verticalSliderThumb, verticalScrollbar, verticalScrollbarThumb, scrollView;
    static GUISkin& Default();
};

} // namespace engine
