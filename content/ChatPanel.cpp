/*
 * Builds the chat panel out of theme widgets and ties it together with named button messages.
 * BuildChatPanelContent works out one ChatLayout from the place it is given, puts a ChatRoom on
 * the panel object and has the helpers add tabs, rows, line input, confirmation and, outside the
 * race, the groups drawer. The buttons send their messages back to that panel, or to their own row
 * or dialog. Once built, small behaviours poll the shared room, view and drawer: one refreshes
 * titles and tab marks, one handles Escape and Tab, one shows the empty-list hints. Whoever builds
 * a root sets the chat layer last, when all its children exist.
 */
#include "content/ChatPanel.h"

#include <string>

#include "content/GarageInterface.h"
#include "content/HudContent.h"
#include "content/ui/FieldMirror.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UITable.h"
#include "social/ChatFilter.h"
#include "social/ChatIcon.h"
#include "social/ChatManager.h"
#include "social/ChatRoom.h"
#include "social/ChatView.h"
#include "social/CreateGroup.h"
#include "social/GroupsManager.h"
#include "social/InboxUIHandler.h"
#include "social/SelectRoom.h"
#include "ui/CaptureInput.h"
#include "ui/GuiManager.h"
#include "ui/UIButtonTriggered.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using theme::Colours;
using theme::TextSize;

constexpr const char* kChatGlyph = "\xef\x82\x86";        // f086 comments
constexpr const char* kChatMuteGlyph = "\xef\x80\xa6";    // f026 volume off
constexpr const char* kChatReportGlyph = "\xef\x81\xb1";  // f071 warning
constexpr const char* kChatInviteGlyph = "\xef\x88\xb4";  // f234 user plus
constexpr int kChatRows = 8;
// Eight rows of 42 take 336 units. In the default card their centres run from 132 down to -162 and
// the last row ends at -183, just above the line input's top edge at -200. The row count does not
// follow the card's height: below a height of about 523 the last row would reach the input.
constexpr float kChatRowH = 42.0f, kChatNameW = 200.0f;
constexpr float kChatCameraDepth = 40.0f;
constexpr float kChatListRowH = 40.0f;

// The panel's measures, from its card: rows, drawer and its columns follow the card's size.
struct ChatLayout {
    // The defaults equal what ChatLayoutFor gives for a 780 by 540 card at depth 80. It overwrites
    // every field, so changing a formula there does not need these numbers, but they then no
    // longer agree.
    int d = 80;                   // the card's depth
    float halfW = 390.0f, top = 270.0f;
    float rowW = 730.0f, firstRowY = 132.0f;
    Vector2 drawerSize{730.0f, 330.0f}, drawerAt{0.0f, -14.0f};
    float columnW = 330.0f;
};

// Coordinates have their origin at the card's centre with y upwards, so half sizes serve as edges.
// For 780 by 540: halfW 390, top 270, rowW 730, firstRowY 270 - 138 = 132.
ChatLayout ChatLayoutFor(const ChatPanelPlace& place) {
    ChatLayout l;
    l.d = place.depth;
    l.halfW = place.size.x * 0.5f;
    l.top = place.size.y * 0.5f;
    l.rowW = place.size.x - 50.0f;
    l.firstRowY = l.top - 138.0f;   // under the title and the tabs
    // Between the tabs and the line input, as wide as the rows.
    l.drawerSize = {l.rowW, place.size.y - 210.0f};
    // The drawer's top edge is fixed 119 below the card's top, just under the tabs, which end at
    // 114. With the default card the drawer is 540 - 210 = 330 high, so its centre is 270 - 119 -
    // 165 = -14 and its bottom edge -179, clear of the line input.
    l.drawerAt = {0.0f, l.top - 119.0f - l.drawerSize.y * 0.5f};
    // The 70 is a margin of 20 at each side plus a gap of 30 between the two columns: (730 - 70) /
    // 2 = 330. BuildChatGroups places the columns with the same 20 and 30, so the three numbers
    // change together.
    l.columnW = (l.rowW - 70.0f) * 0.5f;
    return l;
}

