/*
 * Keeps the registry of active widgets and rebuilds the geometry of those that changed. Activation
 * registers a widget and puts it among the woken; UpdateAwake then visits awake widgets in
 * registration order, and UpdateFrame lets each one update itself and refill its quads if marked
 * as changed. A widget that allows it then rests, in none of the visit lists, until a change mark,
 * a new scale, a new parent or a font atlas rebuild wakes it. The lists hold plain pointers, so
 * Unregister has to run before a widget goes away.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <utility>

#include "engine/TransformMatrix.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<UIWidget*>& Widgets() {
    static auto* w = new std::vector<UIWidget*>;
    return *w;
}
// Grows with each registration and is not reused, so a widget that is deactivated and activated
// again moves to the end of the visiting order.
int g_order = 0;
std::uint64_t g_removals = 0;

// The widgets the frame's update visits. A widget at rest is in none of the lists.
struct WidgetVisits {
    std::vector<UIWidget*> awake;   // by registration order; during the update, those kept for the next frame
    std::vector<UIWidget*> woken;   // woken since, any order
    std::vector<UIWidget*> frame;   // the update's own visits, by registration order
    std::vector<Transform*> scaled;
    std::vector<std::pair<Transform*, UIWidget*>> watchers;   // by transform, then widget
    std::uint64_t atlasRebuilds = 0;
};

// Never destroyed, like the registry.
WidgetVisits& Visits() {
    static auto* v = new WidgetVisits;
    return *v;
}

bool EarlierWidget(const UIWidget* a, const UIWidget* b) { return a->registrationOrder() < b->registrationOrder(); }

// Compares w by address without reading through it, since it may already be destroyed. The
// registry is searched only if the removal count has moved since it was noted.
bool StillRegistered(UIWidget* w, std::uint64_t removals) {
    return UIWidget::Removals() == removals ||
           std::find(UIWidget::All().begin(), UIWidget::All().end(), w) != UIWidget::All().end();
}
} // namespace

UIWidget::UIWidget() { UISystem::Install(); }
// Only the look is copied. Registration, panel, geometry and sleep state start fresh, and changed_
// starts true, so the copy fills its own quads once it is visited.
UIWidget::UIWidget(const UIWidget& o)
    : Behaviour(o), color_(o.color_), alphaFactor_(o.alphaFactor_), pivot_(o.pivot_), depth_(o.depth_),
      material_(o.material_) {}
UIWidget::~UIWidget() { Unregister(); }

const std::vector<UIWidget*>& UIWidget::All() { return Widgets(); }
std::uint64_t UIWidget::Removals() { return g_removals; }

void UIWidget::Register() {
    if (registered_) return;
    registered_ = true;
    order_ = ++g_order;
    Widgets().push_back(this);
    if (Transform* t = transform()) {
        t->WatchScale(true);
        watched_ = Ref<Transform>(t);
        // The plain pointer is kept beside the reference because Unregister needs it to find the
        // watchers entry even after the transform is gone.
        watchedKey_ = t;
        auto& w = Visits().watchers;
        const std::pair<Transform*, UIWidget*> entry(t, this);
        w.insert(std::lower_bound(w.begin(), w.end(), entry), entry);
    }
    asleep_ = false;
    Visits().woken.push_back(this);
}

void UIWidget::Unregister() {
    if (!registered_) return;
    registered_ = false;
    std::erase(Widgets(), this);
    ++g_removals;
    // A transform already gone (its object being torn down) is watched no more.
    if (Transform* t = watched_.get()) t->WatchScale(false);
    watched_.Reset();
    if (watchedKey_) {
        auto& w = Visits().watchers;
        const std::pair<Transform*, UIWidget*> entry(watchedKey_, this);
        if (auto at = std::lower_bound(w.begin(), w.end(), entry); at != w.end() && *at == entry) w.erase(at);
        watchedKey_ = nullptr;
    }
    // Cleared so that a later MarkAsChanged on an unregistered widget does not put it back into
    // the woken list.
    asleep_ = false;
    std::erase(Visits().awake, this);
    std::erase(Visits().woken, this);
}

// Callers test asleep_ first, which keeps a widget from being listed again on each change.
void UIWidget::Wake() {
    asleep_ = false;
    Visits().woken.push_back(this);
}

void UIWidget::WakeAll() {
    for (UIWidget* w : Widgets())
        if (w->asleep_) w->Wake();
}

// A widget without a panel stays awake, so that UpdateFrame goes on looking for one.
bool UIWidget::CanRest() const { return mayRest_ && !changed_ && registered_ && panel_; }

// Wakes the resting widgets whose scale was set, and all of them once a font atlas was rebuilt.
void UIWidget::WakeChanged() {
    WidgetVisits& v = Visits();
    Transform::TakeScaleChanges(v.scaled);
    for (Transform* t : v.scaled) {
        // Paired with a null widget to land on the transform's first entry; several widgets may
        // share one transform, and their entries lie side by side.
        auto at = std::lower_bound(v.watchers.begin(), v.watchers.end(), std::pair<Transform*, UIWidget*>(t, nullptr));
        for (; at != v.watchers.end() && at->first == t; ++at)
            if (at->second->asleep_) at->second->Wake();
    }
    if (const std::uint64_t rebuilds = Font::AtlasRebuilds(); rebuilds != v.atlasRebuilds) {
        v.atlasRebuilds = rebuilds;
        WakeAll();
    }
}

void UIWidget::UpdateAwake() {
    WidgetVisits& v = Visits();
    WakeChanged();
    std::vector<UIWidget*>& frame = v.frame;
    frame.clear();
    frame.insert(frame.end(), v.awake.begin(), v.awake.end());
    frame.insert(frame.end(), v.woken.begin(), v.woken.end());
    v.awake.clear();
    v.woken.clear();
    std::sort(frame.begin(), frame.end(), EarlierWidget);
    // A widget that left and rejoined the registry during its own visit can stand in both lists.
    // Sorting brings the two entries together, as order numbers are not shared.
    frame.erase(std::unique(frame.begin(), frame.end()), frame.end());
    // Widgets registered from here on wait for the next frame, as they always have.
    const int lastOrder = g_order;
    const std::uint64_t removals = g_removals;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        UIWidget* w = frame[i];
        // A widget destroyed by an earlier one's update has left the registry; look only once
        // something has left it.
        if (!StillRegistered(w, removals)) continue;
        if (w->isActiveAndEnabled()) w->UpdateFrame();
        // Checked again because the widget's own update may have destroyed or deactivated it, and
        // then it must not go back into the awake list.
        if (!StillRegistered(w, removals)) continue;
        if (w->isActiveAndEnabled() && w->CanRest()) w->asleep_ = true;
        else v.awake.push_back(w);
        // Run after each visit, so that scales set by this widget's update can still wake widgets
        // later in the order.
        WakeChanged();
        // What this visit woke further on in the order is visited this frame too, as the
        // whole registry's walk did; what it woke before waits for the next frame.
        const int order = w->order_;
        // While order 5 is visited, a woken 8 is put into the rest of this frame, while a woken 3
        // stays listed for the next one. After an erase k stays put, as the next entry has moved
        // into its place.
        for (std::size_t k = 0; k < v.woken.size();) {
            UIWidget* x = v.woken[k];
            if (x->order_ <= order || x->order_ > lastOrder) {
                ++k;
                continue;
            }
            auto at = std::lower_bound(frame.begin() + static_cast<std::ptrdiff_t>(i) + 1, frame.end(), x, EarlierWidget);
            if (at == frame.end() || *at != x) frame.insert(at, x);
            v.woken.erase(v.woken.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

void UIWidget::OnActivated() {
    Register();
    MarkAsChanged();
}
void UIWidget::OnDeactivated() { Unregister(); }
void UIWidget::OnDestroyed() { Unregister(); }

void UIWidget::SetColor(Color c) {
    // Alpha is compared separately, so a change of alpha alone is not passed over.
    if (c == color_ && c.a == color_.a) return;
    color_ = c;
    MarkAsChanged();
}

void UIWidget::SetAlpha(float a) {
    if (a == color_.a) return;
    color_.a = a;
    MarkAsChanged();
}

void UIWidget::SetAlphaFactor(float f) {
    if (f == alphaFactor_) return;
    alphaFactor_ = f;
    MarkAsChanged();
}

// With colour alpha 0.5, factor 0.5 and panel alpha 0.8 the result is 0.2. The panel is not looked
// up here; until one is known it does not count.
float UIWidget::finalAlpha() const {
    float a = color_.a * alphaFactor_;
    if (panel_) a *= panel_->alpha();
    return a;
}

void UIWidget::SetPivot(Pivot p) {
    if (p == pivot_) return;
    pivot_ = p;
    MarkAsChanged();
}

// Unlike the other setters, this neither asks for a refill nor wakes the widget.
void UIWidget::SetDepth(int d) { depth_ = d; }

void UIWidget::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    MarkAsChanged();
}

Vector2 UIWidget::pictureSize() const {
    auto tex = mainTexture();
    if (!tex) return {};
    return {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
}

// A 200 x 100 picture on a widget 300 wide gives a height of 150. An unchanged height is not set
// again, which would count as a scale change.
void UIWidget::ChangeHeightToAspectRatio() {
    const Vector2 size = pictureSize();
    if (size.x <= 0.0f || size.y <= 0.0f || !transform()) return;
    Vector3 s = transform()->localScale();
    const float y = s.x * size.y / size.x;
    if (s.y == y) return;
    s.y = y;
    transform()->SetLocalScale(s);
}

void UIWidget::ChangeWidthToAspectRatio() {
    const Vector2 size = pictureSize();
    if (size.x <= 0.0f || size.y <= 0.0f || !transform()) return;
    Vector3 s = transform()->localScale();
    const float x = s.y * size.x / size.y;
    if (s.x == x) return;
    s.x = x;
    transform()->SetLocalScale(s);
}

std::shared_ptr<Texture> UIWidget::mainTexture() const {
    auto m = material();
    return m ? m->mainTexture() : nullptr;
}

// The shift added to geometry that spans x 0..1 and y 0..-1: TopLeft gives (0, 0), Center (-0.5,
// 0.5) and BottomRight (-1, 1), each later multiplied by the relative size.
Vector2 UIWidget::pivotOffset() const {
    Vector2 v;
    switch (pivot_) {
        case Pivot::Top: case Pivot::Center: case Pivot::Bottom: v.x = -0.5f; break;
        case Pivot::TopRight: case Pivot::Right: case Pivot::BottomRight: v.x = -1.0f; break;
        default: v.x = 0.0f; break;
    }
    switch (pivot_) {
        case Pivot::Left: case Pivot::Center: case Pivot::Right: v.y = 0.5f; break;
        case Pivot::BottomLeft: case Pivot::Bottom: case Pivot::BottomRight: v.y = 1.0f; break;
        default: v.y = 0.0f; break;
    }
    return v;
}

Vector2 UIWidget::localSize() const {
    Vector2 r = relativeSize();
    Vector3 s = transform() ? transform()->localScale() : Vector3::one();
    return {r.x * s.x, r.y * s.y};
}

void UIWidget::MakePixelPerfect() {
    if (!transform()) return;
    Vector3 p = transform()->localPosition();
    p.x = Mathf::Round(p.x);
    p.y = Mathf::Round(p.y);
    p.z = Mathf::Round(p.z);
    transform()->SetLocalPosition(p);
    Vector3 s = transform()->localScale();
    transform()->SetLocalScale(Vector3(Mathf::Round(s.x), Mathf::Round(s.y), 1.0f));
}

// Searched for once and then kept; a change of parent clears it, so the next call searches again.
UIPanel* UIWidget::panel() {
    if (!panel_ && transform()) panel_ = UIPanel::Find(transform(), gameObject() && gameObject()->IsLive());
    return panel_.get();
}

bool UIWidget::isVisible() const {
    if (!panel_) return true;
    Vector3 c[4];
    GetWorldCorners(c);
    return panel_->IsVisible(c[0], c[1], c[2], c[3]);
}

// The pivot offset gives the left and top edges, and the size gives the others: a TopLeft widget
// of size (3, 1) spans (0, -1) to (3, 0).
void UIWidget::GetLocalRect(Vector2& mn, Vector2& mx) const {
    Vector2 r = relativeSize(), o = pivotOffset();
    float x0 = o.x * r.x, y1 = o.y * r.y;
    mn = {x0, y1 - r.y};
    mx = {x0 + r.x, y1};
}

void UIWidget::GetWorldCorners(Vector3 out[4]) const {
    Vector2 mn, mx;
    GetLocalRect(mn, mx);
    Matrix4x4 m = transform() ? LocalToWorldMatrix(*transform()) : Matrix4x4::identity();
    out[0] = m.MultiplyPoint3x4(Vector3(mn.x, mn.y, 0.0f));
    out[1] = m.MultiplyPoint3x4(Vector3(mn.x, mx.y, 0.0f));
    out[2] = m.MultiplyPoint3x4(Vector3(mx.x, mx.y, 0.0f));
    out[3] = m.MultiplyPoint3x4(Vector3(mx.x, mn.y, 0.0f));
}

void UIWidget::UpdateFrame() {
    panel();
    // Permission to rest holds for one visit only; OnUpdate has to give it again each time.
    mayRest_ = false;
    if (transform()) {
        Vector3 s = transform()->localScale();
        if (!(s == lastScale_)) {
            lastScale_ = s;
            changed_ = true;
        }
    }
    OnUpdate();
    if (!changed_) return;
    // Cleared before filling, so that a mark made during OnFill survives and brings another refill
    // next frame.
    changed_ = false;
    verts_.clear();
    uvs_.clear();
    cols_.clear();
    OnFill(verts_, uvs_, cols_);
    Vector2 o = pivotOffset(), r = relativeSize();
    float dx = o.x * r.x, dy = o.y * r.y;
    // The pivot is applied here, so OnFill need not know it: with Center and size (1, 1), the
    // corner (1, 0) moves to (0.5, 0.5).
    for (auto& v : verts_) {
        v.x += dx;
        v.y += dy;
    }
    // Sizes must agree; a widget that filled unevenly draws nothing.
    if (uvs_.size() != verts_.size() || cols_.size() != verts_.size() || verts_.size() % 4 != 0) {
        verts_.clear();
        uvs_.clear();
        cols_.clear();
    }
}

} // namespace engine
