/*
 * Builds the club screen and its two popups in code and registers them as templates under names
 * the rest of the game can create. The builders lay out widgets, then store pointers to them in
 * the fields of the page components (JoinClub, CreateClub, MyClub, CreateEvent), which are left to
 * fill and switch them. Buttons carry a target object and a message name: page actions go to the
 * page's node, switches between pages to the screen's root, row actions to the row itself. Pages
 * are built inactive under one root that holds DriftClubUIHandler and ClubScreenActions.
 * Registration has to come before opening, because screens, popups and pictures are looked up by
 * name.
 */
#include "content/ClubScreens.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/GarageInterface.h"
#include "content/ui/BackAfterClick.h"
#include "content/ui/FieldMirror.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Vector4.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICheckbox.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "race_view/hud/ButtonMessageParam.h"
#include "race_view/hud/progressBarGUI.h"
#include "social/BuyEventPage.h"
#include "social/ClubDialogs.h"
#include "social/ClubItem.h"
#include "social/CreateClub.h"
#include "social/CreateEvent.h"
#include "social/DriftClubManager.h"
#include "social/DriftClubUIHandler.h"
#include "social/JoinClub.h"
#include "social/MemberItem.h"
#include "social/MyClub.h"
#include "social/ResultItem.h"
#include "social/RewardInfo.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using namespace theme::names;

// Prefix shared by the pictures registered in RegisterClubPictures and the direct loads in this
// code; both sides have to use it or the names no longer meet.
const std::string kClubTheme = "theme1/HD/";
// Popups take the larger number both here and in the widget lift below, which keeps them above the
// club screen they are opened from.
constexpr float kScreenDepth = 20.0f, kPopupDepth = 30.0f;
constexpr int kScreenWidgets = 100, kPopupWidgets = 200;
// Width of the list window and of a row's stripe alike. Column positions in the rows are offsets
// from the row's centre, so content has to stay within -556 to 556; the kick button, for example,
// is centred at 500 and ends at 532.
constexpr float kRowW = 1112.0f;
// A round dot of the icon font (presence).
constexpr const char* kDot = "\xef\x84\x91";     // f111
constexpr const char* kCrown = "\xef\x80\x85";   // f005, a star for the club's leader
constexpr const char* kGift = "\xef\x81\xab";    // f06b
constexpr const char* kSearch = "\xef\x80\x82";  // f002
constexpr const char* kUp = "\xef\x81\xb7";      // f077
constexpr const char* kDown = "\xef\x81\xb8";    // f078
constexpr const char* kInfo = "\xef\x84\xa9";    // f129
constexpr const char* kPlus = "\xef\x81\xa7";    // f067
constexpr const char* kSignOut = "\xef\x82\x8b"; // f08b

// ---- small behaviours of the screens

// A dynamic label's key shown through the theme's translated text.
class ClubKeyText : public engine::Behaviour {
protected:
    // The game changes the key on UILabelDynamic, while the translated text is drawn by ThemeText
    // on the same object. This compares the two each late frame and calls SetKey only on a
    // difference, so an unchanged label costs one comparison.
    void OnLateFrame() override {
        auto* dynamic = GetComponent<UILabelDynamic>();
        auto* text = GetComponent<ThemeText>();
        if (dynamic && text && text->key != dynamic->TextKey()) text->SetKey(dynamic->TextKey());
    }
};

// A typed field's edits reach the join page's search buttons.
class ClubSearchChanged : public engine::Behaviour {
public:
    // Messages are found by this string, not by the method's name, so it has to equal what the
    // input sends to its own object. That is why BuildJoinPage adds this component to the search
    // input's object.
    ClubSearchChanged() { RegisterMessage("OnInputChanged", &ClubSearchChanged::Changed); }
    ClubSearchChanged(const ClubSearchChanged&) = default;
    engine::Ref<JoinClub> page;
    void Changed() {
        if (page) page->OnSearchInputChanged();
    }

protected:
    // A reference to another object has to be handed to the map here; a further Ref field needs
    // its own Remap line, or it would keep pointing at the old object.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(page); }
};

// Page buttons of a list: a row up or down.
class ClubListScroll : public engine::Behaviour {
public:
    // The two names are the ones ScrollButtons gives its buttons as messages; change them in both
    // places together.
    ClubListScroll() {
        RegisterMessage("ScrollUp", &ClubListScroll::Up);
        RegisterMessage("ScrollDown", &ClubListScroll::Down);
    }
    ClubListScroll(const ClubListScroll&) = default;
    engine::Ref<BetterList> list;
    void Up() { Move(-1); }
    void Down() { Move(1); }

protected:
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(list); }

private:
    // Moves the first shown entry by one and refills the rows. With 20 entries and 7 rows the
    // index stays within 0 to 13, so the last page is still full; with 3 entries the only index is
    // 0.
    void Move(int by) {
        if (!list) return;
        // The floor of 0 matters for lists shorter than the window: std::clamp requires its lower
        // bound not to exceed the upper one.
        const int last = std::max(0, list->count - list->rowsCount);
        list->index = std::clamp(list->index + by, 0, last);
        // The count is passed back unchanged, since scrolling alters which entries are shown and
        // not how many there are. The refill also runs when the index was already at its limit.
        list->DoFilling(list->count);
    }
};

// The member rows' kick ticks show only on the owner's settings half.
class ClubTicksShown : public engine::Behaviour {
public:
    engine::Ref<MyClub> page;

protected:
    // Polls the page's flag instead of being told about a change, so rows that are refilled or
    // shown again are corrected in the next late frame. It switches the tick's object only when
    // its state differs, and leaves the tick's checked state alone.
    void OnLateFrame() override {
        if (!page) return;
        const bool shown = page->showClubSettings;
        for (auto* row : gameObject()->GetComponentsInChildren<MemberItem>(true))
            if (row->select && row->select->gameObject()->activeSelf() != shown) row->select->gameObject()->SetActive(shown);
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(page); }
};

// The club information popup: the joined club's (else the owned club's) record.
class ClubInfoFill : public engine::Behaviour {
public:
    // The position in this vector is the contract: BuildInfoPage adds the labels in caption order,
    // and OnStart writes texts[i] into values[i].
    std::vector<engine::Ref<engine::UILabel>> values;   // name, title, description, owner, members, created

protected:
    // Fills the labels once, when the popup starts; later changes to the club do not reach an open
    // popup. Without a manager, a club record or all six labels it returns early and the values
    // stay blank.
    void OnStart() override {
        auto* manager = DriftClubManager::instance();
        const DriftClubInfo* info = nullptr;
        // The joined club wins when both exist; the owned club serves an owner who is not in a
        // club at the moment.
        if (manager) info = manager->joinedClub ? manager->joinedClub.get() : manager->ownedClub.get();
        if (!info || !info->club_info || values.size() < 6) return;
        const auto& club = *info->club_info;
        // The raw text is the fallback, shown as it came when ParseMillis yields no number.
        std::string created = club.creationTime;
        // The creation time is milliseconds since the epoch, converted to ticks and moved to the
        // tick count of the epoch itself. 86,400,000 ms, for instance, is one day of ticks past
        // the epoch and shows as the date after it.
        if (const auto ms = DriftClubManager::ParseMillis(club.creationTime))
            created = engine::DateTime::FromTicks(engine::DateTime::EpochTicks + *ms * engine::DateTime::TicksPerMillisecond)
                          .ToString("yyyy-MM-dd");
        // Same order as the captions in BuildInfoPage. The loaded member list gives the count when
        // there is one, otherwise the number in the club record is used; five loaded members read
        // "5/12".
        const std::string texts[] = {club.name, club.title, club.description, club.ownerName,
                                     std::to_string(info->members ? info->members->size() : club.memberCount) + "/12",
                                     created};
        for (std::size_t i = 0; i < 6; ++i)
            if (auto* label = values[i].get()) {
                label->SetText(texts[i]);
                // The value column starts at x = -120, so 420 units end at 300, inside the 760
                // wide window whose right edge is at 380.
                theme::FitLabel(*label, 420.0f);
            }
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        for (auto& value : values) map.Remap(value);
    }
};

