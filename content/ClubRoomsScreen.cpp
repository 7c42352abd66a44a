/*
 * Builds the club screen as a template, registers it with an entry button in the garage, and
 * supplies the club invite list and request badge used on other screens. BuildScreen puts ClubGUI
 * on the root, then CreateOrJoin and MyClubPage add the pages and store their components and
 * widgets in its fields and in each other's. Buttons are tied to behaviour by target object and
 * message name, so a name here has to match its handler there. Lists get their rows up front, one
 * more than is visible, and small late-frame components keep hints and tabs in step with what is
 * shown.
 */
#include "content/ClubRoomsScreen.h"

#include <string>

#include "content/ClubScreens.h"
#include "content/GarageInterface.h"
#include "content/HudContent.h"
#include "core/ZDUtiles.h"
#include "content/ui/BackAfterClick.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Vector4.h"
#include "engine/render/Material.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/JoinedPlayersGUI.h"
#include "multiplayer/PhotonHostIcon.h"
#include "race_view/hud/ButtonMessageParam.h"
#include "social/ClubDialogs.h"
#include "social/ClubGUI.h"
#include "social/ClubItem.h"
#include "social/ClubListGUI.h"
#include "social/ClubMemberRooms.h"
#include "social/ClubMineGUI.h"
#include "social/ClubPlayGUI.h"
#include "social/ClubRoomsScroll.h"
#include "social/InviteItem.h"
#include "social/MemberItem.h"
#include "social/RequestItem.h"
#include "social/RequestPage.h"
#include "social/ShowClubRequestsCount.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"
#include "ui/UIRadioButton3.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace rooms_screen {
namespace {

using namespace theme::names;

// The screen draws in its own depth band over the garage's screens.
constexpr float kRoomsDepth = 22.0f;
// Handed to LiftWidgets at the end of BuildScreen; the depths written in the builders, such as 4
// or 6, only order the widgets among themselves.
constexpr int kRoomsWidgets = 120;
constexpr const char* kTemplate = "ClubScreen";

// The size is given as the node's scale, so nothing should be parented to a face: a child of a 64
// by 64 one would be drawn 64 times too large.
engine::UITexture* Face(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    auto* go = theme::Node(parent, name, pos);
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    auto* texture = go->AddComponent<engine::UITexture>();
    texture->SetDepth(5);
    texture->SetMaterial(engine::Resources::Load<engine::Material>("theme1/HD/Profile1"));
    return texture;
}

// A list window of rows cell high under a clipping panel; row 0 is the spare above it.
BetterList* List(GameObject* parent, const std::string& name, Vector2 at, Vector2 cell, int rows, GameObject* owner) {
    BetterList* list = theme::ClippedList(parent, name, at, cell, rows, owner);
    // Starts at zero, so an EmptyHint bound to the list treats it as empty until it is filled.
    list->count = 0;
    return list;
}

// Rows run downwards from the top of the window, centred on the list. With 6 rows of 54, row 1
// sits at 162 - 27 = 135, row 6 at -135, and the spare row 0 at 189, just above the window.
// Callers therefore loop from 0 up to and including the row count.
GameObject* Row(BetterList* list, const std::string& name, int row, Vector2 cell) {
    const float top = cell.y * static_cast<float>(list->rowsCount) * 0.5f - cell.y * 0.5f;
    auto* go = theme::Node(list->gameObject(), name + std::to_string(row), {0.0f, top - cell.y * static_cast<float>(row - 1)});
    // Six units lower than the cell, which leaves a gap between neighbouring stripes.
    theme::Picture(go, "Stripe", theme::Sprites::kPanel, {}, {cell.x, cell.y - 6.0f},
                   row % 2 == 0 ? Colours::kPanelLight : Colours::kPanel, 2);
    return go;
}

// A tab of a radio group: the group object gets the button in its message.
UIRadioButton3* Tab(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, float width,
                    GameObject* group, const std::string& message, int order, const std::string& glyph) {
    auto* go = theme::Button(parent, name, key, pos, {width, 52.0f}, 4, theme::ButtonStyle::Secondary, glyph);
    // The place in the keyboard order is set after the button is made, and is counted within the
    // screen's own numbering.
    go->GetComponent<engine::UIKeyNavigation>()->order = order;
    auto* line = theme::Node(go, "Selected", {0.0f, -37.0f});
    line->transform()->SetLocalScale(Vector3(width - 16.0f, 6.0f, 1.0f));
    line->AddComponent<engine::UITexture>()->SetDepth(6);
    auto* on = line->AddComponent<UITextureDynamic>();
    on->SetFile("buycar");
    // The underline starts switched off; it is handed to the radio button as the mark of the
    // active tab.
    on->SetEnabled(false);
    auto* radio = go->AddComponent<UIRadioButton3>();
    radio->Group = group;
    radio->function = message;
    radio->icon_active = on;
    return radio;
}

// A hint stands in for an empty list, or for a panel that is hidden.
class EmptyHint : public engine::Behaviour {
public:
    engine::Ref<BetterList> list;
    engine::Ref<GameObject> panel, hint;

protected:
    // The list decides when there is one, and the panel is looked at only without a list. With
    // neither, the hint stays hidden. Running in the late frame lets it see what other components
    // changed in their ordinary frame, and SetActive is called only on a change.
    void OnLateFrame() override {
        if (!hint) return;
        const bool empty = list ? list->count == 0 : panel && !panel->activeSelf();
        if (hint->activeSelf() != empty) hint->SetActive(empty);
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(list);
        map.Remap(panel);
        map.Remap(hint);
    }
};

// The watcher goes on the parent, not on the hint: an inactive hint gets no frames and could not
// show itself again. A parent may carry several, as the play page does with one for each of its
// three lists.
void Hint(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, BetterList* list,
          GameObject* panel = nullptr) {
    auto* text = theme::Text(parent, name, key, pos, TextSize::kBody, Colours::kTextDim, 4);
    auto* hint = parent->AddComponent<EmptyHint>();
    hint->list = list;
    hint->panel = panel;
    hint->hint = text->gameObject();
}

// A row of tabs closes up when one of them is hidden (a member has no requests tab).
class TabRow : public engine::Behaviour {
public:
    float first = 0.0f, step = 0.0f;

protected:
    // Gives each visible child the next place and skips hidden ones without using up a step. With
    // first -420 and step 270 the tabs stand at -420, -150, 120 and 390; hide the second and the
    // last two move to -150 and 120. Any other child put in this node would take a place as well.
    void OnLateFrame() override {
        float x = first;
        for (int i = 0; i < transform()->childCount(); ++i) {
            auto* tab = transform()->GetChild(i);
            if (!tab->gameObject()->activeSelf()) continue;
            const Vector3 at = tab->localPosition();
            if (at.x != x) tab->SetLocalPosition(Vector3(x, at.y, at.z));
            x += step;
        }
    }
};

// A row's press picks its club on the join page.
class ClubRowPick : public engine::Behaviour {
public:
    ClubRowPick() { RegisterMessage("OnClick", &ClubRowPick::Pick); }
    ClubRowPick(const ClubRowPick&) = default;
    // Finds the join page by walking up from the row, so the row needs no reference to it; in a
    // list outside a ClubJoinGUI the press does nothing.
    void Pick() {
        if (auto* page = gameObject()->GetComponentInParent<ClubJoinGUI>()) page->ClubItemClicked(gameObject());
    }
};

// ---- create or join

constexpr Vector2 kClubCell{700.0f, 54.0f};
constexpr int kClubRows = 6;

// The x offsets count from the row's left edge. The fitted widths keep the columns apart: the name
// starts at 104 and may take 300, ending at 404 before the leader at 420.
void ClubRow(BetterList* list, int row, bool pickable, int order) {
    auto* go = Row(list, "ClubItem", row, kClubCell);
    auto* item = go->AddComponent<ClubItem>();
    const float left = -kClubCell.x * 0.5f;
    item->rank = ClubValue(go, "rank", {left + 30.0f, 0.0f}, TextSize::kBody, Colours::kAccent, Pivot::Center);
    item->flag = theme::DynamicPicture(go, "flag", "flags/flag_ZD", {left + 76.0f, 0.0f}, {30.0f, 20.0f}, 6);
    item->name = ClubValue(go, "name", {left + 104.0f, 0.0f}, TextSize::kBody, Colours::kText);
    theme::FitLabel(*item->name, 300.0f);
    item->leader = ClubValue(go, "leader", {left + 420.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim);
    theme::FitLabel(*item->leader, 180.0f);
    item->members = ClubValue(go, "members", {left + 650.0f, 0.0f}, TextSize::kBody, Colours::kText, Pivot::Center);
    if (pickable) {
        // Keyboard places follow the rows: with order 20, rows 0 to 6 take 20 to 26.
        theme::MakePressable(go, {kClubCell.x, kClubCell.y - 6.0f}, order + row);
        go->AddComponent<ClubRowPick>();
    }
}

// Returns the page node and passes the component out through the reference, so that CreateOrJoin
// can store it both in the tab group and in ClubGUI.
GameObject* CreatePage(GameObject* parent, ClubCreateGUI*& out) {
    auto* page = theme::Node(parent, "ClubCreate");
    auto* create = out = page->AddComponent<ClubCreateGUI>();
    theme::Panel(page, "Panel", {0.0f, -60.0f}, {900.0f, 440.0f}, 1);
    const struct {
        const char* name;
        const char* key;
        int max;
    } fields[] = {{"NameInput", "club_Name", 24}, {"TitleInput", "club_Title", 40},
                  {"DescriptionInput", "club_Description", 80}, {"PasswordInput", "rooms_Password", 12}};
    // Filled in the order of the table above and read by index below, so moving a table row means
    // moving its assignment too.
    engine::UIInput* inputs[4] = {};
    for (int i = 0; i < 4; ++i) {
        const float y = 100.0f - 64.0f * static_cast<float>(i);
        theme::Text(page, std::string(fields[i].name) + "Caption", fields[i].key, {-400.0f, y}, TextSize::kBody,
                    Colours::kTextDim, 4, Pivot::Left);
        inputs[i] = ClubField(page, fields[i].name, {80.0f, y}, {500.0f, 46.0f}, fields[i].max, 10 + i);
    }
    create->nameInput = inputs[0];
    create->titleInput = inputs[1];
    create->descInput = inputs[2];
    create->passwordInput = inputs[3];
    create->passwordInput->isPassword = true;   // the club's password is not shown as typed
    // The flag and the picture are buttons: the country chooser and the gallery.
    create->countryFlag = theme::DynamicPicture(page, "countryFlag", "flags/flag_ZD", {-350.0f, -170.0f}, {48.0f, 32.0f}, 6);
    create->clubImage = Face(page, "clubImage", {-230.0f, -170.0f}, {64.0f, 64.0f});
    const struct {
        Vector2 at;
        const char* key;
        const char* message;
        Vector2 size;
    } picks[] = {{{-350.0f, -170.0f}, "rooms_Country", "SelectClubCountry", {48.0f, 32.0f}},
                 {{-230.0f, -170.0f}, "club_Picture", "SelectClubImage", {64.0f, 64.0f}}};
    for (int i = 0; i < 2; ++i) {
        // The press area is a node of its own over the picture, with the same place and size as in
        // the table. Its message goes to page, where ClubCreateGUI sits.
        auto* button = theme::Node(page, std::string(picks[i].message) + "Button", picks[i].at);
        theme::MakePressable(button, picks[i].size, 14 + i);
        auto* send = button->AddComponent<ButtonMessageParam>();
        send->target = page;
        send->functionName = picks[i].message;
        theme::Text(page, std::string(picks[i].message) + "Caption", picks[i].key,
                    picks[i].at + Vector2{0.0f, -50.0f}, TextSize::kSmall, Colours::kTextDim, 4);
    }
    create->createButton = ClubSendButton(page, "CreateClubButton", "club_Create", {180.0f, -200.0f}, {260.0f, 56.0f}, page,
                                "OnCreateClicked", 16, theme::ButtonStyle::Primary, theme::Glyphs::kCheck);
    // Has the place and size of the create button and starts hidden. ClubCreateGUI gets both
    // objects, so it can show one in place of the other.
    auto* busy = theme::Node(page, "CreateClubBusy", {180.0f, -200.0f});
    theme::Picture(busy, "Background", theme::Sprites::kButton, {}, {260.0f, 56.0f}, Colours::kDisabled, 4);
    auto* note = theme::Text(busy, "Label", "rooms_LevelNeeded", {}, TextSize::kSmall, Colours::kText, 6);
    theme::FitLabel(*note->gameObject()->GetComponent<engine::UILabel>(), 240.0f);
    create->createButtonInProgress = busy;
    busy->SetActive(false);
    // Pages are hidden once they are built, so a fresh screen shows none of them until its
    // component picks one.
    page->SetActive(false);
    return page;
}

// The list's owner and the target of the search and join messages are all page, since ClubJoinGUI
// sits there.
GameObject* JoinPage(GameObject* parent, ClubJoinGUI*& out) {
    auto* page = theme::Node(parent, "ClubJoin");
    auto* join = out = page->AddComponent<ClubJoinGUI>();
    join->searchInput = ClubField(page, "SearchInput", {-330.0f, 170.0f}, {420.0f, 46.0f}, 30, 10);
    ClubSendButton(page, "SearchButton", "club_Search", {-40.0f, 170.0f}, {140.0f, 46.0f}, page, "onInputChanged", 11,
         theme::ButtonStyle::Secondary, theme::Glyphs::kCheck);
    theme::Text(page, "CountCaption", "club_Members", {-570.0f, 120.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left)
        ->gameObject()->SetActive(false);
    join->clubCountLabel = ClubValue(page, "clubCount", {40.0f, 170.0f}, TextSize::kBody, Colours::kAccent);
    join->betterList = List(page, "ClubList", {-240.0f, -70.0f}, kClubCell, kClubRows, page);
    for (int row = 0; row <= kClubRows; ++row) ClubRow(join->betterList.get(), row, true, 20);
    auto* detail = theme::Node(page, "SelectedClub", {420.0f, -40.0f});
    theme::Panel(detail, "Panel", {}, {360.0f, 400.0f}, 1);
    join->selectedClubObject = detail;
    join->clubImage = Face(detail, "selectedClubImage", {0.0f, 120.0f}, {96.0f, 96.0f});
    join->clubCountry = theme::DynamicPicture(detail, "clubCountry", "flags/flag_ZD", {-130.0f, 150.0f}, {42.0f, 28.0f}, 6);
    join->clubNameLabel = ClubValue(detail, "selectedClubName", {0.0f, 45.0f}, TextSize::kTitle, Colours::kText, Pivot::Center);
    theme::FitLabel(*join->clubNameLabel, 320.0f);
    join->detailLabel = ClubValue(detail, "detail", {0.0f, -10.0f}, TextSize::kSmall, Colours::kTextDim, Pivot::Center);
    theme::FitLabel(*join->detailLabel, 320.0f);
    join->joinButton = ClubSendButton(detail, "RequestJoinButton", "club_Join", {0.0f, -140.0f}, {240.0f, 56.0f}, page,
                            "RequestJoinClicked", 40, theme::ButtonStyle::Primary, theme::Glyphs::kCheck);
    // Covers exactly the place of the join button, but is only a picture and a label and has no
    // message to send.
    auto* sent = theme::Node(detail, "RequestSentButton", {0.0f, -140.0f});
    theme::Picture(sent, "Background", theme::Sprites::kButton, {}, {240.0f, 56.0f}, Colours::kDisabled, 4);
    theme::Text(sent, "Label", "rooms_RequestSent", {}, TextSize::kBody, Colours::kText, 6);
    join->requestSentButton = sent;
    Hint(page, "NoClubs", "club_NoClubs", {-240.0f, 20.0f}, join->betterList.get());
    // The hint has its own node at the same place as the detail panel. It must not be a child of
    // detail, as it is meant to show while detail is hidden.
    auto* pick = theme::Node(page, "PickHint", {420.0f, -40.0f});
    Hint(pick, "PickClub", "rooms_PickClub", {}, nullptr, detail);
    page->SetActive(false);
    return page;
}

// Both tabs send the same message to node, so the handler tells them apart by the button that
// comes with it. The two page builders run before the fields are set, because they supply the
// pointers.
GameObject* CreateOrJoin(GameObject* root, ClubGUI* screen) {
    auto* node = theme::Node(root, "ClubCreateOrJoin");
    auto* gui = node->AddComponent<ClubCreateOrJoinGUI>();
    gui->CreateButton = Tab(node, "ClubCreateTab", "club_CreateClub", {-160.0f, 250.0f}, 280.0f, node, "OnButtonClicked", 1,
                            theme::Glyphs::kCheck);
    gui->JoinButton = Tab(node, "ClubJoinTab", "rooms_FindClub", {160.0f, 250.0f}, 280.0f, node, "OnButtonClicked", 2,
                          theme::Glyphs::kUsers);
    ClubSendButton(node, "ClubRulesButton", "rooms_Rules", {470.0f, 250.0f}, {180.0f, 52.0f}, node, "OnClubRules", 3,
         theme::ButtonStyle::Plain);
    ClubCreateGUI* create = nullptr;
    ClubJoinGUI* join = nullptr;
    CreatePage(node, create);
    JoinPage(node, join);
    gui->CreatePage = create;
    gui->JoinPage = join;
    screen->ClubCreate = create;
    screen->ClubJoin = join;
    screen->ClubCreateOrJoin = gui;
    node->SetActive(false);
    return node;
}

// ---- my club

constexpr Vector2 kWideCell{1100.0f, 54.0f};
constexpr int kWideRows = 6;
constexpr Vector2 kRequestCell{1100.0f, 46.0f};
constexpr int kRequestRows = 8;
constexpr const char* kGiftGlyph = "\xef\x81\xab";
constexpr const char* kUpGlyph = "\xef\x81\xb7";
constexpr const char* kDownGlyph = "\xef\x81\xb8";

// The three status dots share one spot and differ in colour, so MemberItem has to leave just one
// of them active.
void MemberRow(BetterList* list, int row) {
    auto* go = Row(list, "MemberItem", row, kWideCell);
    auto* item = go->AddComponent<MemberItem>();
    const float left = -kWideCell.x * 0.5f;
    item->meHighlighter = theme::Picture(go, "Me", theme::Sprites::kFrame, {}, {kWideCell.x, kWideCell.y - 6.0f},
                                         Colours::kAccent, 3)->gameObject();
    const char* dot = "\xef\x84\x91";
    item->statusOff = theme::Icon(go, "StatusOff", dot, {left + 30.0f, 0.0f}, TextSize::kSmall, Colours::kDisabled, 6)->gameObject();
    item->statusON = theme::Icon(go, "StatusOn", dot, {left + 30.0f, 0.0f}, TextSize::kSmall, Colours::kGood, 6)->gameObject();
    item->statusAway = theme::Icon(go, "StatusAway", dot, {left + 30.0f, 0.0f}, TextSize::kSmall, Colours::kCoin, 6)->gameObject();
    item->flag = theme::DynamicPicture(go, "flag", "flags/flag_ZD", {left + 70.0f, 0.0f}, {30.0f, 20.0f}, 6);
    item->leaderIcon = theme::Icon(go, "Leader", "\xef\x80\x85", {left + 110.0f, 0.0f}, TextSize::kBody, Colours::kCoin, 6)->gameObject();
    item->avatar = Face(go, "avatar", {left + 150.0f, 0.0f}, {40.0f, 40.0f});
    item->name = ClubValue(go, "name", {left + 185.0f, 0.0f}, TextSize::kBody, Colours::kText);
    theme::FitLabel(*item->name, 400.0f);
    item->rank = ClubValue(go, "rank", {left + 610.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim);
    item->points = ClubValue(go, "points", {left + 700.0f, 0.0f}, TextSize::kBody, Colours::kText, Pivot::Center);
    // Play in the member's room, and the owner's gift and kick.
    const int order = 20 + row * 3;
    item->playButton = ClubSendButton(go, "MemberPlay", "Play", {left + 830.0f, 0.0f}, {140.0f, 42.0f}, go, "OnPlay", order,
                            theme::ButtonStyle::Primary, theme::Glyphs::kPlay);
    item->giftButton = ClubSendButton(go, "MemberGift", "", {left + 954.0f, 0.0f}, {64.0f, 42.0f}, go, "OnGift", order + 1,
                            theme::ButtonStyle::Secondary, kGiftGlyph);
    item->kickButton = ClubSendButton(go, "MemberKick", "", {left + 1040.0f, 0.0f}, {64.0f, 42.0f}, go, "OnKick", order + 2,
                            theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    // Hidden to start with, so a row shows no action until MemberItem allows it.
    for (auto* button : {item->playButton.get(), item->giftButton.get(), item->kickButton.get()}) button->SetActive(false);
}

// Two keyboard places for each row: row 0 takes 30 and 31, row 8 takes 46 and 47. Both messages go
// to the row itself, so RequestItem knows which request is meant.
void RequestRow(BetterList* list, int row) {
    auto* go = Row(list, "RequestItem", row, kRequestCell);
    auto* item = go->AddComponent<RequestItem>();
    const float left = -kRequestCell.x * 0.5f;
    item->country = theme::DynamicPicture(go, "flag", "flags/flag_ZD", {left + 40.0f, 0.0f}, {30.0f, 20.0f}, 6);
    item->avatar = Face(go, "avatar", {left + 90.0f, 0.0f}, {36.0f, 36.0f});
    item->name = ClubValue(go, "name", {left + 125.0f, 0.0f}, TextSize::kBody, Colours::kText);
    theme::FitLabel(*item->name, 380.0f);
    theme::Text(go, "RankCaption", "club_Rank", {left + 540.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 5, Pivot::Right);
    item->rank = ClubValue(go, "rank", {left + 555.0f, 0.0f}, TextSize::kBody, Colours::kAccent);
    theme::Text(go, "LevelCaption", "rooms_Level", {left + 680.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 5, Pivot::Right);
    item->level = ClubValue(go, "level", {left + 695.0f, 0.0f}, TextSize::kBody, Colours::kText);
    ClubSendButton(go, "AcceptButton", "rooms_Accept", {left + 860.0f, 0.0f}, {150.0f, 38.0f}, go, "OnAccept", 30 + row * 2,
         theme::ButtonStyle::Primary, theme::Glyphs::kCheck);
    ClubSendButton(go, "DeclineButton", "rooms_Decline", {left + 1020.0f, 0.0f}, {150.0f, 38.0f}, go, "OnDecline", 31 + row * 2,
         theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
}

constexpr Vector2 kRoomCell{320.0f, 48.0f};
constexpr int kRoomRows = 5;
constexpr float kRoomsY = -80.0f;

// Reuses PhotonHostIcon for a plain list row; only the three labels set here are filled in by this
// builder.
void RoomCell(BetterList* list, int row) {
    auto* go = Row(list, "RoomCell", row, kRoomCell);
    auto* cell = go->AddComponent<PhotonHostIcon>();
    const float left = -kRoomCell.x * 0.5f;
    cell->pingLabel = ClubValue(go, "Row", {left + 24.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, Pivot::Center);
    cell->hostLabel = ClubValue(go, "Host", {left + 50.0f, 0.0f}, TextSize::kBody, Colours::kText);
    theme::FitLabel(*cell->hostLabel, 190.0f);
    cell->playersLabel = ClubValue(go, "Players", {left + 285.0f, 0.0f}, TextSize::kBody, Colours::kAccent, Pivot::Center);
}

// A room list's scroll bar beside it, between its up and down buttons, bound to the list.
engine::UIScrollBar* RoomsBar(GameObject* page, const std::string& name, BetterList* list, Vector2 at, int order) {
    // As tall as the visible rows, 5 * 48 = 240. The buttons are centred at 102 above and below
    // the middle and reach in to 85, while the track is 240 - 84 = 156 long and ends at 78, so
    // they do not overlap.
    const float height = kRoomCell.y * static_cast<float>(kRoomRows);
    auto* node = theme::Node(page, name + "Scroll", at);
    auto* track = theme::Picture(node, "Track", theme::Sprites::kBar, {}, {14.0f, height - 84.0f}, Colours::kPanelLight, 3);
    auto* thumb = theme::Picture(node, "Thumb", theme::Sprites::kBarFill, {}, {14.0f, height - 84.0f}, Colours::kAccent, 4);
    // Track and thumb each need a collider, or the pointer could not press or drag them.
    for (auto* part : {track, thumb}) part->gameObject()->AddComponent<engine::UIBoxCollider>();
    auto* bar = node->AddComponent<engine::UIScrollBar>();
    bar->background = track;
    bar->foreground = thumb;
    bar->direction = engine::UIScrollBar::Direction::Vertical;
    // Sits on the same node that the up and down buttons send to, so ScrollUp and ScrollDown
    // arrive here.
    auto* scroll = node->AddComponent<ClubRoomsScroll>();
    scroll->list = list;
    scroll->bar = bar;
    ClubSendButton(node, name + "Up", "", {0.0f, height * 0.5f - 18.0f}, {34.0f, 34.0f}, node, "ScrollUp", order,
         theme::ButtonStyle::Plain, kUpGlyph);
    ClubSendButton(node, name + "Down", "", {0.0f, -height * 0.5f + 18.0f}, {34.0f, 34.0f}, node, "ScrollDown", order + 1,
         theme::ButtonStyle::Plain, kDownGlyph);
    return bar;
}

// The three columns differ only in the table, which holds pointers to the ClubPlayGUI fields that
// each one fills. The message strings are sent exactly as spelled here, so a spelling may change
// only together with its handler.
GameObject* PlayPage(GameObject* parent, GameObject* mine) {
    auto* page = theme::Node(parent, "playPage");
    auto* play = page->AddComponent<ClubPlayGUI>();
    const struct {
        const char* name;
        const char* key;
        const char* button;
        const char* message;
        engine::Ref<BetterList> ClubPlayGUI::*list;
        engine::Ref<engine::UIScrollBar> ClubPlayGUI::*bar;
    } columns[] = {{"Practice", "rooms_Practice", "CreatePracticeButton", "onCreatePracticeClicked", &ClubPlayGUI::practiceRooms,
                    &ClubPlayGUI::practiseScrollbar},
                   {"Ranked", "rooms_Ranked", "CreateRankedButton", "onCreateRankedClicked", &ClubPlayGUI::classicRooms,
                    &ClubPlayGUI::rankedScrollbar},
                   {"Challenge", "rooms_Challenge", "CreateChallengeButton", "onCreateChanllengeClicked",
                    &ClubPlayGUI::challengeRooms, &ClubPlayGUI::challengeScrollbar}};
    for (int i = 0; i < 3; ++i) {
        // Centres 375 apart with panels 370 wide leave a gap of 5: -375, 0 and 375.
        const float x = -375.0f + 375.0f * static_cast<float>(i);
        const auto& c = columns[i];
        theme::Panel(page, std::string(c.name) + "Panel", {x, -107.0f}, {370.0f, 390.0f}, 1);
        theme::Text(page, std::string(c.name) + "Heading", c.key, {x, 62.0f}, TextSize::kBody, Colours::kText, 4);
        auto* list = List(page, std::string(c.name) + "Rooms", {x - 18.0f, kRoomsY}, kRoomCell, kRoomRows, page);
        for (int row = 0; row <= kRoomRows; ++row) RoomCell(list, row);
        // The dot binds tighter than ->*, so c.list is read first and then names the field of play
        // to set.
        play->*c.list = list;
        play->*c.bar = RoomsBar(page, c.name, list, {x + 163.0f, kRoomsY}, 40 + i * 2);
        Hint(page, std::string(c.name) + "None", "rooms_NoRooms", {x - 18.0f, kRoomsY}, list);
        // Sent to mine, not to this page: the room creation handlers are looked for on the club
        // node.
        ClubSendButton(page, c.button, "rooms_Create", {x, -250.0f}, {240.0f, 50.0f}, mine, c.message, 30 + i,
             theme::ButtonStyle::Primary, theme::Glyphs::kPlay);
    }
    page->SetActive(false);
    return page;
}

// A count badge at the corner of a button.
void Badge(GameObject* button, Vector2 at, const std::string& name = "RequestsBadge") {
    // The counting component sits on the holder and switches only the notif child, because a
    // component on the hidden child itself would get no frames to show it again.
    auto* holder = theme::Node(button, name, at);
    auto* notif = theme::Node(holder, "notif");
    theme::Picture(notif, "Dot", theme::Sprites::kButton, {}, {34.0f, 30.0f}, Colours::kBad, 7);
    theme::Literal(notif, "notif_label", "", {}, TextSize::kSmall, Colours::kText, 8);
    notif->SetActive(false);
    holder->AddComponent<ShowClubRequestsCount>()->notif = notif;
}

// Each sub-page is built, stored in ClubMineGUI and hidden. The node is hidden last, so the whole
// page stays dark until ClubGUI opens it.
GameObject* MyClubPage(GameObject* root, ClubGUI* screen) {
    auto* node = theme::Node(root, "ClubMine");
    auto* mine = node->AddComponent<ClubMineGUI>();
    screen->ClubMine = mine;
    theme::Panel(node, "Header", {0.0f, 232.0f}, {1160.0f, 100.0f}, 1);
    mine->clubImage = Face(node, "clubImage", {-530.0f, 232.0f}, {80.0f, 80.0f});
    mine->clubFlag = theme::DynamicPicture(node, "clubFlag", "flags/flag_ZD", {-450.0f, 256.0f}, {42.0f, 28.0f}, 6);
    mine->clubName = ClubValue(node, "clubName", {-415.0f, 256.0f}, TextSize::kTitle, Colours::kText);
    theme::FitLabel(*mine->clubName, 520.0f);
    theme::Text(node, "RankCaption", "club_Rank", {-450.0f, 208.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    mine->clubRank = ClubValue(node, "clubRank", {-360.0f, 208.0f}, TextSize::kBody, Colours::kAccent);
    mine->clubDetail = ClubValue(node, "clubDetail", {-300.0f, 208.0f}, TextSize::kSmall, Colours::kTextDim);
    theme::FitLabel(*mine->clubDetail, 560.0f);
    ClubSendButton(node, "LeaveClubButton", "club_Leave", {480.0f, 232.0f}, {180.0f, 52.0f}, node, "onLeaveClubClicked", 9,
         theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);

    auto* tabs = theme::Node(node, "Tabs", {0.0f, 140.0f});
    auto* row = tabs->AddComponent<TabRow>();
    // The same start and step as the tab positions below, so with all four tabs visible TabRow
    // moves nothing. Change both together.
    row->first = -420.0f;
    row->step = 270.0f;
    mine->homeButton = Tab(tabs, "HomeTab", "rooms_Home", {-420.0f, 0.0f}, 250.0f, node, "onHomeClicked", 1, theme::Glyphs::kHome);
    mine->requestButton = Tab(tabs, "RequestsTab", "rooms_Requests", {-150.0f, 0.0f}, 250.0f, node, "onRequestClicked", 2,
                              theme::Glyphs::kUsers);
    Badge(mine->requestButton->gameObject(), {118.0f, 22.0f});
    Tab(tabs, "PlayTab", "Play", {120.0f, 0.0f}, 250.0f, node, "onPlayClicked", 3, theme::Glyphs::kPlay);
    Tab(tabs, "ClubListTab", "rooms_ClubList", {390.0f, 0.0f}, 250.0f, node, "onLeaderboardClicked", 4,
        theme::Glyphs::kTrophy);
    // Tabs call the page without their button: the group sends "on...Clicked" with the button.

    auto* home = theme::Node(node, "homePage");
    mine->homePage = home;
    theme::Text(home, "MembersHeading", "club_Members", {-550.0f, 85.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    // The owner is node here, where ClubMineGUI sits. The request and leaderboard lists name their
    // own page nodes instead, because RequestPage and ClubListGUI sit on those.
    mine->members_betterList = List(home, "MembersList", {0.0f, -105.0f}, kWideCell, kWideRows, node);
    for (int row = 0; row <= kWideRows; ++row) MemberRow(mine->members_betterList.get(), row);
    node->AddComponent<ClubMemberRooms>()->page = node;   // while my club is shown
    home->SetActive(false);

    auto* requests = theme::Node(node, "requestPage");
    mine->requestPage = requests;
    auto* page = requests->AddComponent<RequestPage>();
    page->betterList = List(requests, "RequestList", {0.0f, -105.0f}, kRequestCell, kRequestRows, requests);
    for (int row = 0; row <= kRequestRows; ++row) RequestRow(page->betterList.get(), row);
    Hint(requests, "NoRequests", "rooms_NoRequests", {0.0f, -40.0f}, page->betterList.get());
    requests->SetActive(false);

    mine->playPage = PlayPage(node, node);

    auto* board = theme::Node(node, "leaderboardPage");
    mine->leaderboardPage = board;
    auto* list = board->AddComponent<ClubListGUI>();
    list->clubsBetterList = List(board, "AllClubs", {0.0f, -105.0f}, kClubCell, kWideRows, board);
    // These rows are for reading only: without a press area the order argument is not used.
    for (int row = 0; row <= kWideRows; ++row) ClubRow(list->clubsBetterList.get(), row, false, 0);
    board->SetActive(false);
    node->SetActive(false);
    return node;
}

GameObject* BuildScreen() {
    auto* root = theme::UiRoot(kTemplate, kRoomsDepth, true);
    theme::Backdrop(root, Colours::kBackground, 0);
    theme::Icon(root, "titleIcon", theme::Glyphs::kUsers, {-600.0f, 320.0f}, TextSize::kTitle, Colours::kAccent, 4);
    theme::Text(root, "title", "rooms_Entry", {-560.0f, 320.0f}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);
    auto* close = theme::Button(root, "CloseClubRooms", "", {600.0f, 320.0f}, {52.0f, 52.0f}, 4, theme::ButtonStyle::Plain);
    theme::Icon(close, "Cross", theme::Glyphs::kTimes, {}, TextSize::kBody, Colours::kText, 6);
    close->GetComponent<engine::UIKeyNavigation>()->order = 200;
    close->AddComponent<theme::BackAfterClick>();
    // Must be on the root before the two builders run, since they write their results into its
    // fields.
    auto* screen = root->AddComponent<ClubGUI>();
    CreateOrJoin(root, screen);
    MyClubPage(root, screen);
    // Comes last because it works on the finished tree; widgets added later would miss the lift.
    theme::LiftWidgets(root, kRoomsWidgets);
    return root;
}

// ---- the room players screen's invite rows

constexpr Vector2 kInviteCell{520.0f, 42.0f};
constexpr int kInviteRows = 2;

// The row's widgets use plain depths here, and BuildInviteList lifts the whole list afterwards.
void InviteRow(BetterList* list, int row, int depth) {
    auto* go = Row(list, "InviteItem", row, kInviteCell);
    auto* item = go->AddComponent<InviteItem>();
    const float left = -kInviteCell.x * 0.5f;
    item->avatar = Face(go, "avatar", {left + 24.0f, 0.0f}, {32.0f, 32.0f});
    item->flag = theme::DynamicPicture(go, "flag", "flags/flag_ZD", {left + 62.0f, 0.0f}, {27.0f, 18.0f}, 6);
    item->name = ClubValue(go, "name", {left + 84.0f, 0.0f}, TextSize::kSmall, Colours::kText);
    theme::FitLabel(*item->name, 210.0f);
    item->level = ClubValue(go, "level", {left + 320.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, Pivot::Center);
    item->online = theme::Icon(go, "online", "\xef\x84\x91", {left + 360.0f, 0.0f}, 14, Colours::kGood, 6);
    auto* invite = ClubSendButton(go, "Invite", "rooms_Invite", {left + 448.0f, 0.0f}, {130.0f, 34.0f}, go, "OnInvite", 70 + row,
                        theme::ButtonStyle::Primary);
    item->inviteButton = invite;
    (void)depth;
}

} // namespace
} // namespace rooms_screen

// Does nothing when the garage row or its entry is not there, or when the badge is already in
// place, so repeated calls add no second one. The check relies on the badge's own name, which is
// why Badge is given one. The badge sits 22 in from the top right corner.
void DressClubRoomsEntry() {
    auto* row = GarageEntryRow();
    auto* entry = row ? ZDUtiles::findChildByName(row, "ClubRoomsButton") : nullptr;
    if (!entry || ZDUtiles::findChildByName(entry, "ClubRoomsBadge")) return;
    rooms_screen::Badge(entry, {GarageLayout::kEntryWidth * 0.5f - 22.0f, GarageLayout::kEntryHeight * 0.5f - 22.0f},
                        "ClubRoomsBadge");
    theme::LiftWidgets(ZDUtiles::findChildByName(entry, "ClubRoomsBadge"), 6);
    // The new nodes must share the entry's layer, or they could be left out by the camera that
    // draws the entry.
    SetLayerBelow(ZDUtiles::findChildByName(entry, "ClubRoomsBadge"), entry->layer());
}

// The three headers share one place above the rows, and JoinedPlayersGUI gets them all, so it can
// show the one that fits the kind of list. Only the friends header starts visible.
void BuildInviteList(GameObject* parent, JoinedPlayersGUI* screen, Vector2 at, int depth) {
    using namespace rooms_screen;
    auto* node = theme::Node(parent, "InviteList", at);
    screen->friendsHeader = theme::Text(node, "friendsHeader", "rooms_InviteFriends", {}, TextSize::kSmall, Colours::kTextDim, 4)
                                ->gameObject();
    screen->clubHeader = theme::Text(node, "clubHeader", "rooms_InviteMembers", {}, TextSize::kSmall, Colours::kTextDim, 4)
                             ->gameObject();
    screen->clubsHeader = theme::Text(node, "clubsHeader", "rooms_InviteClubs", {}, TextSize::kSmall, Colours::kTextDim, 4)
                              ->gameObject();
    screen->clubHeader->SetActive(false);
    screen->clubsHeader->SetActive(false);
    // The centre is half the window below the top edge at -22: two rows of 42 make 84, so it lies
    // at -22 - 42 = -64 and the window ends at -106.
    auto* list = List(node, "InviteRows", {0.0f, -22.0f - kInviteCell.y * kInviteRows * 0.5f}, kInviteCell, kInviteRows, parent);
    for (int row = 0; row <= kInviteRows; ++row) InviteRow(list, row, depth);
    screen->betterList = list;
    theme::LiftWidgets(node, depth);
}

void OpenClubRoomsScreen() {
    auto* screen = GuiManager::createGui(rooms_screen::kTemplate);
    if (!screen) return;
    // Named before it is handed to SetGui, so it is already known as kClubScreen when it becomes
    // the current one.
    screen->SetName(club_dialogs::kClubScreen);
    GuiManager::SetGui(screen, "");
}

// Must run before OpenClubRoomsScreen, which asks for the template by the same name. The entry's
// name, "ClubRoomsButton", is also what DressClubRoomsEntry searches for, so the two have to
// change together.
void RegisterClubRoomsScreen() {
    engine::Resources::RegisterTemplate(rooms_screen::kTemplate, [] { return rooms_screen::BuildScreen(); });
    GarageEntries::Add("ClubRoomsButton", theme::Glyphs::kFlag, "rooms_Entry", [] { OpenClubRoomsScreen(); });
}

} // namespace content
