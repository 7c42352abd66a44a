#include "content/AdvertContent.h"

#include <string>

#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "platform/RewardedVideo.h"
#include "rankings/AdManager.h"
#include "rankings/LoadAd.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using theme::Colours;

const char* const kVideoAppKey = "brimhalt-local";
constexpr float kButtonSize = 40.0f;
constexpr int kButtonDepth = 104;

// A square video button whose glyph is bright while usable and grey while not.
LoadAd* VideoButton(GameObject* parent, const std::string& name, Vector2 pos, LoadAd::AdRewardType type,
                    engine::Color ink, int order) {
    auto* button = theme::Button(parent, name, "", pos, {kButtonSize, kButtonSize}, kButtonDepth,
                                 theme::ButtonStyle::Plain);
    auto* on = theme::Icon(button, "enableIcon", theme::Glyphs::kVideo, {}, theme::TextSize::kSmall, ink, kButtonDepth + 2);
    auto* off = theme::Icon(button, "disableIcon", theme::Glyphs::kVideo, {}, theme::TextSize::kSmall, Colours::kDisabled,
                            kButtonDepth + 2);
    auto* ad = button->AddComponent<LoadAd>();
    ad->rewardType = type;
    ad->enableIcon = on->gameObject();
    ad->disableIcon = off->gameObject();
    ad->collider = button->GetComponent<engine::UIBoxCollider>();
    on->gameObject()->SetActive(false);   // unusable until the first check finds a video
    ad->collider->SetEnabled(false);
    if (auto* nav = button->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
    return ad;
}

} // namespace

void BuildAdvertManagers() {
    platform::RewardedVideo::Init(kVideoAppKey);
    if (AdManager::Instance) return;
    auto* manager = GameObject::Create("AdManager");
    manager->AddComponent<AdManager>();
    auto* plugins = GameObject::Create("AdvertisingPlugins");
    engine::DontDestroyOnLoad(plugins);
    plugins->AddComponent<AdvertisingPlugins>()->adsPlugins.emplace_back(manager);
}

void BuildGarageAdvertButtons(GameObject* top) {
    // The garage's shop buttons take the keyboard order from 1; these follow the NOS shop.
    constexpr int kNosOrder = 3, kCoinsOrder = 4;
    if (engine::Transform* nos = top->transform()->Find("NosShopButton")) {
        const engine::Vector3 at = nos->localPosition();
        VideoButton(top, "FreeNosButton", {at.x - 55.0f - 6.0f - kButtonSize / 2.0f, at.y}, LoadAd::AdRewardType::Nos,
                    Colours::kGood, kNosOrder);
    }
    if (engine::Transform* coins = top->transform()->Find("Coins")) {
        const engine::Vector3 at = coins->localPosition();
        VideoButton(top, "FreeCoinsButton", {at.x + 75.0f - 4.0f - kButtonSize / 2.0f, at.y}, LoadAd::AdRewardType::Coins,
                    Colours::kCoin, kCoinsOrder);
    }
}

} // namespace content
