/*
 * While focused, applies the frame's typed characters to text and copies the result to the text
 * component. A click on an interactable field sets the focus; deselection, deactivation or a line
 * break clears it.
 */
#include "engine/canvas/CanvasInputField.h"

#include "engine/Input.h"
#include "engine/canvas/CanvasText.h"

namespace engine {
namespace {

// Pops UTF-8 continuation bytes (10xxxxxx) until the lead byte has gone too, so a three-byte
// character takes three pops. An empty string stays empty.
void RemoveLastCodePoint(std::string& s) {
    while (!s.empty()) {
        const auto b = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((b & 0xC0) != 0x80) return;
    }
}

} // namespace

void CanvasInputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) focused_ = true;
}

void CanvasInputField::RemapReferences(const ReferenceMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(textComponent);
}

void CanvasInputField::OnDeselect(const PointerEvent&) { focused_ = false; }

void CanvasInputField::OnDeactivated() {
    focused_ = false;
    Selectable::OnDeactivated();
}

void CanvasInputField::OnFrame() {
    if (!focused_) return;
    for (char c : Input::inputString()) {
        if (c == '\b') RemoveLastCodePoint(text);
        else if (c == '\n' || c == '\r') { focused_ = false; return; }
        else text.push_back(c);
    }
    if (CanvasText* shown = textComponent.get(); shown && shown->text != text) shown->text = text;
}

} // namespace engine
