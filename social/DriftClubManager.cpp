/*
 * Sends the player's club actions to the club service and keeps the answers as the state that the
 * club screens draw from. A public operation starts a routine, which fills a form, gets a request
 * from Post, waits for it, reads the text with ReadClubReply and then updates the state or reports
 * the failure. Operations that change a club go on to GetClubInfo, whose answer replaces both
 * clubs and reaches the screens through ShowClubInfo. While the my-club page is shown,
 * ScheduleClubCheck keeps a poll going that fetches again when the update stamp differs. Loading a
 * scene other than the garage stops the routines and the poll.
 */
#include "social/DriftClubManager.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "platform/GamesPlatform.h"
#include "social/ChatManager.h"
#include "social/DriftClubUIHandler.h"
#include "social/MyClub.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

engine::Ref<DriftClubManager> DriftClubManager::registered_;

namespace {

constexpr const char* kClubScreen = "(DriftClub)";

std::string TrueFalse(bool v) { return v ? "True" : "False"; }

// "userID" and "accessToken", as every club form starts.
engine::WebForm FormStart(const std::string& userId = ConfigFile::UserId()) {
    engine::WebForm form;
    form.AddField("userID", userId);
    form.AddField("accessToken", ConfigFile::UserToken());
    return form;
}
void AddBundle(engine::WebForm& form) { form.AddField("bundle", GameConfig::bundleIdentifier()); }
void AddNoAuth(engine::WebForm& form) {
    form.AddField("NoAuth", platform::GamesPlatform::IsSignedIn() ? "false" : "true");
}
// The frame alone: "userID", "accessToken", "bundle", "NoAuth".
engine::WebForm CommonFrame() {
    engine::WebForm form = FormStart();
    AddBundle(form);
    AddNoAuth(form);
    return form;
}

// A null picture or an empty encoding leaves the form without an "image" field, and the rest of
// the form is still sent.
void AddPicture(engine::WebForm& form, const ClubPicture& picture, const char* fileName) {
    if (!picture) return;
    const auto png = picture->EncodeToPNG();
    if (png.empty()) return;
    form.AddBinaryData("image", std::string(png.begin(), png.end()), fileName, "image/png");
}

// An indicator, pushed under the open club screen when there is one.
engine::Ref<engine::GameObject> UnderClubScreen(engine::GameObject* indicator) {
    if (indicator && engine::GameObject::Find(kClubScreen)) GuiManager::PushGui(indicator, kClubScreen);
    return indicator;
}

// Closes the indicator a routine showed, when it is still the one up.
void CloseIndicator(const engine::Ref<engine::GameObject>& shown) {
    // Another routine may have put up its own indicator during the wait. The comparison with
    // lastProgress keeps this routine from closing that one.
    if (shown && GuiManager::lastProgress.get() == shown.get()) GuiManager::DestroyLastProgress();
}

// The connectivity gate: false (with the offline banner, the screens cleared) when offline.
bool Online() {
    // Callers leave with co_return on false, so an offline operation posts nothing and the banner
    // is its only answer: no callback runs.
    if (NetworkChecker::CheckInternetConnection()) return true;
    GuiManager::DestroyLastProgress();
    GuiManager::ShowDriftClubIsNotAvailableInOffline();
    GuiManager::ClearGui();
    return false;
}

std::string PlayerName() { return PlayerPrefsWrapper::GetString("playerName", ConfigFile::UserId()); }

// The join form's name: the profile's player name, else the current profile's name, else the
// platform's name for a signed-in player.
std::string JoinName() {
    if (PlayerPrefsWrapper::HasKey("playerName")) return PlayerPrefsWrapper::GetString("playerName");
    std::string name = EncryptedPlayerPrefs::GetString(ConfigFile::kCurrentProfileKey, "Profile1");
    if (name.empty() && platform::GamesPlatform::IsSignedIn()) name = platform::GamesPlatform::UserName();
    return name;
}

// Invoking an empty std::function throws, so the test is what lets a caller pass no callback.
void Call(const DriftClubManager::Callback& f) {
    if (f) f();
}
void Call(const DriftClubManager::Done& f, const std::string& text) {
    if (f) f(text);
}

} // namespace

// The registered name must stay equal to the string given to Invoke and CancelInvoke, since the
// poll is scheduled and cancelled by that text.
DriftClubManager::DriftClubManager() { RegisterMessage("ClubCheckUpdate", &DriftClubManager::ClubCheckUpdate); }

