/*
 * Moves a grid's selection to the neighbouring item on each click. The grid object is looked up by
 * name at start, and a click does nothing without it or its UIGridSelected component.
 */
#include "menus/Tolmek_arena_nextButton.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/UIGridSelected.h"

Tolmek_arena_nextButton::Tolmek_arena_nextButton() { RegisterMessage("OnClick", &Tolmek_arena_nextButton::OnClick); }

void Tolmek_arena_nextButton::OnStart() { arenaGrids = engine::GameObject::Find("arenaGrid"); }

void Tolmek_arena_nextButton::OnClick() {
    if (!arenaGrids) return;
    auto* grid = arenaGrids->GetComponent<UIGridSelected>();
    if (!grid) return;
    engine::Transform* row = arenaGrids->transform();
    const int n = row->childCount();
    int i = -1;
    for (int c = 0; c < n; ++c)
        if (grid->Selected() && row->GetChild(c) == grid->Selected()->transform()) i = c;
    if (i < 0) {
        // No children, or the selection is not one of them: nothing to step to.
        if (!loggedMissing_) Debug::LogWarning("arena scroller: the selection is not an item of the row");
        loggedMissing_ = true;
        return;
    }
    // The clamp makes target equal i only at an end. With 4 items and i = 3, Right gives min(4, 3)
    // = 3, so the row is shifted; with i = 1 it gives 2 and the selection moves.
    const int target = type == NextType::Right ? std::min(i + 1, n - 1) : std::max(i - 1, 0);
    if (target != i) {
        grid->SetSelected(row->GetChild(target)->gameObject());
        return;
    }
    temp = row->position();
    temp.x += type == NextType::Right ? -boarderShift : boarderShift;
    row->SetPosition(temp);
}

void Tolmek_arena_nextButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(arenaGrids); }