// The title, the connection text and the tabs' look follow the panel's state.
class ChatPanelLook : public engine::Behaviour {
public:
    engine::Ref<ChatRoom> room;
    engine::Ref<ThemeText> title;
    engine::Ref<ThemeText> status;
    // The channel tabs stay unset on the race's panel, which has none; Mark and Dim skip a null
    // button.
    engine::Ref<GameObject> globalTab, localTab, muteMode, pmMode, inviteMode, challengeMode;
    engine::Ref<ChatView> view;

protected:
    // Runs after the frame's ordinary updates and compares before it writes, so the texts are only
    // set again when the room's state has changed.
    void OnLateFrame() override {
        if (!room) return;
        if (title && title->key != room->titleKey) title->SetKey(room->titleKey);
        const std::string statusKey = room->connected ? "chat_Connected" : "chat_NotConnected";
        // The colour is set only together with a new key. That works because the builder starts
        // the text with the matching pair, "chat_NotConnected" in kBad; another starting colour
        // would stay until the connection state changes.
        if (status && status->key != statusKey) {
            status->SetKey(statusKey);
            if (status->label) status->label->SetColor(room->connected ? Colours::kGood : Colours::kBad);
        }
        Mark(globalTab, room->roomType == ChatRoom::RoomType::Global);
        Mark(localTab, room->roomType == ChatRoom::RoomType::Local);
        // The row modes are read from the view's flags, not kept here. Without a view all four
        // frames are off.
        Mark(muteMode, view && view->ShowMuteButton);
        Mark(pmMode, view && view->ShowPMButton);
        Mark(inviteMode, view && view->ShowInviteButton);
        Mark(challengeMode, view && view->ShowChallengeButton);
        // Invite asks for a network room, challenge for none: the other is drawn dim.
        const bool inRoom = ChatRoom::InNetworkRoom();
        // Only the drawing changes: a dim button still sends its message, and the receiver decides
        // what to do with it.
        Dim(inviteMode, !inRoom);
        Dim(challengeMode, inRoom);
    }
    // Each Ref field of the class has its line here. A field added above needs one too, or it is
    // left out when references are remapped.
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(room);
        map.Remap(title);
        map.Remap(status);
        map.Remap(globalTab);
        map.Remap(localTab);
        map.Remap(muteMode);
        map.Remap(pmMode);
        map.Remap(inviteMode);
        map.Remap(challengeMode);
        map.Remap(view);
    }

private:
    // Changes the alpha alone and keeps the label's colour. The parts are found by name, and a
    // missing one is skipped, as a tab may be built without a picture.
    static void Dim(GameObject* button, bool dim) {
        if (!button) return;
        for (const char* part : {"Label", "Icon"}) {
            auto* t = button->transform()->Find(part);
            auto* label = t ? t->gameObject()->GetComponent<engine::UILabel>() : nullptr;
            if (!label) continue;
            engine::Color c = label->color();
            const float alpha = dim ? 0.35f : 1.0f;
            // Exact comparison is enough, since the alpha was stored from the same two constants;
            // it spares setting the colour every frame.
            if (c.a == alpha) continue;
            c.a = alpha;
            label->SetColor(c);
        }
    }
    // Relies on the child name "Selected" that ChatTab gives its frame; a button without that
    // child is left as it is.
    static void Mark(GameObject* button, bool on) {
        if (!button) return;
        if (auto* frame = button->transform()->Find("Selected")) frame->gameObject()->SetActive(on);
    }
};

// A card takes the clicks its buttons do not: nothing under it is pressed through it. (A
// picture's object is scaled to its size: the box is its unit square.)
void CatchesClicks(engine::UISprite* card) {
    card->gameObject()->AddComponent<engine::UIBoxCollider>()->size = engine::Vector3(1.0f, 1.0f, 0.0f);
}

// Makes a press send the named message to the target object. The name is plain text, so nothing
// checks it when compiling: it has to match a name the target's components have registered, as
// ChatGroupsDrawer does for "ToggleGroups".
UIButtonMessageParam* Sends(GameObject* button, GameObject* target, const std::string& function) {
    auto* message = button->AddComponent<UIButtonMessageParam>();
    message->target = target;
    message->functionName = function;
    button->AddComponent<CaptureInput>();
    return message;
}

// Every tab reports to the panel, whatever it switches. Its own look does not react to the press:
// the frame starts hidden and ChatPanelLook shows it once the room or view has changed state.
GameObject* ChatTab(GameObject* panel, const ChatLayout& l, const std::string& name, const std::string& key, const char* glyph, Vector2 at,
                    const std::string& function, int order, float width) {
    auto* tab = theme::Button(panel, name, key, at, {width, 48.0f}, l.d + 2, theme::ButtonStyle::Secondary, glyph);
    tab->GetComponent<engine::UIKeyNavigation>()->order = order;
    // The frame is 6 larger than the button each way, so it stands out by 3 on every side, and it
    // is drawn above the button.
    auto* selected = theme::Picture(tab, "Selected", theme::Sprites::kFrame, {}, {width + 6.0f, 54.0f}, Colours::kSelection, l.d + 5);
    selected->gameObject()->SetActive(false);
    Sends(tab, panel, function);
    return tab;
}

// Makes one hidden button of a row. The index goes into both the name and the key order: for row
// 3, "ReportButton" with order 30 becomes "ReportButton3" with order 33. The message goes to the
// row, not the panel, so the row's ChatIcon object knows which line was meant.
GameObject* RowButton(GameObject* row, const ChatLayout& l, const std::string& name, int i, const char* glyph, const std::string& function,
                      int order, float x) {
    auto* button = theme::Button(row, name + std::to_string(i), "", {x, 0.0f}, {52.0f, 36.0f}, l.d + 3, theme::ButtonStyle::Plain, glyph);
    button->GetComponent<engine::UIKeyNavigation>()->order = order + i;
    Sends(button, row, function);
    button->SetActive(false);
    return button;
}

