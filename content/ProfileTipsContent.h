#pragma once
// The loading screen's first tip follows the platform: a keyboard tip on desktops and in the
// browser, a touch tip on phones, recorded as the template's per-platform profile.

namespace engine {
class GameObject;
}
class ThemeText;

namespace content {

inline constexpr const char* kKeyboardTip = "TIP_KEYBOARD";
inline constexpr const char* kTouchTip = "TIP_TOUCH";

// The member tables profiles reach (scene objects, materials, labels, themed texts).
void RegisterProfileTargets();
// Puts the profile on root: tip's key per platform, applied when the root starts.
void AddPlatformTip(engine::GameObject* root, ThemeText* tip);

} // namespace content
