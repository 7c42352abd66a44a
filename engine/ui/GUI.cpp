/*
 * Implements immediate-mode controls: a call takes a control id, reacts to the current event,
 * draws and returns the new value, which the caller keeps. What must survive between events is
 * held in statics: hotControl is the control holding the mouse, keyboardControl the one receiving
 * keys, and N() holds names, focus requests and window drags. Since these refer to ids, a control
 * must get the same id on each event, or a release would reach a different control than the press.
 * Begin and End calls must pair up.
 */
#include "engine/ui/GUI.h"

#include <algorithm>
#include <map>

#include "engine/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/GuiEvent.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

struct Names {
    std::string next;
    std::map<int, std::string> byId;      // names given this pass
    std::string focusRequest;
    std::map<int, Vector2> windowDrag;    // accumulated drag per window id this event
    int currentWindow = -1;
    Rect currentWindowRect;
    std::vector<std::pair<Rect, Vector2>> scrollStack;   // view position, scroll
};

Names& N() {
    static Names n;
    return n;
}

GuiEvent& E() { return GuiEvent::current(); }
bool Is(GuiEventType t) { return E().type == t; }

// Gives the control its id and uses up the name set by SetNextControlName. A focus request with
// the same name is fulfilled here and then cleared; one that matches nothing stays pending for
// later passes. Labels and boxes come through here too, so they also consume a pending name.
int NewId(FocusType focus) {
    int id = GUIUtility::GetControlID(focus);
    if (!N().next.empty()) {
        N().byId[id] = N().next;
        if (N().focusRequest == N().next) {
            GUIUtility::keyboardControl = id;
            N().focusRequest.clear();
        }
        N().next.clear();
    }
    return id;
}

// Button-like press handling: true when released over the control.
bool PressLogic(int id, const Rect& r) {
    // A disabled control leaves the event unused, so a control further on can still react to it.
    if (!GUI::enabled) return false;
    switch (E().type) {
        case GuiEventType::MouseDown:
            if (ImmediateGui::MouseOver(r)) {
                GUIUtility::hotControl = id;
                E().Use();
            }
            return false;
        case GuiEventType::MouseDrag:
            if (GUIUtility::hotControl == id) E().Use();
            return false;
        case GuiEventType::MouseUp:
            // Only the control that took the press may finish it. A release outside the rectangle
            // still frees hotControl and uses the event, but returns false, which lets the user
            // cancel a click by moving off.
            if (GUIUtility::hotControl == id) {
                GUIUtility::hotControl = 0;
                bool inside = ImmediateGui::MouseOver(r);
                E().Use();
                return inside;
            }
            return false;
        default:
            return false;
    }
}

// Edits at the end of the text only; there is no cursor position. The result is the text to keep:
// the caller passes it in again on the next event, and GUI::changed is set only when a character
// was added or removed.
std::string EditText(int id, const Rect& r, std::string text, int maxLength, bool multiline) {
    if (!GUI::enabled) return text;
    if (Is(GuiEventType::MouseDown) && ImmediateGui::MouseOver(r)) {
        GUIUtility::keyboardControl = id;
        GUIUtility::hotControl = id;
        E().Use();
    } else if (Is(GuiEventType::MouseUp) && GUIUtility::hotControl == id) {
        GUIUtility::hotControl = 0;
        E().Use();
    } else if (Is(GuiEventType::KeyDown) && GUIUtility::keyboardControl == id) {
        // Decoded so that Backspace removes a whole code point, not one byte, and maxLength counts
        // code points: a two-byte letter counts as one. A negative maxLength means no limit.
        std::u32string u = UIText::Decode(text);
        const GuiEvent& e = E();
        if (e.keyCode == KeyCode::Backspace) {
            if (!u.empty()) { u.pop_back(); GUI::changed = true; }
        } else if (e.keyCode == KeyCode::Escape) {
            GUIUtility::keyboardControl = 0;
        } else if (e.keyCode == KeyCode::Return || e.character == '\n') {
            if (multiline && (maxLength < 0 || static_cast<int>(u.size()) < maxLength)) { u.push_back('\n'); GUI::changed = true; }
        } else if (e.character >= 32) {
            if (maxLength < 0 || static_cast<int>(u.size()) < maxLength) { u.push_back(e.character); GUI::changed = true; }
        } else {
            return text;
        }
        E().Use();
        return UIText::Encode(u);
    }
    return text;
}

