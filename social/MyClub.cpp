/*
 * Runs the page of the player's own club, which has a club face (home or settings) and an event
 * face (reward panel or results). Refresh picks the face from showEventResults, and that flag also
 * decides which list is loaded and which rows are filled, so it has to be right before a reload.
 * ReloadLeaderboard starts LoadMembersList, which copies the manager's data and fills a list;
 * UpdateItems then binds the copied entries to rows. While the page is active it also watches the
 * rooms, and each poll updates the members' rooms and redraws their rows.
 */
#include "social/MyClub.h"

#include <variant>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/RequestManager.h"
#include "core/TimeUtiles.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "engine/WebRequest.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "profile/AvatarManager.h"
#include "social/ChatManager.h"
#include "social/ClubMemberRooms.h"
#include "social/ClubDialogs.h"
#include "social/ClubPageRules.h"
#include "social/CreateEvent.h"
#include "social/DriftClubManager.h"
#include "social/DriftClubUIHandler.h"
#include "social/MemberItem.h"
#include "social/ResultItem.h"
#include "startup/Manager.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

engine::Ref<MyClub> MyClub::instance_;

namespace {

void ShowClubPart(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}

void SetClubText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (auto* l = label.get()) l->SetText(text);
}

// Gives the club only once its club_info is there, so callers use club_info without a check.
// club_event may still be null and needs its own. The manager owns the object, so the pointer is
// fetched afresh for each use and not stored.
DriftClubInfo* Joined() {
    auto* manager = DriftClubManager::instance();
    return manager && manager->joinedClub && manager->joinedClub->club_info ? manager->joinedClub.get() : nullptr;
}

} // namespace

// Zero ticks stands for "no end time": it lies before the present, so Countdown leaves the label
// alone.
MyClub::MyClub() : eventExpireAt(engine::DateTime::FromTicks(0)) {
    RegisterMessage<MyClub, int>("UpdateItems", &MyClub::UpdateItems);
    RegisterMessage("ShowInfo", &MyClub::ShowInfo);
    RegisterMessage("PlayEvent", &MyClub::PlayEvent);
    RegisterMessage("ShowEventPage", &MyClub::ShowEventPage);
    RegisterMessage("ShowClubPage", &MyClub::ShowClubPage);
    RegisterMessage("ShowLeaderboard", &MyClub::ShowLeaderboard);
    RegisterMessage("ShowEventLeaderboard", &MyClub::ShowEventLeaderboard);
    RegisterMessage("ShowClubSettings", &MyClub::ShowClubSettings);
    RegisterMessage("ShowClubHome", &MyClub::ShowClubHome);
    RegisterMessage("ShowClubLeaderboard", &MyClub::ShowClubLeaderboard);
    RegisterMessage("CreateEvent", &MyClub::CreateEvent);
    RegisterMessage("UpgradeEvent", &MyClub::UpgradeEvent);
    RegisterMessage("DoLeave", &MyClub::DoLeave);
    RegisterMessage("_DoLeaveOK", &MyClub::_DoLeaveOK);
    RegisterMessage("DoReport", &MyClub::DoReport);
    RegisterMessage("_DoReportOK", &MyClub::_DoReportOK);
    RegisterMessage("ToggleLock", &MyClub::ToggleLock);
    RegisterMessage("OnMembersKick", &MyClub::OnMembersKick);
    RegisterMessage("DoKick", &MyClub::DoKick);
    RegisterMessage("UpdateMemberStatus", &MyClub::UpdateMemberStatus);
    RegisterRoutine("LoadMembersList", &MyClub::LoadMembersList);
}

// A copy is a page of its own: no room watch or list state carried over.
MyClub::MyClub(const MyClub& other)
    : engine::Behaviour(other), platform::MatchmakingCallbacks(other), infoPage(other.infoPage), clubPage(other.clubPage),
      eventPage(other.eventPage), normalPage(other.normalPage), settingsPage(other.settingsPage), clubName(other.clubName),
      clubPoints(other.clubPoints), clubRank(other.clubRank), clubPin(other.clubPin), lockImage(other.lockImage),
      lockLabel(other.lockLabel), unlockLabel(other.unlockLabel), clubImage(other.clubImage), membersList(other.membersList),
      resultsList(other.resultsList), totalMemberCount(other.totalMemberCount), onlineMemberCount(other.onlineMemberCount),
      eventMessage(other.eventMessage), eventTypeImage(other.eventTypeImage), reportButton(other.reportButton),
      infoButton(other.infoButton), kickButton(other.kickButton), upgradeEventButton(other.upgradeEventButton),
      eventImage(other.eventImage), eventName(other.eventName), eventPoints(other.eventPoints),
      eventTimeLeft(other.eventTimeLeft), rewardGUI(other.rewardGUI), eventExpireAt(other.eventExpireAt) {}

