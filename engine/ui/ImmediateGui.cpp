/*
 * Runs the immediate-mode pass: input becomes a list of events, each is handed to every behaviour
 * through the shared current event, and a closing Repaint fills a draw list that is drawn later
 * over the screen. A stack of groups gives controls their local coordinates and clip; pushing and
 * popping also shifts the event's mouse position, so the two calls must be paired. Everything
 * lives in one static state, including the control counter, which restarts for each event.
 * Positions are y down until they enter the draw list, where they become y up.
 */
#include "engine/ui/ImmediateGui.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/GuiEvent.h"
#include "engine/ui/UICpuRenderer.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITrueTypeLayout.h"

namespace engine {
namespace {

struct Group {
    Vector2 offset;   // absolute GUI position of the group's origin
    Rect clip;        // absolute GUI clip rectangle
};

// State that outlives a pass. The draw list has to, since it is drawn after RunPass returns, and
// the last mouse position has to, since movement is the difference between two passes.
struct State {
    bool installed = false;
    EventToken token;
    std::vector<Group> groups;
    UIDrawList list;
    int controlId = 0;
    int events = 0;
    Vector2 lastMouse{-1.0f, -1.0f};
    bool mouseKnown = false;
    std::map<int, std::shared_ptr<Font>> fonts;
};

State& S() {
    static State s;
    return s;
}

float ScreenH() { return static_cast<float>(Screen::height()); }

// With no group open, the whole screen is the clip and the offset is zero, so callers need no
// special case.
Group Top() {
    if (S().groups.empty()) return {Vector2(), Rect(0, 0, static_cast<float>(Screen::width()), ScreenH())};
    return S().groups.back();
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y), x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give a zero size, not a negative one: x spans 0 to 10 and 20 to
    // 30 give x0 = 20 and x1 = 10, and the right edge is raised to 20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Absolute GUI rectangle to target pixels (y up).
Rect ToPixels(const Rect& abs) { return {abs.x, ScreenH() - abs.yMax(), abs.width, abs.height}; }

// Takes the clip of the innermost open group, so it must run before the geometry is added and
// while that group is still on the stack.
void SetDrawState(const Texture* tex) {
    Rect clip = ToPixels(Top().clip);
    S().list.SetState(tex, BlendMode::AlphaBlend, true, clip, Vector2());
}

void CollectEvents(std::vector<GuiEvent>& out) {
    out.clear();
    const float h = ScreenH();
    bool touching = Input::touchCount() > 0;
    Vector2 mouse;
    if (touching) {
        Touch t = Input::GetTouch(0);
        mouse = Vector2(t.position.x, h - t.position.y);
    } else {
        InputVector2 m = Input::mousePosition();
        mouse = Vector2(m.x, h - m.y);
    }
    // Without an earlier position the delta is zero, so the first pass, or the first after
    // ResetState, reports no jump from the initial (-1, -1).
    Vector2 delta = S().mouseKnown ? mouse - S().lastMouse : Vector2();
    bool moved = S().mouseKnown && (delta.x != 0.0f || delta.y != 0.0f);
    S().lastMouse = mouse;
    S().mouseKnown = true;
    auto mouseEvent = [&](GuiEventType type, int button) {
        GuiEvent e;
        e.type = type;
        e.mousePosition = mouse;
        e.delta = delta;
        e.button = button;
        e.clickCount = 1;
        out.push_back(e);
    };
    if (touching) {
        // Only the first touch acts as the mouse, with button 0. Began and ended take precedence
        // over movement, so a touch sends at most one event per pass.
        Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began) mouseEvent(GuiEventType::MouseDown, 0);
        else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) mouseEvent(GuiEventType::MouseUp, 0);
        else if (moved) mouseEvent(GuiEventType::MouseDrag, 0);
    } else {
        bool held = Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2);
        // Movement goes out before presses and releases, and with button 0 whichever button is
        // held.
        if (moved) mouseEvent(held ? GuiEventType::MouseDrag : GuiEventType::MouseMove, 0);
        for (int b = 0; b < 3; ++b) {
            if (Input::GetMouseButtonDown(b)) mouseEvent(GuiEventType::MouseDown, b);
            if (Input::GetMouseButtonUp(b)) mouseEvent(GuiEventType::MouseUp, b);
        }
        InputVector2 scroll = Input::mouseScrollDelta();
        if (scroll.y != 0.0f || scroll.x != 0.0f) {
            GuiEvent e;
            e.type = GuiEventType::ScrollWheel;
            e.mousePosition = mouse;
            // The vertical scroll is negated to match GUI coordinates, where y grows downwards.
            e.delta = Vector2(scroll.x, -scroll.y);
            out.push_back(e);
        }
    }
    // Keys without text; typed text (with backspace and enter) comes from the typed string.
    for (KeyCode k : {KeyCode::Escape, KeyCode::Tab, KeyCode::Delete, KeyCode::UpArrow, KeyCode::DownArrow,
                      KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Home, KeyCode::End}) {
        if (Input::GetKeyDown(k)) {
            GuiEvent e;
            e.type = GuiEventType::KeyDown;
            e.keyCode = k;
            e.mousePosition = mouse;
            out.push_back(e);
        }
    }
    for (char32_t c : UIText::Decode(Input::inputString())) {
        GuiEvent e;
        e.type = GuiEventType::KeyDown;
        e.mousePosition = mouse;
        // Backspace carries only a key code, Return both a key code and a newline, and other
        // characters only the character. Both line endings become '\n'.
        if (c == '\b') e.keyCode = KeyCode::Backspace;
        else if (c == '\n' || c == '\r') { e.keyCode = KeyCode::Return; e.character = '\n'; }
        else e.character = c;
        out.push_back(e);
    }
}

