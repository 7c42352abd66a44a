/*
 * Builds the reward interface in code: the claim screen, the prize and return-reward dialogs, the
 * daily experience overlay, the daily reward's day slots and the garage's rewards button and
 * meter. The builders place widgets and hand references to the profile components that work with
 * them. The three dialogs are registered as templates and built by name, while the claim screen,
 * day slots and garage parts come from direct calls. The banners and badges are drawn pixel by
 * pixel and registered as assets. Clicks travel as messages to a screen's root or to the checker,
 * or are handled by the small behaviours defined here.
 */
#include "content/RewardScreens.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/AchievementsScreen.h"
#include "content/InterfaceRoot.h"
#include "content/OfferScreens.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "garage/CameraRotate.h"
#include "garage/CarButton.h"
#include "garage/CarButton1.h"
#include "profile/DailyReward.h"
#include "profile/DailyXPReward.h"
#include "profile/PrizeRulesCompetition.h"
#include "profile/ReturnRewardPages.h"
#include "profile/RewardClaimGui.h"
#include "profile/RewardMeter.h"
#include "profile/RewardsChecker.h"
#include "race_view/hud/progressBarGUI.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using theme::Colours;
using theme::TextSize;

// Put before the names in RegisterPictures; the builders give their dynamic pictures the bare
// name, such as "earn_car".
const std::string kPictures = "theme1/HD/";
// Base depth of the claim screen and the registered dialogs. Backgrounds use it as it is and the
// parts on top add small offsets, so a new widget needs an offset above whatever it must cover.
constexpr int kDepth = 100;

// ---- generated pictures

// A banner: a two-colour gradient with a bright band and a round badge.
std::shared_ptr<engine::Asset> Banner(Color from, Color to) {
    // The pixels are stored row by row, with pixel (x, y) at y * w + x. The claim screen and the
    // overlay show banners at this same 256 by 96 size, so they are not stretched.
    const int w = 256, h = 96;
    std::vector<Color> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by w - 1 makes t run from exactly 0 in the first column to exactly 1 in
            // column 255, so both end colours are reached.
            const float t = static_cast<float>(x) / static_cast<float>(w - 1);
            Color c(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, 1);
            // The badge is centred at (51, 48) with a radius of 30, so it covers rows 19 to 77 and
            // stays clear of the band drawn next.
            const float dx = static_cast<float>(x - w / 5), dy = static_cast<float>(y - h / 2);
            if (dx * dx + dy * dy < 30.0f * 30.0f) c = Color(1, 0.95f, 0.8f, 1);
            // Rows 87 to 95 keep their gradient at 70 percent brightness.
            if (y > h - 10) c = Color(c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1);
            pixels[static_cast<std::size_t>(y * w + x)] = c;
        }
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    texture->SetPixels(pixels);
    return texture;
}

// A round reward badge: a disc of the colour with a lighter ring, clear outside; as wide as
// two car icons are high, like the icon cells it shows in.
std::shared_ptr<engine::Asset> Badge(Color colour) {
    // Twice as wide as high, the same ratio as the 112 by 56 icon nodes, so the disc stays round
    // when shown there.
    const int w = 128, n = 64;
    std::vector<Color> pixels(static_cast<std::size_t>(w * n), Color(0, 0, 0, 0));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < w; ++x) {
            // The centre lies between the two middle pixels (63 and 64 across, 31 and 32 down),
            // which makes the disc symmetrical.
            const float dx = static_cast<float>(x) - 63.5f, dy = static_cast<float>(y) - 31.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the disc are skipped and keep the transparent colour the vector was
            // filled with.
            if (r > 30.0f) continue;
            const bool ring = r > 24.0f;
            // A plus sign with arms ten pixels wide, from dx = -4.5 to 4.5. The ring is tested
            // first below, so the arms end at radius 24 where the white ring begins.
            const bool mark = std::fabs(dx) < 5.0f || std::fabs(dy) < 5.0f;
            pixels[static_cast<std::size_t>(y * w + x)] =
                ring ? Color(1, 1, 1, 1) : mark ? Color(colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1) : colour;
        }
    auto texture = std::make_shared<engine::Texture2D>(w, n);
    texture->SetPixels(pixels);
    return texture;
}

