#pragma once
// The my-club page as the club client sees it: whether it is shown, its refresh stop and
// its leaderboard reload.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class MyClub : public engine::Behaviour {
public:
    // The registered page, or none.
    static MyClub* instance();

    // While set, the page takes no reload from the club client.
    bool stopRefresh = false;
    int leaderboardReloads = 0;

    bool IsShown() const;
    void ReloadLeaderboard();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<MyClub> instance_;
};
