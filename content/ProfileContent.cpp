/*
 * Assembles the garage's profile button, the profile page and the avatar service from theme pieces
 * and engine components. The builders place nodes at fixed layout positions and hand the labels,
 * bars and pictures they make to LoadProfilePage, ProfilePage and StatsView through reference
 * fields; buttons reach their handlers by function name. The page is registered as a build
 * function under LoadProfilePage::kPage. Its statistics rows live on a separate layer with a
 * second camera, which must be made after the page's own camera and which a gate switches off
 * while something covers the page.
 */
#include "content/ProfileContent.h"

#include <memory>
#include <string>
#include <vector>

#include "content/HudContent.h"
#include "content/ui/Theme.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "garage/GarageName.h"
#include "menus/LanguageButton.h"
#include "profile/AvatarManager.h"
#include "profile/LoadProfilePage.h"
#include "profile/ProfileNameEntry.h"
#include "profile/ProfilePage.h"
#include "profile/UserInfo.h"
#include "profile/ReturnRewardPages.h"
#include "profile/StatsView.h"
#include "race_view/hud/progressBarGUI.h"
#include "ui/ChangeLanguageButton.h"
#include "ui/CloseWhenClicked.h"
#include "ui/CreditScrollUp.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace content {
// A named namespace: other files of the unity batch keep their own file-local names.
namespace profile_screens {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;
using Pivot = engine::UIWidget::Pivot;

const Color kGold{1.0f, 0.78f, 0.2f, 1.0f};
const Color kSilver{0.78f, 0.8f, 0.84f, 1.0f};
const Color kBronze{0.8f, 0.5f, 0.25f, 1.0f};
// Serves both as the cells' first tint and as the bar's dcolors entry, so an empty bar looks the
// same before and after the component colours it.
const Color kBarEmpty{0.25f, 0.28f, 0.36f, 1.0f};

// ---- shared pieces

// A picture widget named name showing a texture, size pixels.
engine::UITexture* PictureWidget(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, int depth) {
    // The size is carried by the node's scale, so anything parented under this node would be
    // stretched with it. Add components to it, or put children beside it.
    auto* go = theme::Node(parent, name, pos);
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    auto* widget = go->AddComponent<engine::UITexture>();
    widget->SetDepth(depth);
    return widget;
}

// A dynamic label (literal text, the theme's Latin font) for values the page sets.
UILabelDynamic* ValueLabel(GameObject* parent, const std::string& name, Vector2 pos, int size, Color colour, int depth,
                           Pivot pivot) {
    // Pivot and colour go to the label and again to the dynamic component, which has settings of
    // its own; the two must agree.
    engine::UILabel* label = theme::Literal(parent, name, "", pos, size, colour, depth, pivot);
    auto* text = label->gameObject()->AddComponent<UILabelDynamic>();
    text->pivot = pivot;
    text->SetColor(colour);
    return text;
}

// A segmented bar: count cells of width cell, the fill from the left; an "icon" glyph before it.
progressBarGUI* Bar(GameObject* parent, const std::string& name, Vector2 pos, int count, Vector2 cell, int depth,
                    const std::string& glyph = "") {
    auto* go = theme::Node(parent, name, pos);
    // Each cell takes its width plus a 1 pixel gap, and pos is the bar's left end. Cells 5 wide
    // have their centres at 3, 9, 15 and so on, and six of them fill 36 pixels.
    for (int i = 0; i < count; ++i)
        theme::Picture(go, "cell" + std::to_string(i), theme::Sprites::kWhite,
                       {(static_cast<float>(i) + 0.5f) * (cell.x + 1.0f), 0.0f}, cell, kBarEmpty, depth);
    auto* bar = go->AddComponent<progressBarGUI>();
    bar->colors = {Colours::kGood};
    bar->dcolors = {kBarEmpty};
    bar->smoothColoring = false;
    bar->progress = 0;
    if (!glyph.empty()) theme::Icon(go, "icon", glyph, {-10.0f, 0.0f}, 14, Colours::kTextDim, depth + 1);
    return bar;
}

// A medal: a coloured disc and its count at the right.
engine::UILabel* Medal(GameObject* parent, const std::string& name, Vector2 pos, Color tint, float disc, int size,
                       int depth, GameObject** picture = nullptr) {
    // The count starts 6 pixels right of the disc's edge: a disc of 14 at x -30 puts the label's
    // left end at -17. The disc's object is handed out only when the caller passes picture.
    auto* sprite = theme::Picture(parent, name + "Texture", theme::Sprites::kButton, pos, {disc, disc}, tint, depth);
    if (picture) *picture = sprite->gameObject();
    return theme::Literal(parent, name + "Label", "0", {pos.x + disc * 0.5f + 6.0f, pos.y}, size, Colours::kText, depth,
                          Pivot::Left);
}

// The handler is named by text, so the compiler does not catch a renamed method. The target must
// be the object that carries the component with that handler.
engine::UIButtonMessage* SendsTo(GameObject* button, GameObject* target, const std::string& functionName) {
    auto* message = button->AddComponent<engine::UIButtonMessage>();
    message->target = target;
    message->functionName = functionName;
    return message;
}

// Gives the button two states, each entered by the trigger of the same name. States, triggers and
// transitions are matched by these strings, so a rename has to be made in all three lists. Every
// call makes a new controller, so buttons do not share one.
engine::Animator* ProfileButtonAnimator(GameObject* button) {
    auto controller = std::make_shared<engine::RuntimeAnimatorController>();
    controller->states = {{"Forward", nullptr}, {"Reverse", nullptr}};
    controller->parameters = {{"Reverse", engine::AnimatorControllerParameterType::Trigger},
                              {"Forward", engine::AnimatorControllerParameterType::Trigger}};
    controller->transitions = {{"", "Reverse", {{engine::AnimatorConditionMode::If, "Reverse"}}},
                               {"", "Forward", {{engine::AnimatorConditionMode::If, "Forward"}}}};
    auto* animator = button->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    return animator;
}

// Starts the name checker's delayed naming while the player has no name yet.
class ProfileNewPlayerNaming : public engine::Behaviour {
protected:
    // Runs once, since it disables itself before anything else. Waiting for the first frame
    // instead of acting at build time lets the checker's own enabled state decide whether naming
    // is still wanted.
    void OnFrame() override {
        SetEnabled(false);
        auto* checker = GetComponent<EnterNameChecker>();
        if (checker && checker->enabled()) checker->StartRoutine("checking");
    }
};

// The statistics draw with a camera of their own after the page: while a screen or dialog is
// over the page, that camera rests so the rows never show through what covers them.
class ProfileStatsCameraGate : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> page;

    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(page); }