void RegisterPictures() {
    const std::pair<const char*, std::pair<Color, Color>> banners[] = {
        {"earn_car", {{0.85f, 0.25f, 0.2f, 1}, {0.95f, 0.6f, 0.2f, 1}}},
        {"earn_Smoke", {{0.35f, 0.4f, 0.5f, 1}, {0.7f, 0.75f, 0.85f, 1}}},
        {"earn_nos", {{0.1f, 0.35f, 0.8f, 1}, {0.3f, 0.8f, 0.95f, 1}}},
        {"earn_wheel", {{0.2f, 0.2f, 0.22f, 1}, {0.55f, 0.55f, 0.6f, 1}}},
        {"loadingcomp1", {{0.5f, 0.2f, 0.7f, 1}, {0.9f, 0.4f, 0.7f, 1}}},
        {"club_reward", {{0.1f, 0.5f, 0.3f, 1}, {0.5f, 0.85f, 0.4f, 1}}},
    };
    // The lambda holds its own copy of the colours, because the banners array is local and is gone
    // once this function returns, while the registered function can still be called later.
    for (const auto& [name, colours] : banners)
        engine::Resources::RegisterAsset(kPictures + name, [c = colours] { return Banner(c.first, c.second); });
    const std::pair<const char*, Color> badges[] = {
        {"NOS_Win", {0.2f, 0.6f, 0.95f, 1}}, {"Wheel_Win", {0.7f, 0.7f, 0.75f, 1}}, {"Effect_Reward", {0.9f, 0.4f, 0.8f, 1}}};
    for (const auto& [name, colour] : badges)
        engine::Resources::RegisterAsset(kPictures + name, [c = colour] { return Badge(c); });
}

// ---- small parts

// Sends "OnClick" with the cell's icon to the handler, so an icon hidden for a product without
// a picture of its own still takes its cell's click.
class RewardCellButton : public engine::Behaviour {
public:
    RewardCellButton() { RegisterMessage("OnClick", &RewardCellButton::OnClick); }
    engine::Ref<GameObject> handler;
    engine::Ref<GameObject> icon;
    void OnClick() {
        // The argument is the icon's object, not the cell that was clicked, so the handler has to
        // look for the product there. A missing handler or icon drops the click.
        if (handler && icon) handler->SendMessage("OnClick", engine::Value(icon.get()), engine::SendMessageOptions::DontRequireReceiver);
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(handler);
        map.Remap(icon);
    }
};

// Closes the screen it sits in and gives the garage its interface back.
class CloseRewardScreen : public engine::Behaviour {
public:
    CloseRewardScreen() { RegisterMessage("OnClick", &CloseRewardScreen::OnClick); }
    engine::Ref<GameObject> screen;
    void OnClick() {
        // The two steps do not depend on each other: the interface is given back even if the
        // screen reference is empty, and without a camera rig the screen is still closed.
        if (screen) engine::Destroy(screen.get());
        if (CameraRotate* rig = CameraRotate::instance.get()) rig->EnableGUI();
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(screen); }
};

// Shows its note in the cells' place while none of the cells is shown (no reward listed).
class EmptyCellsNote : public engine::Behaviour {
public:
    std::vector<engine::Ref<GameObject>> cells;
    engine::Ref<GameObject> note;
    // Checks on each frame, so the note follows cells that are shown or hidden at any later time.
    // An empty reference counts as hidden, and an empty list shows the note.
    void OnFrame() override {
        bool any = false;
        for (auto& cell : cells) any = any || (cell && cell->activeSelf());
        // The note must be active exactly when no cell is, so equal values mean it is in the wrong
        // state. With no cell shown and the note inactive, both are false and the note is switched
        // on; otherwise SetActive is not called.
        if (note && note->activeSelf() == any) note->SetActive(!any);
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        for (auto& cell : cells) map.Remap(cell);
        map.Remap(note);
    }
};

