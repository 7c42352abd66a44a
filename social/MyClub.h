#pragma once
// The home page of the joined club. Its club face shows the club (name, rank, points, owner
// picture, event tier), the members with their presence and play buttons, and the owner's or
// the member's tools; its event face shows the event (title, points, a countdown, picture),
// a reward panel once, and the event's leaderboard. While shown it watches the room lists so
// members playing in a joinable room get a play button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "platform/RoomCallbacks.h"
#include "rankings/CompetitionRecords.h"
#include "social/ClubRecords.h"

namespace engine {
class Texture2D;
class UILabel;
class UITexture;
}
class BetterList;
class MemberItem;
class UILabelDynamic;
class UITextureDynamic;

class MyClub : public engine::Behaviour, public platform::MatchmakingCallbacks {
public:
    MyClub();
    MyClub(const MyClub& other);

    // The registered page, else the first found; may be none.
    static MyClub* instance();

    std::string infoPage = "ClubInfoPage";
    engine::Ref<engine::GameObject> clubPage, eventPage, normalPage, settingsPage;
    engine::Ref<engine::UILabel> clubName, clubPoints, clubRank, clubPin;
    engine::Ref<UITextureDynamic> lockImage;
    engine::Ref<engine::GameObject> lockLabel, unlockLabel;
    engine::Ref<engine::UITexture> clubImage;
    engine::Ref<BetterList> membersList, resultsList;
    engine::Ref<engine::UILabel> totalMemberCount, onlineMemberCount;
    engine::Ref<UILabelDynamic> eventMessage;
    engine::Ref<UITextureDynamic> eventTypeImage;
    engine::Ref<engine::GameObject> reportButton, infoButton, kickButton, upgradeEventButton;
    engine::Ref<engine::GameObject> eventImage;
    engine::Ref<engine::UILabel> eventName, eventPoints, eventTimeLeft;
    engine::Ref<engine::GameObject> rewardGUI;

    engine::DateTime eventExpireAt;
    bool showEventResults = false;
    bool showClubSettings = false;
    // While set, the page takes no reload from the club client.
    bool stopRefresh = false;
    std::vector<std::shared_ptr<DriftClubMember>> members;
    std::vector<GetScorePlayer3> results;
    int leaderboardReloads = 0;
    // The downloaded event picture, kept for the run.
    static inline std::shared_ptr<engine::Texture2D> eventTexture;

    bool IsShown() const;
    void ReloadLeaderboard();
    void UpdateItems(int index);
    void Refresh();

    void ShowClubPage();
    void ShowEventPage();
    void ShowEventLeaderboard();
    void ShowLeaderboard() { ShowEventLeaderboard(); }
    void ShowClubSettings();
    void ShowClubHome();
    void ShowClubLeaderboard();
    void ShowInfo();
    void PlayEvent();
    void CreateEvent();
    void UpgradeEvent();
    void ToggleLock();
    void DoLeave();
    void _DoLeaveOK();
    void DoReport();
    void _DoReportOK();
    void OnMembersKick();
    void DoKick();
    void UpdateMemberStatus();
    // Refills the page's room lists and gives the members in joinable running rooms their room.
    void UpdatePlayingMembers();
    // The countdown's text for now (local time); idle before the event face was shown.
    void Countdown(const engine::DateTime& now);

    static std::string getEventImageName(int type);

    // The room service: following a member into a running game.
    void OnJoinedRoom() override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine LoadMembersList();
    engine::Routine LoadEventImage(std::string url);
    void SetupAsCreator(const DriftClubInfo& club);
    void SetupAsJoiner(const DriftClubInfo& club);
    void UpdateMemberItems(int index);
    void UpdateResultItems(int index);
    void loadDefaultEventImage();
    void SetEventImage(std::shared_ptr<engine::Texture2D> picture);
    void ShowReward();

    std::vector<std::shared_ptr<platform::RoomListing>> rooms_;
    std::vector<std::shared_ptr<WebRoomInfo>> webRooms_;
    std::int64_t lastSecond_ = -1;
    bool rewardShowing_ = false;
    std::string countdown_;
    static engine::Ref<MyClub> instance_;
};