MyClub* MyClub::instance() {
    // Searches when no page has registered itself yet, so callers can reach the page before its
    // OnCreate has run.
    if (!instance_) instance_ = engine::FindObjectOfType<MyClub>(true);
    return instance_.get();
}

void MyClub::OnCreate() { instance_ = this; }

void MyClub::OnDestroyed() {
    // Another page may have registered since; destroying this one must not unhook it.
    if (instance_.get() == this) instance_ = nullptr;
}

void MyClub::RemapReferences(const engine::ReferenceMap& map) {
    // The references are grouped by type because a braced list in a loop needs a single element
    // type. infoPage is not remapped: a copy goes on using the same template, which ShowInfo
    // pushes.
    for (auto* ref : {&clubPage, &eventPage, &normalPage, &settingsPage, &lockLabel, &unlockLabel, &reportButton,
                      &infoButton, &kickButton, &upgradeEventButton, &eventImage, &rewardGUI})
        map.Remap(*ref);
    for (auto* ref : {&clubName, &clubPoints, &clubRank, &clubPin, &totalMemberCount, &onlineMemberCount, &eventName,
                      &eventPoints, &eventTimeLeft})
        map.Remap(*ref);
    map.Remap(lockImage);
    map.Remap(eventTypeImage);
    map.Remap(clubImage);
    map.Remap(membersList);
    map.Remap(resultsList);
    map.Remap(eventMessage);
}

bool MyClub::IsShown() const { return gameObject()->activeInHierarchy(); }

std::string MyClub::getEventImageName(int type) { return club_pages::EventImageName(type); }

void MyClub::OnActivated() {
    // Cleared before Refresh, because ShowClubPage reads it to choose between settings and home.
    // Each activation therefore starts at the home part.
    showClubSettings = false;
    Refresh();
    // UseWebRooms selects one of two room sources; both report to UpdatePlayingMembers, which
    // reads the same flag to fetch the matching list.
    if (NetworkLobby::UseWebRooms) NetworkLobby::DoFetchingWebRooms(this, [this] { UpdatePlayingMembers(); });
    else NetworkLobby::DoFetchingRooms(this, [this] { UpdatePlayingMembers(); });
    GameRoomService::Client().AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
}

void MyClub::OnDeactivated() {
    // Both watches are stopped without asking UseWebRooms, so a flag changed while the page was
    // open leaves neither running.
    NetworkLobby::StopFetchingWebRooms(this);
    NetworkLobby::StopFetchingRooms(this);
    if (auto* client = platform::RoomClient::Game())
        client->RemoveCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
}

void MyClub::Refresh() {
    if (!gameObject()->activeInHierarchy()) return;
    if (showEventResults) ShowEventPage();
    else ShowClubPage();
}

void MyClub::ReloadLeaderboard() {
    ++leaderboardReloads;
    // Stopping the earlier run first keeps two loads from filling the lists side by side.
    StopRoutine("LoadMembersList");
    StartRoutine("LoadMembersList");
}

// ---- the club face

void MyClub::ShowClubPage() {
    // Released first: with showEventResults set, a reload would otherwise end early on behalf of
    // the reward panel.
    rewardShowing_ = false;
    ShowClubPart(rewardGUI, false);
    ShowClubPart(eventPage, false);
    ShowClubPart(clubPage, true);
    if (showClubSettings) ShowClubSettings();
    else ShowClubHome();
    if (auto* club = Joined()) {
        const auto& info = *club->club_info;
        // The callback holds the widget, not the page, so a picture that arrives late does not
        // depend on the page still being there.
        engine::Ref<engine::UITexture> target = clubImage;
        AvatarManager::GetAvatar(info.ownerId, [target](const std::string&, const std::optional<PlayerInfoReply>&,
                                                        AvatarManager::Picture picture) {
            if (!picture || !target) return;
            target->SetShader(engine::Shader::Find("Unlit/Transparent Colored"));
            target->SetMainTexture(picture);
        });
        SetClubText(clubName, info.name);
        SetClubText(clubRank, std::to_string(club->rank));
        SetClubText(clubPoints, std::to_string(info.point));
        if (auto* picture = eventTypeImage.get()) picture->SetFile(club_pages::EventImageName(club));
        if (club_rules::IsOwner(info)) SetupAsCreator(*club);
        else SetupAsJoiner(*club);
    }
    // The settings or home call above has already started a reload, possibly with this flag still
    // set from the event face. Clearing it and reloading once more makes sure the member list is
    // what gets loaded.
    showEventResults = false;
    ReloadLeaderboard();
}

