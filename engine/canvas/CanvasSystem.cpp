/*
 * Runs the canvas pass over the root canvases, those with no canvas above them. UpdateCanvases
 * fits each root to the screen, absorbs positions written since the last pass, lays out dirty
 * groups and places the tree; if that queued size handlers, it calls them and repeats all but the
 * fitting. Drawing walks the sorted roots forwards and raycasting walks them backwards, so what is
 * drawn last is hit first. The working lists live in one shared state and are reused between
 * calls.
 */
#include "engine/canvas/CanvasSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasRenderer.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/ui/UICpuRenderer.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

struct State {
    bool installed = false;
    std::vector<EventToken> hooks;
    // SortedCanvases refills this list and returns it by reference, so a loop over the result must
    // not call SortedCanvases again before it ends.
    std::vector<Canvas*> sorted;
    std::vector<HorizontalOrVerticalLayoutGroup*> groups;
    // Held as Ref because one handler may destroy the component of a later entry.
    std::vector<Ref<Component>> sizeHandlers;
    UIDrawList list;
};

State& S() {
    static State s;
    return s;
}

// A canvas inside another draws as part of the outer one's tree.
bool IsNested(const Canvas& c) {
    for (const Transform* t = c.transform()->parent(); t; t = t->parent())
        if (t->GetComponent<Canvas>()) return true;
    return false;
}

// Live, active root canvases by sortingOrder (stable, oldest first among equals), without allocating.
const std::vector<Canvas*>& SortedCanvases() {
    auto& out = S().sorted;
    out.clear();
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && c->GetComponent<RectTransform>() && !IsNested(*c)) out.push_back(c);
    // Insertion sort with a strict comparison: equal orders are not swapped, so they keep the
    // order of Canvas::All(). Orders 2, 0, 2, 1 become 0, 1, 2, 2.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
    return out;
}

// Anchors the root at the screen's origin corner with its pivot in its centre. An 800 by 600
// screen gives an anchoredPosition of (400, 300), which is also written as the local position; z
// is kept.
void FitToScreen(Canvas& canvas) {
    auto* rt = canvas.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vector2(0.0f, 0.0f);
    rt->pivot = Vector2(0.5f, 0.5f);
    rt->sizeDelta = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    rt->anchoredPosition = Vector2(rt->sizeDelta.x * 0.5f, rt->sizeDelta.y * 0.5f);
    Transform* t = canvas.transform();
    const Vector3 p = t->localPosition();
    if (p.x != rt->anchoredPosition.x || p.y != rt->anchoredPosition.y)
        t->SetLocalPosition(Vector3(rt->anchoredPosition.x, rt->anchoredPosition.y, p.z));
}

// Pre-order over active rect objects: written local positions move anchoredPosition;
// layout groups are collected.
void AbsorbAndCollect(Transform* t) {
    auto* rt = t->GetComponent<RectTransform>();
    // An object without a RectTransform ends the walk here, so nothing below it is collected;
    // Place stops at the same point.
    if (!rt) return;
    // Before the first placement writtenLocal holds no position to compare with. Afterwards, if
    // Place left x at 10 and other code has set it to 25, anchoredPosition.x grows by 15, so the
    // next Place keeps the move instead of overwriting it.
    if (rt->pass.placed) {
        const Vector3 p = t->localPosition();
        rt->anchoredPosition.x += p.x - rt->pass.writtenLocal.x;
        rt->anchoredPosition.y += p.y - rt->pass.writtenLocal.y;
    }
    if (auto* g = t->GetComponent<HorizontalOrVerticalLayoutGroup>(); g && g->isActiveAndEnabled()) S().groups.push_back(g);
    for (Transform* child : t->children())
        if (child->gameObject()->activeSelf()) AbsorbAndCollect(child);
}

