/*
 * Looks up the widget once at start and then corrects one of its sides each frame, so later size
 * changes are followed too.
 */
#include "ui/FixUIWidgetToAspectRatio.h"

#include "engine/GameObject.h"
#include "engine/ui/UIWidget.h"

void FixUIWidgetToAspectRatio::OnStart() {
    ui = GetComponent<engine::UIWidget>();
    // Without a widget there is nothing to correct, so the component switches itself off.
    if (!ui) SetEnabled(false);
}

void FixUIWidgetToAspectRatio::OnFrame() {
    if (!ui) return;
    switch (type) {
        case FixType::Height: ui->ChangeHeightToAspectRatio(); break;
        case FixType::Width: ui->ChangeWidthToAspectRatio(); break;
        case FixType::None: break;
    }
}

void FixUIWidgetToAspectRatio::RemapReferences(const engine::ReferenceMap& map) { map.Remap(ui); }
