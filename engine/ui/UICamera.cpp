/*
 * Turns raw mouse, touch and key input into named messages for the object under the pointer or the
 * selected one. The cameras share one static state; each frame only the camera that eventHandler
 * picks polls input, while a raycast tries the enabled cameras from the highest depth down until
 * one hits. A mouse button or finger has a record that ProcessMouse or ProcessTouches fills with
 * position and object hit, and ProcessTouch then turns it into press, drag, click and drop
 * messages. Keys go last, to whatever is selected by then. Handlers may destroy the camera midway,
 * so a Ref to it is tested before members are read again.
 */
#include "engine/ui/UICamera.h"

#include <algorithm>
#include <climits>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {

// Shared by all cameras, so a press survives a change of event camera. The three mouse records are
// the buttons 0 to 2; touches are keyed by finger id and exist only while the finger is tracked.
struct EventState {
    std::vector<UICamera*> cameras;
    UICamera::MouseOrTouch mouse[3];
    std::map<int, UICamera::MouseOrTouch> touches;
    Ref<GameObject> hover;
    Ref<GameObject> selected;
    UICamera::ExtraRaycast extra;
    bool mouseSeen = false;
    Vector2 lastMouse;
};

// Built on the first call, so a camera created early still finds a constructed state.
EventState& E() {
    static EventState s;
    return s;
}

// A layer outside 0 to 31 is in no mask; the range test comes first because a shift by such a
// number is undefined. Layer 5 with mask 32 gives true, as 1 << 5 is 32.
bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

} // namespace

Vector2 UICamera::lastTouchPosition;
UIHit UICamera::lastHit;
int UICamera::currentTouchID = -1;
UICamera::MouseOrTouch* UICamera::currentTouch = nullptr;
UICamera* UICamera::current = nullptr;
Camera* UICamera::currentCamera = nullptr;
bool UICamera::isDragging = false;
Ref<GameObject> UICamera::fallThrough;
Ref<GameObject> UICamera::genericEventHandler;

UICamera::UICamera() = default;
// Copies the settings only. The copy enters the camera list through its own OnCreate, not here.
UICamera::UICamera(const UICamera& o)
    : Behaviour(o), eventReceiverMask(o.eventReceiverMask), useMouse(o.useMouse), useTouch(o.useTouch),
      allowMultiTouch(o.allowMultiTouch), useKeyboard(o.useKeyboard), stickyPress(o.stickyPress),
      clipRaycasts(o.clipRaycasts), mouseDragThreshold(o.mouseDragThreshold), mouseClickThreshold(o.mouseClickThreshold),
      touchDragThreshold(o.touchDragThreshold), touchClickThreshold(o.touchClickThreshold),
      rangeDistance(o.rangeDistance), scrollAxisName(o.scrollAxisName) {}
// Erases again in case OnDestroyed did not run; if it did, there is nothing left to find. A
// pointer left in the list would be followed by the next raycast.
UICamera::~UICamera() { std::erase(E().cameras, this); }

void UICamera::OnCreate() { E().cameras.push_back(this); }
void UICamera::OnDestroyed() { std::erase(E().cameras, this); }

Camera* UICamera::cachedCamera() const { return GetComponent<Camera>(); }

// The camera list is carried over because cameras register only in OnCreate and a living one would
// not come back. The extra raycast is dropped and must be set again, while the text-field test
// lives outside EventState and stays. currentTouch has to be cleared, since it may point at a
// record that was just replaced.
void UICamera::ResetState() {
    auto cams = E().cameras;
    E() = EventState();
    E().cameras = cams;
    lastTouchPosition = Vector2();
    lastHit = UIHit();
    currentTouchID = -1;
    currentTouch = nullptr;
    current = nullptr;
    currentCamera = nullptr;
    isDragging = false;
    fallThrough = nullptr;
    genericEventHandler = nullptr;
}

std::vector<UICamera*> UICamera::eventCameras() {
    std::vector<UICamera*> out;
    CollectEventCameras(out);
    return out;
}

