/*
 * Listens to the UILayout on its own object and, when told a new aspect, copies the matching row
 * settings into the BetterList beside it.
 */
#include "ui/BetterListLayout.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/NumberText.h"
#include "ui/BetterList.h"
#include "ui/UILayout.h"

void BetterListLayout::OnStart() {
    if (auto* layout = GetComponent<UILayout>())
        layoutChanged_ = layout->onLayoutChanged.Subscribe([this](float aspect) { OnLayoutChanged(aspect); });
}

void BetterListLayout::OnLayoutChanged(float aspect) {
    Debug::Log("OnLayoutChanged : aspect = " + engine::NumberText::Format(aspect), gameObject());
    for (const BetterLayout& layout : betterLayout) {
        // Float aspects are compared with a tolerance; the first match ends the search, and with
        // no match the list keeps its settings.
        if (!engine::Mathf::Approximately(layout.aspect, aspect)) continue;
        if (auto* list = GetComponent<BetterList>()) {
            list->rowsCount = layout.rowsCount;
            list->cellSize = layout.cellSize;
            list->uiScale = layout.uiScale;
        }
        return;
    }
}
