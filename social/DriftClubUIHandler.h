#pragma once
// The club screens' host: it holds the four pages (create club, join club, my club, create
// event) and shows at most one of them. On its first frame, and whenever the club client
// asks, it waits for the client's request in flight and opens my club or the join page.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class DriftClubUIHandler : public engine::Behaviour {
public:
    DriftClubUIHandler();
    DriftClubUIHandler(const DriftClubUIHandler&) = default;

    // The registered host, else the first found in the loaded scenes; may be none.
    static DriftClubUIHandler* instance();

    engine::Ref<engine::GameObject> createClub, joinClub, myClub, createEvent;
    // Refreshes asked for (the club client asks after its answers).
    int refreshes = 0;

    // Hides the four pages, then shows page (none: nothing).
    void EnableTab(engine::GameObject* page);
    void DisableAll();
    // Restarts the page choice while the host is active.
    void Refresh();
    bool AllPagesHidden() const;
    // The pages' buttons: leave the club's channel, then the join page; or my club.
    void GotoJoinClub();
    void GotoMyClub();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine _refresh();
    engine::Routine _gotoJoinClub();
    engine::Routine _gotoMyClub();

    static engine::Ref<DriftClubUIHandler> instance_;
};
