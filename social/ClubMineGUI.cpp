/*
 * Runs the page of the joined club: it switches between four sub-pages, fills the club's details
 * and member rows, and handles leaving and room creation. Activation opens the home tab, which
 * starts Fill; that routine waits for the manager to have a joined club, keeps it in myClub and
 * calls RefreshPage. The club info event starts Fill again while the page is visible. Member rows
 * and the late club picture both read myClub, so they show nothing while it is null. The room
 * buttons write team names first and open a page afterwards.
 */
#include "social/ClubMineGUI.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/PhotonStartMultiPlayer.h"
#include "social/ClubGUI.h"
#include "social/ClubPageRules.h"
#include "social/ClubPlayGUI.h"
#include "social/DriftClubManager.h"
#include "social/MemberItem.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"
#include "ui/UIRadioButton3.h"
#include "ui/UITextureDynamic.h"

// Handlers are reached by these strings, so a renamed method must keep its string or the sender
// must change with it. UpdateItems is the one that carries an argument, the list's index.
ClubMineGUI::ClubMineGUI() {
    RegisterMessage("onHomeClicked", &ClubMineGUI::onHomeClicked);
    RegisterMessage("onRequestClicked", &ClubMineGUI::onRequestClicked);
    RegisterMessage("onPlayClicked", &ClubMineGUI::onPlayClicked);
    RegisterMessage("onLeaderboardClicked", &ClubMineGUI::onLeaderboardClicked);
    RegisterMessage("onLeaveClubClicked", &ClubMineGUI::onLeaveClubClicked);
    RegisterMessage("_DoLeaveOK", &ClubMineGUI::_DoLeaveOK);
    RegisterMessage("onShareClicked", &ClubMineGUI::onShareClicked);
    RegisterMessage("onCreatePracticeClicked", &ClubMineGUI::onCreatePracticeClicked);
    RegisterMessage("onCreateRankedClicked", &ClubMineGUI::onCreateRankedClicked);
    RegisterMessage("onCreateChanllengeClicked", &ClubMineGUI::onCreateChanllengeClicked);
    RegisterMessage<ClubMineGUI, int>("UpdateItems", &ClubMineGUI::UpdateItems);
}

// The subscription stays with the page that made it.
ClubMineGUI::ClubMineGUI(const ClubMineGUI& other)
    : engine::Behaviour(other), clubName(other.clubName), clubRank(other.clubRank), clubDetail(other.clubDetail),
      clubImage(other.clubImage), clubFlag(other.clubFlag), members_betterList(other.members_betterList),
      homePage(other.homePage), requestPage(other.requestPage), playPage(other.playPage),
      leaderboardPage(other.leaderboardPage), homeButton(other.homeButton), requestButton(other.requestButton),
      myClub(other.myClub) {}

// Each Ref field of the class has a line here, and a new one needs its own, as well as a place in
// the copy constructor. myClub is shared data, not a Ref, so it is not remapped.
void ClubMineGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(clubName);
    map.Remap(clubRank);
    map.Remap(clubDetail);
    map.Remap(clubImage);
    map.Remap(clubFlag);
    map.Remap(members_betterList);
    map.Remap(homePage);
    map.Remap(requestPage);
    map.Remap(playPage);
    map.Remap(leaderboardPage);
    map.Remap(homeButton);
    map.Remap(requestButton);
}

// Subscribes for the object's whole life, not just while it is shown; OnDestroyed ends it by
// resetting the token.
void ClubMineGUI::OnCreate() {
    const engine::Ref<ClubMineGUI> self(this);
    clubInfo_ = DriftClubManager::OnGetClubInfo.Subscribe([self] {
        if (auto* page = self.get()) page->OnGetClubInfo();
    });
}

void ClubMineGUI::OnDestroyed() { clubInfo_.Reset(); }

void ClubMineGUI::OnGetClubInfo() {
    // The event can arrive while the page is hidden. Skipping it then loses nothing, because the
    // next activation runs Fill through onHomeClicked.
    if (enabled() && gameObject()->activeInHierarchy()) StartRoutine(Fill());
}

void ClubMineGUI::OnActivated() { onHomeClicked(); }

// The text form of the id is what Classify compares with a room's red and blue names, so both
// sides must use this same form.
std::string ClubMineGUI::JoinedClubTeam() {
    auto* manager = DriftClubManager::instance();
    if (!manager || !manager->joinedClub || !manager->joinedClub->club_info) return "";
    return std::to_string(manager->joinedClub->club_info->ID);
}

// The old pages go off before the new one comes on, so two are not active together. A null page
// turns all four off.
void ClubMineGUI::ShowOnly(engine::GameObject* page) {
    for (auto* each : {homePage.get(), requestPage.get(), playPage.get(), leaderboardPage.get()})
        if (each && each != page) each->SetActive(false);
    if (page) page->SetActive(true);
}

void ClubMineGUI::onHomeClicked() {
    ShowOnly(homePage.get());
    // Activation also comes through here without a click, so the home button has to be selected in
    // code.
    if (auto* button = homeButton.get()) button->Select(button);
    if (gameObject()->activeInHierarchy()) StartRoutine(Fill());
}

void ClubMineGUI::onRequestClicked() { ShowOnly(requestPage.get()); }

void ClubMineGUI::onPlayClicked() {
    // Play leaves setTeams false, so only the player's team is written and the red and blue names
    // stay as they were.
    club_rooms::Apply(club_rooms::NamesFor(club_rooms::ClubRoom::Play, JoinedClubTeam()));
    ShowOnly(playPage.get());
}

