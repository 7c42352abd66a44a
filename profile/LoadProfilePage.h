#pragma once
// The garage's profile button: the player's avatar, three small progress bars (return days
// this month, rewarded videos, days in a row) and the medal counts; a click opens the
// profile page.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class Texture2D;
class UILabel;
class UITexture;
}
class progressBarGUI;

class LoadProfilePage : public engine::Behaviour {
public:
    static constexpr const char* kPage = "ProfilePage";
    static constexpr const char* kDefaultPicture = "theme1/HD/Profile";
    static constexpr float kRefreshSeconds = 5.0f;
    static constexpr int kVideosGoal = 50;

    LoadProfilePage();
    LoadProfilePage(const LoadProfilePage&) = default;   // a copy subscribes for itself when created

    bool onlyImageDisplay = false;
    engine::Ref<engine::UITexture> AvatarImage;
    engine::Ref<progressBarGUI> dailyReturn, videoWatched, weeklyReturn;
    engine::Ref<engine::UILabel> goldMedal, silverMedal, bronzeMedal;
    bool progressDisabled = true;
    float elapsed = kRefreshSeconds;
    int size = 1;   // Medium; not used

    void OnClick();
    // The picture, or "theme1/HD/Profile" when none, on a new material of the avatar widget.
    void LoadAvatar(std::shared_ptr<engine::Texture2D> picture);
    void OnAvatarChanged();
    // Bar percentages: value / goal x 100 truncated.
    static int Percent(int value, int goal);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine Open();
    void RefreshBars();
    engine::EventToken avatarChanged_;
};