// Maps the mouse position linearly to a value between a and b, where a may be the larger: a 10, b
// 0 and a mouse a quarter of the way along give 7.5. A value from the caller that lies outside the
// range is left alone until the mouse sets it.
float SliderLogic(int id, const Rect& r, float value, float a, float b, bool horizontal) {
    if (!GUI::enabled) return value;
    auto fromMouse = [&]() {
        Vector2 m = E().mousePosition;
        float t = horizontal ? (r.width > 0 ? (m.x - r.x) / r.width : 0.0f) : (r.height > 0 ? (m.y - r.y) / r.height : 0.0f);
        float v = a + (b - a) * Mathf::Clamp01(t);
        if (v != value) GUI::changed = true;
        return v;
    };
    if (Is(GuiEventType::MouseDown) && ImmediateGui::MouseOver(r)) {
        GUIUtility::hotControl = id;
        value = fromMouse();
        E().Use();
    } else if (Is(GuiEventType::MouseDrag) && GUIUtility::hotControl == id) {
        // No hover test here, so a drag keeps working past the ends, where Clamp01 holds it at a
        // or b.
        value = fromMouse();
        E().Use();
    } else if (Is(GuiEventType::MouseUp) && GUIUtility::hotControl == id) {
        GUIUtility::hotControl = 0;
        E().Use();
    }
    return value;
}

} // namespace

int GUIUtility::hotControl = 0;
int GUIUtility::keyboardControl = 0;

int GUIUtility::GetControlID(FocusType) { return ImmediateGui::NextControlID(); }

Vector2 GUIUtility::GUIToScreenPoint(Vector2 p) { return p + ImmediateGui::groupOffset(); }

GUISkin* GUI::skin = nullptr;
Color GUI::color = Color::white();
Color GUI::backgroundColor = Color::white();
Color GUI::contentColor = Color::white();
bool GUI::enabled = true;
bool GUI::changed = false;
int GUI::depth = 0;

GUISkin& GUI::activeSkin() { return skin ? *skin : GUISkin::Default(); }

void GUI::Label(const Rect& r, const GUIContent& c) { Label(r, c, activeSkin().label); }
void GUI::Label(const Rect& r, const GUIContent& c, const GUIStyle& s) {
    NewId(FocusType::Passive);
    ImmediateGui::DrawStyle(s, r, c, false, false, false, false);
}

void GUI::Box(const Rect& r, const GUIContent& c) { Box(r, c, activeSkin().box); }
void GUI::Box(const Rect& r, const GUIContent& c, const GUIStyle& s) {
    NewId(FocusType::Passive);
    ImmediateGui::DrawStyle(s, r, c, false, false, false, false);
}

bool GUI::Button(const Rect& r, const GUIContent& c) { return Button(r, c, activeSkin().button); }
bool GUI::Button(const Rect& r, const GUIContent& c, const GUIStyle& s) {
    int id = NewId(FocusType::Passive);
    bool clicked = PressLogic(id, r);
    if (clicked) changed = true;
    bool hot = GUIUtility::hotControl == id;
    ImmediateGui::DrawStyle(s, r, c, enabled && ImmediateGui::MouseOver(r), hot, false, false);
    return clicked;
}

