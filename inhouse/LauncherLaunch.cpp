/*
 * Remembers the time of the previous click and compares each new click with it; a gap of exactly
 * one second does not count.
 */
#include "inhouse/LauncherLaunch.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace QVStandardExt::HUD {

void LauncherLaunch::OnPointerClick(const engine::PointerEvent&) {
    const float now = engine::Time::time();
    if (now - lastClickTime < 1.0f) {
        engine::SceneManager::LoadScene("launcher");
        engine::Destroy(this);
    }
    lastClickTime = now;
}

} // namespace QVStandardExt::HUD