// ---- builders

// A translated text whose key the game sets.
UILabelDynamic* KeyText(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, int size,
                        Color colour, int depth = 6) {
    // Puts two components on one object: ThemeText draws the translation and UILabelDynamic takes
    // the keys the game sets, with ClubKeyText carrying them across. Callers get the dynamic
    // label, because that is the one to change.
    auto* text = theme::Text(parent, name, key, pos, size, colour, depth);
    auto* dynamic = text->gameObject()->AddComponent<UILabelDynamic>();
    dynamic->SetColor(colour);
    // Both components start with the same key, so the bridge has nothing to change until the game
    // sets another one.
    dynamic->SetTextKey(key);
    text->gameObject()->AddComponent<ClubKeyText>();
    return dynamic;
}

// Makes a texture widget whose size is the node's local scale. Anything parented to this node
// would be stretched by the same factors, so captions and frames belong beside it. It shows the
// stock face until its owner sets another picture.
engine::UITexture* PictureBox(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, int depth) {
    auto* go = theme::Node(parent, name, pos);
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    auto* texture = go->AddComponent<engine::UITexture>();
    texture->SetDepth(depth);
    texture->SetMainTexture(engine::Resources::Load<engine::Texture>(kClubTheme + "club_face"));
    return texture;
}

// A check box: a pressable square whose mark shows the state.
engine::UICheckbox* CheckBox(GameObject* parent, const std::string& name, Vector2 pos, float side, int order, bool checked) {
    auto* go = theme::Node(parent, name, pos);
    theme::Picture(go, "Box", theme::Sprites::kPanel, {}, {side, side}, Colours::kPanelLight, 5);
    auto* mark = theme::Picture(go, "Mark", theme::Sprites::kCheckmark, {}, {side * 0.7f, side * 0.7f}, Colours::kAccent, 7);
    // The whole square takes the press, not just the mark, which covers 70 percent of the side (28
    // of 40 units for the public check).
    theme::MakePressable(go, {side, side}, order);
    auto* box = go->AddComponent<engine::UICheckbox>();
    // The checkbox shows its state through this sprite, drawn at depth 7 over the box at depth 5.
    box->checkSprite = mark;
    box->startsChecked = checked;
    box->instantTween = true;
    return box;
}

// A list: a clipped window of rows cell high, the rows under a container the list moves.
// Row 0 is the spare above the window.
BetterList* List(GameObject* parent, const std::string& name, Vector2 at, int rows, float cell, GameObject* owner) {
    BetterList* list = theme::ClippedList(parent, name, at, {kRowW, cell}, rows, owner);
    // An empty list until the page fills it; ClubListScroll then computes 0 as its last index, so
    // scrolling stays put.
    list->count = 0;
    return list;
}

// Height of a row's centre relative to the window's centre, with row 1 as the topmost visible row.
// For 7 rows of 56, row 1 is at 168 and row 7 at -168; row 0 lands at 224 and spans 196 to 252,
// just above the window's top edge at 196.
float RowY(int row, int rows, float cell) {
    const float top = cell * static_cast<float>(rows) * 0.5f - cell * 0.5f;
    return top - cell * static_cast<float>(row - 1);
}

// Creates a numbered row under the list's own object, so that it moves with the list. The stripe
// is 6 units lower than the cell, which leaves a gap between rows, and its colour alternates with
// the row number.
GameObject* RowNode(BetterList* list, const std::string& name, int row, int rows, float cell) {
    auto* go = theme::Node(list->gameObject(), name + std::to_string(row), {0.0f, RowY(row, rows, cell)});
    theme::Picture(go, "Stripe", theme::Sprites::kPanel, {}, {kRowW, cell - 6.0f},
                   row % 2 == 0 ? Colours::kPanelLight : Colours::kPanel, 2);
    return go;
}

// Adds a small node that is both the parent of the two buttons and the target of their messages,
// so several lists can each have a scroller without their messages mixing. It uses up two
// navigation orders, order and order + 1.
void ScrollButtons(GameObject* parent, BetterList* list, Vector2 at, int order) {
    auto* scroll = theme::Node(parent, "Scroll", at);
    auto* mover = scroll->AddComponent<ClubListScroll>();
    mover->list = list;
    ClubSendButton(scroll, "ScrollUp", "", {-34.0f, 0.0f}, {56.0f, 40.0f}, scroll, "ScrollUp", order, theme::ButtonStyle::Plain, kUp);
    ClubSendButton(scroll, "ScrollDown", "", {34.0f, 0.0f}, {56.0f, 40.0f}, scroll, "ScrollDown", order + 1, theme::ButtonStyle::Plain,
         kDown);
}

// ---- the join page

constexpr int kClubRows = 7;
// Seven rows of 56 make a window 392 high. Centred at -26 it runs from 170 to -222, between the
// headings at 196 and the scroll buttons at -250; a change to rows or cell has to fit that space.
constexpr float kClubCell = 56.0f;

// Builds one reusable row and hands its widgets to ClubItem. The columns repeat the x positions of
// the headings in BuildJoinPage, so move both together.
void BuildClubRow(BetterList* list, int row) {
    auto* go = RowNode(list, "ClubItem", row, kClubRows, kClubCell);
    auto* item = go->AddComponent<ClubItem>();
    item->rank = ClubValue(go, "rank", {-530.0f, 0.0f}, TextSize::kBody, Colours::kAccent, Pivot::Center);
    item->flag = theme::DynamicPicture(go, "flag", "flags/flag_ZD", {-480.0f, 0.0f}, {30.0f, 20.0f}, 6);
    item->name = ClubValue(go, "name", {-450.0f, 0.0f}, TextSize::kBody, Colours::kText);
    item->leader = ClubValue(go, "leader", {40.0f, 0.0f}, TextSize::kBody, Colours::kTextDim);
    item->members = ClubValue(go, "members", {330.0f, 0.0f}, TextSize::kBody, Colours::kText, Pivot::Center);
    // The row itself is the target, so the message reaches the ClubItem whose button was pressed.
    // Orders run from 20 to 27 over the eight rows, clear of the scroll buttons at 60 and 61.
    ClubSendButton(go, "JoinButton", "club_Join", {480.0f, 0.0f}, {140.0f, 42.0f}, go, "OnJoinClicked", 20 + row,
         theme::ButtonStyle::Primary);
}

