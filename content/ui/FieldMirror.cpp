/*
 * Each late frame copies the field's text, with a bar added while it is selected, into the shown
 * label, setting the label only on a change; the hint may be missing.
 */
#include "content/ui/FieldMirror.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "ui/UIInputDynamic.h"

namespace content::theme {

void FieldMirror::OnLateFrame() {
    if (!field || !shown) return;
    const std::string text = field->text() + (field->selected() ? "|" : "");
    if (shown->text() != text) shown->SetText(text);
    if (hint) hint->SetActive(field->text().empty() && !field->selected());
}

void FieldMirror::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(field);
    map.Remap(shown);
    map.Remap(hint);
}

} // namespace content::theme
