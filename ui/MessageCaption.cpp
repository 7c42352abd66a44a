/*
 * Reads and writes a dialog's text through a UILabel, looked up on demand. Without one, reading
 * gives an empty string and writing does nothing.
 */
#include "ui/MessageCaption.h"

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"

engine::UILabel* MessageCaption::Label() {
    if (!label) label = GetComponent<engine::UILabel>();
    return label.get();
}

std::string MessageCaption::Text() {
    auto* l = Label();
    return l ? l->text() : std::string();
}

void MessageCaption::SetText(const std::string& text) {
    if (auto* l = Label()) l->SetText(text);
}

void MessageCaption::RemapReferences(const engine::ReferenceMap& map) { map.Remap(label); }