DriftClubManager* DriftClubManager::instance() {
    if (!registered_) registered_ = engine::FindObjectOfType<DriftClubManager>();
    return registered_.get();
}

// Only requests posted with record set count here. The search, the update check and the
// reachability probe never enter www, so they do not make the manager look busy.
bool DriftClubManager::isCooking() const { return www && !www->isDone(); }

// ---- lifecycle

void DriftClubManager::OnCreate() {
    // A second manager leaves before it touches registered_ or asks to survive scene loads. The
    // return must follow the destruction at once, because this object is no longer usable.
    if (registered_ && registered_.get() != this) {
        engine::DestroyImmediate(gameObject());
        return;
    }
    registered_ = this;
    engine::DontDestroyOnLoad(gameObject());
}

void DriftClubManager::OnDestroyed() {
    // The test matters for a duplicate: its destruction must not clear the entry that points at
    // the surviving manager.
    if (registered_.get() == this) registered_ = nullptr;
}

void DriftClubManager::OnActivated() {
    // Both handlers capture this, so the tokens are kept as members and reset in OnDeactivated.
    // Without that, an event could call into a manager that is switched off or gone.
    signIn_ = NetworkChecker::SignInCallBack.Subscribe([this] { OnSignIn(); });
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
}

void DriftClubManager::OnDeactivated() {
    signIn_.Reset();
    sceneLoaded_.Reset();
}

// alreadyLoaded keeps this path and OnSceneLoaded from both fetching for the same garage load:
// whichever runs first sets it, and OnSceneLoaded clears it when another scene loads.
void DriftClubManager::OnStart() {
    // Made while the garage was being built: its load has been announced already.
    if (alreadyLoaded || !NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name())) return;
    alreadyLoaded = true;
    GetClubInfo();
}

void DriftClubManager::OnSignIn() { GetClubInfo(); }

void DriftClubManager::OnSceneLoaded(const engine::Scene& scene) {
    if (NetworkChecker::IsGarage(scene.name())) {
        GetClubInfo();
        alreadyLoaded = true;
        return;
    }
    // Outside the garage nothing may go on in the background. Stopping all routines also ends the
    // probe, so its handle is emptied, and www is dropped because no routine is left to finish
    // that request and isCooking would otherwise go on looking at it.
    CancelInvoke("ClubCheckUpdate");
    StopAllRoutines();
    probe_ = {};
    www.reset();
    alreadyLoaded = false;
}

// ---- operations

void DriftClubManager::CreateClub(DriftClub driftClub, Done onDone) {
    // The routines take their arguments by value and the callbacks are moved in, because a routine
    // goes on across its waits after this call has returned, when references to the caller's
    // objects could be dead.
    StartRoutine(CreateRoutine(std::move(driftClub), std::move(onDone)));
}
void DriftClubManager::JoinClub(const std::string& clubToJoin, const std::string& password, Callback onSuccess,
                                Done onFail) {
    StartRoutine(JoinRoutine(clubToJoin, password, std::move(onSuccess), std::move(onFail)));
}
void DriftClubManager::LeaveClub(Callback succed, Done failed) {
    StartRoutine(LeaveRoutine(std::move(succed), std::move(failed)));
}
void DriftClubManager::ToggleLockClub() { StartRoutine(LockRoutine()); }
void DriftClubManager::ClubKick(const std::string& ownerId, const std::vector<std::string>& memberId) {
    StartRoutine(KickRoutine(ownerId, memberId));
}
void DriftClubManager::UpgradeEvent(DriftClubEvent driftClubEvent, ClubPicture image) {
    StartRoutine(UpgradeRoutine(std::move(driftClubEvent), std::move(image)));
}
void DriftClubManager::SearchClub(const std::string& searchText, Callback onSuccess) {
    StartRoutine(SearchRoutine(searchText, std::move(onSuccess)));
}
void DriftClubManager::GetEventResult() { StartRoutine(EventResultRoutine()); }