// The strict comparison stops an equal depth from moving ahead, so equals keep their registration
// order. Depths 0, 2, 2 arrive as [0], then [2, 0], then the second 2 stops behind the first: [2,
// 2, 0].
void UICamera::CollectEventCameras(std::vector<UICamera*>& out) {
    out.clear();
    for (UICamera* c : E().cameras) {
        Camera* cam = c->cachedCamera();
        if (!c->isActiveAndEnabled() || !cam || !cam->isActiveAndEnabled()) continue;
        // Stable insertion, highest depth first: a handful of cameras, and no sort buffer.
        out.push_back(c);
        for (std::size_t i = out.size() - 1; i > 0 && out[i]->cachedCamera()->depth > out[i - 1]->cachedCamera()->depth; --i)
            std::swap(out[i], out[i - 1]);
    }
}

UICamera* UICamera::eventHandler() {
    // The first of eventCameras(): the highest depth, the earliest among equals.
    UICamera* best = nullptr;
    // The filter and the strict comparison must match CollectEventCameras, or the camera that
    // reads input would differ from the first one raycast. It builds no list, because every camera
    // asks this each frame through handlesEvents.
    for (UICamera* c : E().cameras) {
        Camera* cam = c->cachedCamera();
        if (!c->isActiveAndEnabled() || !cam || !cam->isActiveAndEnabled()) continue;
        if (!best || cam->depth > best->cachedCamera()->depth) best = c;
    }
    return best;
}

// Takes the first registered match by culling mask alone: depth, enabled state and
// eventReceiverMask play no part. Null when no camera draws the layer.
UICamera* UICamera::FindCameraForLayer(int layer) {
    for (UICamera* c : E().cameras)
        if (Camera* cam = c->cachedCamera(); cam && InMask(layer, cam->cullingMask)) return c;
    return nullptr;
}

GameObject* UICamera::hoveredObject() { return E().hover.get(); }
GameObject* UICamera::selectedObject() { return E().selected.get(); }

namespace {
std::function<bool(const GameObject*)>& TextFieldTest() {
    static std::function<bool(const GameObject*)> test;
    return test;
}
} // namespace

// An object that is selected but inactive in the hierarchy has no focus, and neither has an empty
// selection.
bool UICamera::inputHasFocus() {
    GameObject* s = E().selected.get();
    if (!s || !s->activeInHierarchy()) return false;
    return s->GetComponent<UIInput>() != nullptr || (TextFieldTest() && TextFieldTest()(s));
}

void UICamera::SetTextFieldTest(std::function<bool(const GameObject*)> test) { TextFieldTest() = std::move(test); }

// The new selection is stored before either message goes out, so a handler that asks for
// selectedObject already gets the new one, and one that selects the same object again returns at
// once. Null clears the selection.
void UICamera::SetSelectedObject(GameObject* go) {
    if (E().selected.get() == go) return;
    Ref<GameObject> old = E().selected;
    E().selected = go;
    if (old) Notify(old.get(), "OnSelect", Value(false));
    if (go) Notify(go, "OnSelect", Value(true));
}

bool UICamera::IsPressed(GameObject* go) {
    for (auto& m : E().mouse)
        if (m.pressed.get() == go) return true;
    for (auto& t : E().touches)
        if (t.second.pressed.get() == go) return true;
    return false;
}

// Counts presses that landed on an object, not fingers on the screen: a touch on nothing adds
// zero, and two mouse buttons held on an object add two.
int UICamera::touchCount() {
    int n = 0;
    for (auto& t : E().touches)
        if (t.second.pressed) ++n;
    for (auto& m : E().mouse)
        if (m.pressed) ++n;
    return n;
}

// A null or inactive go gets nothing, but the generic handler is still told. The comparison with
// go keeps an object that is its own generic handler from getting the message twice.
void UICamera::Notify(GameObject* go, const std::string& name, const Value& arg) {
    if (go && go->activeInHierarchy()) go->SendMessage(name, arg, SendMessageOptions::DontRequireReceiver);
    GameObject* g = genericEventHandler.get();
    if (g && g != go && g->activeInHierarchy()) g->SendMessage(name, arg, SendMessageOptions::DontRequireReceiver);
}

