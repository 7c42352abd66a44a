/*
 * Moves a keyboard and controller selection among the registered objects of the topmost screen,
 * presses the selected one as a click would, and frames it. Update gathers the event cameras once;
 * UpdateSelection then rebuilds the sorted candidates, settles which screen is on top, repairs a
 * lost selection, and reads a move or a press. Tab follows the candidates' order, while the four
 * directions compare their centres on the screen. One NavState is shared by all of this; the
 * objects it keeps between updates are held through Ref, because message handlers may destroy
 * them.
 */
#include "engine/ui/UIKeyNavigation.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {
// Incremented before use, so the first screen gets 1 and 0 is left for objects outside a screen.
std::uint64_t g_activations = 0;

// The range test comes first because shifting an int by a negative count or by 32 and more is
// undefined.
bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// The enabled event cameras, looked up once per navigator update (or per call outside it).
std::vector<UICamera*>& Cameras() {
    static std::vector<UICamera*> cams;
    return cams;
}
bool g_inUpdate = false;

const std::vector<UICamera*>& EventCameras() {
    // The list is one shared vector that the next call outside an update refills, so the returned
    // reference should not be kept across calls.
    if (!g_inUpdate) UICamera::CollectEventCameras(Cameras());
    return Cameras();
}

// The enabled event camera that draws the layer, else any UI camera for it.
Camera* CameraForLayer(int layer) {
    for (UICamera* ui : EventCameras())
        if (InMask(layer, ui->cachedCamera()->cullingMask)) return ui->cachedCamera();
    UICamera* any = UICamera::FindCameraForLayer(layer);
    return any ? any->cachedCamera() : nullptr;
}

// The x-y rectangle around the points mapped into another space.
template <class Map>
Rect RectAround(const std::vector<Vector3>& points, Map map) {
    // The bounds start inverted so the first point sets all four. Without points they would stay
    // inverted, which is why the callers here check for empty corners first.
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (const Vector3& c : points) {
        const Vector3 p = map(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Appends the four corners of the box's x-y face at its centre depth, leaving size.z unused. A
// centre of 0 and a size of 100 x 40 give x of -50 and 50 and y of -20 and 20, before the
// transform.
void BoxCorners(const Transform& t, Vector3 center, Vector3 size, std::vector<Vector3>& out) {
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f})
            out.push_back(t.TransformPoint(Vector3(center.x + sx * size.x, center.y + sy * size.y, center.z)));
}

} // namespace

// Each activation takes a higher number than the ones before it, so the screen switched on last
// ranks highest, and a reopened screen differs from its earlier self.
void UIKeyScreen::OnActivated() { activation_ = ++g_activations; }