void DriftClubManager::Report(const std::string& userID, ReportType type, const std::string& targetUserID,
                              const std::string& clubID, const std::string& eventID, const std::string& chatContent,
                              const std::string& description) {
    // The form is filled here, while the argument references are still valid, and shared ownership
    // then carries it into the routine.
    auto form = std::make_shared<engine::WebForm>(FormStart(userID));
    form->AddField("type", static_cast<int>(type));
    // The pairs point at the arguments instead of copying them. Empty values are left out, so a
    // report with only targetUserID set sends that field and none of the other four.
    for (const auto& [name, value] : {std::pair{"targetUserID", &targetUserID}, std::pair{"clubID", &clubID},
                                      std::pair{"eventID", &eventID}, std::pair{"chatContent", &chatContent},
                                      std::pair{"description", &description}})
        if (!value->empty()) form->AddField(name, *value);
    AddBundle(*form);
    AddNoAuth(*form);
    StartRoutine(ReportRoutine(std::move(form)));
}

void DriftClubManager::GetClubInfo() { StartRoutine(wwwGetClubInfo()); }
void DriftClubManager::Refresh() { GetClubInfo(); }
void DriftClubManager::ChangeName(const std::string& newName) { lastName = newName; }
int DriftClubManager::GetUserStatus(const std::string& userId) { return ChatManager::GetUserStatus(userId); }
void DriftClubManager::SetUserStatus(const std::string&, int) {}
void DriftClubManager::ClubCheckUpdate() { StartRoutine(wwwClubCheckUpdate()); }
void DriftClubManager::Stop_ClubCheck() { CancelInvoke("ClubCheckUpdate"); }

void DriftClubManager::CheckInternetConnection() {
    // The probe loops without an end of its own, so the previous one has to be stopped first or
    // two would run side by side.
    if (probe_) StopRoutine(probe_);
    probe_ = StartRoutine(ReachabilityProbe());
}

// Prepares a request but does not send it; the caller awaits Send. The same limit applies to
// connecting and to the request as a whole. With record set, www becomes a second owner, and a
// later Post may replace it without harm to the earlier routine, which holds its own pointer.
std::shared_ptr<engine::WebRequest> DriftClubManager::Post(const std::string& url, const engine::WebForm& form,
                                                           bool record) {
    auto request = RequestManager::Get(url, form);
    request->SetTimeout(HttpTimeoutSeconds);
    request->SetConnectTimeout(HttpTimeoutSeconds);
    if (record) www = request;
    return request;
}