bool GUI::RepeatButton(const Rect& r, const GUIContent& c) { return RepeatButton(r, c, activeSkin().button); }
// The result of PressLogic is ignored, since it is true only on release. This returns true on each
// event pass while the button is held under the mouse, so it counts passes, not clicks.
bool GUI::RepeatButton(const Rect& r, const GUIContent& c, const GUIStyle& s) {
    int id = NewId(FocusType::Passive);
    PressLogic(id, r);
    bool hot = GUIUtility::hotControl == id;
    ImmediateGui::DrawStyle(s, r, c, enabled && ImmediateGui::MouseOver(r), hot, false, false);
    return hot && ImmediateGui::MouseOver(r);
}

bool GUI::Toggle(const Rect& r, bool value, const GUIContent& c) { return Toggle(r, value, c, activeSkin().toggle); }
bool GUI::Toggle(const Rect& r, bool value, const GUIContent& c, const GUIStyle& s) {
    int id = NewId(FocusType::Passive);
    if (PressLogic(id, r)) {
        value = !value;
        changed = true;
    }
    bool hot = GUIUtility::hotControl == id;
    if (E().type == GuiEventType::Repaint) {
        // The check box at the left, then the caption in the style.
        float box = std::min(r.height, 14.0f);
        Rect check(r.x + 2, r.y + (r.height - box) * 0.5f, box, box);
        ImmediateGui::DrawRect(check, nullptr, Color(0.15f, 0.15f, 0.15f, 1.0f) * color * backgroundColor);
        if (value) ImmediateGui::DrawRect(Rect(check.x + 3, check.y + 3, box - 6, box - 6), nullptr, Color(0.2f, 0.6f, 0.9f, 1.0f) * color);
        GUIStyle caption = s;
        // Only this copy loses its backgrounds: the caption covers the whole rectangle and is
        // drawn last, so a background would paint over the check box.
        caption.normal.backgroundColor = caption.hover.backgroundColor = caption.active.backgroundColor = Color::clear();
        caption.onNormal.backgroundColor = caption.onHover.backgroundColor = caption.onActive.backgroundColor = Color::clear();
        ImmediateGui::DrawStyle(caption, r, c, ImmediateGui::MouseOver(r), hot, value, false);
    }
    return value;
}

float GUI::HorizontalSlider(const Rect& r, float v, float a, float b) {
    return HorizontalSlider(r, v, a, b, activeSkin().horizontalSlider, activeSkin().horizontalSliderThumb);
}

float GUI::HorizontalSlider(const Rect& r, float v, float a, float b, const GUIStyle& slider, const GUIStyle& thumb) {
    int id = NewId(FocusType::Passive);
    v = SliderLogic(id, r, v, a, b, true);
    if (E().type == GuiEventType::Repaint) {
        ImmediateGui::DrawStyle(slider, Rect(r.x, r.y + r.height * 0.5f - 2, r.width, 4), GUIContent(), false, false, false, false);
        // An empty range would divide by zero, so the thumb then rests at the start. With a larger
        // than b both differences are negative and t still runs from 0 to 1.
        float t = b != a ? Mathf::Clamp01((v - a) / (b - a)) : 0.0f;
        float tw = thumb.fixedWidth > 0 ? thumb.fixedWidth : 10.0f;
        // The thumb travels the width minus its own, so it stays inside: width 110, thumb 10 and t
        // 0.5 place it 50 from the left.
        ImmediateGui::DrawStyle(thumb, Rect(r.x + t * (r.width - tw), r.y, tw, r.height), GUIContent(),
                                ImmediateGui::MouseOver(r), GUIUtility::hotControl == id, false, false);
    }
    return v;
}

