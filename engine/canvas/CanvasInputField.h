#pragma once
// A one-line text entry of the canvas model: a click starts editing; while editing, typed
// text is appended and backspace removes the last character; losing the selection or
// Return ends editing.
#include <string>

#include "engine/Ref.h"
#include "engine/canvas/CanvasEvents.h"
#include "engine/canvas/Selectable.h"

namespace engine {

class CanvasText;

class CanvasInputField : public Selectable, public PointerClickHandler, public DeselectHandler {
public:
    CanvasInputField() = default;
    CanvasInputField(const CanvasInputField& other)
        : Selectable(other), text(other.text), textComponent(other.textComponent) {}

    std::string text;
    // The text that shows what is typed (optional); it follows text while editing.
    Ref<CanvasText> textComponent;

    bool isFocused() const { return focused_; }
    void OnPointerClick(const PointerEvent& event) override;
    void OnDeselect(const PointerEvent& event) override;
    void RemapReferences(const ReferenceMap& map) override;

protected:
    void OnFrame() override;
    void OnDeactivated() override;

private:
    bool focused_ = false;
};

} // namespace engine