// The screen to destroy is passed apart from the parent, because the button may sit deeper, as on
// the claim screen, where it hangs under the panel.
GameObject* CloseButton(GameObject* parent, const std::string& name, GameObject* screen, Vector2 pos,
                        const std::string& key = "Close") {
    auto* button = theme::Button(parent, name, key, pos, {160, 44}, kDepth + 4, theme::ButtonStyle::Secondary);
    button->AddComponent<CloseRewardScreen>()->screen = screen;
    return button;
}

// A picture widget of a resource picture, size pixels.
UITextureDynamic* DynamicPicture(GameObject* parent, const std::string& name, const std::string& file, Vector2 pos, Vector2 size,
                                 int depth) {
    auto* node = theme::Node(parent, name, pos);
    // The pixel size goes into the node's scale. A child of this node would be scaled by it too,
    // so captions and other parts belong beside it and not under it.
    node->transform()->SetLocalScale({size.x, size.y, 1});
    node->AddComponent<engine::UITexture>()->SetDepth(depth);
    auto* picture = node->AddComponent<UITextureDynamic>();
    picture->file = file;
    return picture;
}

// ---- the claim screen

constexpr float kCellSpacing = 170.0f;

GameObject* BuildClaimScreen() {
    auto* root = ScreenRoot("claim_reward");
    auto* gui = root->AddComponent<RewardClaimGui>();
    auto* panel = theme::Node(root, "Panel");
    theme::Panel(panel, "Background", {}, {640, 470}, kDepth);
    theme::Text(panel, "Title", "Your reward", {0, 200}, TextSize::kTitle, Colours::kText, kDepth + 2);
    gui->CompetitionImage = DynamicPicture(panel, "CompetitionImage", "earn_car", {0, 120}, {256, 96}, kDepth + 2);
    gui->CompetitionMessage = theme::Literal(panel, "CompetitionMessage", "", {0, 52}, TextSize::kBody, Colours::kText, kDepth + 2);
    // The message is empty here and gets its text later, so its width is limited to 580 to stay
    // inside the panel of 640.
    theme::FitLabel(*gui->CompetitionMessage, 580);
    for (int i = 0; i < 3; ++i) {
        // The cells stand at x = -170, 0 and 170; being 150 wide, they leave gaps of 20.
        const float x = kCellSpacing * static_cast<float>(i - 1);
        auto* cell = theme::Button(panel, "cell " + std::to_string(i + 1), "", {x, -56}, {150, 130}, kDepth + 2,
                                   theme::ButtonStyle::Secondary);
        // The cells take orders 0 to 2 and the close button 3, so the keys reach the rewards
        // before the way out.
        cell->GetComponent<engine::UIKeyNavigation>()->order = i;
        auto* iconGo = theme::Node(cell, "icon", {0, 14});
        iconGo->transform()->SetLocalScale({112, 56, 1});
        iconGo->AddComponent<engine::UITexture>()->SetDepth(kDepth + 6);
        auto* icon = iconGo->AddComponent<UITextureDynamic>();
        icon->file = "CarIcons";
        // The CarButton sits on the icon here, not on the cell, so the icon can be hidden while
        // the cell stays with its coin and caption. Both this button and the cell's forwarder
        // report to the root, where RewardClaimGui is.
        auto* button = iconGo->AddComponent<CarButton>();
        button->icon = icon;
        button->handler = root;
        auto* forward = cell->AddComponent<RewardCellButton>();
        forward->handler = root;
        forward->icon = iconGo;
        RewardClaimGui::CellParts parts;
        parts.root = cell;
        // The coin has the icon's position and depth, so a cell should show one or the other, not
        // both.
        parts.money = theme::Picture(cell, "money", theme::Sprites::kCoin, {0, 14}, {48, 48}, Color::white(), kDepth + 6);
        parts.caption = theme::Literal(cell, "caption", "", {0, -44}, TextSize::kSmall, Colours::kText, kDepth + 6);
        theme::FitLabel(*parts.caption, 140);
        // Both lists grow together, so index i means the same cell in cars and in cellParts.
        gui->cars.emplace_back(button);
        gui->cellParts.push_back(parts);
    }
    CloseButton(panel, "ClaimCloseButton", root, {0, -196})->GetComponent<engine::UIKeyNavigation>()->order = 3;
    return root;
}