// Handlers work on a copy of e, so Use() marks the current event and leaves the caller's
// untouched. Because control ids restart at 0 here, a control keeps its id from one event to the
// next only if the same ids are requested in the same order before it.
void RunEvent(const GuiEvent& e) {
    GuiEvent::current() = e;
    S().controlId = 0;
    S().groups.clear();
    GUI::changed = false;
    ++S().events;
    Engine::ForEachImmediateGuiBehaviour([](Behaviour* b) {
        // A group left open by one behaviour would otherwise offset and clip what the next one
        // draws.
        S().groups.clear();
        b->OnImmediateGui();
    });
    S().groups.clear();
}

} // namespace

void ImmediateGui::Install() {
    if (S().installed) return;
    S().installed = true;
    S().token = Engine::AddHook(EnginePhase::Gui, [] { RunPass(); });
}

// Returns the pass and the public GUI settings to their starting values. The installed hook and
// the loaded fonts stay.
void ImmediateGui::ResetState() {
    S().groups.clear();
    S().list.Clear();
    S().mouseKnown = false;
    S().events = 0;
    GUIUtility::hotControl = 0;
    GUIUtility::keyboardControl = 0;
    GUI::skin = nullptr;
    GUI::color = GUI::backgroundColor = GUI::contentColor = Color::white();
    GUI::enabled = true;
    GUI::changed = false;
    GUI::depth = 0;
}

const UIDrawList& ImmediateGui::drawList() { return S().list; }
int ImmediateGui::eventsLastFrame() { return S().events; }

// Each input event costs two runs, its Layout and itself, and the pass ends with a Layout and a
// Repaint: two input events make 2 * 2 + 2 = 6 runs, the number eventsLastFrame reports.
void ImmediateGui::RunPass() {
    S().events = 0;
    GuiEvent layout;
    layout.type = GuiEventType::Layout;
    // This frame's events, in a list kept for reuse (taken out while the handlers run).
    static std::vector<GuiEvent> reused;
    // Moving the list out leaves the static one empty while handlers run, so a nested pass could
    // not alter the events being iterated.
    std::vector<GuiEvent> events = std::move(reused);
    CollectEvents(events);
    for (GuiEvent& e : events) {
        layout.mousePosition = e.mousePosition;
        RunEvent(layout);
        // The type is read from e beforehand and compared with the current event afterwards: if a
        // control called Use(), the current type is Used and the focus stays.
        bool mouseDown = e.type == GuiEventType::MouseDown;
        RunEvent(e);
        // A click that no control took drops the keyboard focus.
        if (mouseDown && GuiEvent::current().type == GuiEventType::MouseDown) GUIUtility::keyboardControl = 0;
    }
    reused = std::move(events);
    // Controls draw only during Repaint, so the old list is dropped just before the new one is
    // recorded.
    S().list.Clear();
    layout.mousePosition = S().lastMouse;
    RunEvent(layout);
    GuiEvent repaint;
    repaint.type = GuiEventType::Repaint;
    repaint.mousePosition = S().lastMouse;
    RunEvent(repaint);
    if (!S().list.vertices.empty() && RenderSystem::enabled()) RenderSystem::Defer(&DrawList);
}