float GUI::VerticalSlider(const Rect& r, float v, float top, float bottom) {
    int id = NewId(FocusType::Passive);
    v = SliderLogic(id, r, v, top, bottom, false);
    if (E().type == GuiEventType::Repaint) {
        ImmediateGui::DrawStyle(activeSkin().verticalSlider, Rect(r.x + r.width * 0.5f - 2, r.y, 4, r.height), GUIContent(),
                                false, false, false, false);
        float t = bottom != top ? Mathf::Clamp01((v - top) / (bottom - top)) : 0.0f;
        float th = 10.0f;
        ImmediateGui::DrawStyle(activeSkin().verticalSliderThumb, Rect(r.x, r.y + t * (r.height - th), r.width, th), GUIContent(),
                                ImmediateGui::MouseOver(r), GUIUtility::hotControl == id, false, false);
    }
    return v;
}

std::string GUI::TextField(const Rect& r, const std::string& text, int maxLength) {
    return TextField(r, text, maxLength, activeSkin().textField);
}

std::string GUI::TextField(const Rect& r, const std::string& text, int maxLength, const GUIStyle& s) {
    int id = NewId(FocusType::Keyboard);
    std::string out = EditText(id, r, text, maxLength, false);
    bool focused = GUIUtility::keyboardControl == id;
    ImmediateGui::DrawStyle(s, r, GUIContent(focused ? out + "|" : out), ImmediateGui::MouseOver(r), false, false, focused);
    return out;
}

std::string GUI::PasswordField(const Rect& r, const std::string& password, char32_t mask, int maxLength) {
    int id = NewId(FocusType::Keyboard);
    std::string out = EditText(id, r, password, maxLength, false);
    bool focused = GUIUtility::keyboardControl == id;
    // One mask character per code point, so the drawn length matches the typed length; the real
    // text is what is returned.
    std::string shown = UIText::Encode(std::u32string(UIText::Decode(out).size(), mask));
    ImmediateGui::DrawStyle(activeSkin().textField, r, GUIContent(focused ? shown + "|" : shown), ImmediateGui::MouseOver(r),
                            false, false, focused);
    return out;
}

std::string GUI::TextArea(const Rect& r, const std::string& text, int maxLength) {
    int id = NewId(FocusType::Keyboard);
    std::string out = EditText(id, r, text, maxLength, true);
    bool focused = GUIUtility::keyboardControl == id;
    ImmediateGui::DrawStyle(activeSkin().textArea, r, GUIContent(focused ? out + "|" : out), ImmediateGui::MouseOver(r),
                            false, false, focused);
    return out;
}

int GUI::SelectionGrid(const Rect& r, int selected, const std::vector<GUIContent>& contents, int xCount) {
    return SelectionGrid(r, selected, contents, xCount, activeSkin().button);
}

int GUI::SelectionGrid(const Rect& r, int selected, const std::vector<GUIContent>& contents, int xCount, const GUIStyle& s) {
    const int n = static_cast<int>(contents.size());
    if (n == 0) return selected;
    // Clamped to 1..n, so the divisions by xCount below cannot be by zero and no column stays
    // empty.
    xCount = std::max(1, std::min(xCount, n));
    // Rounds up: 5 items in 2 columns give (5 + 1) / 2 = 3 rows.
    const int rows = (n + xCount - 1) / xCount;
    const float spacing = 4.0f;
    const float w = (r.width - spacing * (xCount - 1)) / xCount;
    const float h = (r.height - spacing * (rows - 1)) / rows;
    for (int i = 0; i < n; ++i) {
        Rect cell(r.x + (i % xCount) * (w + spacing), r.y + (i / xCount) * (h + spacing), w, h);
        int id = NewId(FocusType::Passive);
        if (PressLogic(id, cell) && selected != i) {
            selected = i;
            changed = true;
        }
        ImmediateGui::DrawStyle(s, cell, contents[i], enabled && ImmediateGui::MouseOver(cell), GUIUtility::hotControl == id,
                                i == selected, false);
    }
    return selected;
}

int GUI::Toolbar(const Rect& r, int selected, const std::vector<GUIContent>& contents) {
    return SelectionGrid(r, selected, contents, static_cast<int>(contents.size()));
}

