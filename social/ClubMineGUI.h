#pragma once
// The my-club page: the joined club's name, rank, description, flag, picture and members,
// with its four tabs (home, join requests for the owner, club rooms, club list) and the
// leave button. The play tab's create buttons open the room creation page for a club room.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "social/ClubRecords.h"

namespace engine {
class UILabel;
class UITexture;
}
struct DownloadTask;
class BetterList;
class UIRadioButton3;
class UITextureDynamic;

class ClubMineGUI : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> clubName, clubRank, clubDetail;
    engine::Ref<engine::UITexture> clubImage;
    engine::Ref<UITextureDynamic> clubFlag;
    engine::Ref<BetterList> members_betterList;
    engine::Ref<engine::GameObject> homePage, requestPage, playPage, leaderboardPage;
    engine::Ref<UIRadioButton3> homeButton, requestButton;
    std::shared_ptr<DriftClubInfo> myClub;

    ClubMineGUI();
    ClubMineGUI(const ClubMineGUI& other);

    void onHomeClicked();
    void onRequestClicked();
    void onPlayClicked();
    void onLeaderboardClicked();
    void onLeaveClubClicked();
    void _DoLeaveOK();
    void onShareClicked() {}
    void onCreatePracticeClicked();
    void onCreateRankedClicked();
    void onCreateChanllengeClicked();
    void UpdateItems(int index);
    void OnGetClubInfo();
    void SetClubImage(const std::shared_ptr<DownloadTask>& task);
    void leaveClubSucceed();
    void leaveClubFailed(const std::string& error);

    // The joined club's id as a team name; empty without a club.
    static std::string JoinedClubTeam();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Fill();
    void RefreshPage();
    // One page on, the three others off.
    void ShowOnly(engine::GameObject* page);
    void OpenCreateRoom();
    engine::EventToken clubInfo_;
};