// Lays out the search line, headings and club list, and gives JoinClub its widgets. Search and
// reset share one place and order, as do create and my club; JoinClub holds all four so that it
// can show one of each pair.
GameObject* BuildJoinPage(GameObject* root, DriftClubUIHandler* host) {
    auto* page = theme::Node(root, "JoinClub");
    auto* join = page->AddComponent<JoinClub>();
    join->searchInput = ClubField(page, "SearchInput", {-370.0f, 250.0f}, {420.0f, 48.0f}, 30, 1);
    // Has to sit on the input's own object, where the change message arrives; the page reference
    // then carries it to JoinClub.
    join->searchInput->gameObject()->AddComponent<ClubSearchChanged>()->page = join;
    join->searchButton = ClubSendButton(page, "SearchButton", "club_Search", {-80.0f, 250.0f}, {140.0f, 48.0f}, page, "DoSearch", 2,
                              theme::ButtonStyle::Secondary, kSearch);
    join->resetButton = ClubSendButton(page, "ResetButton", "club_Reset", {-80.0f, 250.0f}, {140.0f, 48.0f}, page, "DoReset", 2,
                             theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    // Goes to the root, where ClubScreenActions answers OpenCreate; DoSearch and DoReset go to the
    // page because JoinClub handles them.
    join->createButton = ClubSendButton(page, "CreateButton", "club_CreateClub", {150.0f, 250.0f}, {240.0f, 48.0f}, root, "OpenCreate", 3,
                              theme::ButtonStyle::Primary, kPlus);
    join->myclubButton = ClubSendButton(page, "MyClubButton", "club_MyClub", {150.0f, 250.0f}, {240.0f, 48.0f}, root, "GotoMyClub", 3,
                              theme::ButtonStyle::Primary, theme::Glyphs::kHome);
    ClubSendButton(page, "ClubRewardsButton", "club_Rewards", {420.0f, 250.0f}, {240.0f, 48.0f}, root, "ShowClubRewards", 4,
         theme::ButtonStyle::Secondary, theme::Glyphs::kTrophy);
    // Headings over the rows.
    auto* heads = theme::Node(page, "Headings", {0.0f, 196.0f});
    // The x values of these four headings and their pivots match the columns in BuildClubRow:
    // centred over rank and members, left aligned over name and leader.
    theme::Text(heads, "Rank", "club_Rank", {-530.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4);
    theme::Text(heads, "Name", "club_Name", {-450.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    theme::Text(heads, "Leader", "club_Leader", {40.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    theme::Text(heads, "Members", "club_Members", {330.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4);
    join->betterList = List(page, "ClubList", {0.0f, -26.0f}, kClubRows, kClubCell, page);
    // Inclusive bound on purpose: seven visible rows plus the spare row 0 make eight nodes.
    for (int row = 0; row <= kClubRows; ++row) BuildClubRow(join->betterList.get(), row);
    join->emptyHint = theme::Text(page, "NoClubs", "club_NoClubs", {0.0f, 60.0f}, TextSize::kBody, Colours::kTextDim, 4)->gameObject();
    ScrollButtons(page, join->betterList.get(), {500.0f, -250.0f}, 60);
    // Pages start hidden; showing one is the job of DriftClubUIHandler, which gets them in
    // BuildClubScreen.
    page->SetActive(false);
    (void)host;
    return page;
}

// ---- the create page

GameObject* BuildCreatePage(GameObject* root) {
    // Holds two alternative halves, the form for a new club and the view for someone who already
    // owns one. They overlap, so both start hidden and CreateClub has to show one of them.
    auto* page = theme::Node(root, "CreateClub");
    auto* create = page->AddComponent<CreateClub>();
    theme::Panel(page, "Panel", {0.0f, -10.0f}, {820.0f, 560.0f}, 1);
    // Parented to the page and not to a half, so the same picture serves the form and the owner's
    // view.
    create->avatarImage = PictureBox(page, "avatar", {-310.0f, 190.0f}, {96.0f, 96.0f}, 4);

    auto* form = theme::Node(page, "CreateClubPage");
    create->createClubPage = form;
    theme::Text(form, "Heading", "club_CreateTitle", {-240.0f, 190.0f}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);
    // One row per text field: node name, caption key, height and the greatest number of
    // characters. The order of the rows matters, because the inputs are bound by index after the
    // loop.
    const struct {
        const char* name;
        const char* key;
        float y;
        int max;
    } fields[] = {{"NameInput", "club_Name", 90.0f, 24}, {"TitleInput", "club_Title", 20.0f, 40},
                  {"DescriptionInput", "club_Description", -50.0f, 80}};
    engine::UIInput* inputs[3] = {};
    for (int i = 0; i < 3; ++i) {
        theme::Text(form, std::string(fields[i].name) + "Caption", fields[i].key, {-360.0f, fields[i].y}, TextSize::kBody,
                    Colours::kTextDim, 4, Pivot::Left);
        // The fields take navigation orders 1 to 3, followed by the check box at 4, create at 5
        // and back at 6, so the form is walked from top to bottom with back last.
        inputs[i] = ClubField(form, fields[i].name, {70.0f, fields[i].y}, {480.0f, 48.0f}, fields[i].max, 1 + i);
    }
    // These indexes follow the table above; a field inserted in the middle of it would shift the
    // later ones onto the wrong member.
    create->nameInput = inputs[0];
    create->titleInput = inputs[1];
    create->descInput = inputs[2];
    create->isPublic = CheckBox(form, "PublicCheck", {-170.0f, -120.0f}, 40.0f, 4, true);
    theme::Text(form, "PublicCaption", "club_Public", {-130.0f, -120.0f}, TextSize::kBody, Colours::kText, 4, Pivot::Left);
    ClubSendButton(form, "CreateBackButton", "Back", {-170.0f, -230.0f}, {220.0f, 56.0f}, root, "GotoJoinClub", 6,
         theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    ClubSendButton(form, "SubmitClub", "club_Create", {170.0f, -230.0f}, {220.0f, 56.0f}, page, "OnSubmit", 5,
         theme::ButtonStyle::Primary, theme::Glyphs::kCheck);

    auto* owner = theme::Node(page, "AlreadyRegisteredPage");
    create->alreadyRegisteredPage = owner;
    theme::Text(owner, "Heading", "club_YourClub", {-240.0f, 190.0f}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);
    // No field receives this label, so the code that fills it has to find it in the tree; keep its
    // node name and its place under this half.
    auto* info = theme::Literal(owner, "Label : yourclubinfo", "", {0.0f, 30.0f}, TextSize::kTitle, Colours::kAccent, 4);
    (void)info;
    ClubSendButton(owner, "OwnerBackButton", "Back", {-260.0f, -230.0f}, {220.0f, 56.0f}, root, "GotoJoinClub", 3,
         theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    // Rejoin and info are handled by CreateClub on the page, while back goes to the root because
    // it leaves the page.
    ClubSendButton(owner, "RejoinButton", "club_Rejoin", {0.0f, -230.0f}, {220.0f, 56.0f}, page, "OnRejoin", 1,
         theme::ButtonStyle::Primary, theme::Glyphs::kRepeat);
    ClubSendButton(owner, "OwnerInfoButton", "club_Info", {260.0f, -230.0f}, {220.0f, 56.0f}, page, "ShowInfo", 2,
         theme::ButtonStyle::Secondary, kInfo);
    form->SetActive(false);
    owner->SetActive(false);
    page->SetActive(false);
    return page;
}

// ---- the my-club page

constexpr int kMemberRows = 6;
// Six rows of 56 give a window from 96 down to -240 around its centre at -72, which leaves the
// captions at 125 and the tool strip at -302 free.
constexpr float kMemberCell = 56.0f;
constexpr int kResultRows = 6;
// Six rows of 50 give a window from 40 down to -260 around -110, below the event header, which
// ends at 120.
constexpr float kResultCell = 50.0f;

// Builds a member row with the widgets for any member, owner or self. MemberItem holds the
// optional ones (highlight, dots, crown, buttons) as objects it can switch, so the same node can
// serve a different member after scrolling.
void BuildMemberRow(BetterList* list, int row) {
    auto* go = RowNode(list, "MemberItem", row, kMemberRows, kMemberCell);
    auto* item = go->AddComponent<MemberItem>();
    // The frame is exactly as large as the stripe and sits one depth above it, so it outlines the
    // row without covering its text.
    auto* frame = theme::Picture(go, "Me", theme::Sprites::kFrame, {}, {kRowW, kMemberCell - 6.0f}, Colours::kAccent, 3);
    item->meHighlighter = frame->gameObject();
    // Each row owns four consecutive orders: tick, play, gift and kick. Row 1 has 24 to 27 and row
    // 6 has 44 to 47, so a fifth control would need a wider step or it would collide with the next
    // row.
    item->select = CheckBox(go, "Select", {-525.0f, 0.0f}, 34.0f, 20 + row * 4, false);
    // The three presence dots lie on the same spot and differ only in colour, so just one should
    // be active at a time.
    item->statusOff = theme::Icon(go, "StatusOff", kDot, {-480.0f, 0.0f}, TextSize::kSmall, Colours::kDisabled, 6)->gameObject();
    item->statusON = theme::Icon(go, "StatusOn", kDot, {-480.0f, 0.0f}, TextSize::kSmall, Colours::kGood, 6)->gameObject();
    item->statusAway = theme::Icon(go, "StatusAway", kDot, {-480.0f, 0.0f}, TextSize::kSmall, Colours::kCoin, 6)->gameObject();
    item->flag = theme::DynamicPicture(go, "flag", "flags/flag_ZD", {-445.0f, 0.0f}, {30.0f, 20.0f}, 6);
    item->leaderIcon = theme::Icon(go, "Leader", kCrown, {-405.0f, 0.0f}, TextSize::kBody, Colours::kCoin, 6)->gameObject();
    item->avatar = PictureBox(go, "avatar", {-368.0f, 0.0f}, {40.0f, 40.0f}, 6);
    item->name = ClubValue(go, "name", {-335.0f, 0.0f}, TextSize::kBody, Colours::kText);
    // The name starts at -335 and may take 380 units, ending at 45, short of the rank column at
    // 60.
    theme::FitLabel(*item->name, 380.0f);
    item->rank = ClubValue(go, "rank", {60.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim);
    item->points = ClubValue(go, "points", {140.0f, 0.0f}, TextSize::kBody, Colours::kText, Pivot::Center);
    // Play, gift and kick address the row's own object, so MemberItem acts for the member it
    // currently shows.
    item->playButton = ClubSendButton(go, "PlayButton", "Play", {300.0f, 0.0f}, {120.0f, 42.0f}, go, "OnPlay", 21 + row * 4,
                            theme::ButtonStyle::Primary, theme::Glyphs::kPlay);
    item->giftButton = ClubSendButton(go, "GiftButton", "", {410.0f, 0.0f}, {64.0f, 42.0f}, go, "OnGift", 22 + row * 4,
                            theme::ButtonStyle::Secondary, kGift);
    item->kickButton = ClubSendButton(go, "KickButton", "", {500.0f, 0.0f}, {64.0f, 42.0f}, go, "OnKick", 23 + row * 4,
                            theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
}

void BuildResultRow(BetterList* list, int row) {
    auto* go = RowNode(list, "ResultItem", row, kResultRows, kResultCell);
    auto* item = go->AddComponent<ResultItem>();
    item->rank = ClubValue(go, "rank", {-520.0f, 0.0f}, TextSize::kBody, Colours::kAccent, Pivot::Center);
    item->flag = theme::DynamicPicture(go, "flag", "flags/flag_ZD", {-470.0f, 0.0f}, {30.0f, 20.0f}, 6);
    item->name = ClubValue(go, "name", {-440.0f, 0.0f}, TextSize::kBody, Colours::kText);
    item->points = ClubValue(go, "points", {500.0f, 0.0f}, TextSize::kBody, Colours::kText, Pivot::Right);
}

// Builds the club view: a header, the member list and two tool strips that replace each other.
// Messages for the club's own actions go to the page with MyClub; finding another club goes to the
// root, since that changes the page.
void BuildClubFace(GameObject* page, MyClub* club, GameObject* root) {
    auto* face = theme::Node(page, "ClubPage");
    club->clubPage = face;
    theme::Panel(face, "Header", {0.0f, 215.0f}, {1160.0f, 124.0f}, 1);
    club->clubImage = PictureBox(face, "clubImage", {-515.0f, 215.0f}, {96.0f, 96.0f}, 4);
    club->clubName = ClubValue(face, "clubName", {-450.0f, 245.0f}, TextSize::kTitle, Colours::kText);
    theme::Text(face, "RankCaption", "club_Rank", {-450.0f, 192.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    club->clubRank = ClubValue(face, "clubRank", {-370.0f, 192.0f}, TextSize::kBody, Colours::kAccent);
    theme::Text(face, "PointsCaption", "club_Points", {-300.0f, 192.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    club->clubPoints = ClubValue(face, "clubPoints", {-200.0f, 192.0f}, TextSize::kBody, Colours::kAccent);
    club->clubPin = ClubValue(face, "clubPin", {-90.0f, 192.0f}, TextSize::kBody, Colours::kCoin);
    club->eventTypeImage = theme::DynamicPicture(face, "eventTypeImage", "event", {300.0f, 215.0f}, {96.0f, 96.0f}, 4);
    auto* eventButton = ClubSendButton(face, "EventButton", "", {460.0f, 215.0f}, {200.0f, 56.0f}, page, "CreateEvent", 1,
                             theme::ButtonStyle::Primary, theme::Glyphs::kFlag);
    // The caption of this button has to change at run time, so the stock label, if the button made
    // one, is hidden and a KeyText takes its place. Left active, the two would be drawn over each
    // other.
    auto* eventLabel = eventButton->transform()->Find("Label");
    if (eventLabel) eventLabel->gameObject()->SetActive(false);
    club->eventMessage = KeyText(eventButton, "EventMessage", "Create Event", {16.0f, 0.0f}, TextSize::kSmall, Colours::kTextDark);

    // Members, with their counts.
    theme::Text(face, "MembersCaption", "club_Members", {-335.0f, 125.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    theme::Text(face, "LevelCaption", "Level", {140.0f, 125.0f}, TextSize::kSmall, Colours::kTextDim, 4);
    theme::Text(face, "TotalCaption", "club_Total", {320.0f, 125.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Right);
    club->totalMemberCount = ClubValue(face, "totalMemberCount", {330.0f, 125.0f}, TextSize::kSmall, Colours::kText);
    theme::Text(face, "OnlineCaption", "club_Online", {460.0f, 125.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Right);
    club->onlineMemberCount = ClubValue(face, "onlineMemberCount", {470.0f, 125.0f}, TextSize::kSmall, Colours::kGood);
    club->membersList = List(face, "MembersList", {0.0f, -72.0f}, kMemberRows, kMemberCell, page);
    for (int row = 0; row <= kMemberRows; ++row) BuildMemberRow(club->membersList.get(), row);
    // Goes on the list's object because it searches its children for MemberItem, and the rows are
    // parented there.
    club->membersList->gameObject()->AddComponent<ClubTicksShown>()->page = club;
    ScrollButtons(face, club->membersList.get(), {560.0f, 125.0f}, 90);

    // The home half: the owner's and the member's tools.
    auto* home = theme::Node(face, "NormalPage");
    club->normalPage = home;
    // Tools are 180 wide and most stand 195 apart, which leaves 15 between neighbours; a wider
    // tool would need new positions.
    const Vector2 tool{180.0f, 52.0f};
    // Both halves use this height, so the settings strip appears exactly where the normal tools
    // were.
    constexpr float y = -302.0f;
    auto* lock = ClubSendButton(home, "LockButton", "", {-490.0f, y}, tool, page, "ToggleLock", 100, theme::ButtonStyle::Secondary);
    club->lockImage = theme::DynamicPicture(lock, "lockImage", "btn_green", {-62.0f, 0.0f}, {30.0f, 30.0f}, 6);
    // Both captions occupy the same place on the lock button, and MyClub gets them as separate
    // objects to show the one that fits the club's state.
    club->lockLabel = theme::Text(lock, "LockLabel", "club_MakePublic", {14.0f, 0.0f}, TextSize::kSmall, Colours::kText, 6)->gameObject();
    club->unlockLabel = theme::Text(lock, "UnlockLabel", "club_MakePrivate", {14.0f, 0.0f}, TextSize::kSmall, Colours::kText, 6)->gameObject();
    club->upgradeEventButton = ClubSendButton(home, "UpgradeEventButton", "club_Upgrade", {-295.0f, y}, tool, page, "UpgradeEvent", 101,
                                    theme::ButtonStyle::Secondary, kUp);
    club->infoButton = ClubSendButton(home, "InfoButton", "club_Info", {-100.0f, y}, tool, page, "ShowInfo", 102,
                            theme::ButtonStyle::Secondary, kInfo);
    // Manage and report share one slot and one navigation order, so only one of them should be
    // visible at a time. MyClub holds both buttons for that choice.
    club->kickButton = ClubSendButton(home, "ManageButton", "club_Manage", {95.0f, y}, tool, page, "ShowClubSettings", 103,
                            theme::ButtonStyle::Secondary, theme::Glyphs::kCog);
    club->reportButton = ClubSendButton(home, "ReportButton", "club_Report", {95.0f, y}, tool, page, "DoReport", 103,
                              theme::ButtonStyle::Secondary, theme::Glyphs::kFlag);
    ClubSendButton(home, "LeaveButton", "club_Leave", {290.0f, y}, tool, page, "DoLeave", 104, theme::ButtonStyle::Secondary, kSignOut);
    ClubSendButton(home, "FindClubsButton", "club_FindClubs", {490.0f, y}, tool, root, "GotoJoinClub", 105,
         theme::ButtonStyle::Secondary, kSearch);

    // The settings half: kick the ticked members.
    auto* settings = theme::Node(face, "SettingsPage");
    club->settingsPage = settings;
    // Orders 100 and 101 repeat those of the normal half, which works because the two halves are
    // meant to be shown in turn.
    ClubSendButton(settings, "KickSelected", "club_KickSelected", {-130.0f, y}, {240.0f, 52.0f}, page, "OnMembersKick", 100,
         theme::ButtonStyle::Primary, theme::Glyphs::kTimes);
    ClubSendButton(settings, "DoneButton", "Done", {130.0f, y}, {240.0f, 52.0f}, page, "ShowClubHome", 101,
         theme::ButtonStyle::Secondary, theme::Glyphs::kCheck);
    // Only the settings half is hidden here; the club view therefore opens with its normal tools.
    settings->SetActive(false);
}

// Shared by the event view and the rewards popup. It adds three texts, a progress bar and one
// button under parent and stores the parts in info; target and closeMessage let the caller decide
// what the button does. The three texts overlap at the same place, so RewardInfo has to leave just
// one active.
void BuildRewardPanel(GameObject* parent, RewardInfo* info, GameObject* target, const std::string& closeMessage, int order) {
    theme::Panel(parent, "RewardPanel", {}, {860.0f, 300.0f}, 3);
    const struct {
        const char* name;
        const char* lines[2];
        // A pointer to member: each table row names the RewardInfo field its node goes into, so
        // one loop can fill three different fields.
        engine::Ref<GameObject> RewardInfo::*field;
    } faces[] = {{"OwnerReward", {"club_RewardOwner1", "club_RewardOwner2"}, &RewardInfo::ownerReward},
                 {"MemberReward", {"club_RewardMember1", "club_RewardMember2"}, &RewardInfo::memberReward},
                 {"DefaultReward", {"club_RewardDefault1", "club_RewardDefault2"}, &RewardInfo::defaultReward}};
    for (const auto& face : faces) {
        auto* node = theme::Node(parent, face.name, {0.0f, 60.0f});
        theme::Icon(node, "Trophy", theme::Glyphs::kTrophy, {-380.0f, 40.0f}, TextSize::kTitle, Colours::kCoin, 6);
        for (int i = 0; i < 2; ++i) {
            auto* text = theme::Text(node, std::string("Line") + std::to_string(i), face.lines[i],
                                     {-340.0f, 40.0f - 44.0f * static_cast<float>(i)}, TextSize::kBody, Colours::kText, 6,
                                     Pivot::Left);
            // The lines start at -340 and may be 720 wide, so they end at 380, within the panel's
            // right edge at 430.
            theme::FitLabel(*text->gameObject()->GetComponent<engine::UILabel>(), 720.0f);
        }
        // The dot binds tighter than ->*, so this reads as info->*(face.field) and assigns the
        // node to the field chosen by the table.
        info->*face.field = node;
    }
    // The bar: twenty segments filled left to right.
    auto* bar = theme::Node(parent, "Progress", {0.0f, -50.0f});
    // Centres run from -380 to 380 in steps of 40; with a width of 34 that leaves gaps of 6. The
    // segments are children of the bar node, beside which progressBarGUI sits.
    for (int i = 0; i < 20; ++i)
        theme::Picture(bar, "Segment" + std::to_string(i), theme::Sprites::kWhite,
                       {-380.0f + 40.0f * static_cast<float>(i), 0.0f}, {34.0f, 22.0f}, Colours::kPanelLight, 6);
    auto* progress = bar->AddComponent<progressBarGUI>();
    progress->progress = 0;
    progress->colors = {Colours::kAccent};
    // The unfilled colour equals the one the segments are built with, so an empty bar looks the
    // same before and after its first update.
    progress->dcolors = {Colours::kPanelLight};
    progress->smoothColoring = false;
    info->progress = progress;
    ClubSendButton(parent, "RewardButton", "club_SeeResults", {0.0f, -115.0f}, {260.0f, 50.0f}, target, closeMessage, order,
         theme::ButtonStyle::Primary, theme::Glyphs::kTrophy);
}

// Builds the event view: header, time left and, in one area, the results list and the reward
// panel. Both are centred at -110, so the panel starts hidden and its button asks the page for the
// leaderboard.
void BuildEventFace(GameObject* page, MyClub* club) {
    auto* face = theme::Node(page, "EventPage");
    club->eventPage = face;
    theme::Panel(face, "Header", {0.0f, 200.0f}, {1160.0f, 160.0f}, 1);
    auto* picture = theme::DynamicPicture(face, "eventImage", "event", {-470.0f, 200.0f}, {200.0f, 130.0f}, 4);
    // MyClub keeps the object here and not the picture, unlike eventTypeImage in the club view.
    club->eventImage = picture->gameObject();
    club->eventName = ClubValue(face, "eventName", {-340.0f, 240.0f}, TextSize::kTitle, Colours::kText);
    club->eventPoints = ClubValue(face, "eventPoints", {-340.0f, 192.0f}, TextSize::kBody, Colours::kAccent);
    theme::Icon(face, "Clock", theme::Glyphs::kClock, {-325.0f, 150.0f}, TextSize::kBody, Colours::kAccent, 4);
    club->eventTimeLeft = ClubValue(face, "eventTimeLeft", {-300.0f, 150.0f}, TextSize::kBody, Colours::kText);
    ClubSendButton(face, "PlayEventButton", "Play Event", {420.0f, 236.0f}, {240.0f, 52.0f}, page, "PlayEvent", 1,
         theme::ButtonStyle::Primary, theme::Glyphs::kPlay);
    ClubSendButton(face, "ClubButton", "club_MyClub", {420.0f, 168.0f}, {240.0f, 52.0f}, page, "ShowClubPage", 2,
         theme::ButtonStyle::Secondary, theme::Glyphs::kHome);
    club->resultsList = List(face, "ResultsList", {0.0f, -110.0f}, kResultRows, kResultCell, page);
    for (int row = 0; row <= kResultRows; ++row) BuildResultRow(club->resultsList.get(), row);
    auto* reward = theme::Node(face, "rewardGUI", {0.0f, -110.0f});
    club->rewardGUI = reward;
    auto* info = reward->AddComponent<RewardInfo>();
    BuildRewardPanel(reward, info, page, "ShowEventLeaderboard", 3);
    reward->SetActive(false);
    // The event view starts hidden while the club view stays active, so the page first shows the
    // club.
    face->SetActive(false);
}

// One MyClub component serves both views, so both builders write to the same object and it can
// switch between them.
GameObject* BuildMyClubPage(GameObject* root) {
    auto* page = theme::Node(root, "MyClub");
    auto* club = page->AddComponent<MyClub>();
    BuildClubFace(page, club, root);
    BuildEventFace(page, club);
    page->SetActive(false);
    return page;
}

// ---- the create-event page

GameObject* BuildTierPage(GameObject* form, GameObject* page) {
    // Tabs and reward panels are children of this node, and BuyEventPage on it answers the tab
    // messages. The buy button is different: it belongs to the whole form and reports to the page.
    auto* tiersNode = theme::Node(form, "BuyEventPage");
    auto* tiers = tiersNode->AddComponent<BuyEventPage>();
    // One row per tier, tying a tab's texts, picture and message to the two BuyEventPage fields it
    // fills through pointers to member. A new tier needs fields and a message there as well as a
    // wider layout here.
    const struct {
        const char* name;
        const char* key;
        const char* picture;
        const char* message;
        engine::Ref<GameObject> BuyEventPage::*tab;
        engine::Ref<GameObject> BuyEventPage::*reward;
        const char* lines[2];
    } tabs[] = {
        {"Free", "club_TierFree", "event", "OnFree", &BuyEventPage::free, &BuyEventPage::freeReward,
         {"club_FreeReward1", "club_FreeReward2"}},
        {"Premium", "club_TierPremium", "event_silver", "OnPremium", &BuyEventPage::premium, &BuyEventPage::premiumReward,
         {"club_PremiumReward1", "club_PremiumReward2"}},
        {"Gold", "club_TierGold", "event_gold", "OnGold", &BuyEventPage::gold, &BuyEventPage::goldReward,
         {"club_GoldReward1", "club_GoldReward2"}},
        {"Platinum", "club_TierPlatinum", "event_plat", "OnPlatinum", &BuyEventPage::platinum, &BuyEventPage::platinumReward,
         {"club_PlatinumReward1", "club_PlatinumReward2"}},
    };
    const Vector2 tabSize{250.0f, 64.0f};
    for (int i = 0; i < 4; ++i) {
        const auto& t = tabs[i];
        // Tabs stand 280 apart, at -420, -140, 140 and 420; at 250 wide they leave 30 between
        // them.
        auto* tab = theme::Node(tiersNode, t.name, {-420.0f + 280.0f * static_cast<float>(i), 150.0f});
        theme::DynamicPicture(tab, "Background", "buycar_d", {}, tabSize, 3);
        theme::Text(tab, "Label", t.key, {0.0f, 0.0f}, TextSize::kBody, Colours::kText, 6);
        theme::MakePressable(tab, tabSize, 10 + i);
        // The tab is assembled by hand because it uses a picture as its background; otherwise it
        // sends its message just as a ClubSendButton does.
        auto* send = tab->AddComponent<ButtonMessageParam>();
        send->target = tiersNode;
        send->functionName = t.message;
        tiers->*t.tab = tab;
        // The four reward panels share one position, so they are all built hidden and BuyEventPage
        // shows the one for the chosen tier.
        auto* reward = theme::Node(tiersNode, std::string(t.name) + "Reward", {0.0f, -20.0f});
        theme::Panel(reward, "Panel", {}, {1100.0f, 230.0f}, 2);
        theme::DynamicPicture(reward, "TierPicture", t.picture, {-440.0f, 0.0f}, {150.0f, 150.0f}, 4);
        for (int line = 0; line < 2; ++line) {
            auto* text = theme::Text(reward, std::string("Line") + std::to_string(line), t.lines[line],
                                     {-330.0f, 40.0f - 64.0f * static_cast<float>(line)}, TextSize::kBody, Colours::kText, 4,
                                     Pivot::Left);
            // Text starts at -330, right of the tier picture that ends at -365, and 760 units take
            // it to 430 within a panel that reaches 550.
            theme::FitLabel(*text->gameObject()->GetComponent<engine::UILabel>(), 760.0f);
        }
        reward->SetActive(false);
        tiers->*t.reward = reward;
    }
    // Sent to the page, where CreateEvent has the title and picture as well as the tiers. Its
    // order 20 follows the tabs (10 to 13) and the picture button (19).
    auto* buy = ClubSendButton(tiersNode, "SubmitEvent", "", {0.0f, -220.0f}, {300.0f, 56.0f}, page, "OnSubmit", 20,
                     theme::ButtonStyle::Primary, theme::Glyphs::kCheck);
    // The stock label makes way for the KeyText below, so that BuyEventPage's button can carry a
    // caption whose key changes.
    if (auto* label = buy->transform()->Find("Label")) label->gameObject()->SetActive(false);
    KeyText(buy, "Caption", "club_CreateEvent", {16.0f, 0.0f}, TextSize::kBody, Colours::kTextDark);
    tiers->buyButton = buy;
    return tiersNode;
}

// Builds the form for a new event and, as its alternative, the notice for an existing one.
// CreateEvent receives the title input, tiers, picture and both halves, and chooses between the
// halves, which start hidden.
GameObject* BuildCreateEventPage(GameObject* root) {
    auto* page = theme::Node(root, "CreateEvent");
    auto* create = page->AddComponent<CreateEvent>();
    auto* form = theme::Node(page, "CreateEventPage");
    create->createEventPage = form;
    auto* caption = theme::Text(form, "TitleCaption", "club_EventTitle", {-540.0f, 240.0f}, TextSize::kBody, Colours::kTextDim, 4,
                                Pivot::Left);
    // From -540 a width of 310 ends at -230, just before the title field's left edge at -200.
    theme::FitLabel(*caption->gameObject()->GetComponent<engine::UILabel>(), 310.0f);
    auto* field = theme::Node(form, "EventTitleInput", {60.0f, 240.0f});
    theme::Picture(field, "Field", theme::Sprites::kPanel, {}, {520.0f, 48.0f}, Colours::kPanelLight, 4);
    // The input edits this transparent label, while FieldMirror copies the field's text to the
    // visible one. The alpha of 0 is repeated for the label, its dynamic part and the input's
    // active colour; with any of them opaque the text could show twice.
    auto* hidden = theme::Literal(field, "input", "", {}, TextSize::kBody, Color(1, 1, 1, 0), 5);
    auto* hiddenKey = hidden->gameObject()->AddComponent<UILabelDynamic>();
    hiddenKey->type = UILabelDynamic::Type::None;
    hiddenKey->SetColor(Color(1, 1, 1, 0));
    auto* shown = theme::Literal(field, "text", "", {-246.0f, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Left);
    theme::MakePressable(field, {520.0f, 48.0f}, 1);
    auto* input = field->AddComponent<UIInputDynamic>();
    input->label = hidden;
    input->activeColor = Color(1, 1, 1, 0);
    input->maxChars = 40;
    input->functionName = "";
    auto* mirror = field->AddComponent<theme::FieldMirror>();
    mirror->field = input;
    mirror->shown = shown;
    create->titleInput = input;
    create->tiers = BuildTierPage(form, page)->GetComponent<BuyEventPage>();
    // The event's picture from the gallery, previewed beside its button.
    auto* preview = PictureBox(form, "avatar", {-500.0f, -220.0f}, {80.0f, 56.0f}, 4);
    // Replaces the stock face that PictureBox loaded, so an event without its own picture previews
    // the event badge.
    preview->SetMainTexture(engine::Resources::Load<engine::Texture>(kClubTheme + "event"));
    create->image = preview;
    create->uploadImageButton = ClubSendButton(form, "UploadImageButton", "club_Picture", {-330.0f, -220.0f}, {220.0f, 52.0f}, page,
                                     "UploadImage", 19, theme::ButtonStyle::Secondary, theme::Glyphs::kFilm);

    auto* already = theme::Node(page, "AlreadyRegisteredPage");
    create->alreadyRegisteredPage = already;
    theme::Panel(already, "Panel", {0.0f, 40.0f}, {900.0f, 200.0f}, 2);
    theme::Literal(already, "Label", "", {0.0f, 40.0f}, TextSize::kTitle, Colours::kText, 4);
    // A child of the page and not of the form, so the way back remains in both halves. Order 30
    // puts it after the form's controls.
    ClubSendButton(page, "EventBackButton", "Back", {-440.0f, -302.0f}, {220.0f, 52.0f}, page, "Close", 30, theme::ButtonStyle::Secondary,
         theme::Glyphs::kChevronLeft);
    form->SetActive(false);
    already->SetActive(false);
    page->SetActive(false);
    return page;
}

// The screen's own messages: the rewards popup, and Escape's way back.
class ClubScreenActions : public engine::Behaviour {
public:
    ClubScreenActions() {
        RegisterMessage("ShowClubRewards", &ClubScreenActions::ShowClubRewards);
        RegisterMessage("OpenCreate", &ClubScreenActions::OpenCreate);
    }
    ClubScreenActions(const ClubScreenActions&) = default;
    // The string has to match the template name registered in RegisterClubScreens.
    void ShowClubRewards() { club_dialogs::PushTemplate("ClubRewardInfo"); }
    void OpenCreate() {
        // Works only on the object that also holds DriftClubUIHandler, which is why both are added
        // to the root; without the handler the message does nothing.
        if (auto* host = GetComponent<DriftClubUIHandler>()) host->EnableTab(host->createClub.get());
    }
};

// Assembles the screen: frame and close button, the handler, then the four pages, which are stored
// in the handler so it can switch among them.
GameObject* BuildClubScreen() {
    auto* root = theme::UiRoot("DriftClubScreen", kScreenDepth, true);
    theme::Backdrop(root, Colours::kBackground, 0);
    theme::Icon(root, "titleIcon", theme::Glyphs::kUsers, {-600.0f, 312.0f}, TextSize::kTitle, Colours::kAccent, 4);
    theme::Text(root, "title", "club_ScreenTitle", {-560.0f, 312.0f}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);
    auto* close = theme::Button(root, "CloseClubs", "", {590.0f, 312.0f}, {52.0f, 52.0f}, 4, theme::ButtonStyle::Plain);
    theme::Icon(close, "Cross", theme::Glyphs::kTimes, {0.0f, 0.0f}, TextSize::kBody, Colours::kText, 6);
    // Above the orders used by the pages, which reach 105, so closing comes last in keyboard
    // navigation whichever page is shown.
    close->GetComponent<engine::UIKeyNavigation>()->order = 200;
    close->AddComponent<theme::BackAfterClick>();
    auto* host = root->AddComponent<DriftClubUIHandler>();
    root->AddComponent<ClubScreenActions>();
    host->joinClub = BuildJoinPage(root, host);
    host->createClub = BuildCreatePage(root);
    host->myClub = BuildMyClubPage(root);
    host->createEvent = BuildCreateEventPage(root);
    // Has to stay last, since it works on the widgets already under the root; a page added after
    // it would keep its unlifted depths.
    theme::LiftWidgets(root, kScreenWidgets);
    return root;
}

// ---- popups

GameObject* PopupRoot(const std::string& name, Vector2 size) {
    // Common base of the popups: a black layer at 60 percent dims the screen behind, and the
    // window is centred on it. Callers place their content relative to that centre and lift the
    // widgets when done.
    auto* root = theme::UiRoot(name, kPopupDepth, false);
    theme::Backdrop(root, Color(0.0f, 0.0f, 0.0f, 0.6f), 0);
    theme::Panel(root, "Window", {}, size, 2);
    return root;
}

GameObject* BuildInfoPage() {
    auto* root = PopupRoot("ClubInfoPage", {760.0f, 480.0f});
    theme::Text(root, "Heading", "club_InfoTitle", {0.0f, 190.0f}, TextSize::kTitle, Colours::kText, 4);
    auto* fill = root->AddComponent<ClubInfoFill>();
    // Same order as the texts in ClubInfoFill::OnStart: the loop pairs caption i with value i, so
    // a change here needs the same change there.
    const char* captions[] = {"club_Name", "club_Title", "club_Description", "club_Owner", "club_Members", "club_Created"};
    for (int i = 0; i < 6; ++i) {
        // Lines run from 120 down to -100 in steps of 44, which keeps them between the heading at
        // 190 and the close button at -180.
        const float y = 120.0f - 44.0f * static_cast<float>(i);
        theme::Text(root, std::string(captions[i]) + "Caption", captions[i], {-330.0f, y}, TextSize::kBody, Colours::kTextDim, 4,
                    Pivot::Left);
        fill->values.emplace_back(ClubValue(root, std::string("Value") + std::to_string(i), {-120.0f, y}, TextSize::kBody, Colours::kText));
    }
    auto* close = theme::Button(root, "CloseInfo", "Close", {0.0f, -180.0f}, {200.0f, 52.0f}, 4);
    close->AddComponent<theme::BackAfterClick>();
    // Selected from the start, so the popup can be closed from the keyboard without moving first.
    close->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    theme::LiftWidgets(root, kPopupWidgets);
    return root;
}

// Reuses the reward panel of the event view and then turns its button into a close button: other
// caption, other icon, other action.
GameObject* BuildRewardInfo() {
    auto* root = PopupRoot("ClubRewardInfo", {920.0f, 420.0f});
    theme::Text(root, "Heading", "club_Rewards", {0.0f, 170.0f}, TextSize::kTitle, Colours::kText, 4);
    auto* body = theme::Node(root, "Body", {0.0f, -10.0f});
    auto* info = body->AddComponent<RewardInfo>();
    // Target and message are placeholders here, because the sender that uses them is disabled just
    // below.
    BuildRewardPanel(body, info, body, "CloseInfo", 1);
    // The popup is its own root: the button closes it through the screen tree.
    if (auto* button = body->transform()->Find("RewardButton")) {
        auto* go = button->gameObject();
        // Without this the button would both send its message and go back; only BackAfterClick
        // should act.
        go->GetComponent<ButtonMessageParam>()->SetEnabled(false);
        go->AddComponent<theme::BackAfterClick>();
        if (auto* label = go->transform()->Find("Label")) {
            // The panel was built with the caption for event results, which does not fit here;
            // changing the key keeps the text translated.
            if (auto* text = label->gameObject()->GetComponent<ThemeText>()) text->SetKey("Close");
        }
        if (auto* icon = go->transform()->Find("Icon"))
            if (auto* glyph = icon->gameObject()->GetComponent<engine::UILabel>()) glyph->SetText(theme::Glyphs::kTimes);
        go->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    }
    theme::LiftWidgets(root, kPopupWidgets);
    return root;
}

// ---- pictures

std::shared_ptr<engine::Asset> Badge(int w, int h, Color inner, Color outer, bool cross = true) {
    // Draws a round badge pixel by pixel: a shaded disc, a rim and either a cross or a head and
    // shoulders on top. Width and height must be greater than 1, as half of (size - 1) is the
    // divisor below.
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<Color> pixels(static_cast<std::size_t>(w * h));
    // The centre lies between pixels for even sizes: at 64 wide it is 31.5, so columns 0 and 63
    // map to exactly -1 and 1 and the badge is symmetric.
    const float cx = (static_cast<float>(w) - 1.0f) * 0.5f, cy = (static_cast<float>(h) - 1.0f) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) - cx) / cx, dy = (static_cast<float>(y) - cy) / cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Distance 1 touches the middle of the edges and the corners reach about 1.41, so
            // corners become transparent. From 0.8 to 1 is the rim, and the rest is the disc.
            Color c = d > 1.0f ? Color(0, 0, 0, 0) : (d > 0.8f ? outer : inner);
            if (d <= 0.8f) {
                // Shading falls with the row number: full brightness at row 0, 0.825 at row 32 of
                // 64. It applies to the inner colour only, so the rim stays flat.
                const float shine = 1.0f - 0.35f * static_cast<float>(y) / static_cast<float>(h);
                c = Color(inner.r * shine, inner.g * shine, inner.b * shine, 1.0f);
            }
            // A cross in the middle of a tier badge; a face: a head over shoulders.
            if (cross && d < 0.45f && (std::fabs(dx) < 0.1f || std::fabs(dy) < 0.1f)) c = outer;
            if (!cross && d <= 0.8f) {
                // Pixel rows run bottom to top: the head above, the shoulders below.
                const float hx = dx, hy = dy - 0.25f;
                // The head is a circle of radius 0.3 around (0, 0.25). The shoulders are part of a
                // circle of radius about 0.55 around (0, -0.85), whose top at about -0.30 leaves a
                // gap below the head's lowest point at -0.05. Both are cut off where the rim
                // begins.
                if (hx * hx + hy * hy < 0.09f || (dy < -0.25f && dx * dx + (dy + 0.85f) * (dy + 0.85f) < 0.3f)) c = outer;
            }
            pixels[static_cast<std::size_t>(y * w + x)] = c;
        }
    picture->SetPixels(pixels);
    return picture;
}

// Draws an opaque plate with a vertical blend and a border one pixel wide. Height must be at least
// 2, because the blend divides by h - 1.
std::shared_ptr<engine::Asset> Plate(int w, int h, Color top, Color bottom) {
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<Color> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        // Runs from 0 in row 0, which takes the first colour unchanged, to 1 in the last row; at
        // 16 rows, row 5 is one third of the way.
        const float t = static_cast<float>(y) / static_cast<float>(h - 1);
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            Color c(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1.0f);
            // The border is the blended colour at 70 percent, so it follows the gradient instead
            // of being one flat tone.
            if (edge) c = Color(c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1.0f);
            pixels[static_cast<std::size_t>(y * w + x)] = c;
        }
    }
    picture->SetPixels(pixels);
    return picture;
}

// Registers functions that draw the pictures, not finished pictures. The short names are repeated
// as plain strings in the builders and the tier table, so renaming one means changing those uses
// too.
void RegisterClubPictures() {
    const struct {
        const char* name;
        Color inner, outer;
    } tiers[] = {{"event", Color(0.35f, 0.45f, 0.6f, 1.0f), Color(0.2f, 0.26f, 0.36f, 1.0f)},
                 {"event_silver", Color(0.8f, 0.82f, 0.86f, 1.0f), Color(0.5f, 0.52f, 0.56f, 1.0f)},
                 {"event_gold", Color(1.0f, 0.8f, 0.25f, 1.0f), Color(0.7f, 0.5f, 0.1f, 1.0f)},
                 {"event_plat", Color(0.6f, 0.9f, 0.95f, 1.0f), Color(0.3f, 0.55f, 0.7f, 1.0f)}};
    for (const auto& t : tiers) {
        // Copied into locals so the lambda captures plain colours by value; the table itself is
        // gone once this function returns.
        const Color inner = t.inner, outer = t.outer;
        engine::Resources::RegisterAsset(kClubTheme + t.name, [=] { return Badge(64, 64, inner, outer); });
    }
    engine::Resources::RegisterAsset(kClubTheme + "btn_green", [] {
        return Badge(32, 32, Color(0.3f, 0.78f, 0.4f, 1.0f), Color(0.15f, 0.5f, 0.2f, 1.0f));
    });
    engine::Resources::RegisterAsset(kClubTheme + "btn_red", [] {
        return Badge(32, 32, Color(0.86f, 0.26f, 0.24f, 1.0f), Color(0.55f, 0.12f, 0.1f, 1.0f));
    });
    engine::Resources::RegisterAsset(kClubTheme + "buycar", [] {
        return Plate(64, 16, Color(1.0f, 0.68f, 0.28f, 1.0f), Color(0.78f, 0.42f, 0.05f, 1.0f));
    });
    engine::Resources::RegisterAsset(kClubTheme + "buycar_d", [] {
        return Plate(64, 16, Color(0.24f, 0.27f, 0.36f, 1.0f), Color(0.17f, 0.19f, 0.26f, 1.0f));
    });
    // The last argument selects the head and shoulders in place of the cross.
    engine::Resources::RegisterAsset(kClubTheme + "club_face", [] {
        return Badge(48, 48, Color(0.45f, 0.5f, 0.62f, 1.0f), Color(0.25f, 0.3f, 0.4f, 1.0f), false);
    });
}

} // namespace

// Creates the screen from its template and makes it the current one; if none could be created,
// nothing changes. The object is renamed first, so that it already bears the club dialogs' name
// for it when it is shown.
void OpenClubScreen() {
    auto* screen = GuiManager::createGui("DriftClubScreen");
    if (!screen) return;
    screen->SetName(club_dialogs::kClubScreen);
    GuiManager::SetGui(screen, "");
}

// The common way to make a button here: a themed button that sends message to target when used.
// The message must be registered by a component on that target. The order is set on the navigation
// component that theme::Button is relied on to provide, since it is used without a check.
GameObject* ClubSendButton(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, Vector2 size,
                           GameObject* target, const std::string& message, int order, theme::ButtonStyle style,
                           const std::string& glyph) {
    auto* go = theme::Button(parent, name, key, pos, size, 4, style, glyph);
    go->GetComponent<engine::UIKeyNavigation>()->order = order;
    auto* send = go->AddComponent<ButtonMessageParam>();
    send->target = target;
    send->functionName = message;
    return go;
}

// An empty literal label for data set at run time, such as names and points; it bypasses
// translation, unlike KeyText. Depth 6 puts it above row stripes and panels.
engine::UILabel* ClubValue(GameObject* parent, const std::string& name, Vector2 pos, int size, Color colour, Pivot pivot) {
    return theme::Literal(parent, name, "", pos, size, colour, 6, pivot);
}

// Builds a text field from a background, a label and an input that writes into that label. The
// caller sets the character limit and the place in the navigation order.
engine::UIInput* ClubField(GameObject* parent, const std::string& name, Vector2 pos, Vector2 box, int maxChars, int order) {
    auto* go = theme::Node(parent, name, pos);
    theme::Picture(go, "Field", theme::Sprites::kPanel, {}, box, Colours::kPanelLight, 4);
    // Left aligned 14 units inside the box: for the 420 wide search field the text begins at -196,
    // while the box begins at -210.
    auto* label = theme::Literal(go, "text", "", {-box.x * 0.5f + 14.0f, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Left);
    theme::MakePressable(go, box, order);
    auto* input = go->AddComponent<engine::UIInput>();
    input->label = label;
    input->maxChars = maxChars;
    input->functionName = "";
    return input;
}

// Has to run before the screen or a popup is opened, as those are created by the names registered
// here. The builders run when a template is built, so the pictures they load need to be registered
// by then too.
void RegisterClubScreens() {
    RegisterClubPictures();
    engine::Resources::RegisterTemplate("DriftClubScreen", [] { return BuildClubScreen(); });
    engine::Resources::RegisterTemplate("ClubInfoPage", [] { return BuildInfoPage(); });
    engine::Resources::RegisterTemplate("ClubRewardInfo", [] { return BuildRewardInfo(); });
    // Adds the garage's entry, whose action opens the screen; without it this code offers no other
    // way in than calling OpenClubScreen.
    GarageEntries::Add("DriftClubButton", theme::Glyphs::kUsers, "club_Entry", [] { OpenClubScreen(); });
}

} // namespace content
