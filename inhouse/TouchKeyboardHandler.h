#pragma once
// The device-wide switch whether a touch keyboard may be shown for input fields
// ("AllowTouchKeyboard", 1 or 0; absent is 0). Showing and hiding are left to the
// platform's own keyboard behaviour of the input fields.
#include "engine/Behaviour.h"
#include "engine/canvas/CanvasEvents.h"

namespace QVStandardExt {

class TouchKeyboardHandler : public engine::Behaviour, public engine::SelectHandler, public engine::DeselectHandler {
public:
    static constexpr const char* kPrefKey = "AllowTouchKeyboard";

    void* osk = nullptr;     // an external keyboard program; never set

    static bool AllowTouchKeyboard();
    // Stores 1 or 0 and saves the store.
    static void SetAllowTouchKeyboard(bool value);
    static void ShowKeyboard() {}
    static void HideKeyboard() {}

    void OnSelect(const engine::PointerEvent& event) override;
    void OnDeselect(const engine::PointerEvent& event) override {}
};

} // namespace QVStandardExt