// ---- prize rules

GameObject* BuildPrizeRules() {
    // Its own camera: it opens over the competition board, which has one of its own.
    auto* root = DialogRoot("Prize&RulesCompetition");
    auto* rules = root->AddComponent<PrizeRulesCompetition>();
    theme::Panel(root, "Background", {}, {640, 360}, kDepth);
    theme::Text(root, "Title", "Prizes", {0, 140}, TextSize::kTitle, Colours::kText, kDepth + 2);
    const char* const prizes[] = {"jqs_reaper", "nos_99", "smoke_99"};
    for (int i = 0; i < 3; ++i) {
        auto* cell = theme::Node(root, "prize " + std::to_string(i + 1), {kCellSpacing * static_cast<float>(i - 1), 20});
        theme::Panel(cell, "Background", {}, {150, 110}, kDepth + 1, Colours::kPanel);
        auto* iconGo = theme::Node(cell, "icon");
        iconGo->transform()->SetLocalScale({112, 56, 1});
        iconGo->AddComponent<engine::UITexture>()->SetDepth(kDepth + 4);
        auto* icon = iconGo->AddComponent<UITextureDynamic>();
        icon->file = "CarIcons";
        // The button is the cell, so a hidden prize hides its box too.
        auto* button = cell->AddComponent<CarButton>();
        button->icon = icon;
        // The prize is fixed while building; the icon's file is just the shared atlas name, so the
        // product id is what tells the three cells apart.
        button->CarId = prizes[i];
        rules->cars.emplace_back(button);
    }
    auto* ok = theme::Button(root, "PrizeOkButton", "Close", {0, -130}, {160, 44}, kDepth + 4, theme::ButtonStyle::Secondary);
    auto* message = ok->AddComponent<engine::UIButtonMessage>();
    message->target = root;
    // Sent by name to the root, which carries PrizeRulesCompetition. Renaming the message there
    // without changing this string would leave the button without effect.
    message->functionName = "OnOK";
    FinishDialog(root);
    return root;
}

// ---- return-reward pages

GameObject* BuildProfileCars() {
    // Opened over the profile page and its scrolling statistics: a camera of its own above them.
    auto* root = DialogRoot("ProfileCarsGui");
    auto* page = root->AddComponent<GetMonthlyReturnCars>();
    theme::Panel(root, "Background", {}, {640, 360}, kDepth);
    theme::Text(root, "Title", "Monthly return reward", {0, 140}, TextSize::kTitle, Colours::kText, kDepth + 2);
    theme::Text(root, "Hint", "Come back 30 days this month to win", {0, 92}, TextSize::kSmall, Colours::kTextDim, kDepth + 2);
    for (int i = 0; i < 3; ++i) {
        auto* cell = theme::Node(root, "reward " + std::to_string(i + 1), {kCellSpacing * static_cast<float>(i - 1), 0});
        theme::Panel(cell, "Background", {}, {150, 110}, kDepth + 1, Colours::kPanel);
        auto* iconGo = theme::Node(cell, "icon");
        iconGo->transform()->SetLocalScale({112, 56, 1});
        iconGo->AddComponent<engine::UITexture>()->SetDepth(kDepth + 4);
        auto* icon = iconGo->AddComponent<UITextureDynamic>();
        icon->file = CarButton1::kAtlas;
        // Placed on the cell, as in the prize dialog. EmptyCellsNote relies on this too: it
        // watches the objects that carry these buttons, and on the icon it would watch the icon
        // instead of the cell.
        auto* button = cell->AddComponent<CarButton1>();
        button->icon = icon;
        page->cars.emplace_back(button);
    }
    // Sits on the root and not on the note, since the note is the object being switched off and
    // on.
    auto* empty = root->AddComponent<EmptyCellsNote>();
    for (auto& cell : page->cars) empty->cells.emplace_back(cell->gameObject());
    // Centred at the same point as the middle cell, so it must stay hidden while that cell is
    // visible.
    empty->note = theme::Text(root, "NoRewards", "return_NoRewards", {0, 0}, TextSize::kBody, Colours::kTextDim, kDepth + 2)->gameObject();
    CloseButton(root, "ReturnCarsOkButton", root, {0, -130});
    FinishDialog(root);
    return root;
}