// Sets the widgets for the club's owner. SetupAsJoiner works on the same buttons the other way
// round, so a button switched on in one of them needs to be switched off in the other, or it would
// stay when the player moves to another club.
void MyClub::SetupAsCreator(const DriftClubInfo& club) {
    const auto& info = *club.club_info;
    if (auto* message = eventMessage.get()) message->SetTextKey(club.club_event ? "Play Event" : "Create Event");
    // The image's parent is the whole lock control, so switching it covers the button together
    // with its parts.
    engine::GameObject* lockControl = lockImage ? lockImage->transform()->parent()->gameObject() : nullptr;
    if (lockControl) lockControl->SetActive(true);
    // An open club has no password to show, so the pin label is hidden. The two lock labels are
    // switched as a pair, the old one off before the new one goes on.
    if (info.isPublic) {
        if (clubPin) clubPin->gameObject()->SetActive(false);
        if (lockImage) lockImage->SetFile("btn_green");
        ShowClubPart(lockLabel, false);
        ShowClubPart(unlockLabel, true);
    } else {
        if (clubPin) {
            clubPin->gameObject()->SetActive(true);
            clubPin->SetText("Password: " + info.password);
        }
        if (lockImage) lockImage->SetFile("btn_red");
        ShowClubPart(unlockLabel, false);
        ShowClubPart(lockLabel, true);
    }
    // Needs an event that can still go up: without an event, or with one already at Platinum, the
    // button is hidden.
    ShowClubPart(upgradeEventButton, club.club_event && club.club_event->type != DriftClubEventType::Platinum);
    ShowClubPart(reportButton, false);
    ShowClubPart(infoButton, true);
    ShowClubPart(kickButton, true);
}

void MyClub::SetupAsJoiner(const DriftClubInfo& club) {
    if (auto* message = eventMessage.get()) message->SetTextKey(club.club_event ? "Play Event" : "No Event");
    if (clubPin) clubPin->gameObject()->SetActive(false);
    if (lockImage) lockImage->transform()->parent()->gameObject()->SetActive(false);
    ShowClubPart(upgradeEventButton, false);
    ShowClubPart(infoButton, false);
    ShowClubPart(kickButton, false);
    ShowClubPart(reportButton, true);
}

void MyClub::ShowClubSettings() {
    ShowClubPart(normalPage, false);
    ShowClubPart(settingsPage, true);
    showClubSettings = true;
    ReloadLeaderboard();
    // From here on LoadMembersList returns at once, which keeps the list still while the settings
    // are open. ShowClubHome lifts the block.
    stopRefresh = true;
}

void MyClub::ShowClubHome() {
    ShowClubPart(settingsPage, false);
    ShowClubPart(normalPage, true);
    // Cleared before the reload below, which would otherwise end without loading anything.
    stopRefresh = false;
    showClubSettings = false;
    ReloadLeaderboard();
}

void MyClub::ShowClubLeaderboard() {
    showEventResults = false;
    ReloadLeaderboard();
}

// ---- the event face

void MyClub::ShowEventPage() {
    auto* club = Joined();
    // Without an event the club face is shown instead. ShowClubPage also clears showEventResults,
    // so the next Refresh goes straight there.
    if (!club || !club->club_event) {
        ShowClubPage();
        return;
    }
    ShowClubPart(clubPage, false);
    ShowClubPart(eventPage, true);
    const auto& event = *club->club_event;
    if (event.imageUrl.empty()) loadDefaultEventImage();
    else StartRoutine(LoadEventImage(event.imageUrl));
    SetClubText(eventName, event.title);
    SetClubText(eventPoints, "Points : " + std::to_string(club->club_info->point));
    // Forgets the second last shown, so the countdown of this event is not compared with that of
    // an earlier one.
    lastSecond_ = -1;
    if (const auto end = DriftClubManager::ParseMillis(event.end)) {
        eventExpireAt = QVStandardExt::TIMEUTILES::UnixTimeStampToDateTime(*end);
        // The full date stands until the next frame's countdown replaces it. For an event that is
        // already over, Countdown does nothing and the date stays.
        SetClubText(eventTimeLeft, eventExpireAt.ToString("yyyy-MM-dd HH:mm:ss"));
    } else {
        Debug::LogError("MyClub : the event's end is not a time: " + event.end);
        // Drops the end time of an earlier event, whose countdown would otherwise write over the
        // empty label.
        eventExpireAt = engine::DateTime::FromTicks(0);
        SetClubText(eventTimeLeft, "");
    }
    // A missing entry counts as "false", so the first visit shows the reward and later ones go to
    // the results. Both spellings of true are accepted, though ShowReward writes the lower-case
    // one.
    const std::string shown = engine::PlayerPrefs::GetString("EventRewardShown", "false");
    if (shown == "true" || shown == "True") ShowEventLeaderboard();
    else ShowReward();
}

