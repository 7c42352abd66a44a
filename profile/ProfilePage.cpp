/*
 * Fills the page from the stored preferences and the current GameData, and writes name and e-mail
 * edits back to the preferences. OnStart records the visit, starts an upload and shows the medals,
 * soccer results and replay at once, while two routines fill the progress bars. OnFrame restarts
 * the video routine as time passes, so its count follows later changes. The editors are dialogs
 * pushed under this page, which answer through the messages registered in the constructor. Widgets
 * are tested before use, so an unset one is skipped. The lobby connection at the end is separate
 * from the rest and runs until it succeeds or stopConnecting ends it.
 */
#include "profile/ProfilePage.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RegexUtilities.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "garage/GarageName.h"
#include "menus/LanguageButton.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/GamesPlatform.h"
#include "platform/RoomClient.h"
#include "profile/AvatarManager.h"
#include "profile/GameData.h"
#include "profile/NamePoster.h"
#include "race_view/hud/progressBarGUI.h"
#include "replay/GameManager.h"
#include "social/DriftClubManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"

namespace {

// Does nothing when the button is absent or has no animator, so the page can open and close
// without it.
void TriggerProfileButton(const char* trigger) {
    engine::GameObject* button = engine::GameObject::Find("profileButton");
    if (auto* animator = button ? button->GetComponent<engine::Animator>() : nullptr) animator->SetTrigger(trigger);
}

// Both overloads accept null, so callers pass a reference's get() untested. This one hands the
// text over as a key, the one below as plain text.
void Show(UILabelDynamic* label, const std::string& text) {
    if (label) label->SetTextKey(text);
}

void Show(engine::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

} // namespace

// The strings are the names by which this class starts, stops and invokes its own methods, for
// example Invoke("EditPlayerEmail") and StopRoutine("connect"). Renaming one here means changing
// those calls too.
ProfilePage::ProfilePage() {
    RegisterMessage("EditPlayerName", &ProfilePage::EditPlayerName);
    RegisterMessage("OnEditPlayerNameConfirmed", &ProfilePage::OnEditPlayerNameConfirmed);
    RegisterMessage("OnOKEditPlayerName", &ProfilePage::OnOKEditPlayerName);
    RegisterMessage("OnCancelEditPlayerName", &ProfilePage::OnCancelEditPlayerName);
    RegisterMessage("EditPlayerEmail", &ProfilePage::EditPlayerEmail);
    RegisterMessage("OnOKEditPlayerEmail", &ProfilePage::OnOKEditPlayerEmail);
    RegisterMessage("OnCancelEditPlayerEmail", &ProfilePage::OnCancelEditPlayerEmail);
    RegisterMessage("ViewReplay", &ProfilePage::ViewReplay);
    RegisterMessage("stopConnecting", &ProfilePage::stopConnecting);
    RegisterRoutine("connect", &ProfilePage::connect);
    RegisterRoutine("VideosRoutine", &ProfilePage::VideosRoutine);
    RegisterRoutine("ReturnRoutine", &ProfilePage::ReturnRoutine);
}

void ProfilePage::OnCreate() { PreselectLanguage(); }

// The key read (the page's name) and the key written (the carousel's name) differ.
void ProfilePage::PreselectLanguage() {
    // -1 stands for "nothing stored"; with any other value the earlier selection is left alone.
    const int stored = engine::PlayerPrefs::GetInt(gameObject()->name() + "_selected", -1);
    if (stored != -1 || !LanguageGrid) return;
    const LanguageCode current = Translations::CurrentLanguage();
    engine::Transform* parent = LanguageGrid->transform()->parent();
    if (!parent) return;
    const auto buttons = parent->gameObject()->GetComponentsInChildren<LanguageButton>(true);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->language != current) continue;
        // What is stored is the button's place among the buttons found, not its language code: a
        // match on the third button stores 2. Without a match nothing is written.
        engine::PlayerPrefs::SetInt(LanguageGrid->name + "_selected", static_cast<int>(i));
        return;
    }
}

