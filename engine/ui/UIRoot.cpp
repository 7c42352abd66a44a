/*
 * Tracks the live UI roots and scales each one from the layout height its settings choose. The
 * scale is worked out on creation, on start and again each frame, so a changed screen or setting
 * takes effect without a call.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"

namespace engine {
namespace {
// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<UIRoot*>& Roots() {
    static auto* r = new std::vector<UIRoot*>;
    return *r;
}
} // namespace

UIRoot::~UIRoot() { std::erase(Roots(), this); }
void UIRoot::OnCreate() {
    Roots().push_back(this);
    UpdateScale();
}
void UIRoot::OnDestroyed() { std::erase(Roots(), this); }
const std::vector<UIRoot*>& UIRoot::list() { return Roots(); }

int UIRoot::activeHeight() const {
    int h = std::max(2, Screen::height());
    if (scalingStyle == Scaling::FixedSize) return manualHeight;
    if (scalingStyle == Scaling::FixedSizeOnMobiles && SystemInfo::deviceType() == DeviceType::Handheld) return manualHeight;
    // A 240 pixel screen with a minimum of 320 is laid out as 320, and pixelSizeAdjustment() then
    // gives 320 / 240 = 1.33.
    if (h < minimumHeight) return minimumHeight;
    if (h > maximumHeight) return maximumHeight;
    return h;
}

float UIRoot::pixelSizeAdjustment() const {
    int h = std::max(1, Screen::height());
    return static_cast<float>(activeHeight()) / static_cast<float>(h);
}

void UIRoot::UpdateScale() {
    if (!transform()) return;
    float s = 2.0f / static_cast<float>(std::max(1, activeHeight()));
    Vector3 cur = transform()->localScale();
    // Written only on a difference, so an unchanged frame leaves the transform alone.
    if (cur.x != s || cur.y != s || cur.z != s) transform()->SetLocalScale(Vector3(s, s, s));
}

} // namespace engine