void MyClub::ShowReward() {
    // Noted when the panel opens, not when it is closed, so leaving the page without pressing the
    // button does not bring the reward back.
    engine::PlayerPrefs::SetString("EventRewardShown", "true");
    rewardShowing_ = true;
    if (resultsList) resultsList->gameObject()->SetActive(false);
    ShowClubPart(rewardGUI, true);
}

void MyClub::ShowEventLeaderboard() {
    // Set together with the release of the reward panel, since LoadMembersList loads results only
    // with this flag on and the panel gone. This method just requests them; the rows are filled
    // from the manager's eventResults by a later load.
    showEventResults = true;
    rewardShowing_ = false;
    ShowClubPart(rewardGUI, false);
    if (auto* manager = DriftClubManager::instance()) manager->GetEventResult();
}

void MyClub::OnFrame() { Countdown(engine::WallClock::Now()); }

void MyClub::Countdown(const engine::DateTime& now) {
    if (!(eventExpireAt > now)) return;
    // Whole seconds, with the fraction dropped: 90.7 seconds left gives 90. WriteCountdown
    // receives the last second and tells whether there is new text, so the label is not set on
    // every frame.
    const std::int64_t left = (eventExpireAt.ticks - now.ticks) / engine::DateTime::TicksPerSecond;
    if (club_pages::WriteCountdown(left, lastSecond_, countdown_)) SetClubText(eventTimeLeft, countdown_);
}

void MyClub::loadDefaultEventImage() {
    if (!eventImage) return;
    auto* picture = eventImage->GetComponent<UITextureDynamic>();
    // SetEventImage removes this component when it shows a downloaded picture, so it may have to
    // be added again here.
    if (!picture) picture = eventImage->AddComponent<UITextureDynamic>();
    picture->SetFile(club_pages::EventImageName(Joined()));
    picture->SetEnabled(true);
}

// The address is taken by value because the routine waits for the network, and the event record it
// came from may be replaced in the meantime.
engine::Routine MyClub::LoadEventImage(std::string url) {
    // A picture that has already been loaded is shown at once, without a new request.
    if (eventTexture) {
        SetEventImage(eventTexture);
        co_return;
    }
    // Stands in while the request runs, and remains if the download or the decoding fails.
    loadDefaultEventImage();
    auto request = RequestManager::GetTexture(url);
    co_await request->Send();
    std::string error = request->error();
    std::shared_ptr<engine::Texture2D> picture;
    // A request can succeed and still deliver something that is not a picture, so the bytes are
    // checked before decoding. Both kinds of failure end in the same log line below.
    if (error.empty()) {
        picture = IsPictureData(request->bytes()) ? DecodeDownloadedPicture(request->bytes()) : nullptr;
        if (!picture) error = "the picture does not decode";
    }
    if (!picture) {
        Debug::LogError("MyClub : the event picture did not load: " + error);
        co_return;
    }
    eventTexture = picture;
    SetEventImage(picture);
}

void MyClub::SetEventImage(std::shared_ptr<engine::Texture2D> picture) {
    if (!eventImage) return;
    // The dynamic component is removed before the plain texture is looked up, so the two do not
    // both draw on this object.
    if (auto* dynamic = eventImage->GetComponent<UITextureDynamic>()) engine::DestroyImmediate(dynamic);
    auto* texture = eventImage->GetComponent<engine::UITexture>();
    if (!texture) texture = eventImage->AddComponent<engine::UITexture>();
    texture->SetShader(engine::Shader::Find("Unlit/Transparent Colored"));
    texture->SetMainTexture(std::move(picture));
    texture->SetEnabled(true);
}