void ImmediateGui::DrawList() {
    if (S().list.vertices.empty()) return;
    RenderTexture& screen = ScreenBuffer::Get();
    RenderBackend* gpu = RenderBackend::Current();
    // The CPU renderer steps in both when there is no backend and when the backend declines the
    // list.
    if (!gpu || !gpu->DrawUiList(S().list, screen, Rect())) UICpuRenderer::Render(S().list, screen);
    screen.Touch();
}

// Increments before returning, so ids start at 1 and 0 can mean that no control is hot or focused.
int ImmediateGui::NextControlID() { return ++S().controlId; }

Vector2 ImmediateGui::groupOffset() { return Top().offset; }

// The clip ignores the scroll while the origin moves by it. For r at (100, 50) with scroll (0, 20)
// and no outer group, the origin is (100, 30), and a mouse at (120, 60) becomes (20, 30) for the
// children.
void ImmediateGui::PushGroup(const Rect& r, Vector2 scroll) {
    Group top = Top();
    Group g;
    Rect abs(top.offset.x + r.x, top.offset.y + r.y, r.width, r.height);
    g.clip = Intersect(top.clip, abs);
    g.offset = Vector2(abs.x - scroll.x, abs.y - scroll.y);
    GuiEvent::current().mousePosition -= (g.offset - top.offset);
    S().groups.push_back(g);
}

void ImmediateGui::PopGroup() {
    if (S().groups.empty()) return;
    Group g = S().groups.back();
    S().groups.pop_back();
    // The group is already off the stack, so Top() is its parent and this adds back exactly what
    // PushGroup subtracted.
    GuiEvent::current().mousePosition += (g.offset - Top().offset);
}

bool ImmediateGui::MouseOver(const Rect& r) {
    Vector2 m = GuiEvent::current().mousePosition;
    Vector2 abs = m + Top().offset;
    // r is in group coordinates but the clip is absolute, hence the two positions. The clip test
    // keeps parts scrolled or cut out of view from reacting.
    return r.Contains(m) && Top().clip.Contains(abs);
}

void ImmediateGui::DrawRect(const Rect& r, const Texture* texture, Color color, const Rect& uv) {
    if (GuiEvent::current().type != GuiEventType::Repaint) return;
    if (!GUI::enabled) color.a *= 0.5f;
    Group top = Top();
    Rect abs(top.offset.x + r.x, top.offset.y + r.y, r.width, r.height);
    // Flat fills go through the white texture, so they share the textured path and the colour
    // alone decides the result.
    SetDrawState(texture ? texture : Texture2D::whiteTexture().get());
    S().list.AddRect(ToPixels(abs), uv, color);
}

// Picks the style's own font, then the skin's if its size matches exactly, then the default font,
// cached per size. A null result is not remembered as a failure: the next call tries to load it
// again.
std::shared_ptr<Font> ImmediateGui::FontFor(const GUIStyle& style) {
    if (style.font) return style.font;
    GUISkin& skin = GUI::activeSkin();
    int size = style.effectiveFontSize();
    if (skin.font && skin.font->fontSize() == size) return skin.font;
    auto& f = S().fonts[size];
    if (!f) f = Font::Load(Font::DefaultPath(), size);
    return f;
}

Vector2 ImmediateGui::MeasureText(const GUIStyle& style, const std::string& text, float wrapWidth) {
    auto font = FontFor(style);
    if (!font || text.empty()) return {};
    // Glyphs are requested before the layout reads them through the glyph source; DrawText keeps
    // the same order.
    font->RequestCharactersInTexture(text, font->fontSize(), style.fontStyle);
    TrueTypeGlyphSource src(*font, style.fontStyle);
    std::u32string t = UIText::Decode(text);
    if (wrapWidth > 0.0f) t = UITextLayout::Wrap(src, t, wrapWidth, 0, style.richText);
    return UITextLayout::PrintedSize(src, t, style.richText);
}