// from_chars accepts a minus but no leading plus, so a plus is stepped over first. The whole text
// must be used up: "+1500" gives 1500, while "1500ms" stops at the m and gives none. Empty text
// and numbers beyond 64 bits give none too.
std::optional<std::int64_t> DriftClubManager::ParseMillis(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const char* from = text.data();
    if (from != end && *from == '+') ++from;
    auto [at, ec] = std::from_chars(from, end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

void DriftClubManager::TakeMillis(const std::string& what, const std::string& text, std::int64_t& value,
                                  std::int64_t least) {
    // The value is written only when the text parses and is not below least. With least 1000, a
    // refreshInterval of "500" is logged and the former 10000 stays.
    const auto parsed = ParseMillis(text);
    if (!parsed || *parsed < least) {
        Debug::LogError("club service: bad " + what + " \"" + text + "\", kept " + std::to_string(value));
        return;
    }
    value = *parsed;
}

// ---- routines

engine::Routine DriftClubManager::CreateRoutine(DriftClub club, Done onDone) {
    // FormStart is called without an argument, so the club is created for the configured user. The
    // country and the picture are optional and their fields appear only when there is something to
    // send.
    engine::WebForm form = FormStart();
    form.AddField("name", club.name);
    form.AddField("title", club.title);
    form.AddField("description", club.description);
    form.AddField("isPublic", TrueFalse(club.isPublic));
    form.AddField("password", "");
    form.AddField("memberName", PlayerName());
    AddBundle(form);
    if (!club.country.empty()) form.AddField("country", club.country);
    AddPicture(form, club.image, "club.png");
    AddNoAuth(form);
    const engine::Ref<engine::GameObject> shown = GuiManager::ShowPleaseWait();
    auto request = Post(ConfigFile::InAppVerificationServer() + "club_create.jsp", form, true);
    co_await request->Send();
    CloseIndicator(shown);
    // One string carries the outcome: a transport error, an unreadable reply or the service's
    // refusal, tried in that order. Empty means success, and onDone receives it in either case.
    std::string result = request->error();
    if (result.empty()) {
        const auto reply = ReadClubReply<CreateClubReply>(request->text(), ClubBody::Whole);
        if (!reply) {
            result = kUnreadableReply;
        } else if (!reply->error.empty()) {
            result = reply->error;
        } else if (reply->club) {
            // Each member gets its own copy, so a later change to the owned club does not show up
            // in the joined one.
            ownedClub = reply->club->Copy();
            joinedClub = reply->club->Copy();
        }
    }
    if (!result.empty()) Debug::LogError("club_create " + result);
    Call(onDone, result);
    // The caller hears the result before the refresh starts. The refresh also follows a transport
    // error or a refusal, and is left out only when the reply could not be read.
    if (result != kUnreadableReply) GetClubInfo();
}

engine::Routine DriftClubManager::JoinRoutine(std::string club, std::string password, Callback onSuccess,
                                              Done onFail) {
    if (!Online()) co_return;
    const std::string name = JoinName();
    engine::WebForm form = FormStart();
    form.AddField("club", club);
    form.AddField("password", password);
    form.AddField("name", name);
    AddBundle(form);
    AddNoAuth(form);
    // The indicator is kept as a Ref until after the wait, so that CloseIndicator can tell whether
    // it is still the one on display.
    const auto shown = UnderClubScreen(GuiManager::ShowJoiningClub(gameObject()));
    Debug::Log("Joining club " + club + " as " + name + " (user " + ConfigFile::UserId() + ")");
    auto request = Post(ConfigFile::InAppVerificationServer() + "club_join.jsp", form, true);
    co_await request->Send();
    CloseIndicator(shown);
    // The three ways to fail are told apart in order: no usable transport, a reply that does not
    // parse, and a reply that carries an error. Each of them ends in onFail with its text, and
    // onSuccess runs only when none applies.
    if (!request->error().empty()) {
        Debug::LogError("club_join " + request->error());
        Call(onFail, request->error());
        co_return;
    }
    const auto reply = ReadClubReply<JoinClubReply>(request->text(), ClubBody::FirstLine);
    if (!reply) {
        Debug::LogError(std::string("club_join ") + kUnreadableReply);
        Call(onFail, kUnreadableReply);
        co_return;
    }
    if (reply->error.empty()) {
        Debug::Log(reply->message);
        // Hiding the pages comes before the fetch on purpose. ShowClubInfo refreshes the host only
        // when AllPagesHidden holds, and that refresh then picks the tab that fits the new
        // membership.
        if (auto* host = DriftClubUIHandler::instance()) host->DisableAll();
        GetClubInfo();
        Call(onSuccess);
        GuiManager::ShowCustomMessage(reply->message);
        co_return;
    }
    // The password message depends on an exact match with the service's wording; any other text
    // goes to the general join error.
    if (reply->error == "Wrong password!") GuiManager::ShowWrongPasswordMessage();
    else GuiManager::ShowJoinClubError(reply->error);
    Debug::LogError("error while joining club " + reply->error);
    Call(onFail, reply->error);
}

engine::Routine DriftClubManager::LeaveRoutine(Callback succed, Done failed) {
    // With no joined club there is nothing to leave, and the routine ends without calling either
    // callback.
    if (!joinedClub) co_return;
    // The channel name is copied before the wait, because a club_info answer arriving meanwhile
    // can replace or clear joinedClub. A club without club_info gives an empty name.
    const std::string channel = joinedClub->club_info ? joinedClub->club_info->name : "";
    engine::WebForm form = CommonFrame();
    const auto shown = engine::Ref<engine::GameObject>(GuiManager::ShowLeavingClub(gameObject()));
    auto request = Post(ConfigFile::InAppVerificationServer() + "club_leave.jsp", form, true);
    co_await request->Send();
    CloseIndicator(shown);
    if (!request->error().empty()) {
        Debug::LogError("club_leave " + request->error());
        Call(failed, request->error());
        co_return;
    }
    const auto reply = ReadClubReply<LeaveClubReply>(request->text(), ClubBody::FirstLine);
    if (!reply) {
        Debug::LogError(std::string("club_leave ") + kUnreadableReply);
        Call(failed, kUnreadableReply);
        co_return;
    }
    if (!reply->error.empty()) {
        Debug::LogError("club_leave " + reply->error);
        Call(failed, reply->error);
        co_return;
    }
    Debug::Log(reply->message);
    // joinedClub is tested again since it may have become null during the wait; the member list is
    // then empty.
    ChatManager::LeaveChannel(channel, joinedClub ? joinedClub->GetMemberInfo() : std::vector<std::string>{});
    Call(succed);
    if (auto* host = DriftClubUIHandler::instance()) host->DisableAll();
    GetClubInfo();
}

engine::Routine DriftClubManager::LockRoutine() {
    if (!joinedClub || !joinedClub->club_info) co_return;
    engine::WebForm form = FormStart();
    form.AddField("clubID", joinedClub->club_info->ID);
    // Sends the opposite of the state held locally, so a public club sends "False". The local
    // record is not flipped here: the new state comes with the GetClubInfo answer.
    form.AddField("isPublic", TrueFalse(!joinedClub->club_info->isPublic));
    AddBundle(form);
    AddNoAuth(form);
    const auto shown = UnderClubScreen(GuiManager::ShowChangingClubState(gameObject()));
    auto request = Post(ConfigFile::InAppVerificationServer() + "club_lock.jsp", form, true);
    co_await request->Send();
    CloseIndicator(shown);
    if (!request->error().empty()) {
        GuiManager::ShowToggleLockClubError(request->error());
        co_return;
    }
    const auto reply = ReadClubReply<DriftClubLockReply>(request->text(), ClubBody::FirstLine);
    if (!reply) {
        Debug::LogError(std::string("club_lock ") + kUnreadableReply);
        co_return;
    }
    // A refusal is shown but does not end the routine. The fetch that follows brings the held
    // state back in line with the service.
    if (!reply->error.empty()) GuiManager::ShowToggleLockClubError(reply->error);
    GetClubInfo();
}

engine::Routine DriftClubManager::KickRoutine(std::string ownerId, std::vector<std::string> memberId) {
    engine::WebForm form = FormStart(ownerId);
    // All members travel in one field as a JSON array, so the IDs a1 and b2 become ["a1","b2"].
    form.AddField("memberIDs", nlohmann::json(memberId).dump());
    AddBundle(form);
    AddNoAuth(form);
    const auto shown = UnderClubScreen(GuiManager::ShowKickingPlayer(gameObject()));
    auto request = Post(ConfigFile::InAppVerificationServer() + "club_kick.jsp", form, true);
    co_await request->Send();
    CloseIndicator(shown);
    if (!request->error().empty()) {
        Debug::LogError("club_kick " + request->error());
        co_return;
    }
    const auto reply = ReadClubReply<KickClubReply>(request->text(), ClubBody::FirstLine);
    if (!reply) {
        Debug::LogError(std::string("club_kick ") + kUnreadableReply);
        co_return;
    }
    if (reply->error.empty()) {
        Debug::Log(reply->message);
        GuiManager::ShowClubKickError(reply->message);
    } else {
        Debug::LogError("club_kick " + reply->error);
    }
    // The flag must be cleared before the fetch, because ShowClubInfo skips the leaderboard reload
    // while stopRefresh is set.
    if (auto* page = MyClub::instance()) page->stopRefresh = false;
    GetClubInfo();
}

engine::Routine DriftClubManager::UpgradeRoutine(DriftClubEvent event, ClubPicture image) {
    engine::WebForm form = FormStart();
    form.AddField("club", event.clubID);
    form.AddField("event", event.ID);
    form.AddField("type", static_cast<int>(event.type));
    form.AddField("title", event.title);
    form.AddField("description", event.description);
    AddBundle(form);
    AddPicture(form, image, "event.png");
    AddNoAuth(form);
    const auto shown = UnderClubScreen(GuiManager::ShowUpgradingEvent(gameObject()));
    auto request = Post(ConfigFile::InAppVerificationServer() + "event_upgrade.jsp", form, true);
    co_await request->Send();
    CloseIndicator(shown);
    std::string result = request->error();
    if (result.empty()) {
        const auto reply = ReadClubReply<EventUpgradeReply>(request->text(), ClubBody::Whole);
        if (!reply) {
            result = kUnreadableReply;
        } else if (!reply->error.empty()) {
            result = reply->error;
        } else if (reply->club_event) {
            // The event is copied into each club that is held, since ownedClub and joinedClub are
            // separate objects even when they describe the same club.
            if (ownedClub) ownedClub->club_event = reply->club_event->Copy();
            if (joinedClub) joinedClub->club_event = reply->club_event->Copy();
        }
    }
    if (!result.empty()) Debug::LogError("event_upgrade " + result);
    // Listeners get the same string that was logged, empty on success. They hear it before the
    // refresh below, which is skipped only for an unreadable reply.
    if (OnCreateEvent.ListenerCount() > 0) OnCreateEvent.Raise(result);
    if (result != kUnreadableReply) GetClubInfo();
}

engine::Routine DriftClubManager::SearchRoutine(std::string searchText, Callback onSuccess) {
    Debug::Log("Search for club " + searchText);
    if (!Online()) co_return;
    // The update stamp belongs to one search text, so a different text starts again from 0. The
    // interval is kept across searches.
    if (searchText != lastSearchText) {
        search_updateTime = 0;
        lastSearchText = searchText;
    }
    engine::WebForm form = FormStart();
    form.AddField("txtSearch", searchText);
    AddBundle(form);
    form.AddField("time", "0");
    // Not recorded in www, so a search does not count as the manager being busy.
    auto request = Post(ConfigFile::InAppVerificationServer() + "club_search_2.jsp", form, false);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("club_search_2 error : " + request->error());
        Debug::LogError("Search failed ");
        co_return;
    }
    const auto reply = ReadClubReply<SearchClubReply>(request->text(), ClubBody::FirstLine);
    if (!reply || !reply->error.empty()) {
        Debug::LogError("club_search_2 " + (reply ? reply->error : std::string(kUnreadableReply)));
        Debug::LogError("Search failed ");
        co_return;
    }
    // The parsing works on local copies that start from the present values, so a bad field simply
    // leaves its old value to be stored again. The stamp accepts the full 64-bit range, the
    // interval nothing under 1000.
    std::int64_t updateTime = search_updateTime, interval = search_refreshInterval;
    TakeMillis("lastUpdateTime", reply->lastUpdateTime, updateTime, std::numeric_limits<std::int64_t>::min());
    TakeMillis("refreshInterval", reply->refreshInterval, interval, 1000);
    search_updateTime = updateTime;
    search_refreshInterval = interval;
    // The new list is built from the old one and the reply, and is in place before the callback
    // runs, so the callback can read availableDriftClubs.
    availableDriftClubs = MergeSearchResult(availableDriftClubs, reply->driftClubs);
    Call(onSuccess);
}

engine::Routine DriftClubManager::EventResultRoutine() {
    if (!Online()) co_return;
    engine::WebForm form = FormStart();
    AddBundle(form);
    auto request = Post(ConfigFile::SERVER_URL() + "get_score_event.jsp", form, true);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("get_score_event " + request->error());
        co_return;
    }
    const auto reply = ReadClubReply<GetScoreResult>(request->text(), ClubBody::FirstLine);
    if (!reply) {
        Debug::LogError(std::string("get_score_event ") + kUnreadableReply);
        co_return;
    }
    // A refusal leaves the former results in place. The page is reloaded in both cases, but a
    // transport error or an unreadable reply returns before that.
    if (reply->error.empty()) eventResults = reply->scores;
    else Debug::LogError("get_score_event " + reply->error);
    if (auto* page = MyClub::instance()) page->ReloadLeaderboard();
}