void UICamera::SetExtraRaycast(ExtraRaycast fn) { E().extra = std::move(fn); }

namespace {

// The deepest enabled widget of the object and its active-self children, walked in place.
void MaxEnabledWidgetDepth(const GameObject* go, int& best) {
    if (!go->activeSelf()) return;
    for (auto& c : go->components())
        if (auto* w = dynamic_cast<UIWidget*>(c.get()); w && w->enabled()) best = std::max(best, w->depth());
    for (const Transform* child : go->transform()->children()) MaxEnabledWidgetDepth(child->gameObject(), best);
}

} // namespace

// Widgets on the object itself decide alone; children count only when it has none enabled. With
// own widgets at 3 and 7 and a child at 12 the result is 7, without the own ones it is 12. No
// widget at all gives INT_MIN, which loses to any widget with a higher depth.
int UICamera::CalculateRaycastDepth(GameObject* go) {
    int best = INT_MIN;
    for (auto& c : go->components())
        if (auto* w = dynamic_cast<UIWidget*>(c.get()); w && w->enabled()) best = std::max(best, w->depth());
    if (best != INT_MIN) return best;
    MaxEnabledWidgetDepth(go, best);
    return best;
}

namespace {

// Buffers reused by the outermost raycast; a raycast from inside one gets its own.
struct RaycastBuffers {
    std::vector<UICamera*> cameras;
    std::vector<UIHit> hits;
};

// A nested raycast, for instance from the extra hit source, would clear the lists its caller is
// still looping over; the flag sends it to own_ instead. The flag is a plain static, so raycasts
// must stay on one thread.
class BorrowedBuffers {
public:
    BorrowedBuffers() : outermost_(!inUse_) {
        if (outermost_) inUse_ = true;
    }
    ~BorrowedBuffers() {
        if (outermost_) inUse_ = false;
    }
    // A copy would clear the flag a second time, possibly while another raycast holds the shared
    // buffers.
    BorrowedBuffers(const BorrowedBuffers&) = delete;
    BorrowedBuffers& operator=(const BorrowedBuffers&) = delete;
    RaycastBuffers& get() { return outermost_ ? shared_ : own_; }

private:
    static inline RaycastBuffers shared_;
    static inline bool inUse_ = false;
    bool outermost_;
    RaycastBuffers own_;
};

// FindObjectsOfType<BoxCollider>() without the lists: live active objects, oldest first.
template <class F>
void ForEachActiveBoxCollider(F&& call) {
    // Walks the live containers themselves, so the callback must not create or destroy objects or
    // components.
    for (auto& [id, g] : World::Get().objects) {
        if (!g->IsLive() || g->destroyPending() || !g->activeInHierarchy()) continue;
        for (auto& c : g->components())
            if (auto* box = dynamic_cast<BoxCollider*>(c.get())) call(box);
    }
}

} // namespace

