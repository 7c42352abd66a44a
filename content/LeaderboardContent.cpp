/*
 * Builds the ranking screens: the leaderboard in its menu and in-game forms, the weekly
 * competition, last week's results, the competition board, the cone challenge and the player
 * profile. RegisterLeaderboardContent registers the drawn pictures and ties each builder to a
 * template name. A builder makes a root, adds the view component, stores widgets in its fields,
 * wires buttons by target and message name, and finally lifts all widget depths. The remaining
 * functions add leaderboard entries to the HUD and garage and draw the competition button's badge.
 */
#include "content/LeaderboardContent.h"

#include <cmath>
#include <algorithm>
#include <memory>

#include "content/HudContent.h"
#include "content/ui/BackAfterClick.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITexture.h"
#include "garage/CarIcon.h"
#include "multiplayer/JoinWatchButton.h"
#include "race_view/hud/ButtonMessageParam.h"
#include "rankings/CompetitionBoard.h"
#include "rankings/FriendsViewProfile.h"
#include "rankings/LeaderBoardChange.h"
#include "rankings/LeaderBoardDifficultyButton2.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/LeaderBoardOnSelect.h"
#include "rankings/LeaderBoardView2.h"
#include "rankings/MultiplayerLeaderboard2.h"
#include "rankings/LastWeekResultView.h"
#include "rankings/LeaderBoardDifficultyButton.h"
#include "rankings/LeaderBoardView.h"
#include "core/ZDUtiles.h"
#include "rankings/WeeklyCompetition.h"
#include "rankings/WeeklyLeaderboard.h"
#include "ui/CountDownTimer.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using namespace theme::names;

// Six icons spaced 80 apart have their centres from -380 to 20 in the profile window, which is 900
// wide.
constexpr int kCarIcons = 6;
// Pictures are registered under this prefix, while SetFile is given the bare name, such as
// "reward_credits".
const std::string kTheme = "theme1/HD/";
// Screen depths: the board above the garage's interface, the profile popup above the board.
// Interface cameras draw every widget of the interface layer in widget depth order, so each
// screen's widgets are lifted above those of the screens below it as well.
constexpr float kBoardDepth = 20.0f, kPopupDepth = 30.0f;
// The lift has to exceed the largest widget depth used inside a screen, which is below 10 here, or
// two screens would mix.
constexpr int kBoardWidgets = 100, kPopupWidgets = 200;
// The page of rows: its viewport on screen and the rows inside it.
constexpr float kViewX = 90.0f, kViewY = -10.0f, kViewW = 820.0f, kRowH = 44.0f;
constexpr float kViewH = kRowH * LeaderBoardView2::kRowsPerPage;
// The viewport's origin is its centre, so half its height is the top edge and half a row less is
// the first row's centre. Ten rows of 44, for example, would give 220 - 22 = 198.
constexpr float kFirstRowY = kViewH * 0.5f - kRowH * 0.5f;
// The competition board's rows, right of its side column.
constexpr float kCompRowsX = 150.0f, kCompRowsY = -90.0f, kCompRowsH = kRowH * 8.0f;
// Last week's pages: eleven rows, the player's own first.
constexpr int kWeekRows = 11;
// Eleven rows of 40 make the viewport 440 high.
constexpr float kWeekRowH = 40.0f, kWeekViewY = -30.0f, kWeekViewH = kWeekRowH * kWeekRows;
// Gives 220 - 20 = 200 for the first row. The eleventh then lies at 200 - 400 = -200, with its
// lower edge exactly on the viewport's at -220.
constexpr float kWeekFirstRowY = kWeekViewH * 0.5f - kWeekRowH * 0.5f;
// A tab 210 wide centred at -500 ends at -395, clear of the rows' viewport, whose left edge is at
// 90 - 410 = -320.
constexpr float kTabX = -500.0f, kTabW = 210.0f, kTabH = 34.0f, kTabStep = 37.0f;

// Indexed by the numeric value of LeaderboardType, so the order must follow that enum. Each name
// also becomes part of a tab's node name, a page's node name and a text key. A missing entry at
// the end would be a null pointer, from which no std::string can be built.
const char* const kTypeNames[kLeaderboardTypes] = {
    "Overall", "Country", "Daily", "Weekly", "Monthly", "Easy", "Medium", "Hard",
    "Competition", "Likes", "Goals", "Scores", "Friends", "WeeklyFriends", "WeeklyOverall", "WeeklyCountry"};

std::string TabKey(int type) { return std::string("lb_") + kTypeNames[type]; }

// A text whose value the game sets: the toolkit label drawn in the theme's font, driven by
// the label the screen's components write.
UILabelDynamic* Value(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos, int size,
                      Color colour, int depth, Pivot pivot = Pivot::Center) {
    auto* label = theme::Literal(parent, name, text, pos, size, colour, depth, pivot);
    auto* dynamic = label->gameObject()->AddComponent<UILabelDynamic>();
    // The label and its driver share one node, so code holding either can reach the other.
    // BuildWeeklyCompetition relies on this when it takes the UILabel from the clock's node.
    dynamic->label = label;
    dynamic->pivot = pivot;
    dynamic->SetTextKey(text);
    return dynamic;
}

// A picture widget whose size is its scale; pressable ones get a collider of their size.
engine::UITexture* PictureBox(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, int depth) {
    auto* go = theme::Node(parent, name, pos);
    // Since the scale is the size, anything measured on this node is in units of the picture: a
    // collider of 1 by 1 covers all of it, whether the picture is 34 or 240 wide.
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    auto* texture = go->AddComponent<engine::UITexture>();
    texture->SetDepth(depth);
    return texture;
}

// A board's cross at its top right, last in the keys; the first selected when asked.
GameObject* BoardCross(GameObject* root, const char* name, bool startsSelected) {
    // The cross gets no action here. Each builder adds one afterwards, either CrossSendsClose or
    // BackAfterClick.
    auto* close = theme::Button(root, name, "", {590.0f, 312.0f}, {52.0f, 52.0f}, 4, theme::ButtonStyle::Plain);
    theme::Icon(close, "Cross", theme::Glyphs::kTimes, {0.0f, 0.0f}, TextSize::kBody, Colours::kText, 6);
    auto* keys = close->GetComponent<engine::UIKeyNavigation>();
    keys->order = 40;
    // The flag is only ever switched on, so passing false leaves whatever theme::Button has set.
    if (startsSelected) keys->startsSelected = true;
    return close;
}

// The cross sends "Close" to target.
void CrossSendsClose(GameObject* close, GameObject* target) {
    auto* send = close->AddComponent<ButtonMessageParam>();
    // The target must be the object that carries the view, which is the root on some screens and
    // the rows node on the competition board.
    send->target = target;
    send->functionName = "Close";
}

void Tappable(GameObject* go, Vector2 size) {
    // The size is in the node's own units: layout units on an unscaled node, fractions of the
    // picture on one made by PictureBox.
    go->AddComponent<engine::UIBoxCollider>()->size = Vector3(size.x, size.y, 0.0f);
}

// A toggle-style button: its selected look "_on" and its unselected look "_d", each a picture
// with the caption in its colours.
void Looks(GameObject* button, const std::string& name, const std::string& key, Vector2 size) {
    // Both looks fill the same rectangle, so one of them has to be off or their captions overlap.
    // The prefix gives node names such as "tab_on" and "tab_d".
    auto* on = theme::Node(button, name + "_on");
    theme::Picture(on, "Background", theme::Sprites::kButton, {}, size, Colours::kAccent, 4);
    theme::Text(on, "Caption", key, {0.0f, 0.0f}, TextSize::kSmall, Colours::kTextDark, 6);
    auto* off = theme::Node(button, name + "_d");
    theme::Picture(off, "Background", theme::Sprites::kButton, {}, size, Colours::kPanelLight, 4);
    theme::Text(off, "Caption", key, {0.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 6);
    // A new button therefore shows its selected look until something switches the two nodes.
    off->SetActive(false);
}

std::shared_ptr<engine::Asset> Picture(int w, int h, Color a, Color b) {
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    // Pixels are stored row by row, at y * w + x. With h = 16, rows 0 to 7 take the first colour
    // and rows 8 to 15 the second; an odd height gives its middle row to the second.
    std::vector<Color> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y * w + x)] = y < h / 2 ? a : b;
    picture->SetPixels(pixels);
    return picture;
}

