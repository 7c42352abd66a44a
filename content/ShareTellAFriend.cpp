/*
 * Builds the garage's share button and the reward panel that goes with it. The panel is laid out
 * downwards: a title, one row per entry of the achievement list, then the buttons for other games
 * and invites, with the totals and Share along the foot. A row is made of plain widgets first and
 * gets its behaviour afterwards, from ButtonTimer for the timed reward or ButtonAchievement for
 * the rest. The two totals are polled from the saved preferences, so a change made while the panel
 * is open shows without any call between the classes.
 */
#include "content/ShareTellAFriend.h"

#include <string>

#include "content/InvitePage.h"
#include "content/OtherGamesScreen.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "profile/AchievementsManager.h"
#include "profile/ButtonAchievement.h"
#include "profile/ButtonTimer.h"
#include "rankings/ShareButtonToggle.h"
#include "social/ShareButton.h"
#include "ui/CaptureInput.h"

namespace content {
namespace {

using engine::GameObject;
using theme::Colours;
using theme::TextSize;

// The card grows downwards by a row for the other games' button under the rewards.
constexpr engine::Vector2 kTellPanelPos{0.0f, -33.0f};
// The height has room for five rewards: rows start at y 163 and step down by 66, so the row after
// the fifth lies at -167 with its lower edge at -195, and the Share button below begins at -215. A
// sixth reward needs a taller card.
constexpr engine::Vector2 kTellPanelSize{600.0f, 546.0f};
constexpr float kTellRowW = 540.0f, kTellRowH = 56.0f, kTellRowStep = 66.0f;
constexpr float kTellFirstRowY = 130.0f;
// A name starts at x -214 and may run to 86; the coin beside it begins at 107.
constexpr float kTellNameW = 300.0f;
// Over the garage's own widgets.
constexpr int kTellDepth = 50;
// Before the top row, which opens over the panel's top.
constexpr int kTellPanelOrder = 2;
constexpr const char* kTellShareGlyph = "\xef\x87\xa0";   // f1e0

// The panel's "Star" and "Money" totals, read while it is open.
class TellAFriendTotals : public engine::Behaviour {
public:
    engine::UILabel* stars = nullptr;
    engine::UILabel* money = nullptr;

protected:
    // Reads both values again on every frame, with 0 for a value never saved. A label left null is
    // skipped.
    void OnFrame() override {
        if (stars) stars->SetText(std::to_string(PlayerPrefsWrapper::GetInt("Star", 0)));
        if (money) money->SetText(std::to_string(PlayerPrefsWrapper::GetInt("Money", 0)));
    }
};

// The reward that pays again once its cool-down has run out.
constexpr const char* kTellTimedKey = "WatchTrailer";
constexpr double kTellTimedSeconds = 60.0;
constexpr float kTellBarW = 300.0f, kTellBarH = 6.0f;

// The entry's key names both the node and the text: "WatchTrailer" gives
// "Achievement_WatchTrailer" and "share_Ach_WatchTrailer", so a new reward needs a text under that
// key. The cash and star labels are left blank here.
GameObject* TellRewardRow(GameObject* list, const AchievementInfo& entry, float y, int order) {
    auto* button = theme::Button(list, "Achievement_" + entry.key, "", {0.0f, y}, {kTellRowW, kTellRowH}, kTellDepth + 2,
                                 theme::ButtonStyle::Secondary);
    auto* name = theme::Text(button, "Name", "share_Ach_" + entry.key, {-kTellRowW * 0.5f + 56.0f, 0.0f}, TextSize::kBody,
                             Colours::kText, kTellDepth + 4, engine::UIWidget::Pivot::Left);
    if (name->label) theme::FitLabel(*name->label, kTellNameW);
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    button->AddComponent<CaptureInput>();
    theme::Icon(button, "icon", theme::Glyphs::kCheck, {-kTellRowW * 0.5f + 28.0f, 0.0f}, TextSize::kBody, Colours::kAccent, kTellDepth + 4);
    auto* greyed = theme::Icon(button, "icon_d", theme::Glyphs::kCheck, {-kTellRowW * 0.5f + 28.0f, 0.0f}, TextSize::kBody,
                               Colours::kTextDim, kTellDepth + 4);
    // Only the widget is switched off; its node stays active. The grey tick shares the place of
    // the accent one, so the two are meant to be shown in turn.
    greyed->SetEnabled(false);
    theme::Picture(button, "CoinIcon", theme::Sprites::kCoin, {120.0f, 0.0f}, {26.0f, 26.0f}, Colours::kCoin, kTellDepth + 4);
    theme::Literal(button, "cashLabel", "", {160.0f, 0.0f}, TextSize::kBody, Colours::kText, kTellDepth + 4);
    theme::Icon(button, "StarIcon", "\xef\x80\x85", {205.0f, 0.0f}, TextSize::kBody, Colours::kCoin, kTellDepth + 4);   // f005
    theme::Literal(button, "starLabel", "", {240.0f, 0.0f}, TextSize::kBody, Colours::kText, kTellDepth + 4);
    return button;
}

// The cool-down's bar along the row's foot, under the name.
void TellTimerBar(GameObject* button) {
    // The centre works out at x -64, which puts the left end at -214, in line with the name; y -20
    // is 8 above the row's lower edge.
    auto* bar = theme::Node(button, "Progress", {-kTellRowW * 0.5f + 56.0f + kTellBarW * 0.5f, -kTellRowH * 0.5f + 8.0f});
    theme::Picture(bar, "Track", theme::Sprites::kBar, {}, {kTellBarW, kTellBarH}, Colours::kPanelLight, kTellDepth + 3);
    auto* fill = theme::Picture(bar, "Fill", theme::Sprites::kBarFill, {-kTellBarW * 0.5f, 0.0f}, {kTellBarW, kTellBarH},
                                Colours::kAccent, kTellDepth + 4);
    // Goes with the fill's x of -150: pivoted on the left, the fill keeps that end in place when
    // its length changes.
    fill->SetPivot(engine::UIWidget::Pivot::Left);
    bar->AddComponent<engine::UISlider>()->foreground = fill->gameObject()->transform();
}

} // namespace

GameObject* BuildTellAFriendButton(GameObject* row, float x, float size, int order) {
    auto* go = theme::Button(row, "TellAFriendButton", "", {x, 0.0f}, {size, size}, 2, theme::ButtonStyle::Secondary);
    go->GetComponent<engine::UIKeyNavigation>()->order = order;
    go->AddComponent<CaptureInput>();
    theme::Icon(go, "icon", kTellShareGlyph, {}, TextSize::kBody, Colours::kText, 4);
    // Lies exactly over the share glyph, so it starts switched off and the button first shows the
    // glyph alone.
    auto* pressed = theme::Icon(go, "icon_d", theme::Glyphs::kTimes, {}, TextSize::kBody, Colours::kAccent, 4);
    pressed->SetEnabled(false);
    go->AddComponent<ShareButtonToggle>();
    return go;
}

void BuildTellAFriendPanel(GameObject* interfaceRoot) {
    auto* panel = theme::Node(interfaceRoot, "TellAFriend", kTellPanelPos);
    panel->AddComponent<engine::UIPanel>();   // drawn over the news strip's clipped panel
    theme::Panel(panel, "Card", {}, kTellPanelSize, kTellDepth, Colours::kPanel);
    theme::Text(panel, "Title", "share_TellAFriendTitle", {0.0f, kTellPanelSize.y * 0.5f - 36.0f}, TextSize::kTitle,
                Colours::kText, kTellDepth + 2);
    auto* list = theme::Node(panel, "Rewards");
    // Not raised in the loop: the reward rows and Share carry the same order, 2, and the two
    // buttons of the last row take 3 and 4.
    int order = kTellPanelOrder;
    // Takes the panel's own offset of -33 back out: the first row is at 163 within the panel and
    // so at 130 within the interface.
    float y = kTellFirstRowY + kTellPanelPos.y * -1.0f;
    for (const AchievementInfo& entry : AchievementsManager::Instance()->achievementList()) {
        GameObject* row = TellRewardRow(list, entry, y, order);
        // The timed reward is picked by its key alone; if the key changes in the list, this
        // constant must follow or the row becomes an ordinary reward.
        if (entry.key == kTellTimedKey) {
            TellTimerBar(row);
            auto* timer = row->AddComponent<ButtonTimer>();
            timer->achievementKey = entry.key;
            timer->expireTime = kTellTimedSeconds;
        } else {
            row->AddComponent<ButtonAchievement>()->achievementKey = entry.key;
        }
        y -= kTellRowStep;
    }
    auto* totals = panel->AddComponent<TellAFriendTotals>();
    const float totalsY = -kTellPanelSize.y * 0.5f + 36.0f;
    theme::Icon(panel, "StarTotalIcon", "\xef\x80\x85", {-200.0f, totalsY}, TextSize::kBody, Colours::kCoin, kTellDepth + 2);
    totals->stars = theme::Literal(panel, "Star", "0", {-160.0f, totalsY}, TextSize::kBody, Colours::kText, kTellDepth + 2);
    theme::Picture(panel, "MoneyTotalIcon", theme::Sprites::kCoin, {-60.0f, totalsY}, {26.0f, 26.0f}, Colours::kCoin, kTellDepth + 2);
    totals->money = theme::Literal(panel, "Money", "0", {-10.0f, totalsY}, TextSize::kBody, Colours::kText, kTellDepth + 2);
    auto* share = theme::Button(panel, "TellAFriendShareButton", "share_Share", {190.0f, totalsY}, {160.0f, 44.0f}, kTellDepth + 2);
    share->GetComponent<engine::UIKeyNavigation>()->order = order;
    share->AddComponent<CaptureInput>();
    share->AddComponent<ShareButton>();
    // The last row: the other games and the inbox's invite page side by side.
    const float half = (kTellRowW - 10.0f) * 0.5f;
    // The loop has already moved y one step past the last reward, to the next free row. With half
    // at 265 the centres are -137.5 and 137.5, so the pair spans -270 to 270 like the rows above,
    // with a gap of 10.
    BuildMoreGamesEntry(panel, {-(half + 10.0f) * 0.5f, y}, {half, kTellRowH}, kTellDepth + 2, order + 1);
    BuildInviteFriendsButton(panel, {(half + 10.0f) * 0.5f, y}, {half, kTellRowH}, kTellDepth + 2, order + 2);
}

} // namespace content