GameObject* BuildProfileRewards() {
    auto* root = DialogRoot("ProfileRewardsGui");
    // This page has no reward cells: it shows fixed texts, and the component is given no widget
    // references.
    root->AddComponent<GetWeeklyReturnRewards>();
    theme::Panel(root, "Background", {}, {560, 260}, kDepth);
    theme::Text(root, "Title", "Weekly return reward", {0, 90}, TextSize::kTitle, Colours::kText, kDepth + 2);
    theme::Text(root, "Hint", "Come back every day this week to win", {0, 20}, TextSize::kSmall, Colours::kTextDim, kDepth + 2);
    CloseButton(root, "ReturnRewardsOkButton", root, {0, -80});
    FinishDialog(root);
    return root;
}

// ---- the daily experience overlay

void BuildDailyXpOverlay() {
    // Not registered as a template: the overlay is built straight away, once for each call of
    // BuildGarageRewards, and is then reached through its own component.
    auto* root = DialogRoot("DailyXPReward");
    auto* overlay = root->AddComponent<DailyXPReward>();
    // The name has to match the camera child that DialogRoot makes, because the result is used at
    // once.
    GameObject* camera = root->transform()->Find("Dialog Camera")->gameObject();
    overlay->CameraObj = camera;
    // Everything drawn hangs under the camera object, so hiding it hides the overlay whole.
    auto* body = theme::Node(camera, "Body");
    theme::Panel(body, "Frame", {}, {460, 250}, 1);
    overlay->texture = DynamicPicture(body, "background", "earn_nos", {0, 50}, {256, 96}, 3);
    auto* text = theme::Literal(body, "Label", "", {0, -24}, TextSize::kBody, Colours::kText, 4);
    theme::FitLabel(*text, 420);
    // Added to the label's own object, so the dynamic part and the UILabel it goes with are found
    // together.
    overlay->Label = text->gameObject()->AddComponent<UILabelDynamic>();
    auto* close = theme::Button(body, "DailyXPCloseButton", "Close", {0, -88}, {160, 44}, 4, theme::ButtonStyle::Secondary);
    auto* message = close->AddComponent<engine::UIButtonMessage>();
    message->target = root;
    // The click goes to DailyXPReward on the root and not through CloseRewardScreen, so the
    // component itself decides what closing means.
    message->functionName = "Close";
    FinishDialog(root);
}

} // namespace

// Each template name equals the root name its builder uses. The claim screen is not among them; it
// is built through BuildClaimRewardScreen.
void RegisterRewardScreens() {
    RegisterAchievementsScreen();
    RegisterPictures();
    RegisterOfferScreens();
    engine::Resources::RegisterTemplate("Prize&RulesCompetition", &BuildPrizeRules);
    engine::Resources::RegisterTemplate("ProfileCarsGui", &BuildProfileCars);
    engine::Resources::RegisterTemplate("ProfileRewardsGui", &BuildProfileRewards);
}

GameObject* BuildClaimRewardScreen() { return BuildClaimScreen(); }