void RegisterPictures() {
    engine::Resources::RegisterAsset(kTheme + "Profile", [] {
        return Picture(64, 64, Color(0.55f, 0.6f, 0.7f, 1.0f), Color(0.3f, 0.35f, 0.45f, 1.0f));
    });
    // Profile1 is a material around the Profile texture, not a second picture. Its factory loads
    // that texture by name, so Profile has to be registered by the time the factory runs.
    engine::Resources::RegisterAsset(kTheme + "Profile1", []() -> std::shared_ptr<engine::Asset> {
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
        material->SetMainTexture(engine::Resources::Load<engine::Texture>(kTheme + "Profile"));
        return material;
    });
    engine::Resources::RegisterAsset(kTheme + "flags/flag_ZD", [] {
        return Picture(24, 16, Color(0.9f, 0.9f, 0.9f, 1.0f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    });
    // Gives each flag its own pair of colours. Eight codes in steps of 0.12 run from 0.1 to 0.94,
    // so both hue and 1 - hue stay between 0 and 1. A ninth code would reach 1.06 and needs a
    // smaller step.
    float hue = 0.1f;
    for (const auto& code : LeaderboardFlagCodes()) {
        const Color top(hue, 0.3f, 1.0f - hue, 1.0f), bottom(1.0f - hue, hue, 0.3f, 1.0f);
        // The colours are captured by value because they are locals of this loop pass and the
        // factory may run after it has ended.
        engine::Resources::RegisterAsset(kTheme + "flags/flag_" + code, [=] { return Picture(24, 16, top, bottom); });
        hue += 0.12f;
    }
    // BuildCompetitionSide loads this one by its full path and shows it in both the small and the
    // large picture.
    engine::Resources::RegisterAsset(kTheme + "competition_default", [] {
        return Picture(48, 24, Color(0.25f, 0.3f, 0.4f, 1.0f), Color(0.2f, 0.24f, 0.32f, 1.0f));
    });
    engine::Resources::RegisterAsset(kTheme + "reward_credits", [] {
        return Picture(16, 16, Color(0.95f, 0.8f, 0.2f, 1.0f), Color(0.8f, 0.6f, 0.1f, 1.0f));
    });
    engine::Resources::RegisterAsset(kTheme + "reward_gold", [] {
        return Picture(16, 16, Color(0.3f, 0.9f, 0.5f, 1.0f), Color(0.1f, 0.7f, 0.3f, 1.0f));
    });
}

// Pushes the cone challenge's board over the leaderboard screen it sits on.
class ConeBoardButton : public engine::Behaviour {
public:
    // Binds the message name to the method, so the button's click reaches OnClick without a
    // ButtonMessageParam.
    ConeBoardButton() { RegisterMessage("OnClick", &ConeBoardButton::OnClick); }
    void OnClick() {
        // A second click while the board is up does nothing. The check goes by object name, which
        // must stay equal to the root name given in BuildConeBoard.
        if (engine::GameObject::Find("ConeChallengeBoard")) return;
        // The parent screen's name is looked up rather than fixed, because this button is built
        // into both DriftKingBoard and DriftKingBoard_ingame.
        GuiManager::PushGui("ConeChallengeBoard", ZDUtiles::getMainParent(gameObject())->name());
    }
};

// A full-screen shade that also takes the clicks meant for what lies below.
void Backdrop(GameObject* root, Color tint) {
    // Drawn at depth 0, below the panels and texts of the screen, which start at 2.
    auto* shade = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {},
                                 {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)},
                                 tint, 0);
    Tappable(shade->gameObject(), {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)});
}

// A board screen's title: its icon, then its text, in the top left corner.
void BoardTitle(GameObject* root, const char* glyph, const char* title) {
    theme::Icon(root, "titleIcon", glyph, {-600.0f, 312.0f}, TextSize::kTitle, Colours::kAccent, 4);
    // The left pivot pins the text's start beside the icon, so a longer translation grows to the
    // right instead of over it.
    theme::Text(root, "title", title, {-565.0f, 312.0f}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);
}

// A "viewport" node at at that clips what it holds to kViewW x height.
GameObject* ClippedViewport(GameObject* root, Vector2 at, float height) {
    auto* viewport = theme::Node(root, "viewport", at);
    auto* clip = viewport->AddComponent<engine::UIPanel>();
    clip->clipping = engine::UIPanel::Clipping::HardClip;
    // The range is centred on the node itself. For the leaderboard at x = 90 and 820 wide, it
    // shows -320 to 500 on screen and cuts the rest.
    clip->clipRange = engine::Vector4(0.0f, 0.0f, kViewW, height);
    return viewport;
}