// ---- the lists

engine::Routine MyClub::LoadMembersList() {
    auto* manager = DriftClubManager::instance();
    if (!manager || stopRefresh) co_return;
    if (showEventResults && rewardShowing_) co_return;   // the reward panel holds the face until its button
    // While the reward is showing, its panel is left alone; otherwise a reload puts it away.
    if (!rewardShowing_) ShowClubPart(rewardGUI, false);
    // Hidden on each load that gets this far and shown again just below when there are results, so
    // an empty result leaves no old rows on screen.
    if (resultsList) resultsList->gameObject()->SetActive(false);
    if (showEventResults) {
        results = club_pages::SortedResults(manager->eventResults);
        if (!results.empty() && resultsList) {
            resultsList->gameObject()->SetActive(true);
            resultsList->DoFilling(static_cast<int>(results.size()));
        }
        co_return;
    }
    if (manager->joinedClub && manager->joinedClub->members) {
        // Copies the list but not the records: ticks and rooms set through this copy are seen by
        // whoever else holds the same members. The page's indices stay steady if the manager swaps
        // its own list.
        members = *manager->joinedClub->members;
        if (membersList) membersList->DoFilling(static_cast<int>(members.size()));
        SetClubText(totalMemberCount, std::to_string(members.size()));
    }
}

// The flag must still match the list that was filled, since the same message serves both lists.
void MyClub::UpdateItems(int index) {
    if (showEventResults) UpdateResultItems(index);
    else UpdateMemberItems(index);
}

void MyClub::UpdateMemberItems(int index) {
    if (!membersList) return;
    const auto rows = membersList->gameObject()->GetComponentsInChildren<MemberItem>(true);
    const int count = static_cast<int>(members.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // RowEntry turns the list's index and the row's place into an entry of members. A negative
        // entry means the row has nothing to show; it gets a null member and collapses.
        const int entry = club_pages::RowEntry(index, i, count);
        rows[static_cast<std::size_t>(i)]->Setup(entry < 0 ? nullptr : members[static_cast<std::size_t>(entry)], entry);
    }
    // Counts over the whole club, not just the rows on screen, so the number does not change with
    // scrolling.
    int online = 0;
    for (const auto& member : members)
        if (member && club_pages::CountsOnline(ChatManager::GetUserStatus(member->profileID))) ++online;
    SetClubText(onlineMemberCount, std::to_string(online));
}

void MyClub::UpdateResultItems(int index) {
    if (!resultsList) return;
    const auto rows = resultsList->gameObject()->GetComponentsInChildren<ResultItem>(true);
    const int count = static_cast<int>(results.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int entry = club_pages::RowEntry(index, i, count);
        // The row receives a pointer into results, valid until LoadMembersList assigns results
        // again. The refill that follows hands out new pointers.
        rows[static_cast<std::size_t>(i)]->Setup(entry < 0 ? nullptr : &results[static_cast<std::size_t>(entry)], entry);
    }
}

void MyClub::UpdateMemberStatus() {
    if (showEventResults || !membersList) return;
    // Refreshes the presence icons alone, without binding the rows again.
    for (auto* row : membersList->gameObject()->GetComponentsInChildren<MemberItem>(true)) row->UpdateStatus();
}

// ---- members in rooms

void MyClub::UpdatePlayingMembers() {
    // Both lists are emptied, so the source not in use goes to FindRooms without entries from an
    // earlier poll.
    webRooms_.clear();
    rooms_.clear();
    if (NetworkLobby::UseWebRooms) NetworkLobby::getSortedRoomsList(webRooms_, "");
    else NetworkLobby::getSortedRoomsList(rooms_, "");
    club_members::FindRooms(members, webRooms_, rooms_, NetworkLobby::UseWebRooms);
    // Binds the rows again at the list's current index, which keeps the scroll position and lets
    // Setup decide the play buttons anew.
    if (membersList) UpdateMemberItems(membersList->index);
}