// Builds one message line, hidden until something shows it. Index 0 is the top row and each next
// one stands 42 lower, so row 2 of the default card is at 132 - 84 = 48. Even and odd rows get
// different backgrounds.
ChatIcon* Row(GameObject* list, const ChatLayout& l, ChatView* view, int i) {
    const float w = l.rowW;
    auto* go = theme::Node(list, "ChatIcon" + std::to_string(i), {0.0f, l.firstRowY - static_cast<float>(i) * kChatRowH});
    theme::Picture(go, "Background", theme::Sprites::kPanel, {}, {w, kChatRowH - 4.0f}, i % 2 ? Colours::kPanel : Colours::kPanelLight,
                   l.d + 1);
    auto* icon = go->AddComponent<ChatIcon>();
    icon->view = view;
    icon->nameLabel = theme::Literal(go, "Name", "", {-w * 0.5f + 14.0f, 0.0f}, TextSize::kSmall, Colours::kText, l.d + 3,
                                     engine::UIWidget::Pivot::Left);
    theme::FitLabel(*icon->nameLabel, kChatNameW - 10.0f);
    icon->messageLabel = theme::Literal(go, "Message", "", {-w * 0.5f + 14.0f + kChatNameW, 0.0f}, TextSize::kSmall, Colours::kText,
                                        l.d + 3, engine::UIWidget::Pivot::Left);
    // The message starts 214 from the row's left edge and gets the width less 350. In a 730 wide
    // row that is -151 to 229, which leaves 18 before the report button's left edge at 247. A
    // wider name column shortens the message by as much.
    theme::FitLabel(*icon->messageLabel, w - kChatNameW - 150.0f);
    auto* mute = theme::Button(go, "MuteButton" + std::to_string(i), "", {w * 0.5f - 34.0f, 0.0f}, {52.0f, 36.0f}, l.d + 3,
                               theme::ButtonStyle::Plain, kChatMuteGlyph);
    // Mute uses the same key orders, 20 to 27, as the other three mode buttons, and the report
    // buttons follow at 30 to 37. More than ten rows would make the two ranges overlap.
    mute->GetComponent<engine::UIKeyNavigation>()->order = 20 + i;
    Sends(mute, go, "OnMute");
    icon->muteButton = mute;
    mute->SetActive(false);
    icon->reportButton = RowButton(go, l, "ReportButton", i, kChatReportGlyph, "DoReport", 30, w * 0.5f - 92.0f);
    // One slot, one mode at a time.
    icon->pmButton = RowButton(go, l, "PMButton", i, theme::Glyphs::kEnvelope, "DoPM", 20, w * 0.5f - 34.0f);
    icon->inviteButton = RowButton(go, l, "InviteButton", i, kChatInviteGlyph, "DoInvite", 20, w * 0.5f - 34.0f);
    icon->challengeButton = RowButton(go, l, "ChallengeButton", i, theme::Glyphs::kTrophy, "DoChallenge", 20, w * 0.5f - 34.0f);
    go->SetActive(false);
    return icon;
}

// Builds the hidden question box and returns it so that the room can show it. Both answers go to
// the panel as messages, and its depths from l.d + 10 put it over the rows and over the drawer's
// card.
GameObject* MuteConfirm(GameObject* panel, const ChatLayout& l) {
    auto* box = theme::Node(panel, "MuteConfirm", {0.0f, 10.0f});
    CatchesClicks(theme::Panel(box, "Card", {}, {520.0f, 200.0f}, l.d + 10, Colours::kBackground));
    auto* text = theme::Text(box, "Question", "chat_MuteConfirm", {0.0f, 40.0f}, TextSize::kBody, Colours::kText, l.d + 12);
    if (text->label) theme::FitLabel(*text->label, 480.0f);
    auto* yes = theme::Button(box, "MuteYes", "chat_Yes", {-110.0f, -50.0f}, {190.0f, 56.0f}, l.d + 12);
    yes->GetComponent<engine::UIKeyNavigation>()->order = 40;
    Sends(yes, panel, "ConfirmMute");
    auto* no = theme::Button(box, "MuteNo", "chat_No", {110.0f, -50.0f}, {190.0f, 56.0f}, l.d + 12, theme::ButtonStyle::Secondary);
    no->GetComponent<engine::UIKeyNavigation>()->order = 41;
    Sends(no, panel, "CancelMute");
    box->SetActive(false);
    return box;
}

// Right of the rows, as tall as they stand.
engine::UIScrollBar* ScrollBar(GameObject* panel, const ChatLayout& l) {
    // Spans the outer edges of the rows, not their centres: with the default card from 132 + 21 =
    // 153 down to 132 - 7.5 * 42 = -183. The bar's centre is then -15 and the track 332 high, 4
    // less than the rows.
    const float top = l.firstRowY + kChatRowH * 0.5f, bottom = l.firstRowY - (kChatRows - 0.5f) * kChatRowH;
    auto* bar = theme::Node(panel, "ScrollBar", {l.rowW * 0.5f + 12.0f, (top + bottom) * 0.5f});
    auto* track = theme::Picture(bar, "Track", theme::Sprites::kBar, {}, {10.0f, top - bottom - 4.0f}, Colours::kPanelLight, l.d + 2);
    auto* thumb = theme::Picture(bar, "Thumb", theme::Sprites::kBarFill, {}, {10.0f, top - bottom - 4.0f}, Colours::kTextDim, l.d + 3);
    auto* scroll = bar->AddComponent<engine::UIScrollBar>();
    scroll->background = track;
    scroll->foreground = thumb;
    scroll->direction = engine::UIScrollBar::Direction::Vertical;
    return scroll;
}

