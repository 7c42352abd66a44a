/*
 * Keeps the page's own copy of the inbox's join requests, shows it in the list's rows and sends
 * the answers to the server. Fill copies the inbox's requests on activation and at each notice,
 * RefreshList starts the filling, and UpdateItems hands entries to the rows. An answer comes back
 * from a row through OnResponse; only after the server accepts it is the request taken out of both
 * the page's copy and the inbox's list.
 */
#include "social/RequestPage.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "social/ClubMineGUI.h"
#include "social/ClubPageRules.h"
#include "social/DriftClubManager.h"
#include "social/InboxManager.h"
#include "social/RequestItem.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"

namespace {

// Closes the wait display only while it is still the latest one, so a progress display that has
// replaced it is left alone.
void CloseWait(const engine::Ref<engine::GameObject>& shown) {
    if (shown && GuiManager::lastProgress.get() == shown.get()) GuiManager::DestroyLastProgress();
}

// The joined club's id, none without one.
std::optional<std::string> JoinedClubId() {
    const std::string id = ClubMineGUI::JoinedClubTeam();
    if (id.empty()) return std::nullopt;
    return id;
}

} // namespace

RequestPage::RequestPage() {
    RegisterMessage("Fill", &RequestPage::Fill);
    RegisterMessage<RequestPage, int>("UpdateItems", &RequestPage::UpdateItems);
}

RequestPage* RequestPage::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<RequestPage>(true);
    return instance_.get();
}

void RequestPage::OnCreate() { instance_ = this; }

void RequestPage::OnDestroyed() {
    notice_.Reset();
    // Clears the registration only if it is this page's, so another page that registered later
    // stays reachable.
    if (instance_.get() == this) instance_ = nullptr;
}

void RequestPage::RemapReferences(const engine::ReferenceMap& map) { map.Remap(betterList); }

void RequestPage::OnActivated() {
    const engine::Ref<RequestPage> self(this);
    // The subscription lasts while notice_ holds its token, which is dropped on deactivation and
    // on destruction. A hidden page thus ignores notices, and the Fill below catches up when it is
    // shown again.
    notice_ = InboxManager::OnNewClubRequestRecieved.Subscribe([self] {
        if (auto* page = self.get()) page->Fill();
    });
    Fill();
}

void RequestPage::OnDeactivated() { notice_.Reset(); }

void RequestPage::Fill() {
    auto* inbox = InboxManager::instance();
    // This is a copy, so a change to one list does not reach the other; without an inbox the page
    // is empty.
    requests = inbox ? inbox->clubJoinRequests : std::vector<ClubJoinRequest>{};
    RefreshList();
}

void RequestPage::RefreshList() {
    StopAllRoutines();
    if (auto* list = betterList.get()) list->DoFilling(static_cast<int>(requests.size()));
}

void RequestPage::UpdateItems(int index) {
    if (!betterList) return;
    const auto rows = betterList->gameObject()->GetComponentsInChildren<RequestItem>(true);
    const int count = static_cast<int>(requests.size());
    clubsName.clear();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // A negative entry means that the row has nothing to show, and its null pointer makes
        // Setup collapse it.
        const int entry = club_pages::RowEntry(index, i, count);
        const ClubJoinRequest* shown = entry < 0 ? nullptr : &requests[static_cast<std::size_t>(entry)];
        rows[static_cast<std::size_t>(i)]->Setup(shown, entry);
        // Rebuilt on each call, so clubsName holds the names of the rows filled now, not of all
        // requests.
        if (shown) clubsName.push_back(shown->name.value_or(""));
    }
}

// Returns right after erasing, since the erase invalidates the iterator. Only the first match
// goes: of the ids A, B, B, removing B leaves A, B. False means that the list was not changed.
bool RequestPage::RemoveFirst(std::vector<ClubJoinRequest>& list, const std::string& userId) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->userID.value_or("") == userId) {
            list.erase(it);
            return true;
        }
    return false;
}

void RequestPage::OnResponse(const std::string& memberId, bool accept) { StartRoutine(Answer(memberId, accept)); }

// The id is taken by value because the routine outlives the caller's string, which a row passes as
// a temporary.
engine::Routine RequestPage::Answer(std::string memberId, bool accept) {
    const auto clubId = JoinedClubId();
    if (!clubId) {
        Debug::LogError("Requests : no joined club to answer for");
        co_return;
    }
    const engine::Ref<engine::GameObject> shown = GuiManager::ShowPleaseWait();
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("clubID", *clubId);
    form.AddField("target", memberId);
    form.AddField("accept", accept ? "true" : "false");
    auto request = RequestManager::Get(ConfigFile::InAppVerificationServer() + "club_join_response.jsp", form);
    co_await request->Send();
    // Closed before the result is examined, so the error exits below need no closing of their own.
    CloseWait(shown);
    if (!request->error().empty()) {
        Debug::LogError("Requests : " + request->error());
        GuiManager::ShowCustomMessage(request->error());
        co_return;
    }
    const auto reply = ReadClubReply<ClubJoinResponseReply>(request->text(), ClubBody::Whole);
    // Failure can show in three places: the transport, a body that cannot be read, and the error
    // text inside a readable reply. Each is logged and shown, and leaves both lists as they were,
    // so the request can be answered again.
    const std::string error = !reply ? std::string(DriftClubManager::kUnreadableReply) : reply->error;
    if (!error.empty()) {
        Debug::LogError("Requests : " + error);
        GuiManager::ShowCustomMessage(error);
        co_return;
    }
    RemoveFirst(requests, memberId);
    // Listeners are told only if the inbox's list really held the request.
    if (auto* inbox = InboxManager::instance(); inbox && RemoveFirst(inbox->clubJoinRequests, memberId))
        InboxManager::OnNewClubRequestRecieved.Raise();
    RefreshList();
    // An accepted player is a member now: the home tab shows the new list.
    if (auto* manager = DriftClubManager::instance(); manager && accept) manager->GetClubInfo();
}

void RequestPage::GetAllRequests() { StartRoutine(Reload()); }

// Asks the server for the list instead of the inbox. Without a joined club it ends silently,
// before any wait display appears.
engine::Routine RequestPage::Reload() {
    const auto clubId = JoinedClubId();
    if (!clubId) co_return;
    const engine::Ref<engine::GameObject> shown = GuiManager::ShowPleaseWait();
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("clubID", *clubId);
    auto request = RequestManager::Get(ConfigFile::InAppVerificationServer() + "club_join_list.jsp", form);
    co_await request->Send();
    CloseWait(shown);
    if (!request->error().empty()) {
        Debug::LogError("Requests : " + request->error());
        GuiManager::ShowCustomMessage(request->error());
        co_return;
    }
    // An unreadable reply, or one without a list, keeps the requests already on the page; a list
    // that is present but empty clears them.
    if (const auto reply = ReadClubReply<ClubJoinRequestReply>(request->text(), ClubBody::Whole); reply && reply->list) {
        requests = *reply->list;
        RefreshList();
    }
}
