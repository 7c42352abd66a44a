/*
 * Builds the inbox's invite tab and page, and a button that opens the inbox on that tab. Presses
 * travel as messages by function name: tabs, share buttons, search and logout send to the page
 * object, while selecting, paging and inviting go to the friend list's object. The panels and the
 * list start inactive and are handed to InvitePage through its fields. The tab takes the finished
 * page as an argument, so the page has to be built first. The opener holds no reference and looks
 * the tab up by name at each press.
 */
#include "content/InvitePage.h"

#include <string>

#include "content/ui/FieldMirror.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "social/FacebookInviteUI.h"
#include "social/InboxUIHandler.h"
#include "social/InvitePage.h"
#include "ui/Tab.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using namespace theme::names;

constexpr const char* kInvShareGlyph = "\xef\x87\xa0";    // f1e0 share
constexpr const char* kInvPhoneGlyph = "\xef\x82\x95";    // f095 phone
constexpr const char* kInvSearchGlyph = "\xef\x80\x82";   // f002 search
constexpr const char* kInvSignInGlyph = "\xef\x82\x90";   // f090 sign-in
constexpr const char* kInvSignOutGlyph = "\xef\x82\x8b";  // f08b sign-out

constexpr int kInvDepth = 0;
// Tab centres fall at y 140, 64, -12 and -88; a step of 76 for a height of 60 leaves gaps of 16.
// The column's right edge is at -440 + 115 = -325.
constexpr float kInvTabX = -440.0f, kInvTabW = 230.0f, kInvTabH = 60.0f, kInvTabTop = 140.0f, kInvTabStep = 76.0f;
// The panels' middle, right of the tab column.
constexpr float kInvPanelX = 130.0f;
constexpr int kInvColumns = 3, kInvRows = 5;
// A step of 284 leaves 14 between cells and 58 leaves 8 between rows. Around the panels' middle at
// 130 the grid spans x -289 to 549, clear of the tabs and inside the card's right edge at 580. The
// last row is centred at 110 - 4 * 58 = -122, above the foot buttons, whose top is at -206.
constexpr float kInvCellW = 270.0f, kInvCellH = 50.0f, kInvColumnStep = 284.0f, kInvRowStep = 58.0f, kInvFirstRowY = 110.0f;
constexpr float kInvFootY = -232.0f;