// The first camera with a hit ends the search, so a widget under a lower camera cannot win,
// however high its own depth. On a miss hit, lastHit and currentCamera keep their earlier values.
bool UICamera::Raycast(Vector2 screenPos, UIHit& hit) {
    BorrowedBuffers borrowed;
    RaycastBuffers& buffers = borrowed.get();
    CollectEventCameras(buffers.cameras);
    for (UICamera* ui : buffers.cameras) {
        Camera* cam = ui->cachedCamera();
        if (!cam->pixelRect().Contains(screenPos)) continue;
        Ray ray = cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
        // A layer must be both drawn by the camera and listened to by the event mask.
        int mask = cam->cullingMask & ui->eventReceiverMask;
        // Zero or a negative rangeDistance means the camera's clip range: near 1 and far 101 let
        // the ray reach 100 units.
        float dist = ui->rangeDistance > 0.0f ? ui->rangeDistance : cam->farClipPlane - cam->nearClipPlane;
        std::vector<UIHit>& hits = buffers.hits;
        hits.clear();
        for (UIBoxCollider* box : UIBoxCollider::All()) {
            if (!box->isActiveAndEnabled() || !InMask(box->gameObject()->layer(), mask)) continue;
            UIHit h;
            if (!box->Raycast(ray, dist, h.distance, h.point)) continue;
            h.gameObject = box->gameObject();
            h.collider = box;
            hits.push_back(h);
        }
        // The engine's box colliders count too (game widgets carry them), tested as boxes here
        // so that a paused game's interface (no physics steps) still takes touches.
        ForEachActiveBoxCollider([&](BoxCollider* box) {
            if (!box->enabled() || !InMask(box->gameObject()->layer(), mask)) return;
            // The collider field holds only a UIBoxCollider, so for these hits it stays null and
            // gameObject identifies them.
            UIHit h;
            if (!UIBoxCollider::RaycastBox(*box->transform(), box->center(), box->size(), ray, dist, h.distance, h.point)) return;
            h.gameObject = box->gameObject();
            hits.push_back(h);
        });
        if (E().extra) E().extra(ray, mask, dist, hits);
        bool found = false;
        UIHit best;
        for (UIHit& h : hits) {
            if (!h.gameObject) continue;
            if (ui->clipRaycasts)
                if (UIPanel* p = UIPanel::Find(h.gameObject->transform(), false); p && !p->IsVisible(h.point)) continue;
            h.depth = CalculateRaycastDepth(h.gameObject);
            // Depth comes first, distance only breaks ties: depth 5 at distance 9 beats depth 4 at
            // distance 2, but loses to depth 5 at distance 3. The found flag is needed because
            // best starts at depth 0 and real depths can be lower.
            if (!found || h.depth > best.depth || (h.depth == best.depth && h.distance < best.distance)) {
                best = h;
                found = true;
            }
        }
        if (found) {
            hit = best;
            lastHit = best;
            currentCamera = cam;
            return true;
        }
    }
    return false;
}

// Runs on every event camera, yet only the chosen one gets past the first test, so input is
// delivered once per frame.
void UICamera::OnFrame() {
    if (!handlesEvents()) return;
    current = this;
    // A handler may destroy this camera with its screen (a back button): nothing of it is read then.
    const Ref<UICamera> self(this);
    // Copied now because the member cannot be read once a pointer handler has destroyed the
    // camera.
    const bool keyboard = useKeyboard;
    // Records still in the map count as touching even when no finger is reported, so
    // ProcessTouches runs once more and releases them.
    bool touching = !E().touches.empty() || Input::touchCount() > 0;
    if (useTouch && touching) {
        ProcessTouches();
    } else if (useMouse && Input::mousePresent()) {
        ProcessMouse();
    }
    if (keyboard && self) {
        UIKeyNavigation::Update();
        if (self) ProcessKeyboard();
    }
    current = nullptr;
    currentTouch = nullptr;
}

