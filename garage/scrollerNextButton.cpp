/*
 * Moves the garage carousel's selection by one when an arrow is clicked, and has CarIconAtlas
 * follow the lock of the car concerned. The arrow keeps no position of its own: each click finds
 * the current selection again among the grid's active children and hands the new one to
 * ForceSelected. When the step leads back to the same item, the carousel is shifted instead.
 */
#include "garage/scrollerNextButton.h"

#include <algorithm>
#include <vector>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "garage/CarIconAtlas.h"
#include "garage/CarInformations.h"
#include "garage/InstantiateCars.h"
#include "paint/ProjectorNGUI.h"
#include "ui/SinglePlayerGUI.h"
#include "ui/UIGridSelected.h"

scrollerNextButton::scrollerNextButton() { RegisterMessage("OnClick", &scrollerNextButton::OnClick); }

void scrollerNextButton::OnStart() {
    engine::GameObject* selected = grid ? grid->Selected() : nullptr;
    if (!selected) {
        Debug::LogError("no selected object in : " + transform()->root()->gameObject()->name());
        return;
    }
    if (auto* car = selected->GetComponent<CarInformations>()) CarIconAtlas::FollowLock(*car);
}

// A missing grid, a missing selection or a selection that is not a car reads as not locked.
bool scrollerNextButton::IsSelectedCarLocked() const {
    engine::GameObject* selected = grid ? grid->Selected() : nullptr;
    auto* car = selected ? selected->GetComponent<CarInformations>() : nullptr;
    return car && CarIconAtlas::LockedByKey(*car);
}

void scrollerNextButton::OnClick() {
    if (SinglePlayerGUI::IsOpened() || ProjectorNGUI::EditMode() || !grid) return;
    // Needs the car being left, so it runs before ForceSelected changes the selection.
    InstantiateCars::RemoveDeliveryMan(grid->Selected());
    if (grid->SortedChilds.empty()) grid->CalculatedSorted();
    // Hidden cars stay in the line-up switched off: the arrows pass over them.
    std::vector<engine::Transform*> items;
    for (const auto& child : grid->SortedChilds)
        if (child && child->gameObject()->activeSelf()) items.push_back(child.get());
    const int n = static_cast<int>(items.size());
    if (n == 0) return;
    const auto at = std::find(items.begin(), items.end(), grid->Selected() ? grid->Selected()->transform() : nullptr);
    // -1 means the selection is empty or switched off. Right then lands on item 0, and Left on 0,
    // or on the last item with loopNext.
    const int i = at == items.end() ? -1 : static_cast<int>(at - items.begin());
    int target = i;
    switch (type) {
    // With five items, Left at 0 gives 4 when looping and 0 otherwise; the unchanged index leads
    // to the nudge below. Bottom and Top ignore loopNext and stop at the ends.
    case NextType::Left: target = (i <= 0 && loopNext) ? n - 1 : std::max(i - 1, 0); break;
    case NextType::Right: target = (i >= n - 1 && loopNext) ? 0 : std::min(i + 1, n - 1); break;
    case NextType::Bottom: target = std::max(i - 1, 0); break;
    case NextType::Top: target = std::min(i + 1, n - 1); break;
    }
    // The clamp keeps a target still at -1 from indexing outside the list.
    engine::Transform* item = items[static_cast<std::size_t>(std::max(target, 0))];
    engine::GameObject* next = item ? item->gameObject() : nullptr;
    if (next && (type == NextType::Left || type == NextType::Right))
        if (auto* car = next->GetComponent<CarInformations>()) CarIconAtlas::FollowLock(*car);
    if (next && next != grid->Selected()) {
        grid->ForceSelected(next);
        return;
    }
    // At an edge: nudge the carousel.
    engine::Vector3 shift;
    // The carousel moves against the arrow's direction: Right shifts it towards negative x, Top
    // towards negative y.
    switch (type) {
    case NextType::Left: shift = {boarderShift, 0, 0}; break;
    case NextType::Right: shift = {-boarderShift, 0, 0}; break;
    case NextType::Bottom: shift = {0, boarderShift, 0}; break;
    case NextType::Top: shift = {0, -boarderShift, 0}; break;
    }
    grid->transform()->SetPosition(grid->transform()->position() + shift);
}

void scrollerNextButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(grid); }