namespace {

struct Candidate {
    GameObject* go = nullptr;
    UIKeyNavigation* nav = nullptr;
    Vector2 centre;
    std::size_t index = 0;   // registration order, the last tie-break
};

struct NavState {
    std::vector<UIKeyNavigation*> all;
    std::vector<Candidate> candidates;   // the top screen's, in Tab order (reused each frame)
    Ref<GameObject> selected;
    Ref<GameObject> hovered;             // the object that was sent "OnHover"(true)
    Ref<GameObject> screenObject;        // the top screen (null: the screen of unrooted objects)
    std::uint64_t screenActivation = 0;
    // Tells "no screen yet" from "unrooted objects on top", since screenObject is null in both
    // cases.
    bool haveScreen = false;
    std::shared_ptr<UIAtlas> frameAtlas;
    std::string frameSprite;
    Color frameColor = Color::white();
    Ref<GameObject> frame;
    Ref<GameObject> mouseHover;          // what the mouse was over last frame
};

NavState& N() {
    static NavState s;
    return s;
}

constexpr float kFrameMargin = 6.0f;

enum class Move { None, Next, Previous, Up, Down, Left, Right };

// Either kind of collider will do, and a disabled one of the first kind does not rule out the
// second.
bool ColliderEnabled(GameObject* go) {
    if (auto* box = go->GetComponent<UIBoxCollider>(); box && box->isActiveAndEnabled()) return true;
    if (auto* body = go->GetComponent<BoxCollider>(); body && body->enabled()) return true;
    return false;
}

bool LayerHandled(int layer) {
    for (UICamera* ui : EventCameras())
        if (InMask(layer, ui->cachedCamera()->cullingMask & ui->eventReceiverMask)) return true;
    return false;
}

// The live screen an object belongs to: its nearest screen root, null for none; false when
// that root is switched off.
bool ScreenOf(GameObject* go, UIKeyScreen*& screen) {
    screen = go->GetComponentInParent<UIKeyScreen>();
    return !screen || screen->isActiveAndEnabled();
}

Vector2 Centre(GameObject* go) {
    Rect r;
    UIKeyNavigation::ScreenRect(go, r);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Collects the navigable objects of the top screen, in Tab order; returns that screen.
UIKeyScreen* CollectTopScreen(bool& any) {
    // Works in two passes: the first finds the highest activation among screens with a navigable
    // object, the second collects that screen's objects. With objects outside a screen (0) and on
    // screens 3 and 5, only those of screen 5 are collected. A screen without navigable objects
    // cannot come out on top.
    auto& s = N();
    UIKeyScreen* top = nullptr;
    std::uint64_t best = 0;
    any = false;
    for (UIKeyNavigation* nav : s.all) {
        if (!nav->isActiveAndEnabled() || !UIKeyNavigation::IsNavigable(nav->gameObject())) continue;
        UIKeyScreen* screen = nullptr;
        if (!ScreenOf(nav->gameObject(), screen)) continue;
        const std::uint64_t a = screen ? screen->activation() : 0;
        // Testing any lets the first object count even with activation 0, which is not greater
        // than best.
        if (!any || a > best) {
            top = screen;
            best = a;
            any = true;
        }
    }
    s.candidates.clear();
    if (!any) return nullptr;
    for (std::size_t i = 0; i < s.all.size(); ++i) {
        UIKeyNavigation* nav = s.all[i];
        if (!nav->isActiveAndEnabled() || !UIKeyNavigation::IsNavigable(nav->gameObject())) continue;
        UIKeyScreen* screen = nullptr;
        if (!ScreenOf(nav->gameObject(), screen) || screen != top) continue;
        s.candidates.push_back({nav->gameObject(), nav, Centre(nav->gameObject()), i});
    }
    // By order, then top to bottom, then left to right, then as registered.
    std::sort(s.candidates.begin(), s.candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Positions are compared exactly, so a centre slightly higher comes first even if it lies
        // further right. The index makes the order total, so equal positions do not swap between
        // frames.
        if (a.nav->order != b.nav->order) return a.nav->order < b.nav->order;
        if (a.centre.y != b.centre.y) return a.centre.y > b.centre.y;
        if (a.centre.x != b.centre.x) return a.centre.x < b.centre.x;
        return a.index < b.index;
    });
    return top;
}

// Gives -1 for null and for an object that is no longer a candidate; callers use this to notice a
// lost selection.
int IndexOf(GameObject* go) {
    const auto& c = N().candidates;
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].go == go) return static_cast<int>(i);
    return -1;
}

// The first candidate in Tab order marked startsSelected wins, otherwise the first of all.
GameObject* DefaultSelection() {
    const auto& c = N().candidates;
    for (const Candidate& k : c)
        if (k.nav->startsSelected) return k.go;
    return c.empty() ? nullptr : c.front().go;
}

GameObject* Stepped(int from, int by) {
    const auto& c = N().candidates;
    if (c.empty()) return nullptr;
    const int n = static_cast<int>(c.size());
    // Adding n before the second remainder keeps the index from going negative: from 0 by -1 among
    // 5 is (-1 + 5) % 5 = 4, the last one.
    return c[static_cast<std::size_t>(((from + by) % n + n) % n)].go;
}

// The nearest object whose centre lies in the direction (within about 60 degrees of it),
// weighing sideways distance double; null when there is none.
GameObject* Toward(int from, Vector2 dir) {
    // Here from must be a valid index, which Moved checks, and dir has length 1, so along and
    // aside are true distances ahead and sideways. Going right, an object at (100, 30) scores 100
    // + 60 = 160 and loses to one at (150, 0), which scores 150.
    const auto& c = N().candidates;
    const Vector2 at = c[static_cast<std::size_t>(from)].centre;
    GameObject* best = nullptr;
    float bestScore = 0.0f;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Vector2 d = c[i].centre - at;
        const float along = d.x * dir.x + d.y * dir.y;
        const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
        // Less than half a pixel ahead counts as not being in that direction, which also drops
        // objects sharing the same centre.
        if (along <= 0.5f || aside > 2.0f * along) continue;
        const float score = along + 2.0f * aside;
        if (!best || score < bestScore) {
            best = c[i].go;
            bestScore = score;
        }
    }
    return best;
}