engine::Routine DriftClubManager::ReportRoutine(std::shared_ptr<engine::WebForm> form) {
    if (!Online()) co_return;
    // Shown only after the connectivity gate, so an offline report does not leave an indicator
    // behind.
    const auto shown = UnderClubScreen(GuiManager::ShowReportingPlayer(gameObject()));
    auto request = Post(ConfigFile::InAppVerificationServer() + "user_report.jsp", *form, true);
    co_await request->Send();
    CloseIndicator(shown);
    if (!request->error().empty()) {
        Debug::LogError("user_report " + request->error());
        co_return;
    }
    const auto reply = ReadClubReply<UserReportReply>(request->text(), ClubBody::FirstLine);
    if (!reply) {
        Debug::LogError(std::string("user_report ") + kUnreadableReply);
    } else if (reply->error.empty()) {
        Debug::Log(reply->message);
        GuiManager::ShowReportPlayerMessage(reply->message);
    } else {
        Debug::LogError("user_report " + reply->error);
    }
}

// A failed, unreadable or refused answer leaves both clubs as they were. Only a good one replaces
// them, and a club missing from it becomes null, which is how leaving a club reaches the state.
engine::Routine DriftClubManager::wwwGetClubInfo() {
    auto request = Post(ConfigFile::InAppVerificationServer() + "club_info.jsp", CommonFrame(), true);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("club_info " + request->error());
    } else if (const auto reply = ReadClubReply<InfoClubReply>(request->text(), ClubBody::Whole); !reply) {
        Debug::LogError(std::string("club_info ") + kUnreadableReply);
    } else if (!reply->error.empty()) {
        Debug::LogError("club_info " + reply->error);
    } else {
        joinedClub = reply->club_join ? reply->club_join->Copy() : nullptr;
        ownedClub = reply->club_own ? reply->club_own->Copy() : nullptr;
        // Both clubs are set before the event and the screens run, so listeners see a matching
        // pair.
        OnGetClubInfo.Raise();
        ShowClubInfo();
    }
    // Runs after every outcome, so one failed fetch does not end the polling.
    ScheduleClubCheck();
}

