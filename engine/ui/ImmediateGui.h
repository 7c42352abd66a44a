#pragma once
// The immediate-mode GUI pass and its drawing. Each frame (after rendering) it turns this
// frame's input into GUI events and runs every active behaviour's OnImmediateGui for each
// (a Layout event before each, as controls expect), then for a Repaint event that draws.
// What was drawn goes over the screen as a UI draw list.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Rect.h"

namespace engine {

class Font;
class GUIStyle;
class Texture;
class UIDrawList;
struct GUIContent;

class ImmediateGui {
public:
    static void Install();       // idempotent
    static void RunPass();
    static void DrawList();      // draws the last repaint's list on the screen
    static void ResetState();
    // The last repaint's draw list (pixels, y up).
    static const UIDrawList& drawList();
    // GUI events handled in the last pass (Layout and Repaint included).
    static int eventsLastFrame();

    // Drawing and hit testing for the controls, in the current group's coordinates.
    static bool MouseOver(const Rect& r);
    static void DrawRect(const Rect& r, const Texture* texture, Color color, const Rect& uv = Rect(0, 0, 1, 1));
    static void DrawText(const GUIStyle& style, const Rect& r, const std::string& text, Color color);
    static void DrawStyle(const GUIStyle& style, const Rect& r, const GUIContent& content, bool hover, bool active,
                          bool on, bool focused);
    static Vector2 MeasureText(const GUIStyle& style, const std::string& text, float wrapWidth);
    static std::shared_ptr<Font> FontFor(const GUIStyle& style);

    static void PushGroup(const Rect& r, Vector2 scroll);
    static void PopGroup();
    static Vector2 groupOffset();
    static int NextControlID();
};

} // namespace engine