void ClubMineGUI::onLeaderboardClicked() { ShowOnly(leaderboardPage.get()); }

engine::Routine ClubMineGUI::Fill() {
    auto* manager = DriftClubManager::instance();
    // Overwrites the club of an earlier visit at once, even with null, so a club that was left is
    // not shown while waiting.
    myClub = manager ? manager->joinedClub : nullptr;
    // Checks once per frame with no time limit. The manager is looked up again each time, since it
    // may not have existed when the routine started.
    while (!myClub) {
        co_await engine::NextFrame();
        manager = DriftClubManager::instance();
        if (manager && manager->joinedClub) myClub = manager->joinedClub;
    }
    RefreshPage();
}

void ClubMineGUI::RefreshPage() {
    if (!myClub || !myClub->club_info) return;
    const DriftClub& club = *myClub->club_info;
    if (auto* label = clubName.get()) label->SetText(club.name);
    if (auto* label = clubRank.get()) label->SetText(std::to_string(myClub->rank));
    if (auto* label = clubDetail.get()) label->SetText(club.description);
    if (auto* flag = clubFlag.get()) flag->SetFile("flags/flag_" + (club.country.empty() ? ConfigFile::defaultFlag : club.country));
    // Missing members count as 0, so the list is still refilled and drops its former length.
    if (auto* list = members_betterList.get()) list->DoFilling(myClub->members ? static_cast<int>(myClub->members->size()) : 0);
    // Only the club's owner gets the join request tab, decided by comparing the user id with
    // ownerId.
    if (auto* button = requestButton.get()) button->gameObject()->SetActive(ConfigFile::UserIDWithBundle() == club.ownerId);
    if (!club.imageUrl.empty()) {
        const engine::Ref<ClubMineGUI> self(this);
        // The club name travels with the download as user data, which lets SetClubImage tell whose
        // picture has arrived.
        DownloadManager::Download(club.imageUrl, engine::Value(club.name), [self](const std::shared_ptr<DownloadTask>& task) {
            if (auto* page = self.get()) page->SetClubImage(task);
        });
    }
}

void ClubMineGUI::SetClubImage(const std::shared_ptr<DownloadTask>& task) {
    if (!task || !task->texture || !myClub || !myClub->club_info || !clubImage) return;
    const std::string* name = task->userData.As<std::string>();
    // Drops a picture that was requested for another club. If club A's download ends after the
    // page has moved to club B, the names differ and B's picture stays.
    if (!name || *name != myClub->club_info->name) return;
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetMainTexture(task->texture);
    clubImage->SetMaterial(material);
}

void ClubMineGUI::UpdateItems(int index) {
    if (!members_betterList) return;
    const auto rows = members_betterList->gameObject()->GetComponentsInChildren<MemberItem>(true);
    // A count above 0 implies that myClub and its members exist. RowEntry returns -1 for a count
    // of 0, so the dereference below is not reached without them.
    const int count = myClub && myClub->members ? static_cast<int>(myClub->members->size()) : 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int entry = club_pages::RowEntry(index, i, count);
        rows[static_cast<std::size_t>(i)]->Setup(entry < 0 ? nullptr : (*myClub->members)[static_cast<std::size_t>(entry)], entry);
    }
}

// Only asks for confirmation; the club is left in _DoLeaveOK.
void ClubMineGUI::onLeaveClubClicked() {
    Debug::Log("Leave club clicked");
    GuiManager::ShowLeaveClubConfirmation(gameObject());
}

void ClubMineGUI::_DoLeaveOK() {
    auto* manager = DriftClubManager::instance();
    if (!manager) return;
    const engine::Ref<ClubMineGUI> self(this);
    // Exactly the page that asked is notified, and only if it still exists when the manager
    // answers.
    manager->LeaveClub(
        [self] {
            if (auto* page = self.get()) page->leaveClubSucceed();
        },
        [self](const std::string& error) {
            if (auto* page = self.get()) page->leaveClubFailed(error);
        });
}

void ClubMineGUI::leaveClubSucceed() {
    Debug::Log("Leave club done");
    if (auto* screen = ClubGUI::instance.get()) screen->OpenJoinClub();
}

// A failure is only logged, and the page keeps showing the club.
void ClubMineGUI::leaveClubFailed(const std::string& error) { Debug::Log("Leave club failed " + error); }

void ClubMineGUI::OpenCreateRoom() {
    // Set before Open, so the menu can already see the request for the create page while it opens.
    PhotonStartMultiPlayer::openCreatePage = true;
    if (auto* start = PhotonStartMultiPlayer::instance.get()) start->Open();
    else Debug::LogError("ClubMineGUI : no online menu to create a club room");
}

void ClubMineGUI::onCreatePracticeClicked() {
    // Both sides get the club's id, which Classify later reads as a practice room. The player's
    // team is not written.
    club_rooms::Apply(club_rooms::NamesFor(club_rooms::ClubRoom::Practice, JoinedClubTeam()));
    OpenCreateRoom();
}

void ClubMineGUI::onCreateRankedClicked() {
    // Names only the red side. Blue is written as absent, which removes a name left by an earlier
    // practice or challenge choice.
    club_rooms::Apply(club_rooms::NamesFor(club_rooms::ClubRoom::Ranked, JoinedClubTeam()));
    OpenCreateRoom();
}

void ClubMineGUI::onCreateChanllengeClicked() {
    // Unlike the practice and ranked buttons, this one also writes the player's team.
    club_rooms::Apply(club_rooms::NamesFor(club_rooms::ClubRoom::Challenge, JoinedClubTeam()));
    OpenCreateRoom();
}
