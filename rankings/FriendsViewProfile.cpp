/*
 * Shows another player's profile: statistics, avatar, owned cars and favourite replay. GetProfile
 * starts ProfileRequest, which stores the reply in pi and passes it to Setup; a null profile makes
 * Setup hide everything instead. Setup fills the labels and car icons at once, while the avatar
 * arrives later through OnDownloadDone. ViewReplay reads pi afterwards, so the reply is kept for
 * as long as the view may be clicked.
 */
#include "rankings/FriendsViewProfile.h"

#include "core/Base64Bytes.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITexture.h"
#include "garage/CarIcon.h"
#include "garage/CarInformations.h"
#include "profile/AvatarManager.h"
#include "replay/GameManager.h"
#include "social/IMJson.h"
#include "social/PlayerInfoReply.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

double FriendsViewProfile::HttpTimeoutSeconds = 15.0;
std::shared_ptr<engine::Material> FriendsViewProfile::defaultAvatar;

namespace {

void Show(UILabelDynamic* label, bool shown) {
    if (label) label->gameObject()->SetActive(shown);
}

void SetText(const engine::Ref<UILabelDynamic>& label, const std::string& text) {
    if (label) label->SetTextKey(text);
}

void Number(const engine::Ref<UILabelDynamic>& label, int value) { SetText(label, std::to_string(value)); }

} // namespace

FriendsViewProfile::FriendsViewProfile() { RegisterMessage("ViewReplay", &FriendsViewProfile::ViewReplay); }

void FriendsViewProfile::OnCreate() {
    // Static, so the material is loaded by the first view and reused by later ones.
    if (!defaultAvatar) defaultAvatar = engine::Resources::Load<engine::Material>("theme1/HD/Profile1");
}

// Looks up the garage's car grid, which stays null when the garage scene or its carView is not
// there. Inactive icons receive it too, since Setup may switch them on later. The closing
// Setup(nullptr) keeps the view blank until a profile arrives.
void FriendsViewProfile::OnStart() {
    auto* garage = engine::GameObject::Find("_Inst_GarageScene");
    auto* carView = garage ? ZDUtiles::findChildByName(garage, "carView") : nullptr;
    grid = carView ? ZDUtiles::findChildByName<UIGridSelected>(carView, "camera", false) : nullptr;
    if (offset)
        for (auto* icon : offset->GetComponentsInChildren<CarIcon>(true)) icon->grid = grid;
    Setup(nullptr);
}

// The label list holds the same 21 labels as ForEachStatistic. A new statistic has to be added to
// both, or it is either not remapped or not shown and hidden with the rest.
void FriendsViewProfile::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(camera);
    map.Remap(avatar);
    for (auto* label : {&name, &level, &coins, &gems, &goal_scored, &games_won, &xp, &football_score,
                        &football_goal_count, &football_win, &football_lose, &football_draw, &win_percentage,
                        &football_highest_score, &football_hot_trick, &football_save_goal, &football_shame_goal,
                        &football_pool_shot_goal, &football_overtime_goal, &football_long_goal, &football_wall_walk})
        map.Remap(*label);
    map.Remap(offset);
    map.Remap(grid);
    map.Remap(favoriteReplay);
}

// An id without the "_#$_" mark gets it and the bundle identifier appended, so "42" becomes
// "42_#$_" plus the bundle; an id that has the mark is used unchanged. The full form goes to the
// profile and avatar requests, the id as given to the replay. The earlier request is stopped
// first, so that its late reply cannot replace the newer profile.
void FriendsViewProfile::GetProfile(const std::string& id) {
    profileId = id;
    userId = id.find("_#$_") == std::string::npos ? id + "_#$_" + GameConfig::bundleIdentifier() : id;
    StopRoutine(request_);
    request_ = StartRoutine(ProfileRequest(userId));
}

// The id is taken by value because the routine uses it again after the wait, when userId may
// already name another player.
engine::Routine FriendsViewProfile::ProfileRequest(std::string id) {
    GuiManager::ShowLoadingImage(gameObject());
    engine::WebForm form;
    form.AddField("userID", id);
    form.AddField("myID", ConfigFile::UserIDWithBundle());
    auto www = RequestManager::Get(ConfigFile::SERVER_URL() + "profile_info_jq.jsp", form);
    www->SetTimeout(HttpTimeoutSeconds);
    www->SetConnectTimeout(HttpTimeoutSeconds);
    co_await www->Send();
    // Taken down before the reply is examined, so each of the exits below leaves without the
    // loading image.
    GuiManager::DestroyLastProgress();
    // A failed transfer shows its message and leaves pi and the view as they were, while an
    // unreadable or refused reply blanks the view.
    if (!www->error().empty()) {
        Debug::LogError(www->error());
        GuiManager::ShowCustomLabelMesasge(www->error());
        co_return;
    }
    Debug::Log("get profile of id  " + id + " : " + www->text());
    pi = ReadIMRecord<ProfileInfo>(www->text());
    if (!pi) {
        Debug::LogError("get profile of id  " + id + " : the reply is not a profile");
        Setup(nullptr);
        co_return;
    }
    if (pi->error.empty()) {
        Setup(&*pi);
        co_return;
    }
    Setup(nullptr);
    Debug::LogError(pi->error);
    GuiManager::ShowCustomLabelMesasge(pi->error);
}

// Passes raw pointers, null for labels that are not set, so the applied function must accept null
// as Show does.
void FriendsViewProfile::ForEachStatistic(void (*apply)(UILabelDynamic*, bool), bool shown) {
    for (auto* label : {&name, &level, &coins, &gems, &xp, &football_score, &football_goal_count, &goal_scored,
                        &football_win, &football_lose, &football_draw, &football_highest_score, &football_hot_trick,
                        &football_save_goal, &football_shame_goal, &football_pool_shot_goal, &football_overtime_goal,
                        &football_long_goal, &football_wall_walk, &games_won, &win_percentage})
        apply(label->get(), shown);
}