void GUI::DrawTexture(const Rect& r, const Texture* texture, ScaleMode mode, bool, float imageAspect) {
    if (!texture || E().type != GuiEventType::Repaint) return;
    float aspect = imageAspect > 0.0f ? imageAspect
                                      : (texture->height() > 0 ? static_cast<float>(texture->width()) / texture->height() : 1.0f);
    Rect dst = r;
    Rect uv(0, 0, 1, 1);
    float rectAspect = r.height > 0.0f ? r.width / r.height : 1.0f;
    if (mode == ScaleMode::ScaleToFit) {
        // ScaleToFit shrinks the drawn rectangle: a square picture in 200 x 100 becomes 100 wide,
        // 50 from the left.
        if (rectAspect > aspect) { dst.width = r.height * aspect; dst.x = r.x + (r.width - dst.width) * 0.5f; }
        else { dst.height = r.width / aspect; dst.y = r.y + (r.height - dst.height) * 0.5f; }
    } else if (mode == ScaleMode::ScaleAndCrop) {
        // ScaleAndCrop fills the rectangle and cuts the texture instead: the same square in 200 x
        // 100 shows uv.height 0.5 from uv.y 0.25, its middle half.
        if (rectAspect > aspect) { uv.height = aspect / rectAspect; uv.y = (1.0f - uv.height) * 0.5f; }
        else { uv.width = rectAspect / aspect; uv.x = (1.0f - uv.width) * 0.5f; }
    }
    ImmediateGui::DrawRect(dst, texture, color, uv);
}

void GUI::DrawTextureWithTexCoords(const Rect& r, const Texture* texture, const Rect& texCoords) {
    if (texture) ImmediateGui::DrawRect(r, texture, color, texCoords);
}

void GUI::BeginGroup(const Rect& r) { ImmediateGui::PushGroup(r, Vector2()); }
void GUI::EndGroup() { ImmediateGui::PopGroup(); }

// Handles the wheel and the scroll bar in the outer coordinates, then opens the group for the
// contents, so the caller must finish with EndScrollView. The clamped scroll is returned and has
// to be passed in again next time. Only a vertical bar is drawn; horizontal scrolling comes from
// the wheel.
Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scroll, const Rect& view, bool, bool alwaysV) {
    int id = NewId(FocusType::Passive);
    const float bar = 12.0f;
    bool needV = alwaysV || view.height > position.height;
    // A visible bar takes 12 pixels from the contents: a 180 x 500 view in a 200 x 300 position
    // leaves inner 188 wide, maxX 0 and maxY 200.
    Rect inner(position.x, position.y, position.width - (needV ? bar : 0.0f), position.height);
    float maxX = std::max(0.0f, view.width - inner.width), maxY = std::max(0.0f, view.height - inner.height);
    if (Is(GuiEventType::ScrollWheel) && ImmediateGui::MouseOver(position)) {
        scroll.y += E().delta.y * 20.0f;
        scroll.x += E().delta.x * 20.0f;
        E().Use();
    }
    if (needV) {
        Rect track(inner.xMax(), position.y, bar, position.height);
        // The thumb shows the visible share of the view: 300 of 500 on a 300-high track gives 180.
        // The minimum of 10 keeps it large enough to see in a long view.
        float fraction = view.height > 0.0f ? std::min(1.0f, inner.height / view.height) : 1.0f;
        float thumbH = std::max(10.0f, track.height * fraction);
        if ((Is(GuiEventType::MouseDown) && ImmediateGui::MouseOver(track)) ||
            (Is(GuiEventType::MouseDrag) && GUIUtility::hotControl == id)) {
            GUIUtility::hotControl = id;
            // Centres the thumb on the mouse, wherever the track was pressed: with a 180 thumb on
            // a 300 track, a mouse 150 down gives (150 - 90) / 120 = 0.5, half of maxY.
            float t = track.height > thumbH ? (E().mousePosition.y - track.y - thumbH * 0.5f) / (track.height - thumbH) : 0.0f;
            scroll.y = Mathf::Clamp01(t) * maxY;
            E().Use();
        } else if (Is(GuiEventType::MouseUp) && GUIUtility::hotControl == id) {
            GUIUtility::hotControl = 0;
            E().Use();
        }
        float t = maxY > 0.0f ? std::clamp(scroll.y, 0.0f, maxY) / maxY : 0.0f;
        ImmediateGui::DrawStyle(activeSkin().verticalScrollbar, track, GUIContent(), false, false, false, false);
        ImmediateGui::DrawStyle(activeSkin().verticalScrollbarThumb, Rect(track.x, track.y + t * (track.height - thumbH), bar, thumbH),
                                GUIContent(), false, GUIUtility::hotControl == id, false, false);
    }
    scroll.x = std::clamp(scroll.x, 0.0f, maxX);
    scroll.y = std::clamp(scroll.y, 0.0f, maxY);
    ImmediateGui::PushGroup(inner, Vector2(scroll.x - view.x, scroll.y - view.y));
    return scroll;
}