void ProfilePage::OnStart() {
    TriggerProfileButton("Reverse");
    GameData::ProfilePageVisited();
    // Upload comes before VideosRoutine is started, because that routine waits for Uploading to
    // clear before it reads the counts.
    GameData::Upload();
    StartRoutine("VideosRoutine");
    // Stopping first leaves a single running copy if one was already started.
    StopRoutine("ReturnRoutine");
    StartRoutine("ReturnRoutine");
    Show(PlayerName.get(), PlayerPrefsWrapper::GetString("playerName", ""));
    // With no stored address the hint itself becomes playerEmail, so the label and the e-mail
    // editor both show it.
    playerEmail = PlayerPrefsWrapper::GetString("playerEmail", kEmailHint);
    Show(PlayerEmail.get(), playerEmail);
    ShowMedals();
    ShowSoccer();
    ShowFavoriteReplay();
}

void ProfilePage::OnFrame() {
    elapsed += engine::Time::deltaTime();
    if (elapsed <= kVideosRefresh) return;
    // Starts again from zero and drops the overshoot: at 5.02 s the next refresh is again more
    // than 5 s away.
    elapsed = 0.0f;
    // A routine still waiting for an upload is dropped here, so waiting copies do not pile up.
    StopRoutine("VideosRoutine");
    StartRoutine("VideosRoutine");
}

// Undoes the "Reverse" trigger that OnStart gave the button.
void ProfilePage::OnDestroyed() { TriggerProfileButton("Forward"); }

// An answered editor closes itself but keeps its entry under the page, which going back from
// a later screen would make again: answered dialogs leave the page's entries.
void ProfilePage::OnLateFrame() {
    static const std::string screen = kScreen;   // looked up each frame: no text made per frame
    auto page = GuiManager::peek_gui(screen);
    if (!page) return;
    auto& children = page->childs;
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const std::shared_ptr<GuiElement>& child) {
                                      // An entry goes only when it has no object left, holds no
                                      // children and its name starts with "Messages/" (rfind from
                                      // position 0 is a prefix test). A dialog still open has its
                                      // guiObj and stays.
                                      return child && !child->guiObj && child->childs.empty() &&
                                             child->name.rfind("Messages/", 0) == 0;
                                  }),
                   children.end());
}

void ProfilePage::ShowMedals() {
    GameData* profile = GameData::Current();
    if (!profile) return;
    const std::pair<engine::UILabel*, engine::GameObject*> medals[] = {
        {GoldMedalLabel.get(), GoldMedalTexture.get()},
        {SilverMedalLabel.get(), SilverMedalTexture.get()},
        {BronzeMedalLabel.get(), BronzeMedalTexture.get()}};
    // Same order as the pairs above: gold, silver, bronze. The loop joins the two arrays by index.
    const int counts[] = {profile->gold_medals, profile->silver_medals, profile->bronze_medals};
    for (int i = 0; i < 3; ++i) {
        auto [label, picture] = medals[i];
        if (!label) continue;
        label->SetText(std::to_string(counts[i]));
        // The picture follows the label's text: a count of 0 shows "0" and hides the medal. A
        // missing label skips its picture as well.
        if (picture) picture->SetActive(label->text() != "0");
    }
}

// Draws count as games played but not as won: 3 wins, 1 loss and 2 draws give "3 of 6".
std::string ProfilePage::GamesWon(int wins, int losses, int draws) {
    return std::to_string(wins) + " of " + std::to_string(wins + losses + draws);
}

std::string ProfilePage::WinPercentage(int wins, int losses, int draws) {
    const int total = wins + losses + draws;
    // With no games the result is 0, which avoids dividing by zero. The casts keep the fraction
    // that integer division would lose: 1 win in 3 games gives 33.3, shown as "33%".
    const int p = total <= 0 ? 0 : engine::Mathf::RoundToInt(static_cast<float>(wins) / static_cast<float>(total) * 100.0f);
    return std::to_string(p) + "%";
}

void ProfilePage::ShowSoccer() {
    GameData* profile = GameData::Current();
    if (!profile) return;
    const int wins = profile->FootballWinCount, losses = profile->FootballLoseCount, draws = profile->FootballDrawCount;
    Show(GamesWonLabel.get(), GamesWon(wins, losses, draws));
    Show(WinPercentageLabel.get(), WinPercentage(wins, losses, draws));
    Show(GoalScoredLabel.get(), std::to_string(profile->GoalsCount));
}