// Appends five entries to the reward's Dayes in day order, index 0 being day 1. It does not clear
// the list, so a second call on the same reward would add another five.
void BuildDailyRewardSlots(DailyReward* reward, GameObject* root) {
    // Between the dialog's title and its button.
    constexpr float kSlot = 88.0f, kHeight = 62.0f, kY = 12.0f;
    for (int day = 0; day < 5; ++day) {
        // Centres run from -176 to 176 in steps of 88; slots 80 wide leave gaps of 8.
        auto* slot = theme::Node(root, "day " + std::to_string(day + 1), {kSlot * static_cast<float>(day - 2), kY});
        theme::Panel(slot, "Background", {}, {80, kHeight}, 302, Colours::kPanel);
        theme::Literal(slot, "name", std::to_string(day + 1), {0, 19}, TextSize::kSmall, Colours::kTextDim, 304);
        theme::Picture(slot, "coin", theme::Sprites::kCoin, {0, 2}, {18, 18}, Color::white(), 304);
        auto* price = theme::Literal(slot, "price", "", {0, -16}, TextSize::kSmall, Colours::kText, 304);
        // Depth 306 lies above the number, coin and price at 304 and below the tick at 308, so the
        // shade dims the slot's content while the tick stays bright.
        auto* dark = theme::Picture(slot, "dark", theme::Sprites::kWhite, {}, {80, kHeight}, Color(0, 0, 0, 0.55f), 306);
        auto* tick = theme::Icon(slot, "tick", theme::Glyphs::kCheck, {27, 19}, TextSize::kSmall, Colours::kAccent, 308);
        reward->Dayes.push_back({dark->gameObject(), tick->gameObject(), price});
    }
}

// Neither argument may be null: widgets are added to content, and the checker is both the target
// of the button's message and the holder of a reference to the button.
void BuildGarageRewards(GameObject* content, RewardsChecker* checker) {
    // Under the competition and weekly boxes, clear of the top bar, the side columns and the paint panels;
    // in the garage's own part of the keyboard order.
    constexpr int kOrder = 7;
    auto* button = theme::Button(content, "CheckRewardsButton", "Rewards", {-225, 251}, {140, 44}, 4,
                                 theme::ButtonStyle::Primary, theme::Glyphs::kTrophy);
    button->GetComponent<engine::UIKeyNavigation>()->order = kOrder;
    auto* check = button->AddComponent<engine::UIButtonMessage>();
    check->target = checker->gameObject();
    check->functionName = "CheckMyRewards";
    checker->checkRewardsButton = button;
    // The rewards button spans x from -295 to -155 and the meter from -145 to -5, a gap of 10;
    // changing one width means moving the other.
    auto* meterGo = theme::Button(content, "RewardMeter", "", {-75, 251}, {140, 48}, 4, theme::ButtonStyle::Secondary);
    meterGo->GetComponent<engine::UIKeyNavigation>()->order = kOrder;
    auto* label = theme::Literal(meterGo, "Days", "-", {0, 10}, TextSize::kSmall, Colours::kText, 8);
    // Ten segments, lit up to the share of reward days.
    auto* bar = theme::Node(meterGo, "Bar", {0, -12});
    for (int i = 0; i < 10; ++i)
        theme::Picture(bar, "segment " + std::to_string(i), theme::Sprites::kWhite, {-54.0f + 12.0f * static_cast<float>(i), 0},
                       {10, 8}, Color::white(), 7);
    auto* meter = meterGo->AddComponent<RewardMeter>();
    meter->pbLabel_MonthlyReturn = label->gameObject()->AddComponent<UILabelDynamic>();
    // Goes on the parent of the segments and is added after all ten exist, so they are already its
    // children by then.
    auto* progress = bar->AddComponent<progressBarGUI>();
    // One colour in each list and no smooth colouring, which suits a bar of separate blocks in
    // flat colours.
    progress->colors = {Colours::kAccent};
    progress->dcolors = {Color(0.25f, 0.28f, 0.33f, 1)};
    progress->smoothColoring = false;
    meter->pbGui_MonthlyReturn = progress;
    BuildDailyXpOverlay();
}

} // namespace content
