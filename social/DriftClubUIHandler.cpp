/*
 * Shows one of four club pages at a time and picks which one suits the player. Refresh restarts
 * _refresh, which waits until the manager's recorded request is done and then opens the my-club
 * page if joinedClub is set, else the join page. The manager works with it from the other side,
 * hiding the pages after a join or leave and calling Refresh once the new club state has arrived.
 */
#include "social/DriftClubUIHandler.h"

#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "rankings/AdManager.h"
#include "social/ChatManager.h"
#include "social/DriftClubManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

engine::Ref<DriftClubUIHandler> DriftClubUIHandler::instance_;

namespace {

// The club client's request in flight has not finished.
bool ClientBusy() {
    auto* manager = DriftClubManager::instance();
    return manager && manager->www && !manager->www->isDone();
}

} // namespace

DriftClubUIHandler::DriftClubUIHandler() {
    RegisterMessage("GotoJoinClub", &DriftClubUIHandler::GotoJoinClub);
    RegisterMessage("GotoMyClub", &DriftClubUIHandler::GotoMyClub);
    RegisterMessage("Refresh", &DriftClubUIHandler::Refresh);
}

DriftClubUIHandler* DriftClubUIHandler::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<DriftClubUIHandler>(true);
    return instance_.get();
}

void DriftClubUIHandler::OnCreate() { instance_ = this; }

void DriftClubUIHandler::OnStart() {
    AdManager::ShowPlayGameAd();
    StartRoutine(_refresh());
}

void DriftClubUIHandler::OnDestroyed() {
    if (instance_.get() == this) instance_ = nullptr;
}

void DriftClubUIHandler::RemapReferences(const engine::ReferenceMap& map) {
    // A new page field needs an entry here and in the lists of DisableAll and AllPagesHidden.
    map.Remap(createClub);
    map.Remap(joinClub);
    map.Remap(myClub);
    map.Remap(createEvent);
}

void DriftClubUIHandler::EnableTab(engine::GameObject* page) {
    // Hiding everything first keeps two pages from being open together; a null page leaves none
    // open.
    DisableAll();
    if (page) page->SetActive(true);
}

void DriftClubUIHandler::DisableAll() {
    for (auto* page : {createClub.get(), joinClub.get(), myClub.get(), createEvent.get()})
        if (page) page->SetActive(false);
}

void DriftClubUIHandler::Refresh() {
    // Counts each call, even one that ends at the next line because the object is inactive.
    ++refreshes;
    if (!gameObject()->activeInHierarchy()) return;
    // Ends an earlier _refresh still waiting, and also a delayed page change.
    StopAllRoutines();
    StartRoutine(_refresh());
}

bool DriftClubUIHandler::AllPagesHidden() const {
    for (auto* page : {createClub.get(), joinClub.get(), myClub.get(), createEvent.get()})
        if (page && page->activeSelf()) return false;
    return true;
}

engine::Routine DriftClubUIHandler::_refresh() {
    // The tab depends on joinedClub, which a running request may be about to change, hence the
    // one-second polling before the choice.
    GuiManager::ShowPleaseWait();
    while (ClientBusy()) co_await engine::WaitForSeconds(1.0f);
    GuiManager::DestroyLastProgress();
    if (NetworkChecker::CheckInternetConnection()) {
        auto* manager = DriftClubManager::instance();
        EnableTab(manager && manager->joinedClub ? myClub.get() : joinClub.get());
        co_return;
    }
    GuiManager::DestroyLastProgress();
    GuiManager::ShowDriftClubIsNotAvailableInOffline();
    GuiManager::ClearGui();
}

void DriftClubUIHandler::GotoJoinClub() { StartRoutine(_gotoJoinClub()); }
void DriftClubUIHandler::GotoMyClub() { StartRoutine(_gotoMyClub()); }

engine::Routine DriftClubUIHandler::_gotoJoinClub() {
    // The chat channel is left first, while the manager still holds the club's name and members.
    if (auto* manager = DriftClubManager::instance(); manager && manager->joinedClub && manager->joinedClub->club_info)
        ChatManager::LeaveChannel(manager->joinedClub->club_info->name, manager->joinedClub->GetMemberInfo());
    co_await engine::WaitForSeconds(0.1f);
    EnableTab(joinClub.get());
}

engine::Routine DriftClubUIHandler::_gotoMyClub() {
    co_await engine::WaitForSeconds(0.1f);
    EnableTab(myClub.get());
}