void ProfilePage::ShowFavoriteReplay() {
    if (!FavoriteReplayButton) return;
    const auto& thumb = AvatarManager::favoritRelayThumb;
    // Without a thumbnail the whole button is hidden, so there is never an empty frame to press.
    FavoriteReplayButton->SetActive(static_cast<bool>(thumb));
    if (!thumb) return;
    for (auto* widget : FavoriteReplayButton->GetComponentsInChildren<engine::UITexture>(true)) {
        if (widget->gameObject()->name() != "button") continue;
        // The texture goes into a copy, so the material the widget had, and whatever else uses it,
        // keeps its own picture.
        auto material = widget->material() ? std::make_shared<engine::Material>(*widget->material()) : nullptr;
        // A widget without a material takes the picture directly. Either way the search ends at
        // the first widget named "button".
        if (!material) {
            widget->SetMainTexture(thumb);
            return;
        }
        material->SetMainTexture(thumb);
        widget->SetMaterial(material);
        return;
    }
}

// The result has no upper limit: 3 of 5 gives 60, but 8 of 7 gives 114.
int ProfilePage::Percent(float value, float goal) {
    if (goal <= 0.0f) return 0;   // a server maximum of 0 or less
    return engine::Mathf::RoundToInt(value / goal * 100.0f);
}

engine::Routine ProfilePage::VideosRoutine() {
    // Placeholder while the upload runs. It comes back at each refresh and stays, with an empty
    // bar, when there is no profile.
    Show(pbLabel_AdWatched.get(), "...");
    if (pbGui_AdWatched) pbGui_AdWatched->progress = 0;
    GameData* profile = GameData::Current();
    if (!profile) co_return;
    while (profile->Uploading.load()) co_await engine::WaitForSeconds(0.5f);
    // Read after the wait, so the numbers are those present once the upload has ended. With 3
    // watched of 5 the label reads "3/5" and the bar gets 60.
    const int watched = profile->ad_video_watched, max = profile->ad_video_watched_max;
    Show(pbLabel_AdWatched.get(), std::to_string(watched) + "/" + std::to_string(max));
    if (pbGui_AdWatched) pbGui_AdWatched->progress = Percent(static_cast<float>(watched), static_cast<float>(max));
}

// Both day counts come from the preferences, so unlike VideosRoutine there is no upload to wait
// for.
engine::Routine ProfilePage::ReturnRoutine() {
    const int monthly = PlayerPrefsWrapper::GetInt("RewardDays", 0);
    const int weekly = PlayerPrefsWrapper::GetInt("ConsecutiveDays", 0);
    Show(pbLabel_MonthlyReturn.get(), std::to_string(monthly) + "/30");
    if (pbGui_MonthlyReturn) pbGui_MonthlyReturn->progress = Percent(static_cast<float>(monthly), 30.0f);
    Show(pbLabel_WeeklyReturn.get(), std::to_string(weekly) + "/7");
    if (pbGui_WeeklyReturn) pbGui_WeeklyReturn->progress = Percent(static_cast<float>(weekly), 7.0f);
    // Without this statement the function would contain no coroutine keyword and would not be a
    // coroutine.
    co_return;
}

// ---- name and e-mail

void ProfilePage::EditPlayerName() { OnEditPlayerNameConfirmed(); }

void ProfilePage::OnEditPlayerNameConfirmed() {
    // Read afresh at each opening; OnOKEditPlayerName puts this value back on the label when the
    // answer is empty.
    playerName = PlayerPrefsWrapper::GetString("playerName", "");
    GuiManager::PushGui(GuiManager::ShowEditPlayerName(gameObject(), playerName), kScreen);
}

