/*
 * Converts the screen's safe area from pixels to the normalized viewport of the camera on the same
 * object. It is applied once at creation and again in a frame where the area differs from the last
 * one recorded.
 */
#include "race_view/cameras/CameraSafeArea.h"

#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace {

std::string RectText(const engine::ScreenRect& r) {
    return "(x:" + std::to_string(r.x) + ", y:" + std::to_string(r.y) + ", width:" + std::to_string(r.width) +
           ", height:" + std::to_string(r.height) + ")";
}

} // namespace

void CameraSafeArea::applySafeArea(engine::ScreenRect r) {
    const float width = static_cast<float>(engine::Screen::width());
    if (!cam || width <= 0.0f) return;
    // On a 2000 pixel wide screen, an area at x 100 with width 1800 gives x 0.05 and width 0.9.
    // Top and bottom insets are ignored, so the viewport keeps its full height.
    const float x = r.x > 0.0f ? r.x / width : 0.0f;
    const float w = r.width < width ? r.width / width : 1.0f;
    cam->rect = engine::Rect(x, 0.0f, w, 1.0f);
}

void CameraSafeArea::OnCreate() {
    cam = GetComponent<engine::Camera>();
    lastAppliedSafeArea = engine::Screen::safeArea();
    applySafeArea(lastAppliedSafeArea);
}

void CameraSafeArea::OnFrame() {
    const engine::ScreenRect area = engine::Screen::safeArea();
    if (area == lastAppliedSafeArea) return;
    Debug::Log("============== Apply safe area ============== " + RectText(area));
    applySafeArea(area);
    lastAppliedSafeArea = area;
}