// 2 wins in 3 games are 66.67, shown as "67%". No games at all gives "0%" and avoids a division by
// zero.
std::string FriendsViewProfile::WinPercentage(std::int64_t wins, std::int64_t games) {
    if (games <= 0) return "0%";
    const float p = static_cast<float>(wins) / static_cast<float>(games) * 100.0f;
    return std::to_string(engine::Mathf::RoundToInt(p)) + "%";
}

// Works for a first profile as well as for a change from one to another: each car icon is either
// filled or switched off, so none remains from the profile before.
void FriendsViewProfile::Setup(const ProfileInfo* info) {
    ForEachStatistic(&Show, info != nullptr);
    std::vector<CarIcon*> icons;
    if (offset) icons = offset->GetComponentsInChildren<CarIcon>(true);
    if (!info) {
        for (auto* icon : icons) icon->gameObject()->SetActive(false);
        if (favoriteReplay) favoriteReplay->SetActive(false);
        return;
    }
    if (!info->name.empty()) SetText(name, info->name);
    Number(level, info->level);
    Number(coins, info->coins);
    Number(gems, info->gems);
    Number(xp, info->xp);
    Number(football_score, info->football_score);
    Number(football_goal_count, info->football_goal_count);
    Number(goal_scored, info->football_goal_count);
    Number(football_win, info->football_win);
    Number(football_lose, info->football_lose);
    Number(football_draw, info->football_draw);
    Number(football_highest_score, info->football_highest_score);
    Number(football_hot_trick, info->football_hot_trick);
    Number(football_save_goal, info->football_save_goal);
    Number(football_shame_goal, info->football_shame_goal);
    Number(football_pool_shot_goal, info->football_pool_shot_goal);
    Number(football_overtime_goal, info->football_overtime_goal);
    Number(football_long_goal, info->football_long_goal);
    SetText(football_wall_walk, engine::NumberText::Format(info->football_wall_walk));
    // The first term is widened so that the sum of three ints cannot overflow. With 3 wins, 1 loss
    // and 1 draw the labels read "3 of 5" and "60%".
    const std::int64_t games = static_cast<std::int64_t>(info->football_win) + info->football_lose + info->football_draw;
    SetText(games_won, std::to_string(info->football_win) + " of " + std::to_string(games));
    SetText(win_percentage, WinPercentage(info->football_win, games));

    // The picture may arrive after this view is gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    engine::Ref<FriendsViewProfile> self = this;
    AvatarManager::GetAvatar(userId, AvatarManager::AvatarSize::Large,
                             [self](const std::string& id, const std::optional<PlayerInfoReply>& reply,
                                    AvatarManager::Picture picture) {
                                 if (self) self->OnDownloadDone(id, reply, picture);
                             });

    // Counts the icons in use, not the cars read: empty and unknown car names take no icon. With 5
    // icons and the cars "", known, unknown, known, icons 0 and 1 are filled and 2 to 4 are
    // hidden. Cars beyond the last icon are left out.
    std::size_t next = 0;
    for (const auto& car : info->cars_owned) {
        if (next >= icons.size()) break;
        if (car.empty() || !CarInformations::IsCar(car)) continue;
        CarIcon* icon = icons[next++];
        icon->gameObject()->SetActive(true);
        icon->grid = grid;
        icon->CarId = car;
        icon->getCarInfo();
        icon->SetCar(car);
    }
    for (; next < icons.size(); ++next) icons[next]->gameObject()->SetActive(false);

    if (favoriteReplay) {
        const bool hasReplay = !info->replay_thumbnail.empty();
        favoriteReplay->SetActive(hasReplay);
        if (hasReplay) {
            // Stays null when either the Base64 text or the picture inside it fails to decode. The
            // replay panel is then still shown, and its button keeps the texture it has.
            std::shared_ptr<engine::Texture2D> thumbnail;
            if (const auto bytes = Base64Bytes::Decode(info->replay_thumbnail))
                thumbnail = DecodeDownloadedPicture(std::string(bytes->begin(), bytes->end()));
            auto* button = ZDUtiles::findChildByName<UITextureDynamic>(favoriteReplay.get(), "button", false);
            if (!thumbnail)
                Debug::LogError("FriendsViewProfile : the replay thumbnail is not a picture");
            else if (button)
                button->SetTexture(thumbnail);
        }
    }
    // Comes last because the icons have by now been switched on or off, and the table is laid out
    // for that final set.
    if (offset) offset->Reposition();
}

void FriendsViewProfile::SetAvatar(std::shared_ptr<engine::Texture> picture) {
    if (!avatar) return;
    if (!picture) {
        avatar->SetMaterial(defaultAvatar);
        return;
    }
    // A new material for each picture, because setting the texture on defaultAvatar would change
    // it for every view that shares it.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetMainTexture(std::move(picture));
    avatar->SetMaterial(std::move(material));
}

void FriendsViewProfile::OnDownloadDone(const std::string&, const std::optional<PlayerInfoReply>&,
                                        std::shared_ptr<engine::Texture> picture) {
    // Without a picture the avatar keeps its present material; the default is set just when
    // SetAvatar itself is given null.
    if (picture) SetAvatar(std::move(picture));
}

// Does nothing until a profile has been read. The last argument is true when replay_like is 0.
void FriendsViewProfile::ViewReplay() {
    if (!pi) return;
    GameManager::ShowFullReplay(profileId, pi->replay_hash, pi->replay_like == 0);
}