void ImmediateGui::DrawText(const GUIStyle& style, const Rect& r, const std::string& text, Color color) {
    if (GuiEvent::current().type != GuiEventType::Repaint || text.empty()) return;
    auto font = FontFor(style);
    if (!font) return;
    if (!GUI::enabled) color.a *= 0.5f;
    // Kept for reuse (main thread only), as the vertex buffers below.
    static std::string requested;
    requested.assign(text).push_back('?');
    font->RequestCharactersInTexture(requested, font->fontSize(), style.fontStyle);
    TrueTypeGlyphSource src(*font, style.fontStyle);
    Rect inner = style.padding.Remove(r);
    static std::u32string t;
    UIText::DecodeInto(text, t);
    if (style.wordWrap && inner.width > 0.0f) t = UITextLayout::Wrap(src, t, inner.width, 0, style.richText);
    Vector2 size = UITextLayout::PrintedSize(src, t, style.richText);
    // The anchor counts row by row, three to a row: the remainder gives the column and the
    // quotient the row. Value 7 has remainder 1 and quotient 2, so centred at the bottom.
    int a = static_cast<int>(style.alignment);
    TextAlignment h = a % 3 == 0 ? TextAlignment::Left : (a % 3 == 1 ? TextAlignment::Center : TextAlignment::Right);
    float top = inner.y;
    if (a / 3 == 1) top = inner.y + (inner.height - size.y) * 0.5f;
    else if (a / 3 == 2) top = inner.yMax() - size.y;
    top = Mathf::Round(top + style.contentOffset.y);
    // Kept for reuse (main thread only): a label drawn every frame allocates no new buffers.
    static std::vector<Vector3> verts;
    static std::vector<Vector2> uvs;
    static std::vector<Color32> cols;
    verts.clear();
    uvs.clear();
    cols.clear();
    UITextLayout::Print(src, t, color, style.richText, h, inner.width, 1.0f, {&verts, &uvs, &cols});
    Group g = Top();
    SetDrawState(font->texture().get());
    const float left = Mathf::Round(g.offset.x + inner.x + style.contentOffset.x);
    const float absTop = g.offset.y + top;
    // Four vertices make one glyph quad, and an incomplete group at the end would be skipped.
    for (std::size_t i = 0; i + 3 < verts.size(); i += 4) {
        UIVertex q[4];
        for (int k = 0; k < 4; ++k) {
            // Printed y runs down from 0 (negative); GUI y runs down from the top.
            float guiY = absTop - verts[i + k].y;
            // Flips to y up: on a screen 600 high, absTop 100 and a printed y of -12 give guiY 112
            // and a pixel y of 488.
            q[k].position = Vector3(left + verts[i + k].x, ScreenH() - guiY, 0.0f);
            q[k].uv = uvs[i + k];
            q[k].color = cols[i + k];
        }
        S().list.AddQuad(q[0], q[1], q[2], q[3]);
    }
}

void ImmediateGui::DrawStyle(const GUIStyle& style, const Rect& r, const GUIContent& content, bool hover, bool active,
                             bool on, bool focused) {
    if (GuiEvent::current().type != GuiEventType::Repaint) return;
    // Exactly one state is chosen. An "on" control ignores focus; otherwise active wins over
    // focused, and focused over hover. The background, image and text are then added in that
    // order, so later ones cover earlier ones.
    const GUIStyleState* st = &style.normal;
    if (on) st = active ? &style.onActive : (hover ? &style.onHover : &style.onNormal);
    else if (active) st = &style.active;
    else if (focused) st = &style.focused;
    else if (hover) st = &style.hover;
    Color tint = GUI::color * GUI::backgroundColor;
    if (st->background) DrawRect(r, st->background.get(), tint);
    else if (st->backgroundColor.a > 0.0f) DrawRect(r, nullptr, st->backgroundColor * tint);
    Color text = st->textColor * GUI::color * GUI::contentColor;
    if (content.image) {
        Rect inner = style.padding.Remove(r);
        DrawRect(inner, content.image.get(), GUI::color * GUI::contentColor);
    }
    DrawText(style, r, content.text, text);
}

} // namespace engine
