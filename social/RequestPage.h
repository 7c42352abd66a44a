#pragma once
// The my-club page's join requests: the inbox's requests to join the player's club, a window
// of rows over them; a row's answer goes to the club service and, accepted or declined, the
// request leaves the page and the inbox.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "social/ClubRecords.h"

class BetterList;

class RequestPage : public engine::Behaviour {
public:
    static RequestPage* instance();

    engine::Ref<BetterList> betterList;
    std::vector<ClubJoinRequest> requests;
    std::vector<std::string> clubsName;

    RequestPage();
    RequestPage(const RequestPage&) = default;

    void Fill();
    void UpdateItems(int index);
    void OnResponse(const std::string& memberId, bool accept);
    void GetAllRequests();

    // Removes the first request of the user; whether one was removed.
    static bool RemoveFirst(std::vector<ClubJoinRequest>& list, const std::string& userId);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RefreshList();
    engine::Routine Answer(std::string memberId, bool accept);
    engine::Routine Reload();
    engine::EventToken notice_;
    static inline engine::Ref<RequestPage> instance_;
};