void ProfilePage::OnOKEditPlayerName(std::string name) {
    // Tested before anything is stored: without a connection the old name stays in the preferences
    // and the player is asked to try again.
    if (!NetworkChecker::CheckInternetConnection()) {
        GuiManager::ShowConnectThenTryAgain(gameObject());
        return;
    }
    if (name.empty()) {
        Show(PlayerName.get(), playerName);
    } else {
        // The platform's user name is stored together with the chosen one, so the preferences hold
        // which platform name was overridden.
        PlayerPrefsWrapper::SetString("overrideSocialName", platform::GamesPlatform::UserName());
        PlayerPrefsWrapper::SetString("playerName", name);
        Show(PlayerName.get(), PlayerPrefsWrapper::GetString("playerName", ""));
        PlayerPrefsWrapper::Save();
        // Takes no name, unlike ChangeName below, so it is called after the new name has been
        // stored and saved.
        NamePoster::UpdateNameAfterPurchase();
        if (auto* club = DriftClubManager::instance()) club->ChangeName(name);
    }
    // Runs after an empty answer too, not just after a change.
    if (auto* label = GarageName::instance()) label->Refresh();
}

void ProfilePage::EditPlayerEmail() {
    // Under the open page like the name editor, so Escape and the page's close reach it.
    GuiManager::PushGui(GuiManager::ShowEditEmail(gameObject(), playerEmail), kScreen);
}

void ProfilePage::OnOKEditPlayerEmail(std::string email) {
    // Kept even when the address is invalid, so the editor that reopens a second later holds the
    // rejected text for correction. The label and the stored address change only after the check
    // passes.
    playerEmail = email;
    if (!QVStandardExt::RegexUtilities::IsValidEmail(email)) {
        Invoke("EditPlayerEmail", 1.0f);
        return;
    }
    PlayerPrefsWrapper::SetString("playerEmail", email);
    Show(PlayerEmail.get(), email);
    PlayerPrefsWrapper::Save();
}

// Drops a rejected address that OnOKEditPlayerEmail may have left in playerEmail and returns to
// the stored one, or to the hint.
void ProfilePage::OnCancelEditPlayerEmail(std::string) {
    playerEmail = PlayerPrefsWrapper::GetString("playerEmail", kEmailHint);
    Show(PlayerEmail.get(), playerEmail);
}

void ProfilePage::ViewReplay() {
    Debug::Log("View favorite replay ..........");
    GameManager::ShowFullReplay(ConfigFile::UserId(), AvatarManager::favoritReplayCrc, false);
}

// ---- the lobby

engine::Routine ProfilePage::connect(std::string region) {
    NetworkLobby::Connect(region);
    platform::RoomClient& client = NetworkLobby::Client();
    while (!client.IsConnected()) co_await engine::WaitForSeconds(0.2f);
    // Being connected is not enough to join a lobby: the client must first reach the master
    // server. The InLobby test ends the wait for a client that is already in the lobby.
    while (client.State() != platform::ClientState::ConnectedToMasterServer && !client.InLobby())
        co_await engine::WaitForSeconds(0.2f);
    // The join is requested once, and not at all when the client is already there.
    if (!client.InLobby()) {
        client.JoinLobby();
        while (!client.InLobby()) co_await engine::WaitForSeconds(0.2f);
    }
    GuiManager::DestroyLastProgress();
}

// The way out of connect, which has no time limit. It ends the polling and removes the progress
// display that connect would have removed on success; the client itself is not told anything.
void ProfilePage::stopConnecting() {
    StopRoutine("connect");
    GuiManager::DestroyLastProgress();
}

// Covers each Ref member of the class. The copy constructor copies references unchanged, so a
// newly added Ref needs a line here to be remapped like the others.
void ProfilePage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(PlayerName);
    map.Remap(PlayerEmail);
    map.Remap(GoldMedalLabel);
    map.Remap(SilverMedalLabel);
    map.Remap(BronzeMedalLabel);
    map.Remap(GoldMedalTexture);
    map.Remap(SilverMedalTexture);
    map.Remap(BronzeMedalTexture);
    map.Remap(LanguageGrid);
    map.Remap(FavoriteReplayButton);
    map.Remap(GamesWonLabel);
    map.Remap(WinPercentageLabel);
    map.Remap(GoalScoredLabel);
    map.Remap(gui);
    map.Remap(pbLabel_AdWatched);
    map.Remap(pbGui_AdWatched);
    map.Remap(pbLabel_MonthlyReturn);
    map.Remap(pbGui_MonthlyReturn);
    map.Remap(pbLabel_WeeklyReturn);
    map.Remap(pbGui_WeeklyReturn);
}
