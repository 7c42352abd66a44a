/*
 * Starts the club screen and picks the page it shows. StartScreen refreshes the club data behind a
 * wait dialog, then opens the club's page or the join page depending on joinedClub. From creation
 * on, OnGetClubInfo listens for club data and moves a player who has just joined over to the
 * club's page. ClubCreateOrJoinGUI shows one of its two pages at a time; its open calls and its
 * button clicks both end in OnButtonClicked.
 */
#include "social/ClubGUI.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "social/ClubMineGUI.h"
#include "social/DriftClubManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/UIRadioButton3.h"

ClubGUI::ClubGUI() = default;

void ClubGUI::OnCreate() {
    instance = this;
    const engine::Ref<ClubGUI> self(this);
    // The callback holds a Ref and checks it on each event, so an event that arrives after the
    // screen is gone does nothing.
    clubInfo_ = DriftClubManager::OnGetClubInfo.Subscribe([self] {
        if (auto* screen = self.get()) screen->OnGetClubInfo();
    });
}

void ClubGUI::OnDestroyed() {
    clubInfo_.Reset();
    // Another screen may have set instance since, so it is cleared only while it still points
    // here.
    if (instance.get() == this) instance = nullptr;
}

void ClubGUI::OnGetClubInfo() {
    auto* manager = DriftClubManager::instance();
    if (!manager || !manager->joinedClub || !ClubMine || !ClubCreateOrJoin) return;
    // Club data also arrives when the club's page is already open. Testing the create-or-join page
    // limits the switch to a player still waiting there, and OpenMyClub turns that page off.
    if (ClubCreateOrJoin->gameObject()->activeSelf()) OpenMyClub();
}

void ClubGUI::OnStart() { StartRoutine(StartScreen()); }

void ClubGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(ClubCreate);
    map.Remap(ClubJoin);
    map.Remap(ClubMine);
    map.Remap(ClubCreateOrJoin);
}

engine::Routine ClubGUI::StartScreen() {
    const engine::Ref<engine::GameObject> wait = GuiManager::ShowPleaseWait();
    auto* manager = DriftClubManager::instance();
    // The manager is fetched again after each one-second wait, since it can go away while the
    // routine is suspended. Without one the loop ends and the join page opens.
    if (manager) manager->Refresh();
    while ((manager = DriftClubManager::instance()) && manager->isCooking()) co_await engine::WaitForSeconds(1.0f);
    // Another progress dialog may have come up during the wait; only the one opened above is
    // closed.
    if (wait && GuiManager::lastProgress.get() == wait.get()) GuiManager::DestroyLastProgress();
    if (!NetworkChecker::CheckInternetConnection()) {
        GuiManager::ShowDriftClubIsNotAvailableInOffline();
        GuiManager::ClearGui();
        co_return;
    }
    if (manager && manager->joinedClub) OpenMyClub();
    else OpenJoinClub();
}

void ClubGUI::OpenMyClub() {
    if (auto* page = ClubCreateOrJoin.get()) page->gameObject()->SetActive(false);
    if (auto* page = ClubMine.get()) page->gameObject()->SetActive(true);
}

void ClubGUI::OpenJoinClub() {
    if (auto* page = ClubMine.get()) page->gameObject()->SetActive(false);
    if (auto* page = ClubCreateOrJoin.get()) page->OpenJoinPage();
}

void ClubGUI::printClubMembers() {
    auto* manager = DriftClubManager::instance();
    if (!manager || !manager->joinedClub || !manager->joinedClub->members) return;
    int position = 0;
    for (const auto& member : *manager->joinedClub->members)
        Debug::Log("member " + std::to_string(position++) + " : " + (member ? member->profileID : std::string()));
}

// ---- create or join

ClubCreateOrJoinGUI::ClubCreateOrJoinGUI() {
    RegisterMessage("OpenCreatePage", &ClubCreateOrJoinGUI::OpenCreatePage);
    RegisterMessage("OpenJoinPage", &ClubCreateOrJoinGUI::OpenJoinPage);
    RegisterMessage<ClubCreateOrJoinGUI, UIRadioButton3*>("OnButtonClicked", &ClubCreateOrJoinGUI::OnButtonClicked);
    RegisterMessage("OnClubRules", &ClubCreateOrJoinGUI::OnClubRules);
}

void ClubCreateOrJoinGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(CreateButton);
    map.Remap(JoinButton);
    map.Remap(CreatePage);
    map.Remap(JoinPage);
}

void ClubCreateOrJoinGUI::Activate() {
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
}

void ClubCreateOrJoinGUI::OpenCreatePage() {
    Activate();
    OnButtonClicked(CreateButton.get());
}

void ClubCreateOrJoinGUI::OpenJoinPage() {
    Activate();
    OnButtonClicked(JoinButton.get());
}

// The null tests keep a null button from matching an unset CreateButton or JoinButton. An unknown
// button changes no page but is still selected.
void ClubCreateOrJoinGUI::OnButtonClicked(UIRadioButton3* button) {
    if (button && button == CreateButton.get()) {
        if (JoinPage) JoinPage->gameObject()->SetActive(false);
        if (CreatePage) CreatePage->gameObject()->SetActive(true);
    } else if (button && button == JoinButton.get()) {
        if (CreatePage) CreatePage->gameObject()->SetActive(false);
        if (JoinPage) JoinPage->gameObject()->SetActive(true);
    } else {
        Debug::Log(std::string("unknow button clicked ") + (button ? button->gameObject()->name() : std::string("null")));
    }
    if (button) button->Select(button);
}

void ClubCreateOrJoinGUI::OnClubRules() { GuiManager::ShowClubRules(gameObject()); }