protected:
    // Decides afresh each late frame: the camera is on only if the top screen's object is this
    // page and no dialog is showing. An empty screen stack gives no top and so switches it off.
    // The gate can turn the camera back on because it disables only the camera, not its own
    // object.
    void OnLateFrame() override {
        auto* camera = GetComponent<engine::Camera>();
        if (!camera) return;
        auto top = GuiManager::peek_gui("");
        // A dialog already marked for destruction no longer counts, so the rows return without
        // waiting for it to disappear.
        const bool dialog = GuiManager::lastMsg && GuiManager::lastMsg->activeInHierarchy() && !GuiManager::lastMsg->destroyPending();
        const bool onTop = top && top->guiObj.get() == page.get() && !dialog;
        if (camera->enabled() != onTop) camera->SetEnabled(onTop);
    }
};

// ---- the garage's profile button

constexpr Vector2 kCardPos{-285.0f, 172.0f}, kCardSize{250.0f, 92.0f};
constexpr int kCardOrder = 9;   // with the top bar's buttons

void BuildProfileButton(GameObject* top) {
    auto* button = theme::Button(top, "profileButton", "", kCardPos, kCardSize, 2, theme::ButtonStyle::Secondary);
    button->GetComponent<engine::UIKeyNavigation>()->order = kCardOrder;
    ProfileButtonAnimator(button);
    auto* load = button->AddComponent<LoadProfilePage>();
    // The frame is 76 square and the picture over it 72, which leaves a 2 pixel border.
    theme::Picture(button, "avatarFrame", theme::Sprites::kWhite, {-84.0f, 0.0f}, {76.0f, 76.0f}, Colours::kPanel, 4);
    load->AvatarImage = PictureWidget(button, "avatar", {-84.0f, 0.0f}, {72.0f, 72.0f}, 5);
    auto* name = theme::Literal(button, "GarageName", "", {-38.0f, 26.0f}, TextSize::kSmall, Colours::kText, 6, Pivot::Left);
    // From x -38 a width of 158 reaches 120, just inside the button's right edge at 125.
    theme::FitLabel(*name, 158.0f);
    name->gameObject()->AddComponent<GarageName>()->garageName = name;
    load->goldMedal = Medal(button, "gold", {-30.0f, 0.0f}, kGold, 14.0f, 16, 6);
    load->silverMedal = Medal(button, "silver", {20.0f, 0.0f}, kSilver, 14.0f, 16, 6);
    load->bronzeMedal = Medal(button, "bronze", {70.0f, 0.0f}, kBronze, 14.0f, 16, 6);
    // Six cells with their gaps are 36 wide and the bars start 54 apart, which leaves 18 pixels
    // for the next bar's icon. The first bar runs from -24 to 12, the second icon is centred at 20
    // and the second bar starts at 30. A wider cell or a higher count would run into that icon.
    const Vector2 cell{5.0f, 8.0f};
    load->dailyReturn = Bar(button, "dailyReturn", {-24.0f, -26.0f}, 6, cell, 6, theme::Glyphs::kClock);
    load->videoWatched = Bar(button, "videoWatched", {30.0f, -26.0f}, 6, cell, 6, theme::Glyphs::kVideo);
    load->weeklyReturn = Bar(button, "weeklyReturn", {84.0f, -26.0f}, 6, cell, 6, theme::Glyphs::kCheck);
}