// Pairs a field with two labels. The UIInputDynamic works on a label that is fully transparent,
// while FieldMirror gets the visible label and the hint to keep in step with the field.
UIInputDynamic* LineInput(GameObject* panel, const ChatLayout& l, Vector2 at, Vector2 size) {
    auto* go = theme::Node(panel, "userInput", at);
    theme::Picture(go, "Field", theme::Sprites::kPanel, {}, size, Colours::kPanelLight, l.d + 2);
    auto* hidden = theme::Literal(go, "input", "", {}, TextSize::kBody, engine::Color(1, 1, 1, 0), l.d + 3);
    auto* hiddenKey = hidden->gameObject()->AddComponent<UILabelDynamic>();
    hiddenKey->type = UILabelDynamic::Type::None;
    // The key label is made transparent as well, and activeColor below too, so that the working
    // label does not appear over the mirrored text when the field is selected.
    hiddenKey->SetColor(engine::Color(1, 1, 1, 0));
    auto* shown = theme::Literal(go, "text", "", {-size.x * 0.5f + 14.0f, 0.0f}, TextSize::kSmall, Colours::kText, l.d + 4,
                                 engine::UIWidget::Pivot::Left);
    theme::FitLabel(*shown, size.x - 28.0f);
    auto* hint = theme::Text(go, "Hint", "chat_TypeHere", {-size.x * 0.5f + 14.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, l.d + 3,
                             engine::UIWidget::Pivot::Left);
    if (hint->label) theme::FitLabel(*hint->label, size.x - 28.0f);
    theme::MakePressable(go, size, 10);
    auto* field = go->AddComponent<UIInputDynamic>();
    field->label = hidden;
    field->activeColor = engine::Color(1, 1, 1, 0);
    field->maxChars = 100;
    field->eventReceiver = panel;
    // The message for sending by key from the field. The race's panel replaces it with
    // "DoSendInGame" after this returns, to match its send button.
    field->functionName = "DoSend";
    auto* mirror = go->AddComponent<theme::FieldMirror>();
    mirror->field = field;
    mirror->shown = shown;
    mirror->hint = hint->gameObject();
    return field;
}

// Makes a root with its own fixed-height layout, key screen and camera. Objects added under it
// later do not get the chat layer here; the caller sets it for the whole tree once that is
// complete.
GameObject* ChatRootObject(const std::string& name, bool active) {
    auto* root = GameObject::Create(name);
    // Built hidden, its components wake when it is shown.
    if (!active) root->SetActive(false);
    root->SetLayer(kLayerChat);
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    uiRoot->manualHeight = theme::kLayoutHeight;
    root->AddComponent<engine::UIPanel>();
    root->AddComponent<engine::UIKeyScreen>();
    theme::InterfaceCamera(root, "ChatCamera", kLayerChat, kChatCameraDepth, false);
    return root;
}

// "SelectRoom": a group to invite a user to. Drawn on the race chat's layer above its panel
// (by its camera: a second camera there would draw the panel twice).
GameObject* BuildSelectRoomTemplate() {
    auto* root = GameObject::Create("SelectRoom");
    root->SetLayer(kLayerChat);
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    uiRoot->manualHeight = theme::kLayoutHeight;
    root->AddComponent<engine::UIPanel>();
    root->AddComponent<engine::UIKeyScreen>();
    // The default panel's card is at 80, which puts this dialog at 100. The panel's own parts are
    // given offsets of at most 13, so the dialog is drawn over them all, including an open
    // confirmation.
    const int depth = ChatPanelPlace{}.depth + 20;
    auto* box = theme::Node(root, "Dialog", {0.0f, 0.0f});
    // The theme's background colour is copied and made opaque, so the panel under the dialog does
    // not show through.
    engine::Color card = Colours::kBackground;
    card.a = 1.0f;
    theme::Panel(box, "Card", {}, {560.0f, 260.0f}, depth, card);
    auto* title = theme::Text(box, "Title", "chat_InviteToGroup", {0.0f, 90.0f}, TextSize::kBody, Colours::kText, depth + 2);
    if (title->label) theme::FitLabel(*title->label, 520.0f);
    auto* select = box->AddComponent<SelectGroup>();
    // Has no text of its own yet: SelectGroup holds the label, and the two arrows send it
    // "Previous" and "Next".
    select->selectionLabel = theme::Literal(box, "PopupList", "", {0.0f, 25.0f}, TextSize::kBody, Colours::kAccent, depth + 2);
    theme::FitLabel(*select->selectionLabel, 340.0f);
    const char* arrows[][3] = {{"PreviousGroup", "Previous", theme::Glyphs::kChevronLeft}, {"NextGroup", "Next", theme::Glyphs::kChevronRight}};
    for (int i = 0; i < 2; ++i) {
        auto* arrow = theme::Button(box, arrows[i][0], "", {i == 0 ? -220.0f : 220.0f, 25.0f}, {56.0f, 48.0f}, depth + 2,
                                    theme::ButtonStyle::Secondary, arrows[i][2]);
        arrow->GetComponent<engine::UIKeyNavigation>()->order = 1 + i;
        // The arrows and both answers address the box, because that is the object SelectGroup was
        // added to.
        Sends(arrow, box, arrows[i][1]);
    }
    auto* ok = theme::Button(box, "SelectGroupOk", "chat_Invite", {-110.0f, -70.0f}, {190.0f, 56.0f}, depth + 2);
    ok->GetComponent<engine::UIKeyNavigation>()->order = 3;
    Sends(ok, box, "DoSelect");
    auto* cancel = theme::Button(box, "SelectGroupCancel", "chat_No", {110.0f, -70.0f}, {190.0f, 56.0f}, depth + 2,
                                 theme::ButtonStyle::Secondary);
    cancel->GetComponent<engine::UIKeyNavigation>()->order = 4;
    Sends(cancel, box, "DoCancel");
    SetLayerBelow(root, kLayerChat);
    return root;
}

// Opens and closes the groups drawer and its new-group dialog; leaving the panel closes both.
class ChatGroupsDrawer : public engine::Behaviour {
public:
    engine::Ref<GameObject> drawer;
    engine::Ref<CreateGroup> dialog;
    engine::Ref<ChatRoom> room;

    // The names registered here are the ones the "Groups" and new-group buttons are given in
    // BuildChatGroups; a rename has to be made in both places.
    ChatGroupsDrawer() {
        RegisterMessage("ToggleGroups", &ChatGroupsDrawer::ToggleGroups);
        RegisterMessage("OpenCreateGroup", &ChatGroupsDrawer::OpenCreateGroup);
    }
    ChatGroupsDrawer(const ChatGroupsDrawer&) = default;

    // The dialog is a sibling of the drawer under the panel, not its child, so hiding the drawer
    // would leave the dialog standing. It is therefore cancelled first, and the drawer is flipped
    // last.
    void ToggleGroups() {
        if (!drawer) return;
        if (DialogOpen()) dialog->DoCancel();
        if (room) room->CancelMute();   // one layer over the rows at a time
        drawer->SetActive(!drawer->activeSelf());
    }
    void OpenCreateGroup() {
        if (dialog) dialog->Open();
    }
    bool DialogOpen() const { return dialog && dialog->gameObject()->activeSelf(); }
    bool DrawerOpen() const { return drawer && drawer->activeSelf(); }
    // The dialog, else the drawer.
    void CloseInnermost() {
        if (DialogOpen()) dialog->DoCancel();
        else if (DrawerOpen()) drawer->SetActive(false);
    }

protected:
    // The panel left (its page or screen closed): the lists are stored as a closed panel
    // stored them, not only when the scene ends.
    void OnDeactivated() override {
        // Hiding the panel leaves its children's own active flags alone, so without this the
        // dialog and the drawer would be open again when the panel comes back.
        if (DialogOpen()) dialog->DoCancel();
        if (!drawer) return;
        drawer->SetActive(false);
        // The drawer has just been made inactive, so the search has to include inactive objects
        // (true); otherwise it could miss both managers and nothing would be stored.
        for (auto* friends : drawer->GetComponentsInChildren<FriendsManager>(true)) friends->Save();
        for (auto* groups : drawer->GetComponentsInChildren<GroupsManager>(true)) groups->Save();
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(drawer);
        map.Remap(dialog);
        map.Remap(room);
    }
};

// While a layer of the panel is open (the mute confirmation, the new-group dialog, the groups
// drawer), Escape is its own: it closes the innermost layer and is not also the back key of the
// screen the panel stands on, which goes only once none is open. Tab can put the cursor in the
// line input.
class ChatPanelKeys : public engine::Behaviour {
public:
    engine::Ref<ChatRoom> room;
    engine::Ref<ChatGroupsDrawer> groups;   // none on the race's panel
    bool tabFocusesInput = true;

protected:
    // Open layers are handled first and end the method, so Tab cannot move the cursor into the
    // line input behind a confirmation or the drawer.
    void OnFrame() override {
        if (!room) return;
        const bool muteOpen = room->muteConfirm && room->muteConfirm->activeSelf();
        if (muteOpen || (groups && (groups->DialogOpen() || groups->DrawerOpen()))) {
            // Taken every frame a layer is open: the back key sees it whichever runs first.
            GuiManager::TakeBackKey();
            if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
            // The confirmation goes before the drawer and its dialog. In the other branch groups
            // is certainly set: with the confirmation closed, only a drawer or dialog can have led
            // here.
            if (muteOpen) room->CancelMute();
            else groups->CloseInnermost();
            return;
        }
        // An input that is already selected is left alone, so Tab does not select it again while
        // the user types.
        if (tabFocusesInput && engine::Input::GetKeyDown(engine::KeyCode::Tab) && room->userInput && !room->userInput->selected())
            room->userInput->SetSelected(true);
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(room);
        map.Remap(groups);
    }
};

// Says the list is empty while its table has no rows.
class ChatListEmptyHint : public engine::Behaviour {
public:
    engine::Ref<GameObject> hint;

protected:
    // Counts only active direct children of the table. The hint and the row template hang on the
    // drawer instead, so neither passes for a row.
    void OnLateFrame() override {
        if (!hint) return;
        bool any = false;
        for (engine::Transform* child : transform()->children()) any = any || child->gameObject()->activeSelf();
        // Equal flags mean the wrong state: rows with the hint showing, or no rows with it hidden.
        // Only then is it switched.
        if (hint->activeSelf() == any) hint->SetActive(!any);
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(hint); }
};

// A list row: its picture "texture" and its label "label"; kept hidden as the list's template.
GameObject* GroupRowTemplate(GameObject* parent, const std::string& name, float width, int depth) {
    auto* row = theme::Node(parent, name);
    theme::Picture(row, "texture", theme::Sprites::kButton, {width * 0.5f, -kChatListRowH * 0.5f}, {width, kChatListRowH - 4.0f},
                   Colours::kPanelLight, depth);
    auto* label = theme::Literal(row, "label", "", {14.0f, -kChatListRowH * 0.5f}, TextSize::kSmall, Colours::kText, depth + 1,
                                 engine::UIWidget::Pivot::Left);
    theme::FitLabel(*label, width - 28.0f);
    theme::MakePressable(row, {width, kChatListRowH}, 60);
    row->AddComponent<CaptureInput>();
    row->SetActive(false);
    return row;
}

// A titled column whose table gets the manager T.
template <class T>
T* GroupColumn(GameObject* drawer, const ChatLayout& l, const std::string& name, const std::string& titleKey, float x, int depth) {
    const float top = l.drawerSize.y * 0.5f;
    auto* title = theme::Text(drawer, name + "Title", titleKey, {x + 10.0f, top - 26.0f}, TextSize::kBody, Colours::kAccent, depth + 1,
                              engine::UIWidget::Pivot::Left);
    if (title->label) theme::FitLabel(*title->label, l.columnW - 20.0f);
    auto* table = theme::Node(drawer, name, {x, top - 52.0f});
    auto* layout = table->AddComponent<engine::UITable>();
    layout->columns = 1;
    layout->padding = {0.0f, 2.0f};
    // The hint's text is chosen by the object's name: "FriendsTable" gets the friends text and any
    // other name the groups text. Renaming that table would change its hint.
    auto* empty = theme::Text(drawer, name + "Empty", name == "FriendsTable" ? "chat_NoFriends" : "chat_NoGroups",
                              {x + 10.0f, top - 80.0f}, TextSize::kSmall, Colours::kTextDim, depth + 1, engine::UIWidget::Pivot::Left);
    if (empty->label) theme::FitLabel(*empty->label, l.columnW - 20.0f);
    table->AddComponent<ChatListEmptyHint>()->hint = empty->gameObject();
    auto* manager = table->AddComponent<T>();
    manager->Table = layout;
    // The template belongs to the drawer rather than the table, so the table does not lay it out
    // as an entry.
    manager->rowTemplate = GroupRowTemplate(drawer, name + "Row", l.columnW, depth + 1);
    manager->normalColour = Colours::kPanelLight;
    manager->selectedColour = Colours::kSelection;
    return manager;
}

// Builds the hidden dialog as a child of the panel, at the drawer's place and size, with its card
// 4 above the drawer's in depth. The create button and the name field send the same "DoCreate", so
// both ways of confirming end in one method.
CreateGroup* CreateGroupDialog(GameObject* panel, const ChatLayout& l) {
    const int depth = l.d;
    // Over the whole drawer: nothing of the lists shows around it.
    auto* box = theme::Node(panel, "CreateGroup", l.drawerAt);
    engine::Color card = Colours::kBackground;
    card.a = 1.0f;
    CatchesClicks(theme::Panel(box, "Card", {}, l.drawerSize, depth + 10, card));
    auto* title = theme::Text(box, "Title", "chat_NewGroup", {0.0f, 75.0f}, TextSize::kBody, Colours::kText, depth + 12);
    if (title->label) theme::FitLabel(*title->label, 480.0f);
    auto* dialog = box->AddComponent<CreateGroup>();

    auto* field = theme::Node(box, "GroupName", {0.0f, 15.0f});
    theme::Picture(field, "Field", theme::Sprites::kPanel, {}, {440.0f, 52.0f}, Colours::kPanelLight, depth + 11);
    // The field's own label stays unseen; a mirror shows the typed name with its cursor.
    auto* hidden = theme::Literal(field, "input", "", {}, TextSize::kSmall, engine::Color(1, 1, 1, 0), depth + 12);
    auto* hiddenKey = hidden->gameObject()->AddComponent<UILabelDynamic>();
    hiddenKey->type = UILabelDynamic::Type::None;
    hiddenKey->SetColor(engine::Color(1, 1, 1, 0));
    auto* shown = theme::Literal(field, "text", "", {-206.0f, 0.0f}, TextSize::kSmall, Colours::kText, depth + 13,
                                 engine::UIWidget::Pivot::Left);
    theme::FitLabel(*shown, 412.0f);
    theme::MakePressable(field, {440.0f, 52.0f}, 70);
    auto* input = field->AddComponent<UIInputDynamic>();
    input->label = hidden;
    // Transparent when selected too, as in LineInput; the mirror's label alone shows the name.
    input->activeColor = engine::Color(1, 1, 1, 0);
    auto* mirror = field->AddComponent<theme::FieldMirror>();
    mirror->field = input;
    mirror->shown = shown;
    input->maxChars = 24;
    input->eventReceiver = box;
    input->functionName = "DoCreate";
    dialog->inputLabel = input;

    auto* create = theme::Button(box, "CreateGroupOk", "chat_Create", {-110.0f, -62.0f}, {190.0f, 56.0f}, depth + 12);
    create->GetComponent<engine::UIKeyNavigation>()->order = 71;
    Sends(create, box, "DoCreate");
    auto* cancel = theme::Button(box, "CreateGroupCancel", "chat_No", {110.0f, -62.0f}, {190.0f, 56.0f}, depth + 12,
                                 theme::ButtonStyle::Secondary);
    cancel->GetComponent<engine::UIKeyNavigation>()->order = 72;
    Sends(cancel, box, "DoCancel");
    box->SetActive(false);
    return dialog;
}

// The "Groups" drawer: the chat friends and chat groups kept on the device, with its header
// button and the new-group dialog.
ChatGroupsDrawer* BuildChatGroups(GameObject* panel, const ChatLayout& l, ChatRoom* room) {
    const int depth = l.d;
    auto* drawer = theme::Node(panel, "Groups", l.drawerAt);
    engine::Color card = Colours::kBackground;
    card.a = 1.0f;
    CatchesClicks(theme::Panel(drawer, "Card", {}, l.drawerSize, depth + 6, card));
    // With the default drawer the left column starts at -365 + 20 = -345 and the right one at -345
    // + 330 + 30 = 15, ending at 345, again 20 from the edge.
    const float left = -l.drawerSize.x * 0.5f + 20.0f;
    GroupColumn<FriendsManager>(drawer, l, "FriendsTable", "chat_Friends", left, depth + 7);
    GroupColumn<GroupsManager>(drawer, l, "GroupsTable", "chat_Groups", left + l.columnW + 30.0f, depth + 7);
    // Centred under the groups column: -345 + 1.5 * 330 + 30 = 180, halfway between 15 and 345.
    auto* create = theme::Button(drawer, "CreateGroupButton", "chat_NewGroup",
                                 {left + l.columnW * 1.5f + 30.0f, -l.drawerSize.y * 0.5f + 36.0f}, {l.columnW, 48.0f}, depth + 8,
                                 theme::ButtonStyle::Primary, theme::Glyphs::kUsers);
    create->GetComponent<engine::UIKeyNavigation>()->order = 65;

    auto* toggle = panel->AddComponent<ChatGroupsDrawer>();
    toggle->drawer = drawer;
    toggle->dialog = CreateGroupDialog(panel, l);
    toggle->room = room;
    Sends(create, panel, "OpenCreateGroup");

    auto* button = theme::Button(panel, "GroupsButton", "chat_Groups", {60.0f, l.top - 36.0f}, {130.0f, 44.0f}, depth + 2,
                                 theme::ButtonStyle::Secondary, theme::Glyphs::kUsers);
    button->GetComponent<engine::UIKeyNavigation>()->order = 49;
    Sends(button, panel, "ToggleGroups");
    drawer->SetActive(false);
    return toggle;
}

} // namespace