// Leaves an object without key navigation as it is. The page uses 30 to 33 for the tabs, 34 for
// the share panels' buttons, 35 and 36 for search and logout, 40 to 54 for the friend cells and 65
// to 69 for the foot row; more than 25 cells would run into the foot row.
void InvOrder(GameObject* go, int order) {
    if (auto* nav = go->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
}

// The function is matched by its name at run time, so a handler renamed on the target must be
// renamed in the string here too; the compiler will not notice a mismatch.
void InvSends(GameObject* button, GameObject* target, const std::string& function) {
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = function;
}

GameObject* InvButton(GameObject* parent, const std::string& name, const char* key, Vector2 at, Vector2 size, int order, GameObject* target,
                      const std::string& function, theme::ButtonStyle style = theme::ButtonStyle::Primary, const std::string& glyph = "") {
    GameObject* b = theme::Button(parent, name, key, at, size, kInvDepth + 3, style, glyph);
    InvOrder(b, order);
    InvSends(b, target, function);
    return b;
}

// The e-mail tab opens the mail at once, but not when the page only shows its last tab again.
class InvEmailTabShare : public engine::Behaviour {
public:
    engine::Ref<InvitePage> page;
    InvEmailTabShare() { RegisterMessage("OnClick", &InvEmailTabShare::OnClick); }
    InvEmailTabShare(const InvEmailTabShare&) = default;
    void OnClick() {
        // The question is asked at the moment of the click, so restoringTab() has to be still true
        // while a replayed click is delivered.
        if (page && !page->restoringTab()) page->emailShareClicked();
    }

protected:
    // Passes the reference through the map so that it can be exchanged for its counterpart;
    // another Ref added to this class needs its own line here.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(page); }
};

// A tab of the page: its look "texture" (a dim bar) and "texture_d" (the accent bar).
GameObject* InvTab(GameObject* tabs, const std::string& name, const char* key, const char* glyph, int i, GameObject* page,
                   const std::string& function) {
    const float y = kInvTabTop - kInvTabStep * static_cast<float>(i);
    GameObject* b = InvButton(tabs, name, key, {kInvTabX, y}, {kInvTabW, kInvTabH}, 30 + i, page, function, theme::ButtonStyle::Secondary, glyph);
    // For a tab 230 wide the bar is centred at -115 + 5 = -110, just inside the left edge, and is
    // 46 high.
    const Vector2 bar{-kInvTabW * 0.5f + 5.0f, 0.0f}, barSize{6.0f, kInvTabH - 14.0f};
    theme::Picture(b, "texture", theme::Sprites::kWhite, bar, barSize, Colours::kPanelLight, kInvDepth + 5);
    // Both bars have the same place and depth, so only one should be active at a time; the dim one
    // is shown first.
    GameObject* chosen = theme::Picture(b, "texture_d", theme::Sprites::kWhite, bar, barSize, Colours::kAccent, kInvDepth + 5)->gameObject();
    chosen->SetActive(false);
    return b;
}

// A panel's text and its one button, in the middle of the right side.
GameObject* InvSharePanel(GameObject* parent, const std::string& name, const char* textKey, const std::string& buttonName, const char* buttonKey,
                          const char* glyph, GameObject* page, const std::string& function, int order) {
    GameObject* panel = theme::Node(parent, name, {kInvPanelX, 0.0f});
    auto* text = theme::Text(panel, name + "Text", textKey, {0.0f, 60.0f}, TextSize::kBody, Colours::kText, kInvDepth + 3);
    // The text component may come without a label, so the line limits are set only when there is
    // one.
    if (text->label) {
        text->label->SetLineWidth(760);
        text->label->SetMaxLineCount(3);
    }
    InvButton(panel, buttonName, buttonKey, {0.0f, -70.0f}, {360.0f, 60.0f}, order, page, function, theme::ButtonStyle::Primary, glyph);
    panel->SetActive(false);
    return panel;
}

// Typing goes into a fully transparent label, while FieldMirror is given the field, the visible
// label and the hint to keep the shown side. This lets the visible text have its own size, place
// and fitted width.
UIInputDynamic* InvSearchField(GameObject* parent, GameObject* receiver, Vector2 at, Vector2 size, int order) {
    auto* go = theme::Node(parent, "InviteSearchInput", at);
    theme::Picture(go, "Field", theme::Sprites::kPanel, {}, size, Colours::kPanelLight, kInvDepth + 2);
    theme::Icon(go, "SearchIcon", kInvSearchGlyph, {-size.x * 0.5f + 22.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, kInvDepth + 3);
    auto* hidden = theme::Literal(go, "input", "", {}, TextSize::kBody, Color(1, 1, 1, 0), kInvDepth + 3);
    auto* hiddenKey = hidden->gameObject()->AddComponent<UILabelDynamic>();
    hiddenKey->type = UILabelDynamic::Type::None;
    hiddenKey->SetColor(Color(1, 1, 1, 0));
    // For the 540 wide field the text starts at -270 + 44 = -226, right of the icon at -248, and
    // its width of 480 ends 16 before the right edge.
    const float textX = -size.x * 0.5f + 44.0f;
    auto* shown = theme::Literal(go, "text", "", {textX, 0.0f}, TextSize::kSmall, Colours::kText, kInvDepth + 4, Pivot::Left);
    theme::FitLabel(*shown, size.x - 60.0f);
    auto* hint = theme::Text(go, "Hint", "invite_SearchHint", {textX, 0.0f}, TextSize::kSmall, Colours::kTextDim, kInvDepth + 3, Pivot::Left);
    if (hint->label) theme::FitLabel(*hint->label, size.x - 60.0f);
    theme::MakePressable(go, size, order);
    auto* field = go->AddComponent<UIInputDynamic>();
    field->label = hidden;
    // Transparent like the label itself, so the hidden text does not appear when the field applies
    // its active colour.
    field->activeColor = Color(1, 1, 1, 0);
    field->maxChars = 30;
    field->inputChangeReceiver = receiver;
    field->eventReceiver = receiver;
    field->functionName = "searchTextChanged";
    auto* mirror = go->AddComponent<theme::FieldMirror>();
    mirror->field = field;
    mirror->shown = shown;
    mirror->hint = hint->gameObject();
    return field;
}

GameObject* InvFriendRow(GameObject* parent, int k) {
    const int column = k % kInvColumns, line = k / kInvColumns;
    const Vector2 at(kInvColumnStep * (static_cast<float>(column) - 1.0f), kInvFirstRowY - kInvRowStep * static_cast<float>(line));
    GameObject* go = theme::Button(parent, "InviteFriendItem" + std::to_string(k), "", at, {kInvCellW, kInvCellH}, kInvDepth + 3,
                                   theme::ButtonStyle::Plain);
    InvOrder(go, 40 + k);
    auto* row = go->AddComponent<FacebookFriendItemUI>();
    // From the left edge at -135 the box is centred at -111, the face at -69, and the name starts
    // at -41; its width of 166 ends 10 before the right edge.
    const float left = -kInvCellW * 0.5f;
    theme::Picture(go, "Box", theme::Sprites::kFrame, {left + 24.0f, 0.0f}, {30.0f, 30.0f}, Colours::kTextDim, kInvDepth + 5);
    // The tick is a child of this node, so switching the node switches the tick with it.
    GameObject* mark = theme::Node(go, "Check", {left + 24.0f, 0.0f});
    theme::Icon(mark, "Glyph", theme::Glyphs::kCheck, {}, TextSize::kBody, Colours::kAccent, kInvDepth + 6);
    auto* checkmark = mark->AddComponent<UITextureDynamic>();
    mark->SetActive(false);
    auto* box = go->AddComponent<UICheckboxDynamic>();
    box->checkmark = checkmark;
    // The message goes to the cell itself, where the FacebookFriendItemUI sits.
    box->target = go;
    box->functionName = "OnCheckBoxClicked";
    box->useDefault = false;
    row->checkbox = box;
    auto* face = theme::Node(go, "Face", {left + 66.0f, 0.0f})->AddComponent<engine::UITexture>();
    face->transform()->SetLocalScale(Vector3(38.0f, 38.0f, 1.0f));
    face->SetDepth(kInvDepth + 5);
    face->SetMainTexture(engine::Resources::Load<engine::Texture>("theme1/HD/" + std::string(theme::Sprites::kPlaceholder)));
    row->face = face;
    auto* name = theme::Literal(go, "Name", "", {left + 94.0f, 0.0f}, TextSize::kSmall, Colours::kText, kInvDepth + 5, Pivot::Left);
    theme::FitLabel(*name, kInvCellW - 104.0f);
    row->name = name;
    // A cell stays hidden until there is a friend to show in it.
    go->SetActive(false);
    return go;
}

FacebookInviteUI* InvInviteList(GameObject* parent, GameObject* page, InvitePage* invite) {
    GameObject* go = theme::Node(parent, "FacebookInvitePage", {kInvPanelX, 0.0f});
    auto* list = go->AddComponent<FacebookInviteUI>();
    // Must equal the number of cells built in the loop below, 3 * 5 = 15; both come from the same
    // constants, so change the grid there.
    list->friendsCountPerPage = kInvColumns * kInvRows;
    // Search and logout report to the page; the buttons built after the cells report to go, the
    // object with FacebookInviteUI.
    invite->searchFriendsLabel = InvSearchField(go, page, {-150.0f, 178.0f}, {540.0f, 48.0f}, 35);
    InvButton(go, "FacebookLogoutButton", "invite_Logout", {300.0f, 178.0f}, {220.0f, 48.0f}, 36, page, "facebookLogout",
              theme::ButtonStyle::Secondary, kInvSignOutGlyph);
    // Added in the order of k, so an index in friendsUI is also the cell's place, left to right
    // and then down.
    for (int k = 0; k < kInvColumns * kInvRows; ++k) list->friendsUI.emplace_back(InvFriendRow(go, k)->GetComponent<FacebookFriendItemUI>());
    InvButton(go, "InviteSelectAll", "social_SelectAll", {-320.0f, kInvFootY}, {190.0f, 52.0f}, 65, go, "SelectAll", theme::ButtonStyle::Secondary);
    InvButton(go, "InviteSelectNone", "social_SelectNone", {-120.0f, kInvFootY}, {190.0f, 52.0f}, 66, go, "SelectNone",
              theme::ButtonStyle::Secondary);
    list->prevButton = InvButton(go, "InvitePrevPage", "", {20.0f, kInvFootY}, {52.0f, 52.0f}, 67, go, "OnPrev", theme::ButtonStyle::Secondary,
                                 theme::Glyphs::kChevronLeft);
    list->pageLabel = theme::Literal(go, "InvitePageLabel", "?", {90.0f, kInvFootY}, TextSize::kBody, Colours::kText, kInvDepth + 3);
    list->nextButton = InvButton(go, "InviteNextPage", "", {160.0f, kInvFootY}, {52.0f, 52.0f}, 68, go, "OnNext", theme::ButtonStyle::Secondary,
                                 theme::Glyphs::kChevronRight);
    InvButton(go, "InviteSendButton", "social_Invite", {320.0f, kInvFootY}, {200.0f, 52.0f}, 69, go, "Invite", theme::ButtonStyle::Primary,
              theme::Glyphs::kEnvelope);
    go->SetActive(false);
    return list;
}

// Opens the inbox on its invite tab.
class InvOpenInviteTab : public engine::Behaviour {
public:
    InvOpenInviteTab() { RegisterMessage("OnClick", &InvOpenInviteTab::OnClick); }
    InvOpenInviteTab(const InvOpenInviteTab&) = default;
    void OnClick() {
        InboxUIHandler* inbox = InboxUIHandler::instance();
        // The name is the one BuildInboxInviteTab gives the tab. Without an inbox, its tabs or a
        // tab of that name, the press does nothing.
        engine::Transform* tab = inbox && inbox->tabs ? inbox->tabs->Find(kInviteTabName) : nullptr;
        if (tab) inbox->ShowTab(tab->gameObject());
    }
};

// The invite tab's press tells the inbox which tab was chosen.
class InvInboxTabPress : public engine::Behaviour {
public:
    InvInboxTabPress() { RegisterMessage("OnClick", &InvInboxTabPress::OnClick); }
    InvInboxTabPress(const InvInboxTabPress&) = default;
    void OnClick() {
        // Passes the tab's own object, the same kind of argument ShowTab gets from the opener.
        if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->OnTabSelect(gameObject());
    }
};

} // namespace

// The page must already exist, since its transform is stored in the tab as the object to activate.
GameObject* BuildInboxInviteTab(GameObject* tabs, GameObject* page, Vector2 at, Vector2 size, int order) {
    GameObject* b = theme::Button(tabs, kInviteTabName, "", at, size, kInvDepth + 3, theme::ButtonStyle::Secondary);
    InvOrder(b, order);
    theme::Icon(b, "Glyph", theme::Glyphs::kEnvelope, {}, TextSize::kBody, Colours::kText, kInvDepth + 5);
    // The idle look and the chosen one: an accent bar under the tab, as the other tabs have.
    auto* idle = theme::Node(b, "tabIdle");
    auto* chosen = theme::Node(b, "tabChosen");
    // The bar is 6 high and centred 7 below the button's lower edge, which leaves a gap of 4 under
    // the tab.
    theme::Picture(chosen, "tabChosenBar", theme::Sprites::kWhite, {0.0f, -size.y * 0.5f - 7.0f}, {size.x - 12.0f, 6.0f}, Colours::kAccent,
                   kInvDepth + 5);
    auto* tab = b->AddComponent<Tab>();
    // The idle node is empty, so an unchosen tab shows just the button and its glyph.
    tab->icon = idle->transform();
    tab->icon_d = chosen->transform();
    chosen->SetActive(false);
    tab->activateObject = page->transform();
    b->AddComponent<InvInboxTabPress>();
    return b;
}

GameObject* BuildInboxInvitePage(GameObject* pages) {
    GameObject* go = theme::Node(pages, "InvitePage");
    theme::Panel(go, "Card", {0.0f, -20.0f}, {1160.0f, 560.0f}, kInvDepth + 1, Colours::kPanel);
    theme::Text(go, "InviteTitle", "invite_Title", {-540.0f, 225.0f}, TextSize::kBody + 6, Colours::kText, kInvDepth + 3, Pivot::Left);
    // Added before the tabs and panels because they are written into its fields as they are built.
    auto* page = go->AddComponent<InvitePage>();
    auto* face = theme::Node(go, "facebookFace", {540.0f, 232.0f})->AddComponent<engine::UITexture>();
    face->transform()->SetLocalScale(Vector3(44.0f, 44.0f, 1.0f));
    face->SetDepth(kInvDepth + 4);
    page->facebookFace = face;

    auto* tabs = theme::Node(go, "InviteTabs");
    page->fbButton = InvTab(tabs, "FacebookTabButton", "invite_SocialTab", theme::Glyphs::kUsers, 0, go, "facebookButtonClicked");
    InvTab(tabs, "WhatsappTabButton", "invite_WhatsappTab", kInvPhoneGlyph, 1, go, "whatsupButtonClicked");
    GameObject* email = InvTab(tabs, "EmailTabButton", "invite_EmailTab", theme::Glyphs::kEnvelope, 2, go, "emailsButtonClicked");
    // A second listener beside the tab's message: one press both sends emailsButtonClicked to the
    // page and runs the share check. This tab gets no panel here.
    email->AddComponent<InvEmailTabShare>()->page = page;
    InvTab(tabs, "ShareTabButton", "invite_ShareTab", kInvShareGlyph, 3, go, "shareButtonClicked");

    page->facebookConnectPage = InvSharePanel(go, "FacebookConnectPage", "invite_ConnectText", "FacebookConnectButton", "invite_Connect",
                                              kInvSignInGlyph, go, "facebookConnectClicked", 34);
    page->whatsupDetail = InvSharePanel(go, "WhatsupDetail", "invite_WhatsappText", "WhatsupShareButton", "invite_WhatsappSend",
                                        kInvPhoneGlyph, go, "whatsupShareClicked", 34);
    page->shareDetail = InvSharePanel(go, "ShareDetail", "invite_ShareText", "GeneralShareButton", "invite_ShareSend", kInvShareGlyph, go,
                                      "generalShareClicked", 34);
    // The page object is both the list's parent and the receiver of its search and logout
    // messages.
    page->facebookInvitePage = InvInviteList(go, go, page);
    // Hidden until its tab is chosen; the panels keep their own inactive state, so activating the
    // page alone shows the card, title, face and tabs.
    go->SetActive(false);
    return go;
}

// The depth comes from the caller, as this button is placed on a parent outside the page. The
// press is handled by the behaviour on the button, so it can be built before any inbox exists.
GameObject* BuildInviteFriendsButton(GameObject* parent, Vector2 at, Vector2 size, int depth, int order) {
    GameObject* b = theme::Button(parent, "InviteFriendsButton", "invite_FriendsButton", at, size, depth, theme::ButtonStyle::Secondary,
                                  theme::Glyphs::kUsers);
    InvOrder(b, order);
    b->AddComponent<InvOpenInviteTab>();
    return b;
}

} // namespace content