// ---- the profile page

// The page draws after the garage's cameras (made before it at this depth) and before the
// screens and choosers opened over it, whose cameras are made later or draw deeper.
constexpr float kPageDepth = 10.0f;
constexpr int kStatsLayer = 26;           // the scrolling statistics, drawn by their own camera
constexpr float kStatsCameraDepth = kPageDepth;   // made after the page's camera: drawn after it
constexpr Vector2 kStatsPos{300.0f, -70.0f}, kStatsSize{500.0f, 330.0f};
// Sixteen rows at this step are 640 pixels tall against a window of 330, hence the scrolling
// camera.
constexpr float kRowStep = 40.0f;
constexpr float kStatsSpeed = -30.0f;      // pixels a second down the list

struct StatRow {
    const char* key;
    const char* name;   // translation key
    PlayerPrefsWrapper::DataType type;
    bool roundToDecimal;
};

// The array order is the order on screen, first row at the top. Only the FloatType rows set
// roundToDecimal, and BuildStatistics also uses that flag to give their values the accent colour.
// A new row needs no layout change, because positions are computed from the step.
constexpr StatRow kStats[] = {
    {"FootballWinCount", "profile_StatWins", PlayerPrefsWrapper::IntType, false},
    {"FootballLoseCount", "profile_StatLosses", PlayerPrefsWrapper::IntType, false},
    {"FootballDrawCount", "profile_StatDraws", PlayerPrefsWrapper::IntType, false},
    {"GoalsCount", "profile_StatGoals", PlayerPrefsWrapper::IntType, false},
    {"HotTrickCount", "profile_StatHatTricks", PlayerPrefsWrapper::IntType, false},
    {"SaveGoalCount", "profile_StatSaves", PlayerPrefsWrapper::IntType, false},
    {"LongGoalCount", "profile_StatLongGoals", PlayerPrefsWrapper::IntType, false},
    {"WallWalkPeriod", "profile_StatWallWalk", PlayerPrefsWrapper::FloatType, true},
    {"WheeliePeriod", "profile_StatWheelie", PlayerPrefsWrapper::FloatType, true},
    {"AirTimeBest", "profile_StatAirBest", PlayerPrefsWrapper::FloatType, true},
    {"AirTimeTotal", "profile_StatAirTotal", PlayerPrefsWrapper::FloatType, true},
    {"ConeEasyCount", "profile_StatCones", PlayerPrefsWrapper::IntType, false},
    {"VideoRecordedCount", "profile_StatVideos", PlayerPrefsWrapper::IntType, false},
    {"totalOnlineGamesCount", "profile_StatOnlineGames", PlayerPrefsWrapper::IntType, false},
    {"winOnlineGamesCount", "profile_StatOnlineWins", PlayerPrefsWrapper::IntType, false},
    {"profile_page_visited", "profile_StatVisits", PlayerPrefsWrapper::IntType, false},
};

