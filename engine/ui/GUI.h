#pragma once
// The immediate-mode GUI: controls called from OnImmediateGui at exact rectangles (GUI
// coordinates: pixels from the top-left, y down), each handling the current event and
// drawing itself in the Repaint event into the GUI's draw list, shown over the screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/ui/GUIStyle.h"

namespace engine {

class Texture;

enum class FocusType { Passive, Keyboard, Native };

class GUIUtility {
public:
    static int hotControl;          // the control holding the mouse
    static int keyboardControl;     // the control with keyboard focus
    static int GetControlID(FocusType focus);
    static Vector2 GUIToScreenPoint(Vector2 guiPoint);
};

class GUI {
public:
    static GUISkin* skin;            // null: the default skin
    static Color color;              // tints everything
    static Color backgroundColor;    // tints backgrounds
    static Color contentColor;       // tints text and images
    static bool enabled;             // false: drawn faded, no input
    static bool changed;             // a control changed its value in this event
    static int depth;

    static GUISkin& activeSkin();

    static void Label(const Rect& r, const GUIContent& content);
    static void Label(const Rect& r, const GUIContent& content, const GUIStyle& style);
    static void Box(const Rect& r, const GUIContent& content);
    static void Box(const Rect& r, const GUIContent& content, const GUIStyle& style);
    static bool Button(const Rect& r, const GUIContent& content);
    static bool Button(const Rect& r, const GUIContent& content, const GUIStyle& style);
    // True in every event while held down over it.
    static bool RepeatButton(const Rect& r, const GUIContent& content);
    static bool RepeatButton(const Rect& r, const GUIContent& content, const GUIStyle& style);
    static bool Toggle(const Rect& r, bool value, const GUIContent& content);
    static bool Toggle(const Rect& r, bool value, const GUIContent& content, const GUIStyle& style);
    static float HorizontalSlider(const Rect& r, float value, float leftValue, float rightValue);
    static float HorizontalSlider(const Rect& r, float value, float leftValue, float rightValue, const GUIStyle& slider,
                                  const GUIStyle& thumb);
    static float VerticalSlider(const Rect& r, float value, float topValue, float bottomValue);
    static std::string TextField(const Rect& r, const std::string& text, int maxLength = -1);
    static std::string TextField(const Rect& r, const std::string& text, int maxLength, const GUIStyle& style);
    static std::string PasswordField(const Rect& r, const std::string& password, char32_t mask, int maxLength = -1);
    static std::string TextArea(const Rect& r, const std::string& text, int maxLength = -1);
    static int SelectionGrid(const Rect& r, int selected, const std::vector<GUIContent>& contents, int xCount);
    static int SelectionGrid(const Rect& r, int selected, const std::vector<GUIContent>& contents, int xCount,
                             const GUIStyle& style);
    static int Toolbar(const Rect& r, int selected, const std::vector<GUIContent>& contents);
    static void DrawTexture(const Rect& r, const Texture* texture, ScaleMode mode = ScaleMode::StretchToFill,
                            bool alphaBlend = true, float imageAspect = 0.0f);
    static void DrawTextureWithTexCoords(const Rect& r, const Texture* texture, const Rect& texCoords);

    // Children at positions relative to r, clipped to it.
    static void BeginGroup(const Rect& r);
    static void EndGroup();
    // A view of viewRect through position, scrolled to scrollPosition; returns the new one.
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
    static void EndScrollView();
    // Draws a window and runs func inside it; returns its (possibly dragged) rectangle.
    static Rect Window(int id, const Rect& r, const std::function<void(int)>& func, const GUIContent& title);
    static Rect Window(int id, const Rect& r, const std::function<void(int)>& func, const GUIContent& title,
                       const GUIStyle& style);
    // Inside a window: dragging in r (the whole window when empty) moves it.
    static void DragWindow(const Rect& r = Rect());
    static void BringWindowToFront(int id);
    static void FocusWindow(int id);

    static void SetNextControlName(const std::string& name);
    static std::string GetNameOfFocusedControl();
    static void FocusControl(const std::string& name);
};

} // namespace engine
