/*
 * Keeps a list's first visible row in step with a scroll bar. Bar changes arrive through the
 * subscription made on start and are turned into a row by IndexAt; like the button steps, they end
 * in MoveTo, which bounds the row and refills the list if it changed.
 */
#include "social/ClubRoomsScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIScrollBar.h"
#include "ui/BetterList.h"

namespace club_rooms {

int IndexAt(float value, int count, int rows) {
    const int last = count - rows;
    if (last <= 0 || !std::isfinite(value)) return 0;
    // With 10 entries and 4 rows, last is 6, so a value of 0.3 gives 1.8 and rounds to row 2.
    const int index = static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * static_cast<float>(last)));
    return std::clamp(index, 0, last);
}

} // namespace club_rooms

ClubRoomsScroll::ClubRoomsScroll() {
    RegisterMessage("ScrollUp", &ClubRoomsScroll::ScrollUp);
    RegisterMessage("ScrollDown", &ClubRoomsScroll::ScrollDown);
}

// A copy binds its own bar when it starts.
ClubRoomsScroll::ClubRoomsScroll(const ClubRoomsScroll& other) : engine::Behaviour(other), list(other.list), bar(other.bar) {}

void ClubRoomsScroll::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(list);
    map.Remap(bar);
}

void ClubRoomsScroll::OnStart() {
    if (!bar) return;
    // The handler reaches the component through a Ref and does nothing once that comes back null.
    const engine::Ref<ClubRoomsScroll> self(this);
    changed_ = bar->onChange.Subscribe([self](engine::UIScrollBar*) {
        if (auto* scroll = self.get()) scroll->OnBarChanged();
    });
}

void ClubRoomsScroll::OnDestroyed() { changed_.Reset(); }

void ClubRoomsScroll::OnBarChanged() {
    if (!list || !bar) return;
    const int index = club_rooms::IndexAt(bar->scrollValue(), list->count, list->rowsCount);
    if (index != list->index) MoveTo(index);
}

void ClubRoomsScroll::ScrollUp() {
    if (list) MoveTo(list->index - 1);
}

void ClubRoomsScroll::ScrollDown() {
    if (list) MoveTo(list->index + 1);
}

void ClubRoomsScroll::MoveTo(int index) {
    // A list shorter than its window gives 0 here; clamp needs an upper bound that is not below
    // the lower one.
    const int last = std::max(0, list->count - list->rowsCount);
    const int next = std::clamp(index, 0, last);
    if (next == list->index) return;
    list->index = next;
    list->DoFilling(list->count);
}