GameObject* Moved(GameObject* current, Move move) {
    const int at = IndexOf(current);
    // With nothing selected, or a selection that is gone, the first move key picks the default
    // instead of stepping.
    if (at < 0) return DefaultSelection();
    Vector2 dir;
    int fallback = 1;
    switch (move) {
        case Move::Next: return Stepped(at, 1);
        case Move::Previous: return Stepped(at, -1);
        case Move::Up: dir = {0, 1}; fallback = -1; break;
        case Move::Down: dir = {0, -1}; break;
        case Move::Left: dir = {-1, 0}; fallback = -1; break;
        case Move::Right: dir = {1, 0}; break;
        case Move::None: return current;
    }
    GameObject* spatial = Toward(at, dir);
    // With nothing in that direction, Down and Right step to the next candidate and Up and Left to
    // the previous one, wrapping at the ends.
    return spatial ? spatial : Stepped(at, fallback);
}

bool Down(KeyCode k) { return Input::GetKeyDown(k); }

Move ReadMove(bool arrows) {
    // One move is returned per frame; if several keys go down together, Tab wins, then up, down,
    // left, right.
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (Down(KeyCode::Tab)) return shift ? Move::Previous : Move::Next;
    // The controller's pad moves on every screen: the screen's own arrow handlers read keys.
    if (Down(UIKeyNavigation::kPadUp) || (arrows && Down(KeyCode::UpArrow))) return Move::Up;
    if (Down(UIKeyNavigation::kPadDown) || (arrows && Down(KeyCode::DownArrow))) return Move::Down;
    if (Down(UIKeyNavigation::kPadLeft) || (arrows && Down(KeyCode::LeftArrow))) return Move::Left;
    if (Down(UIKeyNavigation::kPadRight) || (arrows && Down(KeyCode::RightArrow))) return Move::Right;
    return Move::None;
}

bool ReadPress(bool returnKeys, bool spaceKey) {
    // The pad's button works whatever the screen's settings; Space and the two Enter keys depend
    // on them.
    return (spaceKey && Down(KeyCode::Space)) || Down(UIKeyNavigation::kPadPress) ||
           (returnKeys && (Down(KeyCode::Return) || Down(KeyCode::KeypadEnter)));
}

void SetHover(GameObject* go) {
    auto& s = N();
    if (s.hovered.get() == go) return;
    Ref<GameObject> old = s.hovered;
    // Stored before the messages go out, so a handler that asks for the same object again finds
    // nothing to do.
    s.hovered = go;
    if (old) UICamera::Notify(old.get(), "OnHover", Value(false));
    if (go) UICamera::Notify(go, "OnHover", Value(true));
}

void PressSelected() {
    // Held through a Ref and tested before each message, because any handler may destroy the
    // object halfway through the click.
    Ref<GameObject> go = N().selected;
    if (!go) return;
    g_inUpdate = false;   // the handlers may change the cameras
    // As a click would: press, select, release, click; the selection keeps its hover tint.
    UICamera::Notify(go.get(), "OnPress", Value(true));
    if (go) UICamera::SetSelectedObject(go.get());
    if (go) UICamera::Notify(go.get(), "OnPress", Value(false));
    if (go) UICamera::Notify(go.get(), "OnClick");
    // Skipped if a handler moved the selection or switched the object off, so the tint does not
    // come back on the wrong object.
    if (go && N().selected.get() == go.get() && go->activeInHierarchy()) UICamera::Notify(go.get(), "OnHover", Value(true));
}

void WorldCorners(GameObject* go, std::vector<Vector3>& corners) {
    // The first source found is used: the interface collider, then the physics collider, then the
    // widgets below the object. The result stays empty if there is none of them, and callers must
    // handle that.
    corners.clear();
    if (auto* box = go->GetComponent<UIBoxCollider>()) {
        BoxCorners(*go->transform(), box->center, box->size, corners);
    } else if (auto* body = go->GetComponent<BoxCollider>()) {
        BoxCorners(*go->transform(), body->center(), body->size(), corners);
    } else {
        for (UIWidget* w : go->GetComponentsInChildren<UIWidget>(false)) {
            Vector3 c[4];
            w->GetWorldCorners(c);
            corners.insert(corners.end(), c, c + 4);
        }
    }
}