// Builds the parts in an order that lets each be handed to the next: the room before the look that
// reads it, the view before the rows that point to it, the room and input before the keys. The
// caller still has to set the layer on the result.
GameObject* BuildChatPanelContent(GameObject* parent, const ChatPanelPlace& place) {
    const ChatLayout l = ChatLayoutFor(place);
    const bool inGame = place.inGame;
    auto* panel = theme::Node(parent, "Panel", place.at);
    // Opaque: nothing of the screen under it shows through the lines.
    engine::Color card = Colours::kPanel;
    card.a = 1.0f;
    CatchesClicks(theme::Panel(panel, "Card", {}, place.size, l.d, card));
    auto* room = panel->AddComponent<ChatRoom>();
    room->InGame = inGame;
    room->showShortMessage = inGame;
    room->roomType = inGame ? ChatRoom::RoomType::Game : ChatRoom::RoomType::Global;
    // Must be the key the title is built with just below, as ChatPanelLook compares the two and
    // replaces the title whenever they differ.
    room->titleKey = inGame ? "Game Chat Room" : "Global Chat Room";

    const float titleY = l.top - 36.0f;
    auto* title = theme::Text(panel, "currentChatLabel", room->titleKey, {-l.halfW + 30.0f, titleY}, TextSize::kBody + 4, Colours::kText,
                              l.d + 2, engine::UIWidget::Pivot::Left);
    auto* status = theme::Text(panel, "connectedLabel", "chat_NotConnected", {l.halfW - 30.0f - place.topRightReserve, titleY},
                               TextSize::kSmall, Colours::kBad, l.d + 2, engine::UIWidget::Pivot::Right);

    auto* look = panel->AddComponent<ChatPanelLook>();
    look->room = room;
    look->title = title;
    look->status = status;
    const float tabsY = l.top - 90.0f;
    if (!inGame) {
        look->globalTab = ChatTab(panel, l, "Global_button", "chat_Global", theme::Glyphs::kGlobe, {-l.halfW + 70.0f, tabsY}, "OnGlobal", 1,
                                  130.0f);
        look->localTab = ChatTab(panel, l, "Local_button", "chat_Local", theme::Glyphs::kFlag, {-l.halfW + 204.0f, tabsY}, "OnLocal", 2,
                                 130.0f);
    }
    // The row modes: which action every other player's line offers, at the right.
    // Words only: the rows' buttons carry the pictures.
    constexpr float kModeW = 118.0f, kModeStep = 122.0f;
    // Counts back from the right edge so that the fourth tab ends 18 inside the card. With halfW
    // 390 the first centre is 390 - 18 - 366 - 59 = -53 and the last 313. The first tab's left
    // edge, -112, stays clear of the Local tab, which ends at -121.
    const float firstMode = l.halfW - 18.0f - 3 * kModeStep - kModeW * 0.5f;
    look->pmMode = ChatTab(panel, l, "PMModeButton", "chat_Message", "", {firstMode, tabsY}, "ShowPM", 3, kModeW);
    look->muteMode = ChatTab(panel, l, "MuteModeButton", "chat_Mute", "", {firstMode + kModeStep, tabsY}, "ShowMute", 4, kModeW);
    look->inviteMode = ChatTab(panel, l, "InviteModeButton", "chat_Invite", "", {firstMode + 2 * kModeStep, tabsY}, "ShowInvite", 5, kModeW);
    look->challengeMode = ChatTab(panel, l, "ChallengeModeButton", "chat_Challenge", "", {firstMode + 3 * kModeStep, tabsY}, "ShowChallenge",
                                  6, kModeW);

    auto* list = theme::Node(panel, "ChatView");
    auto* view = list->AddComponent<ChatView>();
    view->chatCamera = place.camera;
    // rows[0] is the top line, and the list holds exactly the kChatRows objects made here.
    for (int i = 0; i < kChatRows; ++i) view->rows.push_back(Row(list, l, view, i));
    view->showShortMessage = inGame;
    view->scrollbar = ScrollBar(panel, l);
    room->chatView = view;
    look->view = view;

    // The line input from the left edge to the send button at the right.
    const float inputY = -l.top + 44.0f, inputLeft = -l.halfW + 20.0f, inputRight = l.halfW - 210.0f;
    room->userInput = LineInput(panel, l, {(inputLeft + inputRight) * 0.5f, inputY}, {inputRight - inputLeft, 52.0f});
    auto* send = theme::Button(panel, "sendButton", "chat_Send", {l.halfW - 100.0f, inputY}, {160.0f, 52.0f}, l.d + 2,
                               theme::ButtonStyle::Primary, kChatGlyph);
    send->GetComponent<engine::UIKeyNavigation>()->order = 11;
    Sends(send, panel, inGame ? "DoSendInGame" : "DoSend");
    if (inGame) room->userInput->functionName = "DoSendInGame";

    room->muteConfirm = MuteConfirm(panel, l);
    auto* keys = panel->AddComponent<ChatPanelKeys>();
    keys->room = room;
    keys->tabFocusesInput = place.tabFocusesInput;
    // The race's panel keeps groups unset, and ChatPanelKeys then looks at the confirmation only.
    if (!inGame) keys->groups = BuildChatGroups(panel, l, room);
    // Comes last so that every part built above is shifted, and includes inactive objects because
    // row buttons, confirmation and drawer are hidden by now. An offset of 100 moves the send
    // button from 11 to 111 and keeps the parts' order among themselves.
    if (place.orderOffset != 0)
        for (auto* nav : panel->GetComponentsInChildren<engine::UIKeyNavigation>(true)) nav->order += place.orderOffset;
    return panel;
}

GameObject* BuildRaceChatPanel() {
    // Waits hidden until the race chat shows it.
    auto* root = ChatRootObject("ChatPanel", false);
    ChatPanelPlace place;
    place.inGame = true;
    // The lookup is used without a null check, so the name has to stay the one ChatRootObject
    // gives its camera.
    place.camera = root->transform()->Find("ChatCamera")->gameObject();
    place.topRightReserve = 120.0f;   // the size and big-chat buttons
    BuildChatPanelContent(root, place);
    SetLayerBelow(root, kLayerChat);
    return root;
}

// Does nothing while a ChatManager exists, so a repeated call does not make a second one.
void BuildChatManagers() {
    if (ChatManager::Instance) return;
    auto* go = GameObject::Create("ChatManager");
    go->AddComponent<ChatFilter>();
    go->AddComponent<ChatManager>();
}

void RegisterChatPanel() {
    engine::Resources::RegisterTemplate("SelectRoom", &BuildSelectRoomTemplate);
    // The channel chat is the inbox's first page.
    GarageEntries::Add("ChatPanelButton", kChatGlyph, "chat_Entry", [] {
        if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->ShowTab(inbox->globalChatButton.get());
    });
}

} // namespace content
