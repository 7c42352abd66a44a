/*
 * Keeps a yes/no switch as an integer in the player preferences, where any non-zero value reads as
 * true and each write is saved immediately.
 */
#include "inhouse/TouchKeyboardHandler.h"

#include "engine/PlayerPrefs.h"

namespace QVStandardExt {

bool TouchKeyboardHandler::AllowTouchKeyboard() { return engine::PlayerPrefs::GetInt(kPrefKey, 0) != 0; }

void TouchKeyboardHandler::SetAllowTouchKeyboard(bool value) {
    engine::PlayerPrefs::SetInt(kPrefKey, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void TouchKeyboardHandler::OnSelect(const engine::PointerEvent&) { (void)AllowTouchKeyboard(); }

} // namespace QVStandardExt