void HideFrame() {
    auto& s = N();
    if (s.frame && s.frame->activeSelf()) s.frame->SetActive(false);
}

// The sliced frame around the selection, on its panel and layer, above its widgets.
void PlaceFrame(GameObject* go) {
    auto& s = N();
    if (!go || !s.frameAtlas) return HideFrame();
    static std::vector<Vector3> corners;
    WorldCorners(go, corners);
    if (corners.empty()) return HideFrame();
    UIPanel* panel = UIPanel::Find(go->transform(), false);
    Transform* parent = panel ? panel->transform() : go->transform()->root();
    // Created on first need, and again if the old frame was destroyed, for instance along with the
    // panel it was parented to.
    if (!s.frame) {
        GameObject* f = GameObject::Create("KeyNavigationFrame");
        auto* sprite = f->AddComponent<UISlicedSprite>();
        sprite->SetFillCenter(false);
        s.frame = f;
    }
    GameObject* f = s.frame.get();
    // From here on each property is written only when it differs, as this runs every update and
    // mostly finds nothing changed.
    if (f->transform()->parent() != parent) f->transform()->SetParent(parent, false);
    if (f->layer() != go->layer()) f->SetLayer(go->layer());
    auto* sprite = f->GetComponent<UISlicedSprite>();
    if (sprite->atlas() != s.frameAtlas) sprite->SetAtlas(s.frameAtlas);
    if (sprite->spriteName() != s.frameSprite) sprite->SetSpriteName(s.frameSprite);
    if (!(sprite->color() == s.frameColor)) sprite->SetColor(s.frameColor);
    int depth = UICamera::CalculateRaycastDepth(go);
    // INT_MIN is replaced by 0, which gives the frame depth 1.
    if (depth == INT_MIN) depth = 0;
    if (sprite->depth() != depth + 1) sprite->SetDepth(depth + 1);
    // Measured in the parent's space, because the frame's local position and scale are set in it.
    const Rect r = RectAround(corners, [&](Vector3 c) { return parent->InverseTransformPoint(c); });
    const Vector3 pos(r.x + r.width * 0.5f, r.y + r.height * 0.5f, parent->InverseTransformPoint(corners.front()).z);
    // The scale serves as the sprite's size, with the margin added on both sides: 100 x 40 becomes
    // 112 x 52.
    const Vector3 size(r.width + 2.0f * kFrameMargin, r.height + 2.0f * kFrameMargin, 1.0f);
    if (!(f->transform()->localPosition() == pos)) f->transform()->SetLocalPosition(pos);
    if (!(f->transform()->localScale() == size)) f->transform()->SetLocalScale(size);
    if (!f->activeSelf()) f->SetActive(true);
}

// Selection and hover change together, so the selected object shows its hover look.
void SetSelection(GameObject* go) {
    N().selected = go;
    SetHover(go);
}

} // namespace

// Removal happens here as well as in OnDestroyed, since the list holds raw pointers; erasing an
// absent entry does nothing.
UIKeyNavigation::~UIKeyNavigation() { std::erase(N().all, this); }

