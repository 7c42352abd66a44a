/*
 * Builds the match history screen and wires the buttons that open it. An opener asks GuiManager
 * for the screen by name, and the maker registered under that same name builds the root with two
 * tabs and two pages, the player's replays and the top ones. Each page owns a clipped view, a
 * moving list and a fixed pool of seven rows, which it reaches through its items. Clicks, presses
 * and list updates travel as messages, so the function names given here must match handlers on the
 * receiving objects.
 */
#include "content/ReplayHistoryContent.h"

#include <string>

#include "content/HudContent.h"
#include "content/ui/BackAfterClick.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "replay/GameManager.h"
#include "replay/MatchHistoryGUI.h"
#include "replay/ReplayHistory.h"
#include "replay/ReplayHistoryItem.h"
#include "replay/ReplayLeaderboard.h"
#include "ui/BetterList.h"
#include "ui/BetterListDragView.h"
#include "ui/GuiManager.h"
#include "ui/UIRadioButton3.h"

namespace content {
namespace match_history {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;
using Pivot = engine::UIWidget::Pivot;

const std::string kScreen = MatchHistoryGUI::kScreen;
constexpr float kCameraDepth = 20.0f;   // above the garage's interface, as the other garage screens
constexpr int kLift = 100;
// Two rows more than fit: one waits above the view and one below, so a scrolling list has a row
// ready at either edge.
constexpr int kPooledRows = 7, kVisibleRows = 5;
// The pitch is 8 more than the height, which is the gap between rows.
constexpr float kRowW = 1080.0f, kRowH = 80.0f, kRowPitch = 88.0f;
constexpr float kViewY = -40.0f, kViewH = kRowPitch * kVisibleRows;
// The centre of the topmost visible row. The view is 440 high, so this is 220 - 44 = 176, and the
// five visible rows sit at 176, 88, 0, -88 and -176.
constexpr float kFirstRowY = kViewH * 0.5f - kRowPitch * 0.5f;
constexpr float kTop = 312.0f;
// Row columns, from the row's centre.
constexpr float kIndexX = -515.0f, kThumbX = -420.0f, kNameX = -330.0f, kTrackX = -60.0f, kDateX = 120.0f, kLengthX = 235.0f;
constexpr float kLineUp = 16.0f, kLineDown = -16.0f;
constexpr float kButtonSide = 42.0f;
// The buttons are 42 wide and 48 apart, leaving 6 between them. Play ends at 537, just inside the
// row's edge at 540. The likes use the pin's column, as top rows have no pin.
constexpr float kPlayX = 516.0f, kDeleteX = 468.0f, kPinX = 420.0f, kReplaceX = 372.0f, kLikeX = 420.0f;
const Vector2 kThumbSize{150.0f, 60.0f};
const char* kTrashGlyph = "\xef\x87\xb8";   // f1f8
const char* kSaveGlyph = "\xef\x83\x87";    // f0c7
const char* kHeartGlyph = "\xef\x80\x84";   // f004

// The screen's way in: through the interface manager, as the garage's other screens.
class OpensMatchHistory : public engine::Behaviour {
public:
    // Registered in the base constructor, so ReplaysEntry answers clicks too.
    OpensMatchHistory() { RegisterMessage("OnClick", &OpensMatchHistory::OnClick); }
    void OnClick() {
        // Does nothing while a screen exists, so repeated clicks do not ask for another.
        if (!MatchHistoryGUI::instance) GuiManager::SetGui(kScreen, "");
    }
};

// The garage's entry; a garage reached from a full replay opens the screen again.
class ReplaysEntry : public OpensMatchHistory {
protected:
    void OnStart() override {
        // An ordinary garage stops here and waits for a click.
        if (!GameManager::IsFullReplay) return;
        // The mode is set before the screen is asked for, so it already holds when the screen is
        // built.
        GameManager::SetMode("replay");
        GuiManager::SetGui(kScreen, "");
    }
};

// Starts empty, to be filled with the row's data. The left pivot makes x the text's left edge, and
// the width keeps a long text out of the next column.
engine::UILabel* Cell(GameObject* row, const char* name, float x, float y, int size, engine::Color colour, float width) {
    auto* label = theme::Literal(row, name, "", {x, y}, size, colour, 6, Pivot::Left);
    theme::FitLabel(*label, width);
    return label;
}

// The message goes to the object holding the item. Without a target it goes to the row node, which
// for history rows is the same object.
GameObject* RowButton(GameObject* row, const char* name, const char* glyph, float x, ReplayHistoryItem* target,
                      const char* function, int order, theme::ButtonStyle style = theme::ButtonStyle::Secondary) {
    // A null glyph becomes an empty one; the pin button uses this, as it draws a texture instead.
    GameObject* button = theme::Button(row, name, "", {x, 0.0f}, {kButtonSide, kButtonSide}, 6, style, glyph ? glyph : "");
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    send->target = target ? target->gameObject() : row;
    send->functionName = function;
    return button;
}

// A row's touch area is its background, below its buttons: presses and drags reach the row.
class RowTouch : public engine::Behaviour {
public:
    RowTouch() {
        RegisterMessage("OnPress", &RowTouch::OnPress);
        RegisterMessage("OnDrag", &RowTouch::OnDrag);
    }
    // The background holds the collider, but the handlers belong to the row, so the event is
    // passed up. A row without a handler is accepted silently.
    void OnPress(bool pressed) { Row()->SendMessage("OnPress", engine::Value(pressed), engine::SendMessageOptions::DontRequireReceiver); }
    void OnDrag(Vector2 delta) { Row()->SendMessage("OnDrag", engine::Value(delta), engine::SendMessageOptions::DontRequireReceiver); }

private:
    // Relies on the background being a direct child of the row; a node put between them would
    // receive the messages instead.
    GameObject* Row() { return transform()->parent()->gameObject(); }
};

// What both pages' rows show: number, thumbnail and the two lines of texts.
template <class Item>
void RowTexts(GameObject* go, Item* row, BetterList* betterList) {
    // A template, so any item type with these field names can be filled without a shared base
    // class.
    auto* background = theme::Panel(go, "RowBackground", {}, {kRowW, kRowH}, 2, Colours::kPanelLight)->gameObject();
    background->AddComponent<engine::UIBoxCollider>()->size = Vector3(kRowW, kRowH, 0.0f);
    // Sits beside RowTouch on the same collider, so one drag can both move the list and reach the
    // row.
    background->AddComponent<BetterListDragView>()->draggableCamera = betterList;
    background->AddComponent<RowTouch>();
    row->index = theme::Literal(go, "index", "", {kIndexX, 0.0f}, TextSize::kSmall, Colours::kTextDim, 6);
    auto* thumbNode = theme::Node(go, "thumb", {kThumbX, 0.0f});
    // The texture takes its size from the node's scale, so a child added here would be stretched
    // with it.
    thumbNode->transform()->SetLocalScale(Vector3(kThumbSize.x, kThumbSize.y, 1.0f));
    row->thumb = thumbNode->AddComponent<engine::UITexture>();
    row->thumb->SetDepth(5);
    // Both kinds of row start with the placeholder picture, so there is something to draw until a
    // thumbnail is set.
    row->thumb->SetMainTexture(engine::Resources::Load<engine::Texture>(ReplayHistoryItem::kNoThumbnail));
    // The widths stop short of the next column: names end at -90 before the track at -60, tracks
    // at 110 before 120, dates at 225 before 235, and lengths at 340 before the replace button's
    // edge at 351.
    row->replayName = Cell(go, "replayName", kNameX, kLineUp, TextSize::kBody, Colours::kText, 240.0f);
    row->playerName = Cell(go, "playerName", kNameX, kLineDown, TextSize::kSmall, Colours::kTextDim, 240.0f);
    row->arenaName = Cell(go, "arenaName", kTrackX, kLineUp, TextSize::kSmall, Colours::kText, 170.0f);
    row->modeLabel = Cell(go, "modeLabel", kTrackX, kLineDown, TextSize::kSmall, Colours::kTextDim, 170.0f);
    row->date = Cell(go, "date", kDateX, kLineUp, TextSize::kSmall, Colours::kText, 105.0f);
    row->time = Cell(go, "time", kDateX, kLineDown, TextSize::kSmall, Colours::kTextDim, 105.0f);
    row->period = Cell(go, "period", kLengthX, kLineUp, TextSize::kSmall, Colours::kText, 105.0f);
    row->fileSizeLabel = Cell(go, "fileSizeLabel", kLengthX, kLineDown, TextSize::kSmall, Colours::kTextDim, 105.0f);
}

// A row of the pool: pressing or dragging it scrolls the list and stills the garage camera.
GameObject* RowNode(GameObject* list, const std::string& name, int k) {
    // Row 0 starts one pitch above the view, at 264, and row 6 one below it, at -264. With a
    // height of 80, row 0 reaches down to 224, still outside the view's edge at 220.
    return theme::Node(list, name + std::to_string(k), {0.0f, kFirstRowY - kRowPitch * static_cast<float>(k - 1)});
}

void HistoryRow(GameObject* list, BetterList* betterList, ReplayHistory* page, int k) {
    GameObject* go = RowNode(list, "ReplayRow", k);
    auto* row = go->AddComponent<ReplayHistoryItem>();
    RowTexts(go, row, betterList);
    // Four numbers a row, one for each button: row 0 takes 10 to 13 and row 1 takes 14 to 17.
    // Starting at 10 keeps them after the tabs and the close button. A fifth button would need a
    // larger step.
    const int order = 10 + k * 4;
    row->pinButton = RowButton(go, "PinButton", nullptr, kPinX, row, "Pin", order);
    auto* pinIcon = theme::Node(row->pinButton.get(), "icon_save");
    pinIcon->transform()->SetLocalScale(Vector3(28.0f, 28.0f, 1.0f));
    auto* pin = pinIcon->AddComponent<engine::UITexture>();
    // Above the button's own depth of 6, so the icon is not hidden by it.
    pin->SetDepth(8);
    pin->SetMainTexture(engine::Resources::Load<engine::Texture>(ReplayHistoryItem::kPin));
    row->replaceButton = RowButton(go, "ReplaceButton", kSaveGlyph, kReplaceX, row, "Replace", order + 1);
    row->deleteButton = RowButton(go, "DeleteButton", kTrashGlyph, kDeleteX, row, "OnDelete", order + 2);
    row->playButton = RowButton(go, "PlayButton", theme::Glyphs::kPlay, kPlayX, row, "OnView", order + 3, theme::ButtonStyle::Primary);
    // Rows are added in the order of k, so the items run from the top of the list to the bottom.
    page->items.emplace_back(row);
}

void TopRow(GameObject* list, BetterList* betterList, ReplayLeaderboard* page, int k) {
    GameObject* go = RowNode(list, "TopRow", k);
    auto* row = go->AddComponent<ReplayLeaderboardItem>();
    RowTexts(go, row, betterList);
    // The heart is at 396 and the count runs from 412 to 472, which clears the play button's left
    // edge at 495.
    auto* like = theme::Node(go, "likeIcone", {kLikeX - 24.0f, 0.0f});
    theme::Icon(like, "Heart", kHeartGlyph, {}, TextSize::kSmall, Colours::kBad, 6);
    row->likeIcone = like;
    row->likesLabel = Cell(go, "likesLabel", kLikeX - 8.0f, 0.0f, TextSize::kSmall, Colours::kText, 60.0f);
    GameObject* play = theme::Button(go, "PlayButton", "", {kPlayX, 0.0f}, {kButtonSide, kButtonSide}, 6,
                                     theme::ButtonStyle::Primary, theme::Glyphs::kPlay);
    // One button a row, so the orders run from 10 to 16 without a step.
    play->GetComponent<engine::UIKeyNavigation>()->order = 10 + k;
    auto* send = play->AddComponent<engine::UIButtonMessage>();
    send->target = go;
    send->functionName = "OnView";
    row->playButton = play;
    page->items.emplace_back(row);
}

// The page's clipped view of five rows and the list of seven that moves inside it.
BetterList* ListOf(GameObject* page) {
    auto* view = theme::Node(page, "viewport", {0.0f, kViewY});
    auto* clip = view->AddComponent<engine::UIPanel>();
    clip->clipping = engine::UIPanel::Clipping::HardClip;
    // The first two values are the centre and the last two the size. The extra 8 of width leaves 4
    // on each side of a row.
    clip->clipRange = engine::Vector4(0.0f, 0.0f, kRowW + 8.0f, kViewH);
    // The list is a child of the view, so it can move while the clipping stays in place.
    auto* list = theme::Node(view, "List")->AddComponent<BetterList>();
    // The number of rows that fit, not the number in the pool.
    list->rowsCount = kVisibleRows;
    // Uses the pitch, so the gap counts as part of a cell and one step of scrolling is 88.
    list->cellSize = Vector2(kRowW, kRowPitch);
    // The list tells the page when its rows need new data, so the page component has to be on this
    // object.
    list->UpdateItemsTarget = page;
    return list;
}

ReplayHistory* BuildHistoryPage(GameObject* root) {
    GameObject* go = theme::Node(root, "MyReplays");
    auto* page = go->AddComponent<ReplayHistory>();
    // The list must exist before the rows, which are parented to it and hand it to their drag
    // areas.
    page->betterList = ListOf(go);
    for (int k = 0; k < kPooledRows; ++k) HistoryRow(page->betterList->gameObject(), page->betterList.get(), page, k);
    GameObject* empty = theme::Node(go, "Empty", {0.0f, kViewY});
    theme::Icon(empty, "EmptyIcon", theme::Glyphs::kFilm, {0.0f, 50.0f}, TextSize::kHuge, Colours::kTextDim, 4);
    theme::Text(empty, "EmptyText", "No replays yet", {0.0f, -30.0f}, TextSize::kBody, Colours::kTextDim, 4);
    // Hidden until the page finds it has nothing to list.
    empty->SetActive(false);
    page->emptyObj = empty;
    return page;
}

ReplayLeaderboard* BuildTopPage(GameObject* root) {
    GameObject* go = theme::Node(root, "TopReplays");
    // Switched off before its component and rows are added, so they do not wake until the page is
    // first shown. The other page starts active.
    go->SetActive(false);
    auto* page = go->AddComponent<ReplayLeaderboard>();
    page->betterList = ListOf(go);
    for (int k = 0; k < kPooledRows; ++k) TopRow(page->betterList->gameObject(), page->betterList.get(), page, k);
    return page;
}

UIRadioButton3* Tab(GameObject* root, const char* name, const char* key, float x, int order) {
    GameObject* go = theme::Button(root, name, key, {x, kTop}, {230.0f, 48.0f}, 4, theme::ButtonStyle::Secondary);
    go->GetComponent<engine::UIKeyNavigation>()->order = order;
    // The underline of the chosen tab: it lies 2 units below the button's lower edge and starts
    // hidden on both tabs.
    theme::Picture(go, "Chosen", theme::Sprites::kWhite, {0.0f, -28.0f}, {200.0f, 4.0f}, Colours::kAccent, 5)->gameObject()->SetActive(false);
    auto* tab = go->AddComponent<UIRadioButton3>();
    // Both tabs name the root as their group, which ties them together as one choice.
    tab->Group = root;
    tab->function = "OnTabClicked";
    return tab;
}

GameObject* BuildMatchHistory() {
    GameObject* root = theme::UiRoot(kScreen, kCameraDepth, true);
    const Vector2 screen(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* shade = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, screen, Colours::kBackground, 0);
    // Covers the whole layout at the lowest depth, so a touch that misses the controls stops here
    // instead of reaching the garage behind.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(screen.x, screen.y, 0.0f);
    theme::Icon(root, "TitleIcon", theme::Glyphs::kFilm, {-600.0f, kTop}, TextSize::kTitle, Colours::kAccent, 4);
    theme::Text(root, "Title", "Match history", {-565.0f, kTop}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);
    // Placed on the root, the object that the tabs are given as their group.
    auto* gui = root->AddComponent<MatchHistoryGUI>();
    gui->myReplayTab = Tab(root, "MyReplaysTab", "My replays", 10.0f, 1);
    // The keys start on the local tab (a Return that opened the screen must not close it).
    gui->myReplayTab->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    gui->leaderboardTab = Tab(root, "TopReplaysTab", "Top replays", 260.0f, 2);
    gui->myReplay = BuildHistoryPage(root);
    gui->replayLeaderboard = BuildTopPage(root);
    // The tabs take orders 1 and 2 and this button 3, so the keys pass along the top before
    // entering the rows.
    GameObject* close = theme::Button(root, "MatchHistoryClose", "", {590.0f, kTop}, {52.0f, 52.0f}, 4,
                                      theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    close->AddComponent<theme::BackAfterClick>();
    close->GetComponent<engine::UIKeyNavigation>()->order = 3;
    // Runs after both pages are built, so the pooled rows are lifted with the rest.
    theme::LiftWidgets(root, kLift);
    return root;
}

} // namespace
} // namespace match_history

using namespace match_history;

void WireReplaysEntry(GameObject* entry) {
    // A missing entry is ignored.
    if (entry) entry->AddComponent<ReplaysEntry>();
}

// Changes an existing button in place. If the HUD or either button is missing, nothing is touched.
void DressMatchHistoryButton(GameObject* hud) {
    engine::Transform* menu = hud ? hud->transform()->Find("Anchor - HUD Menu/MatchHistory Button") : nullptr;
    engine::Transform* camera = hud ? hud->transform()->Find("Camera Button") : nullptr;
    if (!menu || !camera) return;
    GameObject* button = menu->gameObject();
    // One place left of the camera's button, as large as it.
    const float unit = camera->lossyScale().x / std::max(1e-6f, camera->localScale().x);
    // Dividing world scale by local scale leaves the scale of the camera button's parent: 0.02
    // over 2 gives 0.01, so 40 units become 0.4 in world space. The floor in the division keeps a
    // zero local scale from dividing by zero. The shift is along world x.
    button->transform()->SetPosition(camera->position() - Vector3(unit * 40.0f, 0.0f, 0.0f));
    HudButtonLook(button, {36.0f, 28.0f});
    HudButtonGlyph(button, theme::Glyphs::kFilm);
    // The plain opener, not ReplaysEntry, so this button waits for a click and does not open the
    // screen on start.
    button->AddComponent<OpensMatchHistory>();
}

// Hands over the builder without calling it. The name is the one the openers pass to GuiManager.
void RegisterReplayHistoryContent() { engine::Resources::RegisterTemplate(MatchHistoryGUI::kScreen, &BuildMatchHistory); }

} // namespace content