void UICamera::ProcessMouse() {
    InputVector2 mp = Input::mousePosition();
    Vector2 pos(mp.x, mp.y);
    bool anyButton = Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2) ||
                     Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1) || Input::GetMouseButtonUp(2);
    // The mouse counts once it has been moved or used.
    if (!E().mouseSeen && !anyButton && pos.x == E().lastMouse.x && pos.y == E().lastMouse.y) return;
    E().mouseSeen = true;
    E().lastMouse = pos;
    lastTouchPosition = pos;
    for (auto& m : E().mouse) {
        m.lastPos = m.pos;
        m.pos = pos;
        m.delta = m.pos - m.lastPos;
    }
    UIHit hit;
    GameObject* under = Raycast(pos, hit) ? hit.gameObject : fallThrough.get();
    for (auto& m : E().mouse) m.current = under;
    bool held = Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2);
    // Hover is frozen while a button is held, so dragging across other objects does not light them
    // up. It catches up in the frame of the release, before the buttons are processed.
    if (!held && E().hover.get() != under) {
        if (E().hover) Notify(E().hover.get(), "OnHover", Value(false));
        E().hover = under;
        if (under) Notify(under, "OnHover", Value(true));
    }
    const Ref<UICamera> self(this);
    for (int b = 0; b < 3 && self; ++b) {
        // Buttons 0, 1 and 2 get the ids -1, -2 and -3; ProcessTouch tells the mouse from a finger
        // by the negative sign.
        currentTouchID = -1 - b;
        currentTouch = &E().mouse[b];
        bool pressed = Input::GetMouseButtonDown(b), unpressed = Input::GetMouseButtonUp(b);
        ProcessTouch(pressed, unpressed);
    }
    if (!self) {
        currentTouch = nullptr;
        return;
    }
    float scroll = Input::GetAxis(scrollAxisName);
    if (scroll == 0.0f) scroll = Input::mouseScrollDelta().y;
    if (scroll != 0.0f && E().hover) Notify(E().hover.get(), "OnScroll", Value(scroll));
    currentTouch = nullptr;
}

void UICamera::ProcessTouches() {
    const int n = Input::touchCount();
    std::vector<int> seen;
    const Ref<UICamera> self(this);
    for (int i = 0; i < n && self; ++i) {
        Touch t = Input::GetTouch(i);
        // A finger skipped here is not added to seen, so if it had a record from before, the loop
        // at the end releases it.
        if (!allowMultiTouch && t.fingerId != 0 && i > 0) continue;
        currentTouchID = t.fingerId;
        seen.push_back(t.fingerId);
        // Must be asked before the next line, where operator[] creates the missing record.
        bool isNew = E().touches.find(t.fingerId) == E().touches.end();
        MouseOrTouch& mt = E().touches[t.fingerId];
        currentTouch = &mt;
        Vector2 pos(t.position.x, t.position.y);
        // A finger first noticed mid-gesture, whose start was not delivered here, is treated as a
        // press. One first noticed as it ends is not: its record has no pressed object and the
        // release sends nothing.
        bool pressed = t.phase == TouchPhase::Began || (isNew && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled);
        bool unpressed = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (pressed) {
            // Both positions start at the touch point, so a press carries no movement.
            mt.pos = mt.lastPos = pos;
            mt.delta = Vector2();
        } else {
            mt.lastPos = mt.pos;
            mt.pos = pos;
            mt.delta = mt.pos - mt.lastPos;
        }
        lastTouchPosition = pos;
        UIHit hit;
        mt.current = Raycast(pos, hit) ? hit.gameObject : fallThrough.get();
        ProcessTouch(pressed, unpressed);
        if (unpressed) E().touches.erase(t.fingerId);
    }
    if (!self) {
        currentTouch = nullptr;
        return;
    }
    // Touches that vanished without an end are released.
    for (auto it = E().touches.begin(); it != E().touches.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) != seen.end()) { ++it; continue; }
        currentTouchID = it->first;
        currentTouch = &it->second;
        ProcessTouch(false, true);
        it = E().touches.erase(it);
    }
    currentTouch = nullptr;
}

