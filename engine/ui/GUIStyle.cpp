/*
 * Builds the built-in skin and measures content for layout. The skin constructor gives every
 * control flat fill colours per state, then derives the related styles by copying ones already
 * filled in, so the order of its statements matters. Sizes come from ImmediateGui's text measuring
 * plus the style's padding, with fixed sizes taking precedence.
 */
#include "engine/ui/GUIStyle.h"

#include "engine/ui/ImmediateGui.h"

namespace engine {

// Measures the text unwrapped, even for a style with wordWrap, and ignores the content's image. A
// fixed size replaces the padded one instead of adding to it: the slider thumb, with fixedWidth
// 10, is 10 wide whatever its text.
Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    Vector2 text = ImmediateGui::MeasureText(*this, content.text, 0.0f);
    Vector2 size(text.x + padding.horizontal(), text.y + padding.vertical());
    if (fixedWidth > 0.0f) size.x = fixedWidth;
    if (fixedHeight > 0.0f) size.y = fixedHeight;
    return size;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
    if (fixedHeight > 0.0f) return fixedHeight;
    // Zero turns wrapping off in MeasureText. A width smaller than the padding gives a negative
    // value here, which also measures unwrapped.
    float inner = wordWrap ? width - padding.horizontal() : 0.0f;
    return ImmediateGui::MeasureText(*this, content.text, inner).y + padding.vertical();
}

GUIStyle& GUIStyle::none() {
    static GUIStyle s("none");
    return s;
}

GUISkin::GUISkin() {
    // Fills all seven states from three colours. Focused shares the hover fill, and the three "on"
    // states share the active fill, so a switched-on control keeps its pressed look whether or not
    // the mouse is over it.
    auto flat = [](GUIStyle& s, Color normal, Color hover, Color active, RectOffset pad, TextAnchor align) {
        s.normal.backgroundColor = normal;
        s.hover.backgroundColor = hover;
        s.active.backgroundColor = active;
        s.focused.backgroundColor = hover;
        s.onNormal.backgroundColor = active;
        s.onHover.backgroundColor = active;
        s.onActive.backgroundColor = active;
        s.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
        s.hover.textColor = Color::white();
        s.active.textColor = Color::white();
        s.focused.textColor = Color::white();
        s.onNormal.textColor = Color::white();
        s.onHover.textColor = Color::white();
        s.onActive.textColor = Color::white();
        s.padding = pad;
        s.alignment = align;
    };
    flat(box, Color(0.1f, 0.1f, 0.1f, 0.7f), Color(0.1f, 0.1f, 0.1f, 0.7f), Color(0.1f, 0.1f, 0.1f, 0.7f), {4, 4, 4, 4},
         TextAnchor::UpperCenter);
    box.name = "box";
    flat(button, Color(0.3f, 0.3f, 0.3f, 0.9f), Color(0.4f, 0.4f, 0.4f, 0.9f), Color(0.2f, 0.2f, 0.2f, 1.0f), {6, 6, 3, 3},
         TextAnchor::MiddleCenter);
    button.name = "button";
    flat(toggle, Color(0.25f, 0.25f, 0.25f, 0.9f), Color(0.35f, 0.35f, 0.35f, 0.9f), Color(0.2f, 0.5f, 0.8f, 1.0f),
         {18, 3, 3, 3}, TextAnchor::MiddleLeft);
    toggle.name = "toggle";
    flat(label, Color::clear(), Color::clear(), Color::clear(), {3, 3, 3, 3}, TextAnchor::UpperLeft);
    label.name = "label";
    label.wordWrap = true;
    flat(textField, Color(0.05f, 0.05f, 0.05f, 0.9f), Color(0.1f, 0.1f, 0.1f, 0.9f), Color(0.1f, 0.1f, 0.1f, 0.9f),
         {3, 3, 3, 3}, TextAnchor::UpperLeft);
    textField.name = "textfield";
    // Copied once textField is complete, so the area differs only in name and wrapping; a later
    // change to textField would not reach it.
    textArea = textField;
    textArea.name = "textarea";
    textArea.wordWrap = true;
    flat(window, Color(0.15f, 0.15f, 0.15f, 0.92f), Color(0.15f, 0.15f, 0.15f, 0.92f), Color(0.15f, 0.15f, 0.15f, 0.92f),
         {8, 8, 20, 8}, TextAnchor::UpperCenter);
    window.name = "window";
    flat(horizontalSlider, Color(0.2f, 0.2f, 0.2f, 0.9f), Color(0.2f, 0.2f, 0.2f, 0.9f), Color(0.2f, 0.2f, 0.2f, 0.9f), {},
         TextAnchor::MiddleCenter);
    horizontalSlider.name = "horizontalslider";
    flat(horizontalSliderThumb, Color(0.6f, 0.6f, 0.6f, 1.0f), Color(0.7f, 0.7f, 0.7f, 1.0f), Color(0.8f, 0.8f, 0.8f, 1.0f),
         {}, TextAnchor::MiddleCenter);
    horizontalSliderThumb.name = "horizontalsliderthumb";
    horizontalSliderThumb.fixedWidth = 10.0f;
    verticalSlider = horizontalSlider;
    verticalSlider.name = "verticalslider";
    verticalSliderThumb = horizontalSliderThumb;
    verticalSliderThumb.name = "verticalsliderthumb";
    // The copy brings the horizontal thumb's fixed width of 10 along. It is cleared so that the
    // vertical thumb is fixed in height instead.
    verticalSliderThumb.fixedWidth = 0.0f;
    verticalSliderThumb.fixedHeight = 10.0f;
    verticalScrollbar = verticalSlider;
    verticalScrollbar.name = "verticalscrollbar";
    verticalScrollbar.fixedWidth = 12.0f;
    verticalScrollbarThumb = verticalSliderThumb;
    verticalScrollbarThumb.name = "verticalscrollbarthumb";
    scrollView = GUIStyle("scrollview");
}

// Built on the first call and shared by reference, so a change to it shows in every control that
// uses the default skin.
GUISkin& GUISkin::Default() {
    static GUISkin s;
    return s;
}

} // namespace engine
