#pragma once
// The club service's client and the keeper of the player's club state: the club owned, the
// club joined, the last search and the event results. Each operation is a routine that posts
// one form to the store/account server (the event results go to the game server), reads the
// answer into its reply record, updates the state, tells the player and calls back. It lives
// across scene loads; a second one, made when the garage loads again, removes itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "social/ClubEventResults.h"
#include "social/ClubRecords.h"

namespace engine {
class WebRequest;
class WebForm;
struct Scene;
enum class LoadSceneMode;
}

class DriftClubManager : public engine::Behaviour {
public:
    using _OnCreateClub = engine::Event<std::string>;
    using _OnCreateEvent = engine::Event<std::string>;
    using Done = std::function<void(const std::string&)>;
    using Callback = std::function<void()>;

    // The manager of the loaded scenes, else the first found; may be none.
    static DriftClubManager* instance();

    static inline _OnCreateClub OnCreateClub;
    static inline _OnCreateEvent OnCreateEvent;
    static inline engine::Event<> OnGetClubInfo;

    // The message a routine gives when the service's answer cannot be read.
    static constexpr const char* kUnreadableReply = "The club service sent an unreadable reply";
    // Request limits (tests shorten them).
    static inline double HttpTimeoutSeconds = 15.0;

    DriftClubManager();

    std::shared_ptr<DriftClubInfo> joinedClub;
    std::shared_ptr<DriftClubInfo> ownedClub;
    std::vector<std::shared_ptr<DriftClub>> availableDriftClubs;
    std::vector<GetScorePlayer3> eventResults;
    std::shared_ptr<engine::WebRequest> www;
    bool alreadyLoaded = false;
    bool canReachGoogle = false;
    std::int64_t club_updateTime = 0;
    std::int64_t club_refreshInterval = 10000;
    std::int64_t search_updateTime = 0;
    std::int64_t search_refreshInterval = 10000;
    std::string lastSearchText;
    std::string lastName;

    bool isCooking() const;

    void CreateClub(DriftClub driftClub, Done onDone);
    void JoinClub(const std::string& clubToJoin, const std::string& password, Callback onSuccess, Done onFail);
    void LeaveClub(Callback succed, Done failed);
    void ToggleLockClub();
    void ClubKick(const std::string& ownerId, const std::vector<std::string>& memberId);
    void UpgradeEvent(DriftClubEvent driftClubEvent, ClubPicture image);
    void SearchClub(const std::string& searchText, Callback onSuccess);
    void GetEventResult();
    void Report(const std::string& userID, ReportType type, const std::string& targetUserID,
                const std::string& clubID, const std::string& eventID, const std::string& chatContent,
                const std::string& description);
    void GetClubInfo();
    void Refresh();
    // The member name change: nothing to send.
    void ChangeName(const std::string& newName);
    static int GetUserStatus(const std::string& userId);
    static void SetUserStatus(const std::string& userId, int status);
    void ClubCheckUpdate();
    void Stop_ClubCheck();
    // Restarts the reachability probe: the game server's clock page, every second.
    void CheckInternetConnection();

    // A decimal 64-bit number, else none (a sign, digits, nothing else).
    static std::optional<std::int64_t> ParseMillis(const std::string& text);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine CreateRoutine(DriftClub club, Done onDone);
    engine::Routine JoinRoutine(std::string club, std::string password, Callback onSuccess, Done onFail);
    engine::Routine LeaveRoutine(Callback succed, Done failed);
    engine::Routine LockRoutine();
    engine::Routine KickRoutine(std::string ownerId, std::vector<std::string> memberId);
    engine::Routine UpgradeRoutine(DriftClubEvent event, ClubPicture image);
    engine::Routine SearchRoutine(std::string searchText, Callback onSuccess);
    engine::Routine EventResultRoutine();
    engine::Routine ReportRoutine(std::shared_ptr<engine::WebForm> form);
    engine::Routine wwwGetClubInfo();
    engine::Routine wwwClubCheckUpdate();
    engine::Routine ReachabilityProbe();

    void OnSignIn();
    void OnSceneLoaded(const engine::Scene& scene);
    // The posted request, with the manager's limits; recorded in www when asked.
    std::shared_ptr<engine::WebRequest> Post(const std::string& url, const engine::WebForm& form, bool record);
    // The screens that show the club take the new answer.
    void ShowClubInfo();
    // The next update check, while the my-club page is shown.
    void ScheduleClubCheck();
    // Takes a time or interval text, else logs it and keeps the old value.
    static void TakeMillis(const std::string& what, const std::string& text, std::int64_t& value, std::int64_t least);

    engine::EventToken signIn_, sceneLoaded_;
    engine::RoutineHandle probe_;
    static engine::Ref<DriftClubManager> registered_;
};