// Needs currentTouch and currentTouchID set, and current, pos and delta filled in by the caller.
// Both flags may be true in one call: a press and release within one frame sends the press, then
// the release and the click.
void UICamera::ProcessTouch(bool pressed, bool unpressed) {
    MouseOrTouch& t = *currentTouch;
    const bool mouse = currentTouchID < 0;
    const float drag = mouse ? mouseDragThreshold : touchDragThreshold;
    const float click = mouse ? mouseClickThreshold : touchClickThreshold;
    if (pressed) {
        t.pressStarted = true;
        // An unfinished earlier press is closed first, so its object does not stay pressed.
        if (t.pressed) Notify(t.pressed.get(), "OnPress", Value(false));
        t.pressed = t.current;
        t.dragged = t.current;
        t.clickNotification = ClickNotification::BasedOnDelta;
        t.totalDelta = Vector2();
        t.dragStarted = false;
        if (t.pressed) Notify(t.pressed.get(), "OnPress", Value(true));
        // A press on nothing passes null and thereby clears the selection.
        if (t.pressed.get() != E().selected.get()) SetSelectedObject(t.pressed.get());
    } else if (t.pressed) {
        // Without sticky press the pressed state follows the pointer to the object now under it.
        // isDragging is true during these messages so handlers can tell them from a real press.
        // dragged keeps the first object, which goes on receiving OnDrag.
        if (!stickyPress && !unpressed && t.pressStarted && t.pressed.get() != t.current.get()) {
            isDragging = true;
            Notify(t.pressed.get(), "OnPress", Value(false));
            t.pressed = t.current;
            Notify(t.pressed.get(), "OnPress", Value(true));
            isDragging = false;
        }
        float mag = t.delta.magnitude();
        if (mag != 0.0f) {
            t.totalDelta += t.delta;
            mag = t.totalDelta.magnitude();
            // totalDelta is the net offset from the press, not the path length. With the touch
            // threshold of 40, three moves of 15 in one direction total 15, 30 and 45: the third
            // starts the drag and sends 45, so the object does not lag behind the finger.
            if (!t.dragStarted && mag > drag) {
                t.dragStarted = true;
                t.delta = t.totalDelta;
            }
            if (t.dragStarted) {
                isDragging = true;
                Notify(t.dragged.get(), "OnDrag", Value(t.delta));
                isDragging = false;
                // Once lost, the click stays lost until the next press, even if the pointer comes
                // back. With the mouse defaults an offset of 7 already drags (over 4) but can
                // still click (not over 10).
                if (t.clickNotification == ClickNotification::BasedOnDelta && mag > click)
                    t.clickNotification = ClickNotification::None;
            }
        }
    }
    if (unpressed) {
        t.pressStarted = false;
        if (t.pressed) {
            GameObject* p = t.pressed.get();
            Notify(p, "OnPress", Value(false));
            // Hover is sent again after the release so the object can return from its pressed look
            // to its hovered one.
            if (mouse && p == E().hover.get()) Notify(p, "OnHover", Value(true));
            // A click needs the release over the object first pressed, or an offset still below
            // the drag threshold, which forgives a small slip onto a neighbour. Otherwise the
            // object under the pointer gets OnDrop with the dragged object as argument.
            if (t.dragged.get() == t.current.get() ||
                (t.clickNotification != ClickNotification::None && t.totalDelta.magnitude() < drag)) {
                if (t.clickNotification != ClickNotification::None && t.pressed) {
                    float now = Time::realtimeSinceStartup();
                    Notify(t.pressed.get(), "OnClick");
                    // Comes in addition to OnClick. Clicks of one mouse button at 2.0 and 2.3
                    // seconds qualify, since 2.35 is past 2.3. The starting clickTime of -10 keeps
                    // the very first click from counting as a second one.
                    if (t.pressed && t.clickTime + 0.35f > now) Notify(t.pressed.get(), "OnDoubleClick");
                    t.clickTime = now;
                }
            } else if (t.current) {
                Notify(t.current.get(), "OnDrop", Value(t.dragged.get()));
            }
        }
        t.dragStarted = false;
        t.pressed = nullptr;
        t.dragged = nullptr;
    }
}

void UICamera::ProcessKeyboard() {
    GameObject* sel = E().selected.get();
    if (!sel) return;
    std::string typed = Input::inputString();
    if (!typed.empty()) Notify(sel, "OnInput", Value(typed));
    const KeyCode keys[] = {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                            KeyCode::Tab, KeyCode::Escape};
    // The selection is read anew for each key, because the handler of an earlier key may have
    // moved or cleared it.
    for (KeyCode k : keys)
        if (Input::GetKeyDown(k)) Notify(E().selected.get(), "OnKey", Value(k));
}

} // namespace engine
