/*
 * Builds the social screens from theme widgets: a tabbed screen with friends, invites and scores,
 * a separate scores screen, and a login prompt. RegisterSocialScreens hands the two screen
 * builders to Resources as templates and adds the garage entries that open them.
 * BuildSocialManager configures the network layer, with the prompt as its way to ask the player,
 * and then creates the manager object. Buttons reach their handlers through messages sent by name
 * to a target object, so the strings here have to match the names the receivers use. The friends
 * page polls FacebookManager in its frame update, while the invite and scores pages are wired to
 * components from the social headers.
 */
#include "content/SocialScreens.h"

#include <algorithm>
#include <functional>
#include <string>

#include "content/GarageInterface.h"
#include "content/ui/BackAfterClick.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "core/ConfigFile.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UISprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "platform/SocialNetwork.h"
#include "social/FacebookButton.h"
#include "social/FacebookInviteUI.h"
#include "social/FacebookLeaderboardUI.h"
#include "social/FacebookManager.h"
#include "social/FacebookUI.h"
#include "social/FacebookUtil.h"
#include "ui/BackKeyTarget.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UITextureDynamic.h"
#include "ui/UIToggle.h"

namespace content {
namespace social_screens {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;
using Pivot = engine::UIWidget::Pivot;

constexpr float kCameraDepth = 20.0f;   // over the garage's interface, as the garage's other screens
// Above kCameraDepth, so the prompt comes out on top of a social screen that is already open.
constexpr float kPromptCameraDepth = 45.0f;
constexpr float kTop = 312.0f;
const char* const kShareGlyph = "\xef\x87\xa0";   // f1e0 share-alt
const char* const kChevronUp = "\xef\x81\xb7";     // f077
const char* const kChevronDown = "\xef\x81\xb8";   // f078
// One invite page holds 4 x 7 = 28 friends.
constexpr int kInviteColumns = 4, kInviteRows = 7;
// The steps are larger than the cells, which leaves gaps of 10 across (290 - 280) and 8 down (64 -
// 56).
constexpr float kCellW = 280.0f, kCellH = 56.0f, kColumnStep = 290.0f, kRowStep = 64.0f, kFirstRowY = 226.0f;
constexpr int kScoreRows = 6;
// The step of 72 is the row's 64 plus a gap of 8; the list's view height and its scrolling
// distance are both worked out from the step, not from the row height.
constexpr float kScoreRowW = 900.0f, kScoreRowH = 64.0f, kScoreStep = 72.0f;

// Makes a theme button that sends `message` to `target` when used. The link is a plain string, so
// the compiler won't notice if a handler is renamed; the target needs a component that answers to
// that name.
GameObject* MessageButton(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, Vector2 size,
                          int depth, GameObject* target, const std::string& message,
                          theme::ButtonStyle style = theme::ButtonStyle::Secondary, const std::string& glyph = "") {
    GameObject* go = theme::Button(parent, name, key, pos, size, depth, style, glyph);
    auto* send = go->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = message;
    return go;
}

// The collider spans the whole layout, so a click that misses the screen's own buttons lands here
// and doesn't go through to the interface below.
GameObject* Backdrop(GameObject* root) {
    const Vector2 screen(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* shade = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, screen, Colours::kBackground, 0);
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(screen.x, screen.y, 0.0f);
    return shade->gameObject();
}

void Title(GameObject* root, const std::string& key, const char* glyph) {
    theme::Icon(root, "TitleIcon", glyph, {-600.0f, kTop}, TextSize::kTitle, Colours::kAccent, 4);
    theme::Text(root, "Title", key, {-565.0f, kTop}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);
}

// Closing goes through BackAfterClick, not a message, so no target is needed. `order` is the
// button's place in key navigation; callers pass a number just after their tabs or scroll arrows.
void CloseButton(GameObject* root, int order) {
    GameObject* close = theme::Button(root, "SocialClose", "", {590.0f, kTop}, {52.0f, 52.0f}, 4,
                                      theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    close->AddComponent<theme::BackAfterClick>();
    close->GetComponent<engine::UIKeyNavigation>()->order = order;
}

// ---- the login prompt

class SocialLoginPrompt : public engine::Behaviour {
public:
    // These names are the ones PromptLogin gives its two buttons; they must stay the same in both
    // places.
    SocialLoginPrompt() {
        RegisterMessage("OnLogIn", &SocialLoginPrompt::OnLogIn);
        RegisterMessage("OnCancel", &SocialLoginPrompt::OnCancel);
    }
    // Holds the caller's callback until the prompt is answered; empty means there is nothing left
    // to answer.
    std::function<void(bool)> answer;
    void OnLogIn() { Answer(true); }
    void OnCancel() { Answer(false); }

private:
    // The callback is moved into a local and the member cleared before anything else, so a second
    // click or a Back key in the same frame finds it empty and returns. Clearing by hand matters
    // because a moved-from std::function isn't guaranteed to be empty. The prompt is marked for
    // destruction before the call, and the local copy keeps the callback alive independently of
    // this component.
    void Answer(bool yes) {
        if (!answer) return;
        auto done = std::move(answer);
        answer = nullptr;
        engine::Destroy(gameObject());
        done(yes);
    }
};

// Puts up the prompt and returns at once; the result arrives later through `answer`, true for log
// in and false for cancel. `name` is the text put into the translated question.
void PromptLogin(const std::string& name, std::function<void(bool)> answer) {
    GameObject* root = theme::UiRoot("SocialLogin", kPromptCameraDepth);
    const Vector2 screen(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* shade = theme::Picture(root, "Shade", theme::Sprites::kWhite, {}, screen, engine::Color(0.0f, 0.0f, 0.0f, 0.55f),
                                 theme::kDialogDepth);
    // Blocks clicks on whatever is under the prompt while it waits for an answer.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(screen.x, screen.y, 0.0f);
    theme::Panel(root, "Window", {}, {640.0f, 280.0f}, theme::kDialogDepth + 1);
    theme::Icon(root, "Icon", theme::Glyphs::kUsers, {0.0f, 80.0f}, TextSize::kTitle, Colours::kAccent, theme::kDialogDepth + 2);
    std::string text = Translations::Get("social_LoginPrompt");
    // The 3 is the length of "{0}". Just the first placeholder is replaced, and a translation
    // without one is shown unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
    auto* question = theme::Literal(root, "Question", text, {0.0f, 20.0f}, TextSize::kBody, Colours::kText, theme::kDialogDepth + 2);
    // 580 inside the 640 wide window leaves 30 on either side of the question.
    theme::FitLabel(*question, 580.0f);
    // The component sits on the root, which is also the target of both buttons, so destroying its
    // own object takes the whole prompt down with it.
    auto* prompt = root->AddComponent<SocialLoginPrompt>();
    prompt->answer = std::move(answer);
    GameObject* login = MessageButton(root, "SocialLogInButton", "social_LogIn", {-140.0f, -80.0f}, {240.0f, 64.0f},
                                      theme::kDialogDepth + 2, root, "OnLogIn", theme::ButtonStyle::Primary, theme::Glyphs::kCheck);
    // Log in has the selection when the prompt opens, so a player on keys or a pad can confirm
    // straight away.
    login->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    login->GetComponent<engine::UIKeyNavigation>()->order = 1;
    GameObject* cancel = MessageButton(root, "SocialCancelButton", "Cancel", {140.0f, -80.0f}, {240.0f, 64.0f},
                                       theme::kDialogDepth + 2, root, "OnCancel", theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    cancel->GetComponent<engine::UIKeyNavigation>()->order = 2;
    cancel->AddComponent<BackKeyTarget>();   // Escape (or B) answers Cancel, nothing under the prompt
}

// ---- the friends tab: the player and the friends who play

class SocialFriendsPage : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> meName;
    engine::Ref<engine::UITexture> meFace;
    engine::Ref<GameObject> empty;
    // `names` and `slots` run in parallel: index k in both belongs to the same friend place, and
    // BuildFriendsPage appends to them together.
    std::vector<engine::Ref<engine::UILabel>> names;
    std::vector<engine::Ref<GameObject>> slots;

    SocialFriendsPage() = default;
    // Copies the widget references but not shown_ and first_, which start afresh, so a copy fills
    // itself on its first frame. The references still point at the source's widgets until
    // RemapReferences has run.
    SocialFriendsPage(const SocialFriendsPage& o)
        : Behaviour(o), meName(o.meName), meFace(o.meFace), empty(o.empty), names(o.names), slots(o.slots) {}

protected:
    // Asks for the friends with no callback, because OnFrame picks up the list by polling. Setting
    // shown_ to -1, which no list size can equal, forces a refill each time the page is activated.
    void OnActivated() override {
        if (FacebookManager::Instance) FacebookManager::Instance->GetPlayingFriends(nullptr);
        shown_ = -1;
    }
    void OnFrame() override {
        FacebookManager* client = FacebookManager::Instance.get();
        // Without a manager the page keeps what it last showed.
        if (!client) return;
        if (meName && client->Me) meName->SetText(client->Me->FBName);
        // The photo can turn up later than the name, so it is checked on each frame and set only
        // when it differs from the one on display.
        if (meFace && client->Me && client->Me->photoTexture && meFace->mainTexture() != client->Me->photoTexture)
            meFace->SetMainTexture(client->Me->photoTexture);
        const auto& players = client->FacebookGamePlayers;
        const int n = static_cast<int>(players.size());
        // The list counts as unchanged when its size and the address of its first friend are the
        // same. For an empty list the n == 0 test comes first, so front() isn't called on an empty
        // vector.
        if (n == shown_ && (n == 0 || players.front().get() == first_)) return;
        shown_ = n;
        first_ = n ? players.front().get() : nullptr;
        // The loops run over the widgets, not the players. With 3 players, places 0 to 2 are
        // filled and 3 to 9 blanked and hidden; with 12, the first ten are shown.
        for (std::size_t k = 0; k < names.size(); ++k)
            if (names[k]) names[k]->SetText(k < players.size() ? players[k]->FBName : "");
        for (std::size_t k = 0; k < slots.size(); ++k)
            if (slots[k]) slots[k]->SetActive(k < players.size());
        if (empty) empty->SetActive(n == 0);
    }
    // Points a copied page's references at its own widgets; a new reference field must be added
    // here and in the copy constructor, or the copy would go on using the source's.
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(meName);
        map.Remap(meFace);
        map.Remap(empty);
        map.Remap(names);
        map.Remap(slots);
    }

private:
    int shown_ = -1;
    // Used for comparison only and not dereferenced, so it does no harm if the friend it pointed
    // to is gone.
    const FacebookFriend* first_ = nullptr;
};

GameObject* BuildFriendsPage(GameObject* root) {
    GameObject* page = theme::Node(root, "FriendsTab");
    page->AddComponent<FacebookFriendsUI>();
    auto* fill = page->AddComponent<SocialFriendsPage>();
    theme::Panel(page, "MePanel", {0.0f, 200.0f}, {1160.0f, 96.0f}, 2, Colours::kPanelLight);
    auto* face = theme::Node(page, "MeFace", {-520.0f, 200.0f})->AddComponent<engine::UITexture>();
    // The scale serves as the picture's size here, 72 by 72 units.
    face->transform()->SetLocalScale(Vector3(72.0f, 72.0f, 1.0f));
    face->SetDepth(3);
    fill->meFace = face;
    theme::Text(page, "MeCaption", "social_LoggedInAs", {-460.0f, 220.0f}, TextSize::kSmall, Colours::kTextDim, 3, Pivot::Left);
    fill->meName = theme::Literal(page, "MeName", "", {-460.0f, 186.0f}, TextSize::kBody, Colours::kText, 3, Pivot::Left);
    theme::Text(page, "FriendsTitle", "social_FriendsWhoPlay", {-580.0f, 118.0f}, TextSize::kBody, Colours::kAccent, 3, Pivot::Left);
    for (int k = 0; k < 10; ++k) {
        // Two columns of five, filled downwards. For k = 7 that gives x = 40 and y = 68 - 56 * 2 =
        // -44, the third place on the right.
        const float x = k < 5 ? -560.0f : 40.0f, y = 68.0f - 56.0f * static_cast<float>(k % 5);
        GameObject* slot = theme::Node(page, "FriendSlot" + std::to_string(k), {x, y});
        theme::Icon(slot, "FriendIcon", theme::Glyphs::kUser, {}, TextSize::kBody, Colours::kTextDim, 3);
        fill->names.emplace_back(theme::Literal(slot, "Friend" + std::to_string(k), "", {30.0f, 0.0f}, TextSize::kBody,
                                                Colours::kText, 3, Pivot::Left));
        fill->slots.emplace_back(slot);
        // Hidden until OnFrame finds a player for it, so no bare icons show while the list is
        // loading.
        slot->SetActive(false);
    }
    GameObject* empty = theme::Node(page, "NoFriends", {0.0f, -40.0f});
    theme::Text(empty, "NoFriendsText", "social_NoFriends", {}, TextSize::kBody, Colours::kTextDim, 3);
    fill->empty = empty;
    return page;
}

// ---- the invite tab

GameObject* BuildInviteRow(GameObject* parent, int k) {
    const int column = k % kInviteColumns, line = k / kInviteColumns;
    const Vector2 pos(kColumnStep * (static_cast<float>(column) - 1.5f), kFirstRowY - kRowStep * static_cast<float>(line));
    GameObject* go = theme::Button(parent, "FacebookFriendItemUI" + std::to_string(k), "", pos, {kCellW, kCellH}, 3,
                                   theme::ButtonStyle::Plain);
    // Gives 20 to 47 for the 28 rows, after the tabs at 1 to 3 and before the bottom buttons,
    // which start at 60.
    go->GetComponent<engine::UIKeyNavigation>()->order = 20 + k;
    auto* row = go->AddComponent<FacebookFriendItemUI>();
    theme::Picture(go, "Box", theme::Sprites::kFrame, {-kCellW * 0.5f + 26.0f, 0.0f}, {32.0f, 32.0f}, Colours::kTextDim, 5);
    GameObject* mark = theme::Node(go, "Check", {-kCellW * 0.5f + 26.0f, 0.0f});
    theme::Icon(mark, "Glyph", theme::Glyphs::kCheck, {}, TextSize::kBody, Colours::kAccent, 6);
    auto* checkmark = mark->AddComponent<UITextureDynamic>();
    // The tick starts hidden, in step with useDefault = false below.
    mark->SetActive(false);
    auto* box = go->AddComponent<UICheckboxDynamic>();
    box->checkmark = checkmark;
    // The checkbox reports to its own row object, which also carries the FacebookFriendItemUI.
    box->target = go;
    box->functionName = "OnCheckBoxClicked";
    box->useDefault = false;
    row->checkbox = box;
    auto* face = theme::Node(go, "Face", {-kCellW * 0.5f + 72.0f, 0.0f})->AddComponent<engine::UITexture>();
    face->transform()->SetLocalScale(Vector3(40.0f, 40.0f, 1.0f));
    face->SetDepth(5);
    // Stands in until the row is given a friend's own picture.
    face->SetMainTexture(engine::Resources::Load<engine::Texture>("theme1/HD/" + std::string(theme::Sprites::kPlaceholder)));
    row->face = face;
    auto* name = theme::Literal(go, "Name", "", {-kCellW * 0.5f + 102.0f, 0.0f}, TextSize::kSmall, Colours::kText, 5, Pivot::Left);
    // The name starts 102 from the left edge and may take 280 - 112 = 168, so it ends 10 short of
    // the right edge.
    theme::FitLabel(*name, kCellW - 112.0f);
    row->name = name;
    return go;
}

GameObject* BuildInvitePage(GameObject* root) {
    GameObject* page = theme::Node(root, "InviteTab");
    // Starts hidden, as the friends tab is the one open at first.
    page->SetActive(false);
    auto* invite = page->AddComponent<FacebookInviteUI>();
    // The position in friendsUI is the place on the grid, so the rows must be added in this order
    // for friends to read left to right and then down.
    for (int k = 0; k < kInviteColumns * kInviteRows; ++k) invite->friendsUI.emplace_back(BuildInviteRow(page, k)->GetComponent<FacebookFriendItemUI>());
    constexpr float y = -290.0f;
    // This and the other bottom buttons send to `page`, where the FacebookInviteUI was added
    // above.
    GameObject* all = MessageButton(page, "SelectAll", "social_SelectAll", {-470.0f, y}, {210.0f, 56.0f}, 3, page, "SelectAll");
    all->GetComponent<engine::UIKeyNavigation>()->order = 60;
    GameObject* none = MessageButton(page, "SelectNone", "social_SelectNone", {-245.0f, y}, {210.0f, 56.0f}, 3, page, "SelectNone");
    none->GetComponent<engine::UIKeyNavigation>()->order = 61;
    invite->prevButton = MessageButton(page, "PrevPage", "", {-40.0f, y}, {56.0f, 56.0f}, 3, page, "OnPrev",
                                       theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    invite->prevButton->GetComponent<engine::UIKeyNavigation>()->order = 62;
    invite->pageLabel = theme::Literal(page, "PageLabel", "?", {50.0f, y}, TextSize::kBody, Colours::kText, 3);
    invite->nextButton = MessageButton(page, "NextPage", "", {140.0f, y}, {56.0f, 56.0f}, 3, page, "OnNext",
                                       theme::ButtonStyle::Secondary, theme::Glyphs::kChevronRight);
    invite->nextButton->GetComponent<engine::UIKeyNavigation>()->order = 63;
    GameObject* send = MessageButton(page, "InviteButton", "social_Invite", {440.0f, y}, {260.0f, 56.0f}, 3, page, "Invite",
                                     theme::ButtonStyle::Primary, theme::Glyphs::kEnvelope);
    send->GetComponent<engine::UIKeyNavigation>()->order = 64;
    return page;
}

// ---- the friends' scores list

class ScoresScroll : public engine::Behaviour {
public:
    engine::Ref<FacebookLeaderboardUI> list;
    // Direction and number of rows for one click: -1 for the up arrow, 1 for the down arrow.
    int by = 1;
    ScoresScroll() { RegisterMessage("OnClick", &ScoresScroll::OnClick); }
    ScoresScroll(const ScoresScroll& o) : Behaviour(o), list(o.list), by(o.by) {}
    void OnClick() {
        // A click is passed on as a drag of one row, 72 units times `by`, so the arrows move the
        // list by the same route as a pointer drag.
        if (list) list->Drag(0.0f, list->cellSize.y * static_cast<float>(by));
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(list); }
};

// Builds one scores list about centreY; both the tabbed screen and the separate one use it.
// `order` goes to the up arrow and order + 1 to the down arrow, so the caller must keep both
// numbers free.
GameObject* BuildScoresList(GameObject* parent, const std::string& name, float centreY, int order) {
    GameObject* page = theme::Node(parent, name);
    const float viewH = kScoreStep * static_cast<float>(kScoreRows);
    theme::Text(page, "ScoresTitle", "social_FriendsScores", {-450.0f, centreY + viewH * 0.5f + 30.0f}, TextSize::kBody,
                Colours::kAccent, 3, Pivot::Left);
    auto* view = theme::Node(page, "viewport", {0.0f, centreY});
    auto* clip = view->AddComponent<engine::UIPanel>();
    clip->clipping = engine::UIPanel::Clipping::HardClip;
    // Centre, then size: 6 * 72 = 432 high, and 8 wider than the rows, which leaves 4 free at
    // either side.
    clip->clipRange = engine::Vector4(0.0f, 0.0f, kScoreRowW + 8.0f, viewH);
    auto* list = view->AddComponent<FacebookLeaderboardUI>();
    list->rowsCount = kScoreRows;
    list->cellSize = Vector2(kScoreRowW, kScoreStep);
    // Rows hang under this child and it alone is given to the list as the thing to scroll, so the
    // clipping panel around them stays still.
    GameObject* moving = theme::Node(view, "Rows");
    list->scrollingObj = moving->transform();
    // The centre of the top visible row: 216 - 36 = 180 above the middle.
    const float firstY = viewH * 0.5f - kScoreStep * 0.5f;
    // Seven row objects for six visible places, hence the <=. Row 0 sits at 252, so its lower edge
    // at 220 is just outside the view's top at 216; row 1 is at 180 and row 6 at -180.
    for (int k = 0; k <= kScoreRows; ++k) {
        // Row 0 is the spare above the view.
        GameObject* go = theme::Node(moving, "FacebookFriendLeaderboardUI" + std::to_string(k),
                                     {0.0f, firstY + kScoreStep - kScoreStep * static_cast<float>(k)});
        // Gives the row an area that can be pressed and dragged, the full row size but without the
        // gap between rows.
        go->AddComponent<engine::UIBoxCollider>()->size = Vector3(kScoreRowW, kScoreRowH, 0.0f);
        auto* row = go->AddComponent<FacebookFriendLeaderboardUI>();
        row->draggableCamera = list;
        row->dragDir = UIGridSelected::Alighnment::Vertical;
        row->backTexture = theme::Panel(go, "Back", {}, {kScoreRowW, kScoreRowH}, 2, Colours::kPanelLight)->gameObject();
        auto* face = theme::Node(go, "Face", {-kScoreRowW * 0.5f + 50.0f, 0.0f})->AddComponent<engine::UITexture>();
        face->transform()->SetLocalScale(Vector3(48.0f, 48.0f, 1.0f));
        face->SetDepth(4);
        row->face = face;
        row->nameLabel = theme::Literal(go, "Name", "", {-kScoreRowW * 0.5f + 90.0f, 0.0f}, TextSize::kBody, Colours::kText, 4, Pivot::Left);
        theme::FitLabel(*row->nameLabel, 520.0f);
        row->scoreLabel = theme::Literal(go, "Score", "", {kScoreRowW * 0.5f - 30.0f, 0.0f}, TextSize::kBody, Colours::kCoin, 4, Pivot::Right);
    }
    // The bar and the keys' way to scroll, right of the list.
    auto* bar = theme::Node(page, "ScrollBar", {kScoreRowW * 0.5f + 40.0f, centreY});
    // The 140 taken off makes room for the arrows: the track ends 146 from the centre, and the
    // arrows' inner edges are at 188 - 24 = 164.
    auto* track = theme::Picture(bar, "Track", theme::Sprites::kBar, {}, {14.0f, viewH - 140.0f}, Colours::kPanelLight, 3);
    auto* thumb = theme::Picture(bar, "Thumb", theme::Sprites::kBarFill, {}, {14.0f, viewH - 140.0f}, Colours::kAccent, 4);
    auto* scroll = bar->AddComponent<engine::UIScrollBar>();
    scroll->background = track;
    scroll->foreground = thumb;
    scroll->direction = engine::UIScrollBar::Direction::Vertical;
    list->scrollbar = scroll;
    for (int dir : {-1, 1}) {
        // The sign is turned round because up on the screen is positive y, while moving up the
        // list is dir = -1.
        const float y = centreY + (dir < 0 ? 1.0f : -1.0f) * (viewH * 0.5f - 28.0f);
        GameObject* b = theme::Button(page, dir < 0 ? "ScoresUp" : "ScoresDown", "", {kScoreRowW * 0.5f + 40.0f, y}, {48.0f, 48.0f}, 3,
                                      theme::ButtonStyle::Secondary, dir < 0 ? kChevronUp : kChevronDown);
        b->GetComponent<engine::UIKeyNavigation>()->order = order + (dir < 0 ? 0 : 1);
        auto* s = b->AddComponent<ScoresScroll>();
        s->list = list;
        s->by = dir;
    }
    return page;
}

// ---- the screens

GameObject* TabButton(GameObject* root, const std::string& name, const std::string& key, float x, int order, GameObject* target,
                      const std::string& message, UIToggle** toggle) {
    // Makes a tab's button with an underline that its UIToggle switches on while the tab is
    // chosen. The toggle comes back through the pointer, which must not be null.
    GameObject* go = MessageButton(root, name, key, {x, kTop}, {230.0f, 48.0f}, 4, target, message);
    go->GetComponent<engine::UIKeyNavigation>()->order = order;
    GameObject* chosen = theme::Picture(go, "Chosen", theme::Sprites::kWhite, {0.0f, -28.0f}, {200.0f, 4.0f}, Colours::kAccent, 5)->gameObject();
    chosen->SetActive(false);
    *toggle = go->AddComponent<UIToggle>();
    (*toggle)->on = chosen;
    return go;
}

GameObject* BuildFacebookUI() {
    GameObject* root = theme::UiRoot(FacebookButton::kScreen, kCameraDepth, true);
    Backdrop(root);
    Title(root, "Social", theme::Glyphs::kUsers);
    auto* ui = root->AddComponent<FacebookUI>();
    // Shared by the three TabButton calls, each of which overwrites it, so it has to be stored in
    // `ui` before the next call.
    UIToggle* toggle = nullptr;
    // The message goes to the root, where FacebookUI was added, and is sent exactly as spelled
    // here.
    TabButton(root, "FriendsTabButton", "social_Friends", -160.0f, 1, root, "showFrindsTab", &toggle);
    toggle->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    ui->friendsToggle = toggle;
    TabButton(root, "InviteTabButton", "social_Invite", 80.0f, 2, root, "showInviteTab", &toggle);
    ui->inviteToggle = toggle;
    TabButton(root, "LeaderboardTabButton", "social_FriendsScores", 320.0f, 3, root, "showLeaderboardTab", &toggle);
    ui->leaderboardToggle = toggle;
    ui->friendsTab = BuildFriendsPage(root);
    ui->inviteTab = BuildInvitePage(root);
    GameObject* scores = BuildScoresList(root, "LeaderboardTab", -30.0f, 20);
    // Hidden at the start like the invite tab, which leaves the friends tab as the visible one.
    scores->SetActive(false);
    ui->leaderboardTab = scores;
    CloseButton(root, 4);
    // Comes last, once all the widgets are under the root; one added after this call would miss
    // the lift.
    theme::LiftWidgets(root, 100);
    return root;
}

// The same list without tabs, set 20 higher than on the tabbed screen. The arrows take orders 1
// and 2, so Close gets 3.
GameObject* BuildFriendsLeaderboard() {
    GameObject* root = theme::UiRoot(FacebookLeaderboardButton::kScreen, kCameraDepth, true);
    Backdrop(root);
    Title(root, "social_FriendsScores", theme::Glyphs::kTrophy);
    BuildScoresList(root, "FacebookLeaderboardUI", -10.0f, 1);
    CloseButton(root, 3);
    theme::LiftWidgets(root, 100);
    return root;
}

} // namespace
} // namespace social_screens

void RegisterSocialScreens() {
    using namespace social_screens;
    // Builders are registered, not finished screens. The keys are the same constants the garage
    // entries pass to Press, so the two can't drift apart.
    engine::Resources::RegisterTemplate(FacebookButton::kScreen, &BuildFacebookUI);
    engine::Resources::RegisterTemplate(FacebookLeaderboardButton::kScreen, &BuildFriendsLeaderboard);
    GarageEntries::Add("FacebookButton", social_screens::kShareGlyph, "Social", [] { FacebookButton::Press(FacebookButton::kScreen); });
    GarageEntries::Add("FacebookLeaderboardButton", theme::Glyphs::kTrophy, "social_FriendsScores",
                       [] { FacebookButton::Press(FacebookLeaderboardButton::kScreen); });
}

// The addresses and the network's settings are put in place before the manager is created, so its
// components find them ready when they start.
void BuildSocialManager() {
    FBUtil::graphBase = ConfigFile::SocialGraph();
    // The user name is given as a function, so it is read from the config when asked for and not
    // fixed now. PromptLogin is passed the same way, which lets the network layer ask the player
    // without knowing about the interface.
    platform::SocialNetwork::Configure({ConfigFile::SocialGraph(), engine::Application::persistentDataPath(),
                                        [] { return ConfigFile::UserName(); }, &social_screens::PromptLogin});
    engine::GameObject* go = engine::GameObject::Create("FacebookManager");
    go->AddComponent<FacebookManager>();
    go->AddComponent<FacebookButton>();   // the social button's login record, once per run
}

} // namespace content
