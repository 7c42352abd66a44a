#pragma once
// Binds a club room list to its scroll bar: dragging or pressing the bar moves the list's
// first row, and the up and down buttons ("ScrollUp", "ScrollDown") step it by one row. The
// bar's size and place are drawn by the play page when it fills the list.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class UIScrollBar;
}
class BetterList;

namespace club_rooms {
// The first row a bar value points at, for count entries shown rows at a time.
int IndexAt(float value, int count, int rows);
} // namespace club_rooms

class ClubRoomsScroll : public engine::Behaviour {
public:
    ClubRoomsScroll();
    ClubRoomsScroll(const ClubRoomsScroll& other);

    engine::Ref<BetterList> list;
    engine::Ref<engine::UIScrollBar> bar;

    void ScrollUp();
    void ScrollDown();
    // The bar moved: the list follows when it points at another row.
    void OnBarChanged();

protected:
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void MoveTo(int index);
    engine::EventToken changed_;
};