// One dirty group causes the whole list to be laid out. The list holds parents before children, so
// the reverse loops compute inputs from the leaves up and the forward loops apply them from the
// root down. The horizontal axis is finished before vertical inputs are computed, so that heights
// can depend on final widths.
void LayOut(const std::vector<HorizontalOrVerticalLayoutGroup*>& groups) {
    bool dirty = false;
    // CheckDirty stands left of the || so that it runs for every group, even once dirty is true.
    for (auto* g : groups) dirty = g->CheckDirty() || dirty;
    if (!dirty) return;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->CalculateLayoutInputHorizontal();
    for (auto* g : groups) g->SetLayoutHorizontal();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->CalculateLayoutInputVertical();
    for (auto* g : groups) g->SetLayoutVertical();
    for (auto* g : groups) g->MarkLaidOut();
}

// Pre-order: local positions from the anchors; size changes noted.
void Place(Transform* t, bool isRoot) {
    auto* rt = t->GetComponent<RectTransform>();
    if (!rt) return;
    // The root keeps the position FitToScreen gave it.
    if (!isRoot) {
        const Vector2 local = rt->AnchoredLocalPosition();
        const Vector3 p = t->localPosition();
        if (p.x != local.x || p.y != local.y) t->SetLocalPosition(Vector3(local.x, local.y, p.z));
    }
    // Read back from the transform, so the next AbsorbAndCollect measures its difference from the
    // value actually held there.
    rt->pass.writtenLocal = Vector2(t->localPosition().x, t->localPosition().y);
    rt->pass.placed = true;
    const Rect r = rt->rect();
    const Vector2 size(r.width, r.height);
    // The first placement has no earlier size to compare with and queues nothing. Handlers are
    // queued rather than called here, because they could change the tree during the walk.
    if (rt->pass.sized && (size.x != rt->pass.size.x || size.y != rt->pass.size.y))
        for (auto& c : t->gameObject()->components())
            if (dynamic_cast<RectSizeHandler*>(c.get())) S().sizeHandlers.emplace_back(c.get());
    rt->pass.size = size;
    rt->pass.sized = true;
    for (Transform* child : t->children())
        if (child->gameObject()->activeSelf()) Place(child, false);
}

Matrix4x4 LocalMatrix(const Transform& t) { return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale()); }

// A group's alpha passes down to the children, while the renderer's alpha affects this object's
// graphics only. With both at 0.5 under a parent alpha of 1, the object draws at 0.25 and its
// children start from 0.5.
void DrawTree(Transform* t, const Matrix4x4& parent, float parentAlpha, UIDrawList& out) {
    const Matrix4x4 m = parent * LocalMatrix(*t);
    float alpha = parentAlpha;
    if (auto* group = t->GetComponent<CanvasGroup>()) alpha *= group->alpha;
    if (alpha > 0.0f) {
        const auto* renderer = t->GetComponent<CanvasRenderer>();
        const float own = alpha * (renderer ? renderer->GetAlpha() : 1.0f);
        for (auto& c : t->gameObject()->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->Draw(out, m, own);
    }
    for (Transform* child : t->children())
        if (child->gameObject()->activeSelf()) DrawTree(child, m, alpha, out);
}

// A parent-space point in the object's local space; false for a zero scale.
bool IntoLocal(const Transform& t, Vector3 parentPoint, Vector3& out) {
    // Undoes the local matrix in reverse order: position, then rotation, then scale. Without
    // rotation, a position of 100 and a scale of 2 turn a parent x of 130 into 15. A zero x or y
    // scale cannot be undone, so the caller skips the whole subtree; a zero z scale just gives z =
    // 0.
    const Vector3 s = t.localScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;
    const Vector3 p = Quaternion::Inverse(t.localRotation()) * (parentPoint - t.localPosition());
    out = Vector3(p.x / s.x, p.y / s.y, s.z != 0.0f ? p.z / s.z : 0.0f);
    return true;
}

// Reverse draw order: later children first, then the object itself.
void RaycastTree(Transform* t, Vector3 parentPoint, std::vector<RaycastResult>& out) {
    Vector3 local;
    if (!IntoLocal(*t, parentPoint, local)) return;
    const auto& children = t->children();
    // Children are tried even when the point is outside this object's rect, since they may reach
    // beyond it.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->gameObject()->activeSelf()) RaycastTree(*it, local, out);
    const auto* rt = t->GetComponent<RectTransform>();
    if (!rt) return;
    bool inside = false, tested = false;
    for (auto& c : t->gameObject()->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        // The rect is tested once, at the first graphic that takes raycasts; further graphics on
        // the same object share the answer.
        if (!tested) {
            tested = true;
            inside = rt->rect().Contains(Vector2(local.x, local.y));
        }
        if (inside) out.push_back({t->gameObject(), g});
    }
}

} // namespace