void MyClub::OnJoinedRoom() {
    // MemberItem::joinPlayerRoom sets this value before joining; rooms joined from elsewhere are
    // not handled here.
    if (NetworkLobby::guiState != "Club") return;
    auto* client = platform::RoomClient::Game();
    // What follows is about catching up with the master's game, so the master itself has nothing
    // to do.
    if (!client || client->IsMasterClient()) return;
    bool started = false;
    if (auto* master = client->Player(client->MasterActor())) {
        const auto* value = master->customProperties.Find("gameStarted");
        // A missing property, or one that is not a bool, counts as not started.
        const bool* flag = value ? std::get_if<bool>(value) : nullptr;
        started = flag && *flag;
    }
    if (started) {
        client->LocalPlayer().customProperties.Set("gameStarted", true);
        std::string track;
        if (const auto* value = client->RoomProperties().Find("gameTrack"))
            if (const auto* text = std::get_if<std::string>(value)) track = *text;
        // The load runs as the lobby's routine, so it does not hang on this page staying open.
        if (auto* lobby = NetworkLobby::Get())
            lobby->StartRoutine(lobby->LoadLevel(track, 1, static_cast<float>(NetworkLobby::ServerTime())));
        return;
    }
    if (auto* manager = Manager::Instance()) manager->RemoveAllCommandsAfterScene(engine::SceneManager::GetActiveScene().name());
}

// ---- tools

void MyClub::ShowInfo() { club_dialogs::PushTemplate(infoPage); }

void MyClub::PlayEvent() {
    auto* manager = DriftClubManager::instance();
    // Joined() also vouches for joinedClub, which is why it can be followed without a check of its
    // own.
    if (!manager || !Joined() || !manager->joinedClub->club_event) return;
    engine::PlayerPrefs::SetString("ClubEvent", "true");
    if (auto* quick = engine::GameObject::Find("MultiplayerQuickPlay")) quick->SendMessage("OnClick");
}

void MyClub::CreateEvent() {
    auto* club = Joined();
    if (!club) return;
    // An existing event is shown to every member; only the owner gets past the check below to
    // create one.
    if (club->club_event) {
        ShowEventPage();
        return;
    }
    if (!club_rules::IsOwner(*club->club_info)) return;
    auto* host = DriftClubUIHandler::instance();
    if (host) host->EnableTab(host->createEvent.get());
    // The leading colons name the class; inside this class, CreateEvent alone means the method.
    if (auto* page = ::CreateEvent::instance()) page->Create();
}

void MyClub::UpgradeEvent() {
    auto* host = DriftClubUIHandler::instance();
    if (host) host->EnableTab(host->createEvent.get());
    if (auto* page = ::CreateEvent::instance()) page->Upgrade();
}

void MyClub::ToggleLock() {
    auto* club = Joined();
    // Joined() returns a club only when the manager exists, so the instance needs no second check.
    if (club && club_rules::IsOwner(*club->club_info)) DriftClubManager::instance()->ToggleLockClub();
}

// Only asks. Leaving is done by _DoLeaveOK, a separate message, and reporting is split the same
// way.
void MyClub::DoLeave() { club_dialogs::Under(GuiManager::ShowLeaveClubConfirmation(gameObject())); }

void MyClub::_DoLeaveOK() {
    if (auto* manager = DriftClubManager::instance()) manager->LeaveClub(nullptr, nullptr);
}

void MyClub::DoReport() { club_dialogs::Under(GuiManager::ShowReportClubConfirmation(gameObject())); }

void MyClub::_DoReportOK() {
    auto* manager = DriftClubManager::instance();
    auto* club = Joined();
    if (!manager || !club) return;
    // Left empty when the club has no event, so a report can be sent without one.
    const std::string eventId = club->club_event ? std::to_string(club->club_event->ID) : std::string();
    manager->Report(ConfigFile::UserId(), ReportType::REPORT_OTHERS, club->club_info->ownerId,
                    std::to_string(club->club_info->ID), eventId, "", "");
}

void MyClub::OnMembersKick() {
    // The ticks come from the member records, so members scrolled out of view count too. With
    // three ticked, the question names "3 members"; with none, a notice replaces it.
    const auto ids = club_pages::SelectedIds(members);
    if (ids.empty()) {
        club_dialogs::Under(GuiManager::ShowNoMemberSelected());
        return;
    }
    Debug::Log("Delete count " + std::to_string(ids.size()));
    club_dialogs::Under(
        GuiManager::ShowKickPlayerFromClubConfirmation(gameObject(), std::to_string(ids.size()) + " members"));
}

void MyClub::DoKick() {
    auto* manager = DriftClubManager::instance();
    auto* club = Joined();
    if (!manager || !club) return;
    // The selection is read afresh instead of being kept from the question, so the kick follows
    // the ticks as they stand now.
    const auto ids = club_pages::SelectedIds(members);
    Debug::Log("On Kick : testingCount " + std::to_string(ids.size()));
    manager->ClubKick(club->club_info->ownerId, ids);
}