GameObject* PageButton(GameObject* root, const std::string& name, const std::string& key, Vector2 pos, Vector2 size,
                       int order, const std::string& glyph = "", theme::ButtonStyle style = theme::ButtonStyle::Secondary) {
    auto* button = theme::Button(root, name, key, pos, size, 4, style, glyph);
    // The component is used without a null check, so this relies on theme::Button having added it.
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    return button;
}

void Caption(GameObject* root, const std::string& name, const std::string& key, Vector2 pos) {
    theme::Text(root, name, key, pos, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
}

void BuildIdentity(GameObject* root, ProfilePage* page) {
    auto* avatar = theme::Node(root, "Avatar", {-480.0f, 196.0f});
    theme::Picture(avatar, "avatarFrame", theme::Sprites::kWhite, {}, {116.0f, 116.0f}, Colours::kPanelLight, 2);
    auto* picture = PictureWidget(avatar, "avatar", {}, {110.0f, 110.0f}, 3);
    // Unlike the garage button's loader, this one is given no medal labels or bars.
    avatar->AddComponent<LoadProfilePage>()->onlyImageDisplay = true;
    // A new picture from the gallery: the small button on the avatar's corner.
    auto* info = avatar->AddComponent<UserInfo>();
    info->me = true;
    info->avatar = picture;
    // The frame's corner lies at 58, -58 from the avatar's centre. The button spans 24 to 64
    // across and the same downwards, so it covers the corner and sticks out by 6 pixels.
    auto* upload = PageButton(avatar, "UploadAvatarButton", "", {44.0f, -44.0f}, {40.0f, 40.0f}, 0, theme::Glyphs::kUser);
    // UserInfo sits on the avatar node, so the message goes there; the two edit buttons below send
    // to root, where ProfilePage is.
    SendsTo(upload, avatar, "OnUploadImage");
    Caption(root, "NameCaption", "profile_Name", {-400.0f, 238.0f});
    page->PlayerName = theme::Literal(root, "PlayerName", "", {-400.0f, 212.0f}, TextSize::kBody, Colours::kText, 4, Pivot::Left);
    // The name may run from -400 to -150, which keeps it 15 pixels clear of the edit button's left
    // edge at -135.
    theme::FitLabel(*page->PlayerName, 250.0f);
    SendsTo(PageButton(root, "EditNameButton", "profile_Edit", {-80.0f, 212.0f}, {110.0f, 40.0f}, 1), root, "EditPlayerName");
    Caption(root, "EmailCaption", "profile_Email", {-400.0f, 176.0f});
    page->PlayerEmail = ValueLabel(root, "PlayerEmail", {-400.0f, 150.0f}, TextSize::kBody, Colours::kText, 4, Pivot::Left);
    SendsTo(PageButton(root, "EditEmailButton", "profile_Edit", {-80.0f, 150.0f}, {110.0f, 40.0f}, 2), root, "EditPlayerEmail");
}

void BuildMedalsAndSoccer(GameObject* root, ProfilePage* page) {
    Caption(root, "MedalsCaption", "profile_Medals", {-540.0f, 96.0f});
    // One variable serves all three medals: each call to Medal overwrites it, so it must be stored
    // in the page before the next call.
    GameObject* picture = nullptr;
    page->GoldMedalLabel = Medal(root, "GoldMedal", {-330.0f, 96.0f}, kGold, 24.0f, TextSize::kBody, 4, &picture);
    page->GoldMedalTexture = picture;
    page->SilverMedalLabel = Medal(root, "SilverMedal", {-230.0f, 96.0f}, kSilver, 24.0f, TextSize::kBody, 4, &picture);
    page->SilverMedalTexture = picture;
    page->BronzeMedalLabel = Medal(root, "BronzeMedal", {-130.0f, 96.0f}, kBronze, 24.0f, TextSize::kBody, 4, &picture);
    page->BronzeMedalTexture = picture;
    // Each row points at the page's own reference field, so the loop fills the page directly. The
    // translation key also forms the names of the row's two nodes, which keeps them distinct as
    // long as the keys differ.
    const std::pair<const char*, engine::Ref<engine::UILabel>*> rows[] = {
        {"profile_GamesWon", &page->GamesWonLabel}, {"profile_WinRate", &page->WinPercentageLabel},
        {"profile_Goals", &page->GoalScoredLabel}};
    // The rows land at 52, 16 and -20, above the progress rows that start at -64.
    float y = 52.0f;
    for (const auto& [key, slot] : rows) {
        Caption(root, std::string(key) + "Caption", key, {-540.0f, y});
        *slot = theme::Literal(root, std::string(key) + "Value", "", {-140.0f, y}, TextSize::kBody, Colours::kText, 4, Pivot::Right);
        y -= 36.0f;
    }
}

// Works like the soccer rows, but each row fills two fields of the page, a bar and its text. Label
// and bar in one line of the table must belong to the same statistic, since nothing else ties them
// together.
void BuildProgress(GameObject* root, ProfilePage* page) {
    struct Row {
        const char* key;
        engine::Ref<UILabelDynamic>* label;
        engine::Ref<progressBarGUI>* bar;
    };
    const Row rows[] = {{"profile_Videos", &page->pbLabel_AdWatched, &page->pbGui_AdWatched},
                        {"profile_MonthlyDays", &page->pbLabel_MonthlyReturn, &page->pbGui_MonthlyReturn},
                        {"profile_WeeklyDays", &page->pbLabel_WeeklyReturn, &page->pbGui_WeeklyReturn}};
    float y = -64.0f;
    for (const Row& row : rows) {
        Caption(root, std::string(row.key) + "Caption", row.key, {-540.0f, y});
        *row.bar = Bar(root, std::string(row.key) + "Bar", {-330.0f, y}, 20, {8.0f, 14.0f}, 4);
        *row.label = ValueLabel(root, std::string(row.key) + "Value", {-60.0f, y}, TextSize::kSmall, Colours::kText, 4, Pivot::Right);
        y -= 40.0f;
    }
}

// The monthly and weekly loaders sit on their buttons themselves, so those need no SendsTo. The
// replay button has no such component and messages ProfilePage on root instead.
void BuildRewardButtons(GameObject* root, ProfilePage* page) {
    PageButton(root, "MonthlyRewardButton", "profile_MonthlyReward", {-440.0f, -250.0f}, {200.0f, 48.0f}, 3,
               theme::Glyphs::kTrophy)->AddComponent<LoadMonthlyCars>();
    PageButton(root, "WeeklyRewardButton", "profile_WeeklyReward", {-220.0f, -250.0f}, {200.0f, 48.0f}, 4,
               theme::Glyphs::kTrophy)->AddComponent<LoadWeeklyRewards>();
    auto* replay = PageButton(root, "FavoriteReplayButton", "", {-20.0f, -250.0f}, {160.0f, 48.0f}, 5);
    // The picture is 8 pixels smaller than the button each way, so a 4 pixel rim of the button
    // stays visible.
    PictureWidget(replay, "button", {0.0f, 0.0f}, {152.0f, 40.0f}, 6);
    SendsTo(replay, root, "ViewReplay");
    page->FavoriteReplayButton = replay;
}

void BuildLanguages(GameObject* root, ProfilePage* page) {
    Caption(root, "LanguageCaption", "profile_Language", {60.0f, 238.0f});
    auto* carousel = theme::Node(root, "Languages", {60.0f, 196.0f});
    auto* list = theme::Node(carousel, "LanguageGrid");
    auto* grid = list->AddComponent<UIGridSelected>();
    grid->name = "profileLanguage";
    const std::pair<LanguageCode, const char*> offered[] = {
        {LanguageCode::EN, "flag_en"}, {LanguageCode::AR, "flag_ar"}, {LanguageCode::ES, "flag_es"}};
    // Flags are 60 wide and 76 apart, which leaves gaps of 16. The centres fall at 36, 112 and
    // 188, so the first flag begins 6 pixels right of the carousel's origin.
    float x = 36.0f;
    int index = 0;
    for (const auto& [code, flag] : offered) {
        auto* item = theme::Node(list, std::string("Language ") + flag, {x, 0.0f});
        auto* picture = PictureWidget(item, "flag", {}, {60.0f, 40.0f}, 5)->gameObject()->AddComponent<UITextureDynamic>();
        picture->defaultFile = flag;
        picture->file = flag;
        auto* button = item->AddComponent<LanguageButton>();
        button->language = code;
        // The index counts from 0 in the order of the offered array, so flag_ar gets 1; reordering
        // the array renumbers the buttons.
        button->index = index++;
        x += 76.0f;
    }
    page->LanguageGrid = grid;
    // The flag button opens the full chooser over the page.
    auto* change = PageButton(root, "ProfileFlagButton", "", {380.0f, 196.0f}, {84.0f, 56.0f}, 6, "",
                              theme::ButtonStyle::Plain);
    auto* flag = PictureWidget(change, "flag", {}, {72.0f, 48.0f}, 6)->gameObject();
    flag->AddComponent<UITextureDynamic>();
    // The component shows the flag on the picture it sits with; the button passes the click.
    flag->AddComponent<ChangeLanguageButton>();
    SendsTo(change, flag, "OnClick");
}

// The statistics rows under a camera of their own that scrolls them.
void BuildStatistics(GameObject* root) {
    theme::Text(root, "StatisticsTitle", "profile_Statistics", {kStatsPos.x, kStatsPos.y + kStatsSize.y * 0.5f + 26.0f},
                TextSize::kBody, Colours::kText, 4);
    theme::Panel(root, "StatisticsPanel", kStatsPos, {kStatsSize.x + 16.0f, kStatsSize.y + 16.0f}, 1, Colours::kPanelLight);
    // The list's origin is the centre of the first row, half a step below the window's top edge:
    // -70 + 165 - 20 = 75. Later rows hang below it at -40, -80 and so on, down to -600.
    auto* list = theme::Node(root, "StatisticsList", {kStatsPos.x, kStatsPos.y + kStatsSize.y * 0.5f - kRowStep * 0.5f});
    auto* view = list->AddComponent<StatsView>();
    float y = 0.0f;
    for (const StatRow& stat : kStats) {
        auto* row = theme::Node(list, std::string("Stat ") + stat.key, {0.0f, y});
        // Name and value sit 16 pixels in from the window's sides, at -234 and 234, and grow
        // towards each other.
        auto* name = theme::Literal(row, "nameLabel", "", {-kStatsSize.x * 0.5f + 16.0f, 0.0f}, TextSize::kSmall,
                                    Colours::kTextDim, 4, Pivot::Left);
        auto* nameText = name->gameObject()->AddComponent<UILabelDynamic>();
        // The name is a translation key, so this label is set to localise it and has a font listed
        // for English and Arabic; the value beside it is literal text.
        nameText->type = UILabelDynamic::Type::Localization;
        nameText->fonts = {{LanguageCode::EN, "English"}, {LanguageCode::AR, "Arabic"}};
        nameText->pivot = Pivot::Left;
        nameText->SetColor(Colours::kTextDim);
        ValueLabel(row, "valueLabel", {kStatsSize.x * 0.5f - 16.0f, 0.0f}, TextSize::kSmall, Colours::kText, 4, Pivot::Right);
        StatsView::Stat entry;
        entry.key = stat.key;
        entry.name = stat.name;
        entry.type = stat.type;
        entry.roundToDecimal = stat.roundToDecimal;
        entry.col = stat.roundToDecimal ? Colours::kAccent : Colours::kText;
        entry.statObject = row;
        // The entry is copied into the list, so every field has to be set before this line.
        view->allStats.push_back(entry);
        y -= kRowStep;
    }
    // Must come after the loop so that the finished rows are moved too. A row left on the page's
    // layer would miss the statistics camera and its clipping.
    SetLayerBelow(list, kStatsLayer);
    const Vector2 layout(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* camGo = theme::Node(root, "StatisticsCamera", kStatsPos);
    // Kept inactive while the components are added and set up, so that they come to life together
    // with their settings and references in place.
    camGo->SetActive(false);
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // The window's share of the layout height is used here and again as the height of rect. With
    // equal shares the rows appear at the scale they would have under a full-screen camera of size
    // 1; changing only one of them would stretch or shrink the text.
    cam->orthographicSize = kStatsSize.y / layout.y;
    cam->nearClipPlane = -10.0f;
    cam->farClipPlane = 10.0f;
    cam->cullingMask = 1 << kStatsLayer;
    cam->depth = kStatsCameraDepth;
    // Nothing is cleared, so the panel already drawn by the page's camera stays visible behind the
    // rows.
    cam->clearFlags = engine::CameraClearFlags::Nothing;
    // Converts the window from pixels around the layout's centre to fractions from the lower left
    // corner. Its left edge is 300 - 250 = 50 pixels right of the centre and its bottom edge 70 +
    // 165 = 235 below it. The rectangle also cuts off rows that scroll past the panel.
    cam->rect = {(layout.x * 0.5f + kStatsPos.x - kStatsSize.x * 0.5f) / layout.x,
                 (layout.y * 0.5f + kStatsPos.y - kStatsSize.y * 0.5f) / layout.y, kStatsSize.x / layout.x,
                 kStatsSize.y / layout.y};
    auto* drag = camGo->AddComponent<engine::UIDraggableCamera>();
    // Takes the list itself as the bounds, so the draggable area follows the number of rows.
    drag->rootForBounds = list->transform();
    auto* scroll = camGo->AddComponent<CreditScrollUp>();
    scroll->speed = kStatsSpeed;
    scroll->SetEnabled(false);   // until the rows are filled
    view->_CreditScrollUp = scroll;
    camGo->AddComponent<ProfileStatsCameraGate>()->page = root;
    camGo->SetActive(true);
}

GameObject* BuildProfilePage() {
    auto* root = theme::UiRoot(LoadProfilePage::kPage, kPageDepth, true);
    const Vector2 size(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* shade = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, size, Colours::kBackground, 0);
    // Clicks meant for the garage under the page stop here.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(size.x, size.y, 0.0f);
    theme::Panel(root, "LeftPanel", {-300.0f, -10.0f}, {600.0f, 620.0f}, 1);
    theme::Text(root, "Title", "profile_Title", {0.0f, 318.0f}, TextSize::kTitle, Colours::kText, 4);
    // Added before the builders run, because they store their labels, bars and buttons in it.
    auto* page = root->AddComponent<ProfilePage>();
    BuildIdentity(root, page);
    BuildMedalsAndSoccer(root, page);
    BuildProgress(root, page);
    BuildRewardButtons(root, page);
    BuildLanguages(root, page);
    BuildStatistics(root);
    auto* close = PageButton(root, "ProfileCloseButton", "", {590.0f, 318.0f}, {52.0f, 52.0f}, 0, "", theme::ButtonStyle::Plain);
    theme::Icon(close, "Cross", theme::Glyphs::kTimes, {}, TextSize::kBody, Colours::kText, 6);
    // The upload button has order 0 as well, so this flag is what marks the close button as the
    // first focus.
    close->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    close->AddComponent<CloseWhenClicked>();
    return root;
}

} // namespace profile_screens

void BuildGarageProfile(engine::GameObject* top, engine::GameObject* root) {
    profile_screens::BuildProfileButton(top);
    // A new player is named in the garage.
    root->AddComponent<EnterNameChecker>()->showNameCheck = true;
    // Finds the checker with GetComponent, so both must sit on the same object.
    root->AddComponent<profile_screens::ProfileNewPlayerNaming>();
}

void BuildAvatarService() {
    // With an instance already present nothing is made, so repeated calls keep the first service.
    if (AvatarManager::Instance) return;
    // The service keeps itself across loads once it runs.
    auto* service = engine::GameObject::Create("AvatarManager")->AddComponent<AvatarManager>();
    service->defaultAvatar = engine::Resources::Load<engine::Texture2D>(LoadProfilePage::kDefaultPicture);
}

// Only the function is handed over here; no page object is built by this call.
void RegisterProfileContent() { engine::Resources::RegisterTemplate(LoadProfilePage::kPage, &profile_screens::BuildProfilePage); }

} // namespace content