void CanvasSystem::Install() {
    if (S().installed) return;
    S().installed = true;
    // Pointers are handled at the start of the frame, so what click and drag handlers change is
    // placed by the late-frame hook and drawn in the same frame.
    S().hooks.push_back(Engine::AddHook(EnginePhase::FrameStart, [] { EventSystem::ProcessPointers(); }));
    S().hooks.push_back(Engine::AddHook(EnginePhase::LateFrame, [] { UpdateCanvases(); }));
    S().hooks.push_back(Engine::AddHook(EnginePhase::Render, [] { DrawToScreen(); }));
}

// The hooks and the installed flag stay, so the canvas pass goes on running after a reset.
void CanvasSystem::ResetState() {
    EventSystem::ResetState();
    S().sizeHandlers.clear();
    S().groups.clear();
}

void CanvasSystem::UpdateCanvases() {
    S().sizeHandlers.clear();
    for (Canvas* canvas : SortedCanvases()) {
        FitToScreen(*canvas);
        S().groups.clear();
        AbsorbAndCollect(canvas->transform());
        LayOut(S().groups);
        Place(canvas->transform(), true);
    }
    if (S().sizeHandlers.empty()) return;
    // An earlier handler may have destroyed, deactivated or disabled a later entry, so each one is
    // checked when its turn comes.
    for (auto& ref : S().sizeHandlers)
        if (Component* c = ref.get(); c && c->gameObject()->activeInHierarchy())
            if (auto* b = dynamic_cast<Behaviour*>(c); !b || b->enabled()) dynamic_cast<RectSizeHandler*>(c)->OnRectSizeChanged();
    S().sizeHandlers.clear();
    // What the handlers moved is placed before drawing.
    for (Canvas* canvas : SortedCanvases()) {
        S().groups.clear();
        AbsorbAndCollect(canvas->transform());
        LayOut(S().groups);
        Place(canvas->transform(), true);
    }
    // Size changes found by the second placement are dropped and not reported, which limits
    // handlers to one round per pass: two that keep resizing each other cannot loop.
    S().sizeHandlers.clear();
}

void CanvasSystem::BuildDrawList(UIDrawList& out) {
    out.Clear();
    // The identity is enough as the starting matrix because FitToScreen sizes each root in screen
    // pixels.
    for (Canvas* canvas : SortedCanvases()) DrawTree(canvas->transform(), Matrix4x4::identity(), 1.0f, out);
}

void CanvasSystem::DrawToScreen() {
    if (!RenderSystem::enabled()) return;
    RenderSystem::Defer(&DrawCanvasesNow);
}

void CanvasSystem::DrawCanvasesNow() {
    bool any = false;
    // With no active canvas the screen is left untouched, even when there is no camera.
    for (Canvas* c : Canvas::All()) any = any || c->isActiveAndEnabled();
    if (!any) return;
    RenderTexture& screen = ScreenBuffer::Get();
    // Without cameras nothing clears the screen.
    if (Camera::allCamerasCount() == 0) screen.Clear(Color::black());
    BuildDrawList(S().list);
    UICpuRenderer::Render(S().list, screen);
    screen.Touch();
}

void CanvasSystem::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    const auto& canvases = SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        RaycastTree((*it)->transform(), Vector3(screenPoint.x, screenPoint.y, 0.0f), results);
}

} // namespace engine