void UIKeyNavigation::OnCreate() {
    auto& all = N().all;
    // Registers once; the place in this list is the last tie-break of the Tab order.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void UIKeyNavigation::OnDestroyed() { std::erase(N().all, this); }

GameObject* UIKeyNavigation::selected() { return N().selected.get(); }

// The object is not checked here: if it is not a candidate at the next update, the default
// selection, or none, replaces it.
void UIKeyNavigation::Select(GameObject* go) { SetSelection(go); }

// Before a screen is known, and for null, the answer is true. If the top screen was destroyed
// since the last update, its activation is still not 0, so objects outside a screen do not gain
// the keys until the next update.
bool UIKeyNavigation::HasKeys(const GameObject* go) {
    const auto& s = N();
    if (!go || !s.haveScreen) return true;
    const UIKeyScreen* screen = go->GetComponentInParent<UIKeyScreen>();
    if (!s.screenObject) return !screen && s.screenActivation == 0;
    return screen && screen->gameObject() == s.screenObject.get();
}

GameObject* UIKeyNavigation::frameObject() {
    GameObject* f = N().frame.get();
    return f && f->activeSelf() ? f : nullptr;
}

// Shows at the next update; a null atlas hides the frame.
void UIKeyNavigation::SetFrame(std::shared_ptr<UIAtlas> atlas, const std::string& sprite, Color color) {
    auto& s = N();
    s.frameAtlas = std::move(atlas);
    s.frameSprite = sprite;
    s.frameColor = color;
}

bool UIKeyNavigation::IsNavigable(GameObject* go) {
    return go && go->activeInHierarchy() && !go->destroyPending() && ColliderEnabled(go) && LayerHandled(go->layer());
}

void UIKeyNavigation::Update() {
    // Must come before the flag is set, because EventCameras then returns this list without
    // refreshing it.
    UICamera::CollectEventCameras(Cameras());
    g_inUpdate = true;
    UpdateSelection();
    g_inUpdate = false;
}

void UIKeyNavigation::UpdateSelection() {
    auto& s = N();
    bool any = false;
    UIKeyScreen* top = CollectTopScreen(any);
    if (!any) {
        if (s.selected) SetSelection(nullptr);
        s.haveScreen = false;
        return HideFrame();
    }
    // A new top screen (a dialog opened or closed) takes the selection.
    GameObject* screenGo = top ? top->gameObject() : nullptr;
    const std::uint64_t activation = top ? top->activation() : 0;
    // The activation is compared too, so a screen closed and reopened between two updates still
    // counts as new and gets its default selection.
    if (!s.haveScreen || s.screenObject.get() != screenGo || s.screenActivation != activation) {
        s.haveScreen = true;
        s.screenObject = screenGo;
        s.screenActivation = activation;
        SetSelection(!top || top->selectsOnOpen ? DefaultSelection() : nullptr);
    } else if (s.selected && IndexOf(s.selected.get()) < 0) {
        SetSelection(!top || top->selectsOnOpen ? DefaultSelection() : nullptr);   // the selected object went away
    } else if (!s.selected && (!top || top->selectsOnOpen)) {
        SetSelection(DefaultSelection());
    }
    // The mouse leaving the selection took its hover tint: the selection keeps it.
    GameObject* mouseOver = UICamera::hoveredObject();
    if (mouseOver != s.mouseHover.get()) {
        if (s.mouseHover && s.mouseHover.get() == s.selected.get()) UICamera::Notify(s.selected.get(), "OnHover", Value(true));
        s.mouseHover = mouseOver;
    }
    // Keys typed into a focused input field are its own, except Tab.
    const bool typing = UICamera::inputHasFocus();
    const Move move = ReadMove(!typing && (!top || top->arrowsMove));
    // While typing, ReadMove can still report the pad's directions; this test drops them and lets
    // Tab through.
    if (move != Move::None && !(typing && move != Move::Next && move != Move::Previous)) {
        GameObject* next = Moved(s.selected.get(), move);
        // Takes the focus off the field, so further keys are not typed into it.
        if (typing && next != s.selected.get()) UICamera::SetSelectedObject(nullptr);
        SetSelection(next);
    } else if (!typing && s.selected && ReadPress(!top || top->returnPresses, !top || top->spacePresses)) {
        PressSelected();
    }
    // A handler may have switched the object off during this update.
    if (s.selected && !s.selected->activeInHierarchy()) return HideFrame();
    PlaceFrame(s.selected.get());
}

void UIKeyNavigation::ResetState() {
    // The registrations survive the reset because objects add themselves only in OnCreate and
    // would otherwise stay unknown.
    auto all = N().all;
    N() = NavState();
    N().all = std::move(all);
}

// On failure out is left untouched: for a null object, a layer without a camera, or an object
// without corners.
bool UIKeyNavigation::ScreenRect(GameObject* go, Rect& out) {
    if (!go) return false;
    Camera* cam = CameraForLayer(go->layer());
    if (!cam) return false;
    static std::vector<Vector3> corners;
    WorldCorners(go, corners);
    if (corners.empty()) return false;
    cam->WorldToScreenPoints(corners.data(), corners.size(), corners.data());
    out = RectAround(corners, [](Vector3 c) { return c; });
    return true;
}

} // namespace engine
