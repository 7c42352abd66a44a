/*
 * Connects the widgets to the engine: a late-frame hook updates them, and a render pass draws them
 * for a camera. Drawing collects the camera's widgets in order, converts their geometry to pixels
 * along with clip, blend and alpha, and hands the finished list to the graphics backend or,
 * failing that, to the CPU renderer. The draw list and the widget buffer are shared by all cameras
 * and refilled for each draw, so nothing in them may be relied on afterwards.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <vector>

#include "engine/TransformMatrix.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UICpuRenderer.h"
#include "engine/ui/UIDrawOrder.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {

struct State {
    bool installed = false;
    // Kept for as long as the state lives, since they stand for the registered hook and render
    // pass.
    std::vector<EventToken> tokens;
    UIDrawList list;
    std::vector<UIWidget*> visible;   // the draw list's widgets, kept to spare a frame's allocations
};

State& S() {
    static State s;
    return s;
}

struct ToPixels {
    Matrix4x4 vp;
    Rect r;
    Vector3 Apply(const Matrix4x4& model, Vector3 v) const {
        Vector3 w = model.MultiplyPoint3x4(v);
        Vector4 c = vp * Vector4(w.x, w.y, w.z, 1.0f);
        float iw = c.w != 0.0f ? 1.0f / c.w : 1.0f;
        // Maps -1..1 onto the rectangle: with x = 0 and a width of 800, a projected x of 0 lands
        // at 400. A w of zero skips the division.
        return {r.x + (c.x * iw + 1.0f) * 0.5f * r.width, r.y + (c.y * iw + 1.0f) * 0.5f * r.height, c.z * iw};
    }
};

void PanelClip(const UIPanel& panel, const ToPixels& px, Rect& clip, Vector2& softness) {
    Matrix4x4 m = LocalToWorldMatrix(*panel.transform());
    float hw = panel.clipRange.z * 0.5f, hh = panel.clipRange.w * 0.5f;
    Vector3 a = px.Apply(m, Vector3(panel.clipRange.x - hw, panel.clipRange.y - hh, 0.0f));
    Vector3 b = px.Apply(m, Vector3(panel.clipRange.x + hw, panel.clipRange.y + hh, 0.0f));
    // Projection can swap the two corners, so minimum and maximum are sorted out here. Just two
    // opposite corners are mapped, so the result fits a panel that is not rotated against the
    // screen.
    clip = Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    softness = Vector2();
    if (panel.clipping == UIPanel::Clipping::SoftClip && panel.clipRange.z != 0.0f && panel.clipRange.w != 0.0f) {
        // Turns softness from panel units into pixels: 40 units on a 400 unit clip that covers 200
        // pixels become 20.
        softness.x = panel.clipSoftness.x * clip.width / Mathf::Abs(panel.clipRange.z);
        softness.y = panel.clipSoftness.y * clip.height / Mathf::Abs(panel.clipRange.w);
    }
}

} // namespace

void UISystem::Install() {
    // A second call would register both callbacks again and draw the UI twice.
    if (S().installed) return;
    S().installed = true;
    S().tokens.push_back(Engine::AddHook(EnginePhase::LateFrame, [] { UpdateWidgets(); }));
    S().tokens.push_back(Camera::AddRenderPass([](Camera& c, Texture& t, const Rect& r) { DrawCamera(c, t, r); }));
}

void UISystem::UpdateWidgets() { UIWidget::UpdateAwake(); }

void UISystem::BuildDrawList(Camera& camera, const Rect& pixelRect, UIDrawList& out) {
    out.Clear();
    std::vector<UIWidget*>& visible = S().visible;
    UIDrawOrder::Collect(camera, visible);
    ToPixels px{camera.projectionMatrix() * camera.worldToCameraMatrix(), pixelRect};
    // The collected order is the drawing order, so quads must be added in this sequence.
    for (UIWidget* w : visible) {
        UIPanel* panel = w->panel();
        bool clipped = panel && panel->clipsContent();
        Rect clip;
        Vector2 softness;
        if (clipped) PanelClip(*panel, px, clip, softness);
        auto tex = w->mainTexture();
        BlendMode blend = BlendMode::AlphaBlend;
        if (auto m = w->material(); m && m->shader()) blend = m->shader()->desc().blend;
        // An opaque shader is blended all the same, as otherwise widget and panel alpha would have
        // no effect.
        if (blend == BlendMode::Opaque) blend = BlendMode::AlphaBlend;
        // Has to come before the widget's quads, which are drawn with the state set last.
        out.SetState(tex.get(), blend, clipped, clip, softness);
        Matrix4x4 model = LocalToWorldMatrix(*w->transform());
        const float a = w->alphaFactor() * (panel ? panel->alpha() : 1.0f);
        const auto& v = w->geometryVerts();
        const auto& uv = w->geometryUVs();
        const auto& cols = w->geometryColors();
        // Stops before an incomplete group of four at the end. Texture coordinates and colours
        // must be at least as long as the vertices.
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
            UIVertex q[4];
            for (int k = 0; k < 4; ++k) {
                q[k].position = px.Apply(model, v[i + k]);
                q[k].uv = uv[i + k];
                Color32 c = cols[i + k];
                // The cast cuts off the fraction: 255 at a factor of 0.5 gives 127. The stored
                // geometry keeps its own alpha, so fading a panel needs no refill.
                if (a < 0.999f) c.a = static_cast<std::uint8_t>(Mathf::Clamp(c.a * a, 0.0f, 255.0f));
                q[k].color = c;
            }
            out.AddQuad(q[0], q[1], q[2], q[3]);
        }
    }
}

void UISystem::DrawCamera(Camera& camera, Texture& target, const Rect& pixelRect) {
    UIDrawList& list = S().list;
    BuildDrawList(camera, pixelRect, list);
    if (list.vertices.empty()) return;
    // A backend that returns false leaves the list to the CPU renderer.
    if (RenderBackend* gpu = RenderBackend::Current(); gpu && gpu->DrawUiList(list, target, pixelRect)) return;
    UICpuRenderer::Render(list, target, pixelRect);
}

} // namespace engine