void DriftClubManager::ShowClubInfo() {
    // The host is refreshed only when none of its pages is open, which keeps a background answer
    // from switching the tab under the player. The leaderboard reloads only while its page is
    // shown and stopRefresh is clear.
    if (auto* host = DriftClubUIHandler::instance(); host && host->AllPagesHidden()) host->Refresh();
    if (auto* page = MyClub::instance(); page && page->IsShown() && !page->stopRefresh) page->ReloadLeaderboard();
}

void DriftClubManager::ScheduleClubCheck() {
    auto* page = MyClub::instance();
    if (!page || !page->IsShown()) return;
    // Several fetches can end close together, and cancelling first leaves a single check pending.
    // The division is in whole seconds: 10000 gives 10 and 1999 gives 1. Since TakeMillis refuses
    // less than 1000 for this field, a value taken from a reply never yields 0.
    CancelInvoke("ClubCheckUpdate");
    Invoke("ClubCheckUpdate", static_cast<float>(club_refreshInterval / 1000));
}

engine::Routine DriftClubManager::wwwClubCheckUpdate() {
    // Drops a check that is still pending when this one was started directly, so that two chains
    // do not run in parallel.
    CancelInvoke("ClubCheckUpdate");
    auto* page = MyClub::instance();
    if (!page || !page->IsShown()) co_return;   // the next club answer while it is shown starts it again
    if (!Online()) co_return;
    bool changed = false;
    auto request = Post(ConfigFile::InAppVerificationServer() + "club_check_update.jsp", CommonFrame(), false);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("club_check_update " + request->error());
    } else if (const auto reply = ReadClubReply<DriftClubUpdateReply>(request->text(), ClubBody::Whole); !reply) {
        Debug::LogError(std::string("club_check_update ") + kUnreadableReply);
    } else if (reply->error.empty()) {
        // The stamp is compared through a copy and stored before the fetch. If 700 was held and
        // 900 arrives, 900 is kept and changed is set; the next reply with 900 causes no fetch.
        // Any difference counts, also a smaller stamp.
        std::int64_t updateTime = club_updateTime;
        TakeMillis("updateTime", reply->updateTime, updateTime, std::numeric_limits<std::int64_t>::min());
        if (updateTime != club_updateTime) {
            club_updateTime = updateTime;
            changed = true;
        }
        TakeMillis("refreshInterval", reply->refreshInterval, club_refreshInterval, 1000);
    } else {
        Debug::LogError("club_check_update " + reply->error);
        // A refusal may mean that the held club is out of date, so it asks for the full club
        // information as a new stamp does.
        changed = true;
    }
    // Either branch keeps the poll alive: wwwGetClubInfo ends in ScheduleClubCheck itself, so
    // scheduling here as well would be redundant.
    if (changed) GetClubInfo();
    else ScheduleClubCheck();
}

engine::Routine DriftClubManager::ReachabilityProbe() {
    // Runs until it is stopped from outside or no request can be had. The pause comes after the
    // answer, so a round takes the request's time plus one second, and with the 15 second limit
    // the flag can lag by about 16.
    for (;;) {
        auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_time.jsp");
        if (!request) co_return;
        request->SetTimeout(HttpTimeoutSeconds);
        co_await request->Send();
        canReachGoogle = request->error().empty();
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
}
