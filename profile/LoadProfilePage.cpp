/*
 * Keeps the garage's profile button current and opens the profile page from it. The avatar is
 * drawn at start and again on each avatar event, while bars and medal counts are polled from the
 * preferences and the current GameData on a timer. A click starts a routine that loads the page
 * asynchronously and only then hides the garage interface. Widget references may be null, and each
 * is checked before use.
 */
#include "profile/LoadProfilePage.h"

#include <string>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "garage/CameraRotate.h"
#include "profile/AvatarManager.h"
#include "profile/GameData.h"
#include "race_view/hud/progressBarGUI.h"
#include "ui/GuiManager.h"

LoadProfilePage::LoadProfilePage() { RegisterMessage("OnClick", &LoadProfilePage::OnClick); }

void LoadProfilePage::OnCreate() {
    // The callback captures this, so the token has to be dropped in OnDestroyed; otherwise an
    // avatar event could reach a dead object.
    avatarChanged_ = AvatarManager::OnAvatarChanged.Subscribe([this] { OnAvatarChanged(); });
}

void LoadProfilePage::OnDestroyed() { avatarChanged_ = {}; }

void LoadProfilePage::OnStart() {
    Debug::Log("Load Profile Page");
    LoadAvatar(AvatarManager::myAvatarLarge);
    for (progressBarGUI* bar : {dailyReturn.get(), videoWatched.get(), weeklyReturn.get()}) {
        if (!bar) continue;
        bar->progress = 0;
        QVStandardExt::UTILES::enableChildrenByName(bar->transform(), false, "icon");
    }
}

// Works in float and truncates toward zero: 10 of 30 days gives 33, 50 of 50 videos gives 100.
// Nothing is clamped, so 45 of 30 gives 150, and goal must not be zero.
int LoadProfilePage::Percent(int value, int goal) {
    return static_cast<int>(static_cast<float>(value) / static_cast<float>(goal) * 100.0f);
}

void LoadProfilePage::OnFrame() {
    // elapsed starts at kRefreshSeconds, so the first frame with a positive delta already
    // refreshes instead of leaving the bars at zero for five seconds. Later refreshes need more
    // than five seconds to add up.
    elapsed += engine::Time::deltaTime();
    if (elapsed <= kRefreshSeconds) return;
    elapsed = 0.0f;
    RefreshBars();
}

void LoadProfilePage::RefreshBars() {
    GameData* profile = GameData::Current();
    if (dailyReturn) dailyReturn->progress = Percent(PlayerPrefsWrapper::GetInt("RewardDays", 0), 30);
    // This bar needs the profile and keeps its last value without one; the other two read
    // preferences and update regardless.
    if (videoWatched && profile) videoWatched->progress = Percent(profile->ad_video_watched, kVideosGoal);
    if (weeklyReturn) weeklyReturn->progress = Percent(PlayerPrefsWrapper::GetInt("ConsecutiveDays", 0), 7);
    if (progressDisabled)
        for (progressBarGUI* bar : {dailyReturn.get(), videoWatched.get(), weeklyReturn.get()})
            if (bar) QVStandardExt::UTILES::enableChildrenByName(bar->transform(), true, "icon");
    if (!profile) return;
    if (goldMedal) goldMedal->SetText(std::to_string(profile->gold_medals));
    if (silverMedal) silverMedal->SetText(std::to_string(profile->silver_medals));
    if (bronzeMedal) bronzeMedal->SetText(std::to_string(profile->bronze_medals));
}

void LoadProfilePage::LoadAvatar(std::shared_ptr<engine::Texture2D> picture) {
    // The widget is looked up by object name only while the reference is empty, then kept for
    // later calls.
    if (!AvatarImage) {
        for (auto* widget : GetComponentsInChildren<engine::UITexture>(true))
            if (widget->gameObject()->name() == "avatar") {
                AvatarImage = widget;
                break;
            }
    }
    if (!AvatarImage) return;
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    if (picture) material->SetMainTexture(std::move(picture));
    else material->SetMainTexture(engine::Resources::Load<engine::Texture2D>(kDefaultPicture));
    AvatarImage->SetMaterial(material);
}

void LoadProfilePage::OnAvatarChanged() { LoadAvatar(AvatarManager::myAvatarLarge); }

void LoadProfilePage::OnClick() {
    // Does nothing on a display-only avatar or while an object named like the page exists.
    if (onlyImageDisplay || engine::GameObject::Find(kPage)) return;
    StartRoutine(Open());
}

engine::Routine LoadProfilePage::Open() {
    GuiManager::ShowConnectingSmallIcon(10.0f);
    co_await engine::WaitForSeconds(0.2f);
    auto request = engine::Resources::LoadAsync(kPage);
    co_await engine::WaitFor(request);
    // Checked before the garage interface is hidden, so a failed load leaves the player with a
    // usable garage.
    if (!request->templateObject) {
        Debug::LogError(std::string("LoadProfilePage : no resource ") + kPage);
        co_return;
    }
    // The page covers the garage: its interface is hidden while the page shows.
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableGUI();
    GuiManager::SetGui(engine::Instantiate(request->templateObject), "");
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = 1000;
}

void LoadProfilePage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(AvatarImage);
    map.Remap(dailyReturn);
    map.Remap(videoWatched);
    map.Remap(weeklyReturn);
    map.Remap(goldMedal);
    map.Remap(silverMedal);
    map.Remap(bronzeMedal);
}