// One row: rank, flag, avatar (the tap that opens the profile), name, score.
GameObject* Row(GameObject* page, int index) {
    // The index gives both the node's name and its place, each row lying 44 below the one before:
    // row 3 is 132 under row 0.
    auto* row = theme::Node(page, "player_" + std::to_string(index), {0.0f, kFirstRowY - kRowH * static_cast<float>(index)});
    auto* icon = row->AddComponent<LeaderBoardItemIcon>();
    // The stripe is 6 lower than the row's height, which leaves a thin gap between neighbours, and
    // its shade alternates with the index.
    theme::Picture(row, "Stripe", theme::Sprites::kPanel, {}, {kViewW - 8.0f, kRowH - 6.0f},
                   index % 2 == 0 ? Colours::kPanelLight : Colours::kPanel, 2);
    Value(row, "idLabel", "-", {-370.0f, 0.0f}, TextSize::kBody, Colours::kText, 6);
    PictureBox(row, "flag", {-310.0f, 0.0f}, {36.0f, 24.0f}, 6);
    auto* avatar = PictureBox(row, "avatar", {-258.0f, 0.0f}, {34.0f, 34.0f}, 6)->gameObject();
    Tappable(avatar, {1.0f, 1.0f});   // in the avatar's own units: its picture
    avatar->AddComponent<ButtonMessageParam>()->functionName = "LoadProfile";
    Value(row, "playerlabel", "-", {-222.0f, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Left);
    Value(row, "scoreLabel", "-", {330.0f, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Right);
    auto* fb = theme::Icon(row, "fb", theme::Glyphs::kUsers, {-282.0f, 8.0f}, TextSize::kSmall, Colours::kSecondary, 8);
    // Hidden from the start, like the join button below, so a row without data shows neither.
    fb->gameObject()->SetActive(false);
    auto* join = theme::Button(row, "joinWatch", "", {370.0f, 0.0f}, {60.0f, 30.0f}, 6, theme::ButtonStyle::Secondary,
                               theme::Glyphs::kVideo);
    // The row's component is handed only these two children. The labels and the flag are reachable
    // just by their node names, so renaming them means checking the code that fills the rows.
    icon->avatar = avatar;
    icon->joinWatchButton = join->AddComponent<JoinWatchButton>();
    join->SetActive(false);
    return row;
}

void BuildHeadings(GameObject* root, LeaderBoardView2* view) {
    // Sits 20 above the viewport's top edge. The x offsets of the texts repeat those of the rank,
    // name and score columns in Row, so a column moved there has to be moved here too.
    auto* heading = theme::Node(root, "headings", {kViewX, kViewY + kViewH * 0.5f + 20.0f});
    theme::Text(heading, "rankHeading", "lb_Rank", {-370.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 6);
    theme::Text(heading, "playerHeading", "lb_Player", {-222.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 6,
                Pivot::Left);
    view->scoreLabelHeading =
        theme::Text(heading, "scoreHeading", "lb_Score", {330.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 6,
                    Pivot::Right)->gameObject();
    // Occupies the same spot as the score heading, which is why it starts hidden: only one of the
    // two may show at a time.
    view->goalsLabelHeading =
        theme::Text(heading, "goalsHeading", "lb_Goals", {330.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 6,
                    Pivot::Right)->gameObject();
    view->goalsLabelHeading->SetActive(false);
}

// The player's own rank and value, the competition's countdown and the weekly rewards.
void BuildStatus(GameObject* root, LeaderBoardView2* view, bool competitionClock = true) {
    auto* bar = theme::Node(root, "status", {kViewX, -296.0f});
    theme::Panel(bar, "Background", {}, {kViewW, 56.0f}, 2);
    theme::Text(bar, "rankCaption", "lb_YourRank", {-390.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    view->rankLabel = Value(bar, "rankLabel", "-", {-250.0f, 0.0f}, TextSize::kBody, Colours::kGood, 4, Pivot::Left);
    theme::Text(bar, "xpCaption", "lb_YourScore", {-170.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    view->xpLabel = Value(bar, "xpLabel", "0", {-30.0f, 0.0f}, TextSize::kBody, Colours::kText, 4, Pivot::Left);
    theme::Icon(bar, "clock", theme::Glyphs::kClock, {110.0f, -0.85f * TextSize::kBody}, TextSize::kBody,
                Colours::kAccent, 4);
    auto* time = Value(bar, "competitionTime", "", {135.0f, 0.0f}, TextSize::kBody, Colours::kText, 4, Pivot::Left);
    // When competitionClock is false the label is still built, but the view gets no reference to
    // it. The weekly screen uses this to give the same label to WeeklyCompetition, which keeps one
    // label from having two owners.
    if (competitionClock) view->competitionTimeLabel = time;

    // Right of the bar, clear of the screen's edge: places one to three, one a line.
    auto* reward = theme::Node(root, "weeklyReward", {566.0f, -272.0f});
    theme::Panel(reward, "Background", {}, {120.0f, 104.0f}, 2);
    auto* icon = PictureBox(reward, "rewardIcon", {-36.0f, 0.0f}, {24.0f, 24.0f}, 4)->gameObject();
    view->rewardIcon = icon->AddComponent<UITextureDynamic>();
    view->rewardIcon->SetFile("reward_credits");
    // The three labels stand for places one to three from top to bottom, 30 apart, with the icon
    // level with the middle one.
    view->rewardLabel1 = Value(reward, "reward1", "-", {-14.0f, 30.0f}, TextSize::kSmall, Colours::kCoin, 4, Pivot::Left);
    view->rewardLabel2 = Value(reward, "reward2", "-", {-14.0f, 0.0f}, TextSize::kSmall, Colours::kText, 4, Pivot::Left);
    view->rewardLabel3 = Value(reward, "reward3", "-", {-14.0f, -30.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    auto* claim = theme::Button(root, "claim", "lb_Claim", {566.0f, -192.0f}, {120.0f, 44.0f}, 4);
    // Hidden and without a message at this point. The caller adds the ButtonMessageParam
    // afterwards, since the object that answers the claim differs between screens.
    claim->SetActive(false);
    view->claimButton = claim;
}

// The two games' boards (this game and its sibling).
void BuildSources(GameObject* root, LeaderBoardView2* view) {
    const char* const keys[] = {"lb_SourceZD", "lb_SourceZDG"};
    for (int source = 0; source < 2; ++source) {
        // The two buttons lie at x = -20 and 200, 110 to either side of the viewport's centre at
        // 90.
        auto* button = theme::Node(root, source == 0 ? "sourceZD" : "sourceZDG",
                                   {kViewX - 110.0f + 220.0f * static_cast<float>(source), 300.0f});
        Looks(button, "source", keys[source], {200.0f, 40.0f});
        // Key order on this screen runs from the sources at 1 and 2, through the cone board at 3
        // and the tabs from 10 upwards, to the cross at 40.
        theme::MakePressable(button, {200.0f, 40.0f}, 1 + source);
        auto* change = button->AddComponent<leaderBoardChange>();
        // The component carries the choice of game, and the view keeps a reference to each of the
        // two so that it can address them directly.
        change->leaderGameType = source == 0 ? leaderBoardChange::LeaderGameType::ZD : leaderBoardChange::LeaderGameType::ZDG;
        change->leaderBoardView = view;
        (source == 0 ? view->zdButton : view->zdgButton) = change;
    }
}

// Makes one tab and one page of rows for each listed type and joins them through the tab's offset
// field. The leaderboard passes every type and the weekly screen passes three, so nothing here may
// assume that a tab's position equals its type.
void BuildTabsAndPages(GameObject* root, LeaderBoardView2* view, const std::vector<int>& types) {
    auto* tabs = theme::Node(root, "tabs", {kTabX, 0.0f});
    // Centres the column and then lowers it by 20. Sixteen tabs run from 277.5 - 20 = 257.5 down
    // to -297.5, while three run from 17 through -20 to -57.
    const float firstTab = kTabStep * (static_cast<float>(types.size()) - 1.0f) * 0.5f - 20.0f;
    // Only the chosen page shows: the pages slide behind a clipped viewport.
    auto* viewport = ClippedViewport(root, {kViewX, kViewY}, kViewH);
    auto* pages = theme::Node(viewport, "pages");
    // The cell width must equal the step used for the pages' x below. A step of 860 against a
    // viewport of 820 keeps the neighbouring page 40 outside the clip while one page is centred.
    pages->AddComponent<engine::UIGrid>()->cellWidth = kViewW + 40.0f;
    auto* carousel = pages->AddComponent<UIGridSelected>();
    carousel->name = "leaderboard";
    // The view sits on the root, so the carousel's selection has to be passed on to it from the
    // pages node.
    carousel->forwardOnSelect.push_back(root);
    view->grid = carousel;
    for (std::size_t at = 0; at < types.size(); ++at) {
        // The type supplies name, text key, enum value and key order, while at supplies only the
        // place in the column and in the row of pages.
        const int type = types[at];
        auto* tabGo = theme::Node(tabs, std::string("tab") + kTypeNames[type],
                                  {0.0f, firstTab - kTabStep * static_cast<float>(at)});
        Looks(tabGo, "tab", TabKey(type), {kTabW, kTabH});
        // Orders start at 10, behind the buttons along the top, and follow the type's number. A
        // subset of the types keeps its relative order but leaves gaps.
        theme::MakePressable(tabGo, {kTabW, kTabH}, 10 + type);
        auto* tab = tabGo->AddComponent<leaderBoardDifficultyButton2>();
        tab->lType = static_cast<LeaderboardType>(type);
        tab->leaderBoardView = view;
        // The chosen tab's marker.
        tab->typeLabel = Value(tabGo, "typeLabel", theme::Glyphs::kChevronRight, {kTabW * 0.5f + 14.0f, -0.85f * TextSize::kSmall},
                               TextSize::kSmall, Colours::kAccent, 6);
        // The marker is a glyph of the icon font, whereas Value sets the label up for ordinary
        // text, so the font has to be replaced for the chevron to appear.
        tab->typeLabel->Label()->SetTrueTypeFont(theme::FontOf(theme::IconFontPath(), TextSize::kSmall));
        auto* page = theme::Node(pages, std::string("page") + kTypeNames[type],
                                 {(kViewW + 40.0f) * static_cast<float>(at), 0.0f});
        page->AddComponent<leaderBoardOnSelect>();
        // All rows of all pages are built up front. The cost of opening the screen therefore grows
        // with the number of types times the rows per page.
        for (int i = 0; i < LeaderBoardView2::kRowsPerPage; ++i) Row(page, i);
        // Ties the tab to its page; a tab whose offset names another page would bring the wrong
        // rows into view.
        tab->offset = page;
        view->difficultyButtons.push_back(tab);
    }
}

// Serves both the menu and the in-game board. They differ only in the root's name and the ingame
// flag, so a layout change here reaches both.
GameObject* BuildLeaderboard(const std::string& name, bool ingame) {
    auto* root = theme::UiRoot(name, kBoardDepth, true);
    Backdrop(root, Colours::kBackground);
    auto* view = root->AddComponent<LeaderBoardView2>();
    view->ingame = ingame;
    BoardTitle(root, theme::Glyphs::kTrophy, "Leaderboards");
    BuildSources(root, view);
    auto* cones = theme::Button(root, "ConeBoardButton", "lb_ConeBoard", {430.0f, 300.0f}, {190.0f, 44.0f}, 4,
                                theme::ButtonStyle::Secondary, theme::Glyphs::kRoad);
    // Places the button after the two game sources, which have orders 1 and 2, and before the
    // first tab at 10.
    cones->GetComponent<engine::UIKeyNavigation>()->order = 3;
    cones->AddComponent<ConeBoardButton>();
    BuildHeadings(root, view);
    std::vector<int> types;
    // Lists every type in numeric order, so on this screen a tab's place does equal its type.
    for (int type = 0; type < kLeaderboardTypes; ++type) types.push_back(type);
    BuildTabsAndPages(root, view, types);
    BuildStatus(root, view);
    // The weekly reward's claim goes through the weekly panel.
    auto* claimer = theme::Node(root, "weeklyClaim");
    // The claim is answered by a WeeklyCompetition on its own node, because the root already
    // carries the leaderboard's view and this screen has no weekly panel.
    claimer->AddComponent<WeeklyCompetition>();
    // Depends on BuildStatus having run, since that is where claimButton is set.
    auto* claim = view->claimButton->AddComponent<ButtonMessageParam>();
    claim->target = claimer;
    claim->functionName = "OnClaim";
    auto* close = BoardCross(root, "close", false);
    CrossSendsClose(close, root);
    // Has to come last: widgets added after the lift would keep their low depths and mix with
    // those of the screen underneath.
    theme::LiftWidgets(root, kBoardWidgets);
    return root;
}

// Ties a statistic's node name and caption key to the popup field that holds its value label. The
// pointer to member lets a single loop fill all the fields.
struct Statistic {
    const char* name;
    const char* key;
    engine::Ref<UILabelDynamic> FriendsViewProfile::*field;
};

// The order here is the order on screen, down the left column and then the right. Twenty entries
// fill two columns of ten exactly.
const Statistic kStatistics[] = {
    {"level", "lb_Level", &FriendsViewProfile::level},
    {"coins", "lb_Coins", &FriendsViewProfile::coins},
    {"gems", "lb_Gems", &FriendsViewProfile::gems},
    {"xp", "lb_XP", &FriendsViewProfile::xp},
    {"goal_scored", "lb_GoalsScored", &FriendsViewProfile::goal_scored},
    {"games_won", "lb_GamesWon", &FriendsViewProfile::games_won},
    {"win_percentage", "lb_WinRate", &FriendsViewProfile::win_percentage},
    {"football_score", "lb_FootballScore", &FriendsViewProfile::football_score},
    {"football_goal_count", "lb_FootballGoals", &FriendsViewProfile::football_goal_count},
    {"football_win", "lb_FootballWins", &FriendsViewProfile::football_win},
    {"football_lose", "lb_FootballLosses", &FriendsViewProfile::football_lose},
    {"football_draw", "lb_FootballDraws", &FriendsViewProfile::football_draw},
    {"football_highest_score", "lb_HighestScore", &FriendsViewProfile::football_highest_score},
    {"football_hot_trick", "lb_HatTricks", &FriendsViewProfile::football_hot_trick},
    {"football_save_goal", "lb_Saves", &FriendsViewProfile::football_save_goal},
    {"football_shame_goal", "lb_OwnGoals", &FriendsViewProfile::football_shame_goal},
    {"football_pool_shot_goal", "lb_PoolShots", &FriendsViewProfile::football_pool_shot_goal},
    {"football_overtime_goal", "lb_OvertimeGoals", &FriendsViewProfile::football_overtime_goal},
    {"football_long_goal", "lb_LongGoals", &FriendsViewProfile::football_long_goal},
    {"football_wall_walk", "lb_WallRides", &FriendsViewProfile::football_wall_walk},
};

GameObject* BuildProfilePopup() {
    auto* root = theme::UiRoot("FriendsViewProfile", kPopupDepth, false);
    // Partly transparent, so the board below stays visible but dimmed, while its buttons are still
    // shielded from clicks.
    Backdrop(root, Color(0.0f, 0.0f, 0.0f, 0.6f));
    auto* popup = root->AddComponent<FriendsViewProfile>();
    theme::Panel(root, "Window", {}, {900.0f, 600.0f}, 2);
    popup->avatar = PictureBox(root, "avatar", {-380.0f, 230.0f}, {90.0f, 90.0f}, 4);
    // Shows the default face at once, so the avatar is not blank before a player's own picture
    // arrives.
    LeaderBoardItemIcon::ShowPicture(popup->avatar.get(), LeaderBoardItemIcon::DefaultFace());
    popup->name = Value(root, "name", "Player", {-320.0f, 240.0f}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);
    // Two columns of captions and values.
    auto* stats = theme::Node(root, "stats", {0.0f, 150.0f});
    constexpr int kPerColumn = 10;
    int i = 0;
    for (const auto& stat : kStatistics) {
        // Entry 12, for example, goes to the right column at x = 20 and y = -30 * 2 = -60. An
        // entry with index 20 would wrap to y = 0 in that same column and cover entry 10, so a
        // longer table needs a third column or a larger kPerColumn.
        const float x = i < kPerColumn ? -410.0f : 20.0f;
        const float y = -30.0f * static_cast<float>(i % kPerColumn);
        auto* line = theme::Node(stats, std::string("stat_") + stat.name, {x, y});
        theme::Text(line, "Caption", stat.key, {0.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
        // Stores the label in the field named by the table row; the node takes the statistic's
        // name too.
        popup->*stat.field = Value(line, stat.name, "0", {380.0f, 0.0f}, TextSize::kSmall, Colours::kText, 4, Pivot::Right);
        ++i;
    }
    // The owned cars in a row under the statistics.
    auto* table = theme::Node(root, "content", {-380.0f, -190.0f});
    auto* layout = table->AddComponent<engine::UITable>();
    layout->columns = 1;
    // The popup keeps the table rather than the row of cars, which is the table's only child here.
    popup->offset = layout;
    auto* cars = theme::Node(table, "cars");
    for (int c = 0; c < kCarIcons; ++c) {
        auto* car = PictureBox(cars, "car" + std::to_string(c), {80.0f * static_cast<float>(c), 0.0f}, {70.0f, 44.0f}, 4);
        car->gameObject()->AddComponent<CarIcon>();
    }
    auto* replay = theme::Button(root, "favoriteReplay", "lb_FavoriteReplay", {300.0f, 230.0f}, {220.0f, 56.0f}, 4,
                                 theme::ButtonStyle::Secondary, theme::Glyphs::kPlay);
    auto* picture = PictureBox(replay, "button", {-140.0f, 0.0f}, {1.0f, 1.0f}, 2)->gameObject();
    picture->AddComponent<UITextureDynamic>();
    auto* play = replay->AddComponent<ButtonMessageParam>();
    // The root carries FriendsViewProfile, so that is where ViewReplay is sent.
    play->target = root;
    play->functionName = "ViewReplay";
    popup->favoriteReplay = replay;
    auto* close = theme::Button(root, "CloseProfile", "lb_Close", {330.0f, -250.0f}, {180.0f, 52.0f}, 4);
    // Closing goes back through the GUI stack's own component, so unlike the replay button this
    // one needs no target or message name.
    close->AddComponent<theme::BackAfterClick>();
    close->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    theme::LiftWidgets(root, kPopupWidgets);
    return root;
}

// A button that sends its message to the board.
GameObject* BoardButton(GameObject* parent, const std::string& name, const char* glyph, Vector2 pos, Vector2 size,
                        GameObject* board, const char* message, int order) {
    auto* go = theme::Button(parent, name, "", pos, size, 4, theme::ButtonStyle::Secondary, glyph);
    go->GetComponent<engine::UIKeyNavigation>()->order = order;
    auto* send = go->AddComponent<ButtonMessageParam>();
    // The receiver must be the object holding the board component. BuildCompetitionBoard passes
    // the rows node here, not the screen's root.
    send->target = board;
    send->functionName = message;
    return go;
}

// Three winner slots: picture, flag and name; the group shows once a competition has ended.
void BuildWinners(GameObject* root, CompetitionBoard* board) {
    auto* group = theme::Node(root, "winners", {kCompRowsX, 214.0f});
    // Holds three captions, so kWinners must not exceed three or the loop reads past the end.
    const char* const captions[] = {"1", "2", "3"};
    for (int i = 0; i < CompetitionBoard::kWinners; ++i) {
        // Slots lie at -250, 0 and 250; at 230 wide they leave 20 between them.
        auto* slot = theme::Node(group, "winner" + std::to_string(i + 1), {-250.0f + 250.0f * static_cast<float>(i), 0.0f});
        theme::Panel(slot, "Background", {}, {230.0f, 104.0f}, 2);
        // The references are gathered in a local first and pushed when complete, so the board's
        // list holds no half-filled winner.
        CompetitionBoard::Winner winner;
        winner.image = PictureBox(slot, "image", {-70.0f, 0.0f}, {76.0f, 76.0f}, 4);
        LeaderBoardItemIcon::ShowPicture(winner.image.get(), LeaderBoardItemIcon::DefaultFace());
        auto* flag = PictureBox(slot, "flag", {5.0f, -34.0f}, {30.0f, 20.0f}, 6)->gameObject();
        winner.flag = flag->AddComponent<UITextureDynamic>();
        // Gives the slot the neutral flag until a winner's country is known.
        winner.flag->SetFile("flags/flag_ZD");
        theme::Literal(slot, "place", captions[i], {-10.0f, 28.0f}, TextSize::kTitle, Colours::kAccent, 4, Pivot::Left);
        winner.label = Value(slot, "label", "-", {-10.0f, -6.0f}, TextSize::kSmall, Colours::kText, 4, Pivot::Left);
        board->winners.push_back(winner);
    }
    // Switched off as a group, so the slots appear or vanish together and need no flags of their
    // own.
    group->SetActive(false);
}

// The competition's pictures, countdown, the player's rank and score, paging.
void BuildCompetitionSide(GameObject* root, CompetitionBoard* board, GameObject* target) {
    // Takes both the component, whose fields it fills, and its object as target, which the message
    // buttons need.
    auto* side = theme::Node(root, "side", {-480.0f, 0.0f});
    theme::Panel(side, "Background", {0.0f, -20.0f}, {270.0f, 560.0f}, 2);
    board->competetionImage = PictureBox(side, "competitionImage", {0.0f, 200.0f}, {240.0f, 120.0f}, 4);
    LeaderBoardItemIcon::ShowPicture(board->competetionImage.get(), engine::Resources::Load<engine::Texture>(kTheme + "competition_default"));
    theme::Icon(side, "clock", theme::Glyphs::kClock, {-110.0f, 112.0f - 0.3f * TextSize::kBody}, TextSize::kBody,
                Colours::kAccent, 4);
    board->infoLabel = Value(side, "infoLabel", "", {-86.0f, 112.0f}, TextSize::kBody, Colours::kText, 4, Pivot::Left);
    theme::Text(side, "rankCaption", "lb_YourRank", {-110.0f, 70.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    // Right-aligned at 110 while its caption is left-aligned at -110, so a growing number extends
    // towards the caption and stays inside the panel.
    board->rankLabel = Value(side, "rankLabel", "0", {110.0f, 70.0f}, TextSize::kBody, Colours::kGood, 4, Pivot::Right);
    theme::Text(side, "xpCaption", "lb_YourScore", {-110.0f, 38.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    board->xpLabel = Value(side, "xpLabel", "0", {110.0f, 38.0f}, TextSize::kBody, Colours::kGood, 4, Pivot::Right);
    // The large picture opens the competition's web page.
    board->competetionBigImage = PictureBox(side, "bigImage", {0.0f, -90.0f}, {240.0f, 180.0f}, 4);
    LeaderBoardItemIcon::ShowPicture(board->competetionBigImage.get(),
                                     engine::Resources::Load<engine::Texture>(kTheme + "competition_default"));
    auto* big = board->competetionBigImage->gameObject();
    // The size is 1 by 1 because the node is already scaled to 240 by 180. Its order of 3 follows
    // the paging buttons at 1 and 2.
    theme::MakePressable(big, {1.0f, 1.0f}, 3);
    auto* open = big->AddComponent<ButtonMessageParam>();
    open->target = target;
    open->functionName = "onClickBigImage";
    // Starts hidden, as do the two paging buttons below, so nothing can be opened or paged before
    // the board switches them on.
    big->SetActive(false);
    board->prevButton = BoardButton(side, "prevButton", theme::Glyphs::kChevronLeft, {-62.0f, -250.0f}, {110.0f, 48.0f},
                                    target, "PrevButtonClicked", 1);
    board->nextButton = BoardButton(side, "nextButton", theme::Glyphs::kChevronRight, {62.0f, -250.0f}, {110.0f, 48.0f},
                                    target, "NextButtonClicked", 2);
    board->prevButton->SetActive(false);
    board->nextButton->SetActive(false);
}

// A full-screen board: its backdrop, the title with its icon and the rows' clipped viewport
// (viewH high at viewAt, the first row of rowH at its top).
GameObject* BoardFrame(const std::string& name, float depth, const char* glyph, const char* title, Vector2 viewAt,
                       float viewH, float rowH, GameObject*& rows) {
    auto* root = theme::UiRoot(name, depth, true);
    Backdrop(root, Colours::kBackground);
    BoardTitle(root, glyph, title);
    // Hands the rows node back through the reference argument. Its origin is the first row's
    // centre, so rows placed at multiples of the row height start flush with the top. For the
    // competition board that is 176 - 22 = 154, for the cone board 220 - 22 = 198.
    rows = theme::Node(ClippedViewport(root, viewAt, viewH), "rows", {0.0f, viewH * 0.5f - rowH * 0.5f});
    return root;
}

GameObject* BuildCompetitionBoard() {
    // The rows slide into their places inside a clipped viewport.
    GameObject* rows = nullptr;
    auto* root = BoardFrame("CompetitionBoard", kBoardDepth, theme::Glyphs::kTrophy, "Competition", {kCompRowsX, kCompRowsY},
                            kCompRowsH, kRowH, rows);
    // The component lives on the rows node rather than the root, and for that reason all of this
    // screen's messages are aimed at rows.
    auto* board = rows->AddComponent<CompetitionBoard>();
    // No horizontal step and 44 between rows, which matches the height BoardFrame was given for
    // the first row.
    board->cellSize = Vector2(0.0f, kRowH);
    auto* templates = theme::Node(root, "templates");
    auto* row = Row(templates, 0);
    // Row names its node "player_0" and places it at the leaderboard's first row, so both the name
    // and the position are reset to make it a neutral pattern.
    row->SetName("rowTemplate");
    row->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    // The parent is switched off, not the row itself. The row's own active flag stays on, so a
    // copy placed under an active parent shows without further steps.
    templates->SetActive(false);
    board->leaderBoardItemIcon = row;
    BuildWinners(root, board);
    BuildCompetitionSide(root, board, rows);
    // The prize cars of the competition in view.
    auto* prizes = theme::Button(root, "prizeButton", "Prizes", {440.0f, 312.0f}, {180.0f, 52.0f}, 4,
                                 theme::ButtonStyle::Secondary, theme::Glyphs::kTrophy);
    // One before the cross at 40, which keeps the cross last in the key order.
    prizes->GetComponent<engine::UIKeyNavigation>()->order = 39;
    auto* showPrize = prizes->AddComponent<ButtonMessageParam>();
    showPrize->target = rows;
    showPrize->functionName = "ShowPrize";
    auto* close = BoardCross(root, "close", true);
    CrossSendsClose(close, rows);
    theme::LiftWidgets(root, kBoardWidgets);
    return root;
}


// ---- the cone challenge's board

constexpr float kConeDepth = 25.0f;
// Lies between the leaderboard's 100 and the profile's 200, as the screen depth of 25 lies between
// 20 and 30. The cone board thus covers the leaderboard it was opened from.
constexpr int kConeWidgets = 150;
// Ten rows of 44 give a viewport 440 high.
constexpr float kConeRowH = 44.0f, kConeViewY = -20.0f, kConeViewH = kConeRowH * 10.0f;

// A plainer row than the leaderboard's: no avatar, no join button and no row component. It keeps
// the same child names for rank, flag, name and score.
GameObject* ConeRow(GameObject* parent) {
    auto* row = theme::Node(parent, "rowTemplate");
    theme::Picture(row, "Stripe", theme::Sprites::kPanel, {}, {kViewW - 8.0f, kConeRowH - 6.0f}, Colours::kPanelLight, 2);
    Value(row, "idLabel", "-", {-370.0f, 0.0f}, TextSize::kBody, Colours::kText, 6);
    auto* flag = PictureBox(row, "flag", {-310.0f, 0.0f}, {36.0f, 24.0f}, 6)->gameObject();
    // Here the flag has a UITextureDynamic and so can be changed by file name, starting from the
    // neutral one.
    flag->AddComponent<UITextureDynamic>()->SetFile("flags/flag_ZD");
    Value(row, "playerlabel", "-", {-270.0f, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Left);
    Value(row, "scoreLabel", "-", {330.0f, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Right);
    return row;
}

GameObject* BuildConeBoard() {
    GameObject* rows = nullptr;
    auto* root = BoardFrame("ConeChallengeBoard", kConeDepth, theme::Glyphs::kRoad, "lb_ConeChallenge", {kViewX, kConeViewY},
                            kConeViewH, kConeRowH, rows);
    auto* view = rows->AddComponent<LeaderBoardView>();
    view->cellSize = Vector2(0.0f, kConeRowH);
    auto* templates = theme::Node(root, "templates");
    view->leaderBoardItemIcon = ConeRow(templates);
    // As on the competition board, only the parent is switched off, so the row's own active flag
    // stays on.
    templates->SetActive(false);
    auto* bar = theme::Node(root, "status", {kViewX, -286.0f});
    theme::Panel(bar, "Background", {}, {kViewW, 56.0f}, 2);
    view->rankLabel = Value(bar, "rankLabel", "", {-390.0f, 0.0f}, TextSize::kBody, Colours::kGood, 4, Pivot::Left);
    auto* tabs = theme::Node(root, "tabs", {kTabX, 40.0f});
    const char* const difficulties[] = {"Easy", "Medium", "Hard"};
    for (int i = 0; i < 3; ++i) {
        // The tabs lie at 44, 0 and -44. Apart from the caption, the node's name is the only thing
        // set here that tells one difficulty from another, so it should not be renamed lightly.
        auto* tabGo = theme::Node(tabs, difficulties[i], {0.0f, 44.0f - 44.0f * static_cast<float>(i)});
        Looks(tabGo, "tab", std::string("lb_") + difficulties[i], {kTabW, 40.0f});
        theme::MakePressable(tabGo, {kTabW, 40.0f}, 10 + i);
        tabGo->AddComponent<leaderBoardDifficultyButton>()->leaderBoardView = view;
    }
    auto* close = BoardCross(root, "closeCone", true);
    // This cross steps back through the GUI stack, so the view on the rows node receives no Close
    // message.
    close->AddComponent<theme::BackAfterClick>();
    theme::LiftWidgets(root, kConeWidgets);
    return root;
}

// ---- the weekly competition

constexpr float kWeeklyDepth = 25.0f;
// Used with kWeeklyDepth by last week's results, which opens above the weekly competition. The
// weekly competition itself is built with the ordinary board values of 20 and 100.
constexpr int kWeeklyWidgets = 150;

GameObject* BuildWeeklyCompetition() {
    auto* root = theme::UiRoot("weekly_competition", kBoardDepth, true);
    Backdrop(root, Colours::kBackground);
    auto* view = root->AddComponent<LeaderBoardView2>();
    // Sets the type the view begins with, which has to be one of the three that get a tab below.
    view->lType = LeaderboardType::WeeklyFriends;
    BoardTitle(root, theme::Glyphs::kTrophy, "lb_WeeklyCompetition");
    BuildHeadings(root, view);
    BuildTabsAndPages(root, view,
                      {static_cast<int>(LeaderboardType::WeeklyFriends), static_cast<int>(LeaderboardType::WeeklyOverall),
                       static_cast<int>(LeaderboardType::WeeklyCountry)});
    // Passing false keeps the status bar's clock out of the view's hands, so that the panel can
    // drive it.
    BuildStatus(root, view, false);
    // The panel: the week's time left in the status bar, the rules and last week's results.
    auto* panel = theme::Node(root, "WeeklyPanel");
    auto* weekly = panel->AddComponent<WeeklyCompetition>();
    // Finds the clock by the node names given in BuildStatus, so that call has to come first and
    // the names must match. If either is renamed, timeLeft is simply left null.
    auto* time = root->transform()->Find("status/competitionTime");
    weekly->timeLeft = time ? time->gameObject()->GetComponent<engine::UILabel>() : nullptr;
    auto* claim = view->claimButton->AddComponent<ButtonMessageParam>();
    // On this screen the panel answers the claim, as well as the rules and last week buttons.
    claim->target = panel;
    claim->functionName = "OnClaim";
    // One table row per button: name, caption key, glyph, message, x and key order. The orders 30
    // and 31 fall between the tabs and the cross at 40.
    const struct {
        const char* name;
        const char* key;
        const char* glyph;
        const char* message;
        float x;
        int order;
    } buttons[] = {{"lastWeekButton", "lb_LastWeek", theme::Glyphs::kRepeat, "OnLastWeekResult", 150.0f, 30},
                   {"rulesButton", "lb_Rules", theme::Glyphs::kFlag, "OnRules", 390.0f, 31}};
    for (const auto& b : buttons) {
        auto* go = theme::Button(root, b.name, b.key, {b.x, 300.0f}, {220.0f, 48.0f}, 4, theme::ButtonStyle::Secondary, b.glyph);
        go->GetComponent<engine::UIKeyNavigation>()->order = b.order;
        auto* send = go->AddComponent<ButtonMessageParam>();
        send->target = panel;
        send->functionName = b.message;
    }
    auto* close = BoardCross(root, "close", false);
    CrossSendsClose(close, root);
    theme::LiftWidgets(root, kBoardWidgets);
    return root;
}

// One row of last week's results: place, flag, avatar, name, score.
GameObject* WeeklyRow(GameObject* page, int index) {
    // Rows are 40 high here, from y = 200 for index 0 down to -200 for index 10.
    auto* row = theme::Node(page, "row_" + std::to_string(index), {0.0f, kWeekFirstRowY - kWeekRowH * static_cast<float>(index)});
    auto* icon = row->AddComponent<WeeklyBoardItemIcon>();
    // Row 0 has a colour of its own because it is the player's; the others alternate as on the
    // leaderboard.
    theme::Picture(row, "Stripe", theme::Sprites::kPanel, {}, {kViewW - 8.0f, kWeekRowH - 6.0f},
                   index == 0 ? Colours::kSecondary : (index % 2 == 0 ? Colours::kPanelLight : Colours::kPanel), 2);
    Value(row, "idLabel", "-", {-370.0f, 0.0f}, TextSize::kSmall, Colours::kText, 6);
    PictureBox(row, "flag", {-310.0f, 0.0f}, {30.0f, 20.0f}, 6);
    // Unlike the leaderboard's avatar, this one has no collider or message, so a tap does not open
    // a profile.
    icon->avatar = PictureBox(row, "avatar", {-262.0f, 0.0f}, {30.0f, 30.0f}, 6)->gameObject();
    Value(row, "playerlabel", "-", {-230.0f, 0.0f}, TextSize::kSmall, Colours::kText, 6, Pivot::Left);
    Value(row, "scoreLabel", "-", {330.0f, 0.0f}, TextSize::kSmall, Colours::kText, 6, Pivot::Right);
    auto* fb = theme::Icon(row, "fb", theme::Glyphs::kUsers, {-286.0f, 6.0f}, TextSize::kSmall, Colours::kSecondary, 8);
    fb->gameObject()->SetActive(false);
    return row;
}

GameObject* BuildLastWeekResult() {
    auto* root = theme::UiRoot("last_week_result", kWeeklyDepth, true);
    Backdrop(root, Colours::kBackground);
    auto* view = root->AddComponent<LastWeekResultView>();
    BoardTitle(root, theme::Glyphs::kTrophy, "lb_LastWeekResults");
    auto* viewport = ClippedViewport(root, {kViewX, kWeekViewY}, kWeekViewH);
    auto* pages = theme::Node(viewport, "pages");
    // As on the leaderboard, the cell width has to match the pages' step of 860, or the carousel
    // would stop between two pages.
    pages->AddComponent<engine::UIGrid>()->cellWidth = kViewW + 40.0f;
    auto* carousel = pages->AddComponent<UIGridSelected>();
    carousel->name = "last_week";
    carousel->forwardOnSelect.push_back(root);
    view->grid = carousel;
    // Each entry joins a board type, the suffix for its node names and text key, and the view's
    // field for its page. Adding a board means extending this table, the loop's count and the
    // view.
    const struct {
        LeaderboardType type;
        const char* name;
        engine::Ref<GameObject> LastWeekResultView::*page;
    } boards[] = {{LeaderboardType::WeeklyFriends, "Friends", &LastWeekResultView::offsetFriends},
                  {LeaderboardType::WeeklyOverall, "Overall", &LastWeekResultView::offsetOverall},
                  {LeaderboardType::WeeklyCountry, "Country", &LastWeekResultView::offsetCountry}};
    auto* tabs = theme::Node(root, "tabs", {kTabX, 0.0f});
    for (int i = 0; i < 3; ++i) {
        const auto& board = boards[i];
        auto* page = theme::Node(pages, std::string("page") + board.name, {(kViewW + 40.0f) * static_cast<float>(i), 0.0f});
        for (int r = 0; r < kWeekRows; ++r) WeeklyRow(page, r);
        // The page is stored twice: in the view's own field here and as the tab's offset below,
        // and both must name the same page.
        view->*board.page = page;
        // Tabs lie at y = 40, -4 and -48, above the prize strip, whose top edge is at -160 + 65 =
        // -95.
        auto* tabGo = theme::Node(tabs, std::string("lastWeekTab") + board.name, {0.0f, 40.0f - 44.0f * static_cast<float>(i)});
        Looks(tabGo, "tab", std::string("lb_Last") + board.name, {kTabW, 40.0f});
        theme::MakePressable(tabGo, {kTabW, 40.0f}, 10 + i);
        auto* tab = tabGo->AddComponent<LastWeekResultTab>();
        tab->lType = board.type;
        tab->offset = page;
        tab->lastWeekResultView = view;
        view->tabs.push_back(tab);
    }
    // The prizes of places one to three of the board shown.
    auto* strip = theme::Node(root, "rewards", {kTabX, -160.0f});
    theme::Panel(strip, "Background", {}, {kTabW, 130.0f}, 2);
    theme::Text(strip, "caption", "lb_Prizes", {0.0f, 44.0f}, TextSize::kSmall, Colours::kTextDim, 4);
    auto* icon = PictureBox(strip, "rewardIcon", {-70.0f, -10.0f}, {28.0f, 28.0f}, 4)->gameObject();
    view->rewardIcon = icon->AddComponent<UITextureDynamic>();
    // The icon starts as credits; it is a UITextureDynamic, so another reward can be shown by
    // setting a different file.
    view->rewardIcon->SetFile("reward_credits");
    view->rewardLabel1 = Value(strip, "reward1", "-", {-40.0f, 12.0f}, TextSize::kSmall, Colours::kCoin, 4, Pivot::Left);
    view->rewardLabel2 = Value(strip, "reward2", "-", {-40.0f, -14.0f}, TextSize::kSmall, Colours::kText, 4, Pivot::Left);
    view->rewardLabel3 = Value(strip, "reward3", "-", {-40.0f, -40.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    auto* close = BoardCross(root, "closeLastWeek", true);
    CrossSendsClose(close, root);
    // Lifts by 150, enough to rise above the weekly competition's widgets, which were lifted by
    // 100.
    theme::LiftWidgets(root, kWeeklyWidgets);
    return root;
}

} // namespace

void DressHudLeaderboardButton(engine::GameObject* hud) {
    engine::Transform* menu = hud ? hud->transform()->Find("Anchor - HUD Menu/Leaderboard Menu") : nullptr;
    engine::Transform* radio = hud ? hud->transform()->Find("Radio Button") : nullptr;
    // A null HUD, or one lacking either node, is left untouched, so callers need not check which
    // kind of HUD they have.
    if (!menu || !radio) return;
    GameObject* button = menu->gameObject();
    // Two places left of the radio's button (the director's button sits between), as large as it.
    const Vector3 at = radio->position() - Vector3(radio->lossyScale().x * 80.0f / std::max(1e-6f, radio->localScale().x), 0.0f, 0.0f);
    // The shift is 80 units in the space of the radio's parent, because lossy scale divided by
    // local scale is that parent's own scale. Under a parent scaled to 0.5 it comes to 40 in world
    // units. The lower bound of 1e-6 avoids dividing by a local scale of zero.
    button->transform()->SetPosition(at);
    HudButtonLook(button, {36.0f, 28.0f});
    HudButtonGlyph(button, theme::Glyphs::kTrophy);
    button->AddComponent<MultiplayerLeaderboard2>();
}

void BuildWeeklyButton(engine::GameObject* top, engine::Vector2 pos, int order) {
    // The caption is left empty since the button carries two lines of its own, the title above and
    // the time left below.
    auto* button = theme::Button(top, "WeeklyButton", "", pos, {250.0f, 72.0f}, 2, theme::ButtonStyle::Secondary,
                                 theme::Glyphs::kClock);
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    theme::Text(button, "Caption", "lb_Weekly", {-56.0f, 12.0f}, TextSize::kSmall, Colours::kText, 4, Pivot::Left);
    auto* time = theme::Literal(button, "TimeLeft", "", {-56.0f, -16.0f}, TextSize::kSmall, Colours::kText, 4, Pivot::Left);
    auto* weekly = button->AddComponent<WeeklyLeaderboard>();
    weekly->timeLeft = time;
    auto* badge = theme::Node(button, "Badge", {112.0f, 26.0f});
    theme::Picture(badge, "Dot", theme::Sprites::kButton, {}, {26.0f, 26.0f}, Colours::kBad, 8);
    // Drawn at depth 9 so that the count lies on the dot at depth 8.
    weekly->notifyLabel = theme::Literal(badge, "Count", "0", {}, TextSize::kSmall, Colours::kText, 9);
    weekly->notifyObject = badge;
    // The badge node holds both dot and count, so switching this one object shows or hides the
    // whole notice.
    badge->SetActive(false);
}

// The list is built on first use and returned by reference, so callers share one copy.
// RegisterPictures draws a flag for each code in it, and its colour step allows for no more than
// eight.
const std::vector<std::string>& LeaderboardFlagCodes() {
    static const std::vector<std::string> codes = {"US", "GB", "DE", "FR", "EG", "SA", "AE", "IR"};
    return codes;
}

// Accepts null and then does nothing, so a screen without such an entry can pass what it found.
void WireLeaderboardEntry(engine::GameObject* entry) {
    if (entry) entry->AddComponent<MultiplayerLeaderboard2>();
}

void RegisterLeaderboardContent() {
    RegisterPictures();
    RegisterCompetitionBadge();
    // The two boards share a builder that takes arguments, hence the lambdas; the other builders
    // take none and are passed directly.
    engine::Resources::RegisterTemplate("DriftKingBoard", [] { return BuildLeaderboard("DriftKingBoard", false); });
    engine::Resources::RegisterTemplate("DriftKingBoard_ingame", [] { return BuildLeaderboard("DriftKingBoard_ingame", true); });
    engine::Resources::RegisterTemplate("FriendsViewProfile", &BuildProfilePopup);
    engine::Resources::RegisterTemplate("CompetitionBoard", &BuildCompetitionBoard);
    engine::Resources::RegisterTemplate("weekly_competition", &BuildWeeklyCompetition);
    engine::Resources::RegisterTemplate("ConeChallengeBoard", &BuildConeBoard);
    engine::Resources::RegisterTemplate("last_week_result", &BuildLastWeekResult);
}

namespace {

// The competition's picture on the garage's competition button: a white cup on an orange disc,
// drawn at start-up and smoothed by sampling each pixel sixteen times.

constexpr int kBadgePixels = 64;
// The drawn size in layout units; the texture has 64 pixels a side, so it is slightly reduced at a
// scale of one.
constexpr float kBadgeSize = 50.0f;

// u, v in 0..1 with v up.
bool InBadgeDisc(float u, float v) { return (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.25f; }

// Tests a point against four shapes, with x as the distance from the middle line so that the left
// half mirrors the right.
bool InBadgeCup(float u, float v) {
    const float x = std::fabs(u - 0.5f);
    // The half width grows with the square root of the height: 0 at v = 0.40, 0.095 at v = 0.49
    // and the full 0.19 at v = 0.76. The height tests come first so that the root is not taken of
    // a negative number.
    const bool bowl = v >= 0.40f && v <= 0.76f && x <= 0.19f * std::sqrt((v - 0.40f) / 0.36f);
    const float hx = x - 0.19f, hy = v - 0.64f;   // a handle's ring, outer side only
    const float r2 = hx * hx + hy * hy;
    // A ring between radii 0.045 and 0.085 around the bowl's side. The bound of 0.17 drops its
    // inner part but lets it overlap the rim a little, so no gap shows.
    const bool handle = x >= 0.17f && r2 <= 0.085f * 0.085f && r2 >= 0.045f * 0.045f;
    // Stem and base use half-open height ranges, so they meet at 0.28, and the stem meets the bowl
    // at 0.40, without a seam.
    const bool stem = x <= 0.035f && v >= 0.28f && v < 0.40f;
    const bool base = x <= 0.14f && v >= 0.20f && v < 0.28f;
    return bowl || handle || stem || base;
}

engine::Color BadgeMix(engine::Color a, engine::Color b, float t) {
    // A straight blend of all four channels, alpha included: t = 0 gives a and t = 1 gives b. t is
    // not clamped, so callers keep it in that range.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::shared_ptr<engine::Asset> CompetitionBadge() {
    const int n = kBadgePixels;
    auto picture = std::make_shared<engine::Texture2D>(n, n);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int disc = 0, cup = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid inside the pixel, at 0.125,
                    // 0.375, 0.625 and 0.875 of its width.
                    const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / static_cast<float>(n);
                    const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / static_cast<float>(n);
                    disc += InBadgeDisc(u, v);
                    // A cup sample counts only inside the disc, which keeps cup no larger than
                    // disc and the blend below at 1 or less.
                    cup += InBadgeDisc(u, v) && InBadgeCup(u, v);
                }
            // Runs from 0 in the first row to exactly 1 in the last, hence the division by n - 1.
            const float shade = static_cast<float>(y) / static_cast<float>(n - 1);
            engine::Color colour = BadgeMix(Colours::kAccentPressed, Colours::kAccentHover, shade);
            // Divides by the samples inside the disc, not by sixteen, so colour and coverage stay
            // separate. With 8 samples in the disc and 4 in the cup, the colour is half way to
            // white and the alpha is 0.5. Outside the disc, max turns 0 / 0 into 0 / 1.
            colour = BadgeMix(colour, Colours::kText, static_cast<float>(cup) / static_cast<float>(std::max(disc, 1)));
            colour.a = static_cast<float>(disc) / 16.0f;
            pixels[static_cast<std::size_t>(y * n + x)] = colour;
        }
    picture->SetPixels(pixels);
    return picture;
}

// The competition's picture takes the place of the button's cup glyph while it is shown.
class GlyphStandIn : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> glyph;
    // Tied to the picture's own activation, so whoever shows or hides the picture need not know
    // about the glyph. The null test covers a glyph that is not set.
    void OnActivated() override {
        if (glyph) glyph->SetActive(false);
    }
    void OnDeactivated() override {
        if (glyph) glyph->SetActive(true);
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(glyph); }
};

} // namespace

// The path is the theme prefix plus the bare name that BuildCompetitionPicture passes to SetFile,
// so the two have to change together.
void RegisterCompetitionBadge() {
    engine::Resources::RegisterAsset("theme1/HD/competition_badge", [] { return CompetitionBadge(); });
}

UITextureDynamic* BuildCompetitionPicture(engine::GameObject* button) {
    engine::Transform* icon = button->transform()->Find("Icon");
    // Takes the glyph's x so the picture appears in its place, but keeps y at 0, the button's
    // middle. A button without an Icon gets the picture at its centre.
    auto* go = theme::Node(button, "competitionImage", {icon ? icon->localPosition().x : 0.0f, 0.0f});
    go->transform()->SetLocalScale(engine::Vector3(kBadgeSize, kBadgeSize, 1.0f));
    go->AddComponent<engine::UITexture>()->SetDepth(4);
    auto* picture = go->AddComponent<UITextureDynamic>();
    picture->SetFile("competition_badge");
    // Shown once the competition service answers; the cup glyph stands in until then.
    go->SetActive(false);
    // Added after the node is switched off, so the glyph is not hidden while the button is being
    // built. Without an Icon there is nothing to swap and the component is left out.
    if (icon) go->AddComponent<GlyphStandIn>()->glyph = icon->gameObject();
    return picture;
}

} // namespace content
