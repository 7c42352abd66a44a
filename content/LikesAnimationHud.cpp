/*
 * Turns the HUD's existing likes card into a finished panel with a heart, a sender name and a
 * fixed caption. The name starts empty, and its label is handed to the GUI manager through
 * likeLabel. Without a HUD, manager or card, nothing is built.
 */
#include "content/LikesAnimationHud.h"

#include "content/HudContent.h"
#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "race_view/hud/HudGUIManager.h"

namespace content {
namespace {

constexpr const char* kLikeHeart = "\xef\x80\x84";   // f004
constexpr int kLikeY = 282;                      // under the clock and the capture line
constexpr int kLikeDepth = 20;

} // namespace

void DressLikesAnimation(engine::GameObject* hud, GUIManager* gui) {
    engine::GameObject* card = gui ? gui->likesAnimation.get() : nullptr;
    if (!hud || !card) return;
    // Subtracting half the layout height turns a distance from the top edge into an offset from
    // the centre.
    card->transform()->SetLocalPosition(engine::Vector3(0.0f, static_cast<float>(kLikeY - HudLayout::kHeight / 2), 0.0f));
    theme::Panel(card, "Panel", {}, {190.0f, 40.0f}, kLikeDepth, HudColours::kCardPanel);
    theme::Icon(card, "Heart", kLikeHeart, {-76.0f, 0.0f}, 18, HudColours::kRedTeam, kLikeDepth + 1);
    // The old label goes first, so the card doesn't hold two children named LikeSender.
    if (engine::Transform* old = card->transform()->Find("LikeSender")) engine::DestroyImmediate(old->gameObject());
    engine::UILabel* name = theme::Literal(card, "LikeSender", "", {8.0f, 8.0f}, 13, theme::Colours::kText, kLikeDepth + 2);
    theme::FitLabel(*name, 140.0f);
    gui->likeLabel = name;
    theme::Text(card, "Liked", "LikedYourCar", {8.0f, -9.0f}, 11, theme::Colours::kTextDim, kLikeDepth + 2);
    SetLayerBelow(card, kLayerHud);
}

} // namespace content
