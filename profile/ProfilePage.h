#pragma once
// The profile page: the player's name and e-mail (both editable), medals, soccer results,
// rewarded videos watched, return-day progress and the favourite replay; it reports the
// visit to the server.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class GuiManager;
class UIGridSelected;
class UILabelDynamic;
class progressBarGUI;

class ProfilePage : public engine::Behaviour {
public:
    // The open page's screen: a page made from the resource carries the copy name.
    static constexpr const char* kScreen = "ProfilePage(Clone)";
    static constexpr const char* kEmailHint = "Enter email...";
    static constexpr float kVideosRefresh = 5.0f;

    ProfilePage();
    ProfilePage(const ProfilePage&) = default;

    engine::Ref<engine::UILabel> PlayerName;
    engine::Ref<UILabelDynamic> PlayerEmail;
    engine::Ref<engine::UILabel> GoldMedalLabel, SilverMedalLabel, BronzeMedalLabel;
    engine::Ref<engine::GameObject> GoldMedalTexture, SilverMedalTexture, BronzeMedalTexture;
    engine::Ref<UIGridSelected> LanguageGrid;
    engine::Ref<engine::GameObject> FavoriteReplayButton;
    engine::Ref<engine::UILabel> GamesWonLabel, WinPercentageLabel, GoalScoredLabel;
    engine::Ref<GuiManager> gui;
    std::string playerEmail, playerName;
    engine::Ref<UILabelDynamic> pbLabel_AdWatched;
    engine::Ref<progressBarGUI> pbGui_AdWatched;
    engine::Ref<UILabelDynamic> pbLabel_MonthlyReturn;
    engine::Ref<progressBarGUI> pbGui_MonthlyReturn;
    engine::Ref<UILabelDynamic> pbLabel_WeeklyReturn;
    engine::Ref<progressBarGUI> pbGui_WeeklyReturn;
    float elapsed = 0.0f;

    void EditPlayerName();
    void OnEditPlayerNameConfirmed();
    void OnOKEditPlayerName(std::string name);
    void OnCancelEditPlayerName(std::string) {}
    void EditPlayerEmail();
    void OnOKEditPlayerEmail(std::string email);
    void OnCancelEditPlayerEmail(std::string email);
    void ViewReplay();
    // Brings the room service to its lobby, every 0.2 s a step, without a time limit.
    engine::Routine connect(std::string region);
    void stopConnecting();

    // Whole percent rounded half to even; 0 for a goal of 0 or less.
    static int Percent(float value, float goal);
    // "wins of total" and the win percentage text.
    static std::string GamesWon(int wins, int losses, int draws);
    static std::string WinPercentage(int wins, int losses, int draws);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void PreselectLanguage();
    void ShowMedals();
    void ShowSoccer();
    void ShowFavoriteReplay();
    engine::Routine VideosRoutine();
    engine::Routine ReturnRoutine();
};
