#include "engine/ui/UIKeyNavigation.h"

#include <algorithm>
#include <cfloat>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {
std::uint64_t g_activations = 0;

bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// The enabled event camera that draws the layer, else any UI camera for it.
Camera* CameraForLayer(int layer) {
    for (UICamera* ui : UICamera::eventCameras())
        if (InMask(layer, ui->cachedCamera()->cullingMask)) return ui->cachedCamera();
    UICamera* any = UICamera::FindCameraForLayer(layer);
    return any ? any->cachedCamera() : nullptr;
}

void BoxCorners(const Transform& t, Vector3 center, Vector3 size, std::vector<Vector3>& out) {
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f})
            out.push_back(t.TransformPoint(Vector3(center.x + sx * size.x, center.y + sy * size.y, center.z)));
}

} // namespace

void UIKeyScreen::OnActivated() { activation_ = ++g_activations; }

UIKeyNavigation::~UIKeyNavigation() = default;
GameObject* UIKeyNavigation::selected() { return nullptr; }
void UIKeyNavigation::Select(GameObject*) {}
void UIKeyNavigation::SetFrame(std::shared_ptr<UIAtlas>, const std::string&, Color) {}
void UIKeyNavigation::Update() {}
void UIKeyNavigation::ResetState() {}
void UIKeyNavigation::OnCreate() {}
void UIKeyNavigation::OnDestroyed() {}

bool UIKeyNavigation::ScreenRect(GameObject* go, Rect& out) {
    if (!go) return false;
    Camera* cam = CameraForLayer(go->layer());
    if (!cam) return false;
    std::vector<Vector3> corners;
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
    if (corners.empty()) return false;
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (const Vector3& c : corners) {
        Vector3 s = cam->WorldToScreenPoint(c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    out = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

} // namespace engine
