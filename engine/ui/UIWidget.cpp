#include "engine/ui/UIWidget.h"

#include <algorithm>

#include "engine/TransformMatrix.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<UIWidget*>& Widgets() {
    static auto* w = new std::vector<UIWidget*>;
    return *w;
}
int g_order = 0;
std::uint64_t g_removals = 0;
} // namespace

UIWidget::UIWidget() { UISystem::Install(); }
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
}

void UIWidget::Unregister() {
    if (!registered_) return;
    registered_ = false;
    std::erase(Widgets(), this);
    ++g_removals;
}

void UIWidget::OnActivated() {
    Register();
    changed_ = true;
}
void UIWidget::OnDeactivated() { Unregister(); }
void UIWidget::OnDestroyed() { Unregister(); }

void UIWidget::SetColor(Color c) {
    if (c == color_ && c.a == color_.a) return;
    color_ = c;
    changed_ = true;
}

void UIWidget::SetAlpha(float a) {
    if (a == color_.a) return;
    color_.a = a;
    changed_ = true;
}

void UIWidget::SetAlphaFactor(float f) {
    if (f == alphaFactor_) return;
    alphaFactor_ = f;
    changed_ = true;
}

float UIWidget::finalAlpha() const {
    float a = color_.a * alphaFactor_;
    if (panel_) a *= panel_->alpha();
    return a;
}

void UIWidget::SetPivot(Pivot p) {
    if (p == pivot_) return;
    pivot_ = p;
    changed_ = true;
}

void UIWidget::SetDepth(int d) { depth_ = d; }

void UIWidget::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    changed_ = true;
}

Vector2 UIWidget::pictureSize() const {
    auto tex = mainTexture();
    if (!tex) return {};
    return {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
}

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
    if (transform()) {
        Vector3 s = transform()->localScale();
        if (!(s == lastScale_)) {
            lastScale_ = s;
            changed_ = true;
        }
    }
    OnUpdate();
    if (!changed_) return;
    changed_ = false;
    verts_.clear();
    uvs_.clear();
    cols_.clear();
    OnFill(verts_, uvs_, cols_);
    Vector2 o = pivotOffset(), r = relativeSize();
    float dx = o.x * r.x, dy = o.y * r.y;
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