void GUI::EndScrollView() { ImmediateGui::PopGroup(); }

Rect GUI::Window(int id, const Rect& r, const std::function<void(int)>& func, const GUIContent& title) {
    return Window(id, r, func, title, activeSkin().window);
}

// Runs func at once, inside a group at r, so the window's controls use coordinates from its
// top-left corner. The outer window's id and rectangle are saved and put back, which allows
// windows within windows. The window moves only if the caller passes the returned rectangle in on
// the next call.
Rect GUI::Window(int id, const Rect& r, const std::function<void(int)>& func, const GUIContent& title, const GUIStyle& s) {
    NewId(FocusType::Passive);
    ImmediateGui::DrawStyle(s, r, title, false, false, false, false);
    int previous = N().currentWindow;
    Rect previousRect = N().currentWindowRect;
    N().currentWindow = id;
    N().currentWindowRect = r;
    // Starts each call from zero, so moved holds only this event's drag and earlier movement is
    // not added twice.
    N().windowDrag[id] = Vector2();
    ImmediateGui::PushGroup(r, Vector2());
    if (func) func(id);
    ImmediateGui::PopGroup();
    Vector2 moved = N().windowDrag[id];
    N().currentWindow = previous;
    N().currentWindowRect = previousRect;
    return Rect(r.x + moved.x, r.y + moved.y, r.width, r.height);
}

// Works only while func of a Window with a non-negative id runs. Controls called before it see a
// press first; with the default area, which is the whole window, it is therefore best called last.
void GUI::DragWindow(const Rect& area) {
    if (N().currentWindow < 0) return;
    int id = NewId(FocusType::Passive);
    Rect r = area.width > 0.0f ? area : Rect(0, 0, N().currentWindowRect.width, N().currentWindowRect.height);
    if (Is(GuiEventType::MouseDown) && ImmediateGui::MouseOver(r)) {
        GUIUtility::hotControl = id;
        E().Use();
    } else if (Is(GuiEventType::MouseDrag) && GUIUtility::hotControl == id) {
        N().windowDrag[N().currentWindow] += E().delta;
        E().Use();
    } else if (Is(GuiEventType::MouseUp) && GUIUtility::hotControl == id) {
        GUIUtility::hotControl = 0;
        E().Use();
    }
}

void GUI::BringWindowToFront(int) {}
void GUI::FocusWindow(int) {}

// Call it right before the control to be named, since the next id taken uses the name up.
void GUI::SetNextControlName(const std::string& name) { N().next = name; }

std::string GUI::GetNameOfFocusedControl() {
    auto it = N().byId.find(GUIUtility::keyboardControl);
    return it == N().byId.end() ? std::string() : it->second;
}

// Focus moves only when a control of that name next takes its id, not at once.
void GUI::FocusControl(const std::string& name) { N().focusRequest = name; }

} // namespace engine
