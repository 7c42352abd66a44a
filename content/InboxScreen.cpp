#include "content/InboxScreen.h"

#include <string>

#include "content/ChatPanel.h"
#include "content/GarageInterface.h"
#include "content/HudContent.h"
#include "content/InvitePage.h"
#include "content/ui/FieldMirror.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/Resources.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "social/FriendsPage.h"
#include "social/InboxChatRoom.h"
#include "social/InboxHandler.h"
#include "social/InboxItem.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "social/LoadUserProfile.h"
#include "social/NewsDetails.h"
#include "social/OpenSmallChat.h"
#include "social/SearchPage.h"
#include "social/SettingsPage.h"
#include "social/ShowInboxCount.h"
#include "ui/BetterList.h"
#include "ui/BetterListDragView.h"
#include "ui/CreditScrollUp.h"
#include "ui/GuiManager.h"
#include "ui/Tab.h"
#include "ui/UIButtonTriggered.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using namespace theme::names;

constexpr const char* kInboxGlyph = "\xef\x80\x9c";     // f01c inbox
constexpr const char* kInCommentsGlyph = "\xef\x82\x86";  // f086 comments
constexpr const char* kInNewsGlyph = "\xef\x87\xaa";      // f1ea newspaper
constexpr const char* kInBanGlyph = "\xef\x81\x9e";       // f05e ban
constexpr const char* kInUserPlusGlyph = "\xef\x88\xb4";  // f234 user-plus
constexpr const char* kInCircleGlyph = "\xef\x84\x91";    // f111 circle
constexpr const char* kInSearchGlyph = "\xef\x80\x82";    // f002 search

constexpr float kInTabW = 150.0f, kInTabH = 52.0f, kInTabStep = 158.0f, kInTabsY = 318.0f;
constexpr float kInRowW = 1100.0f, kInRowH = 50.0f, kInRowPitch = 54.0f;
constexpr int kInRows = 10;   // the first sits above the view, shown while scrolling
constexpr int kInVisibleRows = 9;
constexpr float kInViewY = -30.0f;
constexpr int kInDepth = 0;
// The page area under the tab bar.
constexpr Vector2 kInPageSize{1160.0f, 560.0f}, kInPageAt{0.0f, -20.0f};

// A tab's press tells the screen which tab was chosen.
class InboxTabPress : public engine::Behaviour {
public:
    InboxTabPress() { RegisterMessage("OnClick", &InboxTabPress::OnClick); }
    InboxTabPress(const InboxTabPress&) = default;
    void OnClick() {
        if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->OnTabSelect(gameObject());
    }
};

void InboxSends(GameObject* button, GameObject* target, const std::string& function) {
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = function;
}

void InboxOrder(GameObject* go, int order) {
    if (auto* nav = go->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
}

// A clip that fades the object in over length seconds.
std::shared_ptr<engine::AnimationClip> InboxFadeClip(float length) {
    auto clip = std::make_shared<engine::AnimationClip>();
    engine::AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(length, 1.0f);
    clip->SetCurve("", "alphaFactor", curve);
    return clip;
}

void InboxAddClip(GameObject* go, const std::string& name, float length) {
    auto* anim = go->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    auto clip = InboxFadeClip(length);
    anim->AddClip(clip, name);
    anim->clip = clip;
}

UIInputDynamic* InboxLineInput(GameObject* parent, GameObject* receiver, const std::string& name, const std::string& function,
                               Vector2 at, Vector2 size, int maxChars, int order) {
    auto* go = theme::Node(parent, name, at);
    theme::Picture(go, "Field", theme::Sprites::kPanel, {}, size, Colours::kPanelLight, kInDepth + 2);
    auto* hidden = theme::Literal(go, "input", "", {}, TextSize::kBody, Color(1, 1, 1, 0), kInDepth + 3);
    auto* hiddenKey = hidden->gameObject()->AddComponent<UILabelDynamic>();
    hiddenKey->type = UILabelDynamic::Type::None;
    hiddenKey->SetColor(Color(1, 1, 1, 0));
    auto* shown = theme::Literal(go, "text", "", {-size.x * 0.5f + 14.0f, 0.0f}, TextSize::kSmall, Colours::kText, kInDepth + 4,
                                 Pivot::Left);
    theme::FitLabel(*shown, size.x - 28.0f);
    auto* hint = theme::Text(go, "Hint", "chat_TypeHere", {-size.x * 0.5f + 14.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim,
                             kInDepth + 3, Pivot::Left);
    if (hint->label) theme::FitLabel(*hint->label, size.x - 28.0f);
    theme::MakePressable(go, size, order);
    auto* field = go->AddComponent<UIInputDynamic>();
    field->label = hidden;
    field->activeColor = Color(1, 1, 1, 0);
    field->maxChars = maxChars;
    field->eventReceiver = receiver;
    field->functionName = function;
    auto* mirror = go->AddComponent<theme::FieldMirror>();
    mirror->field = field;
    mirror->shown = shown;
    mirror->hint = hint->gameObject();
    return field;
}

// ---- lists

BetterList* InboxListOf(GameObject* page, const std::string& name) {
    return theme::ClippedList(page, name, {0.0f, kInViewY}, {kInRowW, kInRowPitch}, kInVisibleRows, page);
}

GameObject* InboxRowNode(BetterList* list, const std::string& name, int k) {
    const float firstY = kInRowPitch * (static_cast<float>(kInVisibleRows) - 1.0f) * 0.5f;
    GameObject* go = theme::Node(list->gameObject(), name + std::to_string(k), {0.0f, firstY - kInRowPitch * static_cast<float>(k - 1)});
    auto* background = theme::Panel(go, "RowBackground", {}, {kInRowW, kInRowH}, kInDepth + 2, k % 2 ? Colours::kPanel : Colours::kPanelLight);
    background->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(kInRowW, kInRowH, 0.0f);
    background->gameObject()->AddComponent<BetterListDragView>()->draggableCamera = list;
    return go;
}

GameObject* InboxRowButton(GameObject* row, const std::string& name, const char* key, const char* glyph, float x, float w,
                      theme::ButtonStyle style, const char* function, int order) {
    GameObject* button = theme::Button(row, name, key, {x, 0.0f}, {w, kInRowH - 8.0f}, kInDepth + 4, style, glyph);
    InboxOrder(button, order);
    InboxSends(button, row, function);
    return button;
}

// A contact row: status light, flag, name, preview and unread count; the kind's buttons.
template <class Item>
Item* InboxContactRow(BetterList* list, const std::string& name, int k) {
    GameObject* row = InboxRowNode(list, name, k);
    auto* item = row->AddComponent<Item>();
    const float left = -kInRowW * 0.5f;
    item->statusON = theme::Icon(row, "statusON", kInCircleGlyph, {left + 22.0f, 0.0f}, TextSize::kSmall, Colours::kGood, kInDepth + 4)
                         ->gameObject();
    item->statusOff = theme::Icon(row, "statusOff", kInCircleGlyph, {left + 22.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim,
                                  kInDepth + 4)->gameObject();
    auto* flag = theme::Node(row, "inboxFlag", {left + 62.0f, 0.0f});
    flag->transform()->SetLocalScale(Vector3(36.0f, 24.0f, 1.0f));
    flag->AddComponent<engine::UITexture>()->SetDepth(kInDepth + 4);
    item->flag = flag->AddComponent<UITextureDynamic>();
    item->flag->SetFile("flags/flag_ZD");
    item->nameLabel = theme::Literal(row, "inboxName", "", {left + 96.0f, 0.0f}, TextSize::kBody, Colours::kText, kInDepth + 4, Pivot::Left);
    theme::FitLabel(*item->nameLabel, 260.0f);
    return item;
}

void InboxConversationRowParts(InboxItem* item, int k) {
    GameObject* row = item->gameObject();
    const float left = -kInRowW * 0.5f;
    item->shortMsg = theme::Literal(row, "shortMsg", "", {left + 380.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, kInDepth + 4,
                                    Pivot::Left);
    theme::FitLabel(*item->shortMsg, 300.0f);
    item->unreadBg = theme::Picture(row, "unreadBg", theme::Sprites::kButton, {left + 720.0f, 0.0f}, {40.0f, 32.0f}, Colours::kBad,
                                    kInDepth + 4)->gameObject();
    item->unreadCount = theme::Literal(row, "unreadCount", "", {left + 720.0f, 0.0f}, TextSize::kSmall, Colours::kText, kInDepth + 5);
    item->rowButtons.emplace_back(InboxRowButton(row, row->name() + "_Chat", "inbox_Chat", kInCommentsGlyph, kInRowW * 0.5f - 260.0f, 160.0f,
                                            theme::ButtonStyle::Primary, "OnChat", 20 + k * 3));
    item->rowButtons.emplace_back(InboxRowButton(row, row->name() + "_Profile", "", theme::Glyphs::kUser, kInRowW * 0.5f - 140.0f, 60.0f,
                                            theme::ButtonStyle::Secondary, "LoadProfile", 21 + k * 3));
    item->rowButtons.emplace_back(InboxRowButton(row, row->name() + "_Delete", "", theme::Glyphs::kTimes, kInRowW * 0.5f - 60.0f, 60.0f,
                                            theme::ButtonStyle::Plain, "OnDelete", 22 + k * 3));
}

template <class Page>
Page* InboxListPage(GameObject* parent, const std::string& name, const std::string& emptyKey, bool note) {
    auto* go = theme::Node(parent, name);
    auto* page = go->AddComponent<Page>();
    page->betterList = InboxListOf(go, name + "Rows");
    if (note) {
        page->defaultMsg = theme::Text(go, "defaultMsg", emptyKey, {0.0f, 40.0f}, TextSize::kBody, Colours::kTextDim, kInDepth + 3)
                               ->gameObject();
        page->defaultMsg->SetActive(false);
    }
    go->SetActive(false);
    return page;
}

GameObject* InboxConversationsPage(GameObject* parent) {
    auto* page = InboxListPage<InboxPage>(parent, "InboxPage", "inbox_NoMessages", true);
    for (int k = 0; k < kInRows; ++k) InboxConversationRowParts(InboxContactRow<InboxItem>(page->betterList.get(), "InboxItem", k), k);
    return page->gameObject();
}

GameObject* InboxFriendsListPage(GameObject* parent) {
    auto* page = InboxListPage<FriendsPage>(parent, "FriendsPage", "inbox_NoFriends", true);
    for (int k = 0; k < kInRows; ++k) InboxConversationRowParts(InboxContactRow<InboxItem>(page->betterList.get(), "FriendItem", k), k);
    return page->gameObject();
}

GameObject* InboxRequestsPage(GameObject* parent) {
    auto* page = InboxListPage<FriendRequestsPage>(parent, "FriendRequestsPage", "", false);
    for (int k = 0; k < kInRows; ++k) {
        auto* item = InboxContactRow<FriendRequestInboxItem>(page->betterList.get(), "RequestItem", k);
        GameObject* row = item->gameObject();
        item->rowButtons.emplace_back(InboxRowButton(row, "AcceptButton" + std::to_string(k), "inbox_Accept", theme::Glyphs::kCheck,
                                                     kInRowW * 0.5f - 240.0f, 180.0f, theme::ButtonStyle::Primary, "OnAccept", 20 + k * 2));
        item->rowButtons.emplace_back(InboxRowButton(row, "RefuseButton" + std::to_string(k), "inbox_Refuse", theme::Glyphs::kTimes,
                                                     kInRowW * 0.5f - 90.0f, 150.0f, theme::ButtonStyle::Secondary, "OnDelete", 21 + k * 2));
    }
    // The player search above the requests, its results in place of them.
    GameObject* go = page->gameObject();
    auto* searchGo = theme::Node(go, "SearchPage");
    auto* search = searchGo->AddComponent<SearchPage>();
    search->friendReqPage = page;
    search->requestsPage = page->betterList->transform()->parent()->gameObject();
    search->searchInput = InboxLineInput(searchGo, searchGo, "SearchInput", "DoSearch", {-200.0f, 245.0f}, {640.0f, 44.0f}, 40, 5);
    if (auto* hint = search->searchInput->transform()->Find("Hint"))
        if (auto* text = hint->gameObject()->GetComponent<ThemeText>()) text->SetKey("inbox_SearchHint");
    search->searchBtn = theme::Button(searchGo, "SearchButton", "inbox_Search", {220.0f, 245.0f}, {180.0f, 44.0f}, kInDepth + 3,
                                      theme::ButtonStyle::Primary, kInSearchGlyph);
    InboxOrder(search->searchBtn.get(), 6);
    InboxSends(search->searchBtn.get(), searchGo, "DoSearch");
    search->resetBtn = theme::Button(searchGo, "SearchResetButton", "inbox_Reset", {220.0f, 245.0f}, {180.0f, 44.0f}, kInDepth + 3,
                                     theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    InboxOrder(search->resetBtn.get(), 7);
    InboxSends(search->resetBtn.get(), searchGo, "Reset");
    search->resetBtn->SetActive(false);
    search->loadingBar = theme::Text(searchGo, "SearchLoading", "inbox_Searching", {0.0f, 60.0f}, TextSize::kBody, Colours::kTextDim,
                                     kInDepth + 3)->gameObject();
    search->loadingBar->SetActive(false);
    auto* results = theme::Node(searchGo, "SearchResults");
    search->betterList = InboxListOf(results, "SearchRows");
    search->betterList->UpdateItemsTarget = searchGo;
    search->searchPage = results;
    const float left = -kInRowW * 0.5f;
    for (int k = 0; k < kInRows; ++k) {
        GameObject* row = InboxRowNode(search->betterList.get(), "SearchItem", k);
        auto* item = row->AddComponent<SearchItem>();
        auto* flag = theme::Node(row, "inboxFlag", {left + 30.0f, 0.0f});
        flag->transform()->SetLocalScale(Vector3(36.0f, 24.0f, 1.0f));
        flag->AddComponent<engine::UITexture>()->SetDepth(kInDepth + 4);
        item->flag = flag->AddComponent<UITextureDynamic>();
        item->flag->SetFile("flags/flag_ZD");
        item->name = theme::Literal(row, "inboxName", "", {left + 64.0f, 0.0f}, TextSize::kBody, Colours::kText, kInDepth + 4, Pivot::Left);
        theme::FitLabel(*item->name, 420.0f);
        item->rowButtons.emplace_back(InboxRowButton(row, "SearchMessage" + std::to_string(k), "inbox_Message", kInCommentsGlyph,
                                                     kInRowW * 0.5f - 250.0f, 200.0f, theme::ButtonStyle::Primary, "OnMessage", 20 + k * 2));
        item->rowButtons.emplace_back(InboxRowButton(row, "SearchProfile" + std::to_string(k), "", theme::Glyphs::kUser,
                                                     kInRowW * 0.5f - 80.0f, 80.0f, theme::ButtonStyle::Secondary, "OnViewProfile", 21 + k * 2));
    }
    results->SetActive(false);
    return go;
}

GameObject* InboxBlockedPage(GameObject* parent) {
    auto* page = InboxListPage<BlockListPage>(parent, "BlockListPage", "", false);
    for (int k = 0; k < kInRows; ++k) {
        auto* item = InboxContactRow<BlockInboxItem>(page->betterList.get(), "BlockedItem", k);
        item->rowButtons.emplace_back(InboxRowButton(item->gameObject(), "UnblockButton" + std::to_string(k), "inbox_Unblock", kInBanGlyph, kInRowW * 0.5f - 100.0f,
                                                180.0f, theme::ButtonStyle::Secondary, "OnDelete", 20 + k));
    }
    return page->gameObject();
}

// ---- news

GameObject* InboxNewsListPage(GameObject* parent) {
    auto* go = theme::Node(parent, "NewsPage");
    auto* page = go->AddComponent<NewsPage>();
    page->betterList = InboxListOf(go, "NewsRows");
    const float left = -kInRowW * 0.5f;
    for (int k = 0; k < kInRows; ++k) {
        GameObject* row = InboxRowNode(page->betterList.get(), "NewsItem", k);
        auto* item = row->AddComponent<NewsItem>();
        theme::Picture(row, "iconFrame", theme::Sprites::kPlaceholder, {left + 40.0f, 0.0f}, {44.0f, 44.0f}, Colours::kPanel, kInDepth + 3);
        auto* icon = theme::Node(row, "newsIcon", {left + 40.0f, 0.0f});
        icon->transform()->SetLocalScale(Vector3(44.0f, 44.0f, 1.0f));
        item->icon = icon->AddComponent<engine::UITexture>();
        item->icon->SetDepth(kInDepth + 4);
        item->unreadBg = theme::Icon(row, "unreadBg", kInCircleGlyph, {left + 78.0f, 14.0f}, 12, Colours::kAccent, kInDepth + 5)->gameObject();
        item->subject = theme::Literal(row, "newsRowSubject", "", {left + 90.0f, 0.0f}, TextSize::kBody, Colours::kText, kInDepth + 4, Pivot::Left);
        theme::FitLabel(*item->subject, 560.0f);
        item->time = theme::Literal(row, "newsDate", "", {left + 680.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, kInDepth + 4, Pivot::Left);
        item->rowButtons.emplace_back(InboxRowButton(row, "ViewButton" + std::to_string(k), "inbox_View", theme::Glyphs::kEnvelope, kInRowW * 0.5f - 100.0f, 170.0f,
                                                theme::ButtonStyle::Primary, "OnView", 20 + k));
    }
    go->SetActive(false);
    return go;
}

// The news body draws with a camera of its own, clipped to its window, which scrolls a long
// body up by itself.
constexpr int kInNewsBodyLayer = 31;
constexpr Vector2 kInNewsBodyAt{190.0f, 25.0f}, kInNewsBodySize{740.0f, 330.0f};
constexpr float kInNewsBodySpeed = -24.0f;   // pixels a second down the text

void InboxNewsBodyView(GameObject* page, NewsDetails* details) {
    const Vector2 layout(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* camGo = theme::Node(page, "viewCamera", kInNewsBodyAt);
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kInNewsBodySize.y / layout.y;
    cam->nearClipPlane = -10.0f;
    cam->farClipPlane = 10.0f;
    cam->cullingMask = 1 << kInNewsBodyLayer;
    cam->depth = kInboxCameraDepth + 1.0f;
    cam->clearFlags = engine::CameraClearFlags::Nothing;
    cam->rect = {(layout.x * 0.5f + kInNewsBodyAt.x - kInNewsBodySize.x * 0.5f) / layout.x,
                 (layout.y * 0.5f + kInNewsBodyAt.y - kInNewsBodySize.y * 0.5f) / layout.y, kInNewsBodySize.x / layout.x,
                 kInNewsBodySize.y / layout.y};
    auto* drag = camGo->AddComponent<engine::UIDraggableCamera>();
    drag->rootForBounds = details->details->transform();
    auto* scroll = camGo->AddComponent<CreditScrollUp>();
    scroll->speed = kInNewsBodySpeed;
    scroll->SetEnabled(false);   // until a long body shows
    details->viewCamera = drag;
    details->viewCameraDefaultPosition = camGo->transform()->localPosition();
}

NewsDetails* InboxNewsDetailsPage(GameObject* parent) {
    auto* go = theme::Node(parent, "NewsDetails");
    auto* details = go->AddComponent<NewsDetails>();
    theme::Panel(go, "Card", {0.0f, -20.0f}, {1160.0f, 560.0f}, kInDepth + 1, Colours::kPanel);
    theme::Picture(go, "imageFrame", theme::Sprites::kPlaceholder, {-380.0f, 60.0f}, {360.0f, 240.0f}, Colours::kPanelLight, kInDepth + 2);
    auto* image = theme::Node(go, "image", {-380.0f, 60.0f});
    image->transform()->SetLocalScale(Vector3(360.0f, 240.0f, 1.0f));
    details->image = image->AddComponent<engine::UITexture>();
    details->image->SetDepth(kInDepth + 3);
    details->subject = theme::Literal(go, "newsSubject", "", {-540.0f, 225.0f}, TextSize::kBody + 6, Colours::kText, kInDepth + 3, Pivot::Left);
    theme::FitLabel(*details->subject, 1000.0f);
    details->time = theme::Literal(go, "newsTime", "", {-540.0f, -90.0f}, TextSize::kSmall, Colours::kTextDim, kInDepth + 3, Pivot::Left);
    details->details = theme::Literal(go, "newsBody", "", {-170.0f, 180.0f}, TextSize::kSmall, Colours::kText, kInDepth + 3, Pivot::TopLeft);
    details->details->SetLineWidth(700);
    InboxNewsBodyView(go, details);
    auto* link = theme::Button(go, "NewsLinkButton", "inbox_OpenLink", {0.0f, -250.0f}, {300.0f, 56.0f}, kInDepth + 3,
                               theme::ButtonStyle::Primary, theme::Glyphs::kGlobe);
    InboxOrder(link, 30);
    InboxSends(link, go, "OnView");
    details->button = link;
    if (auto* label = link->transform()->Find("Label")) details->linkLabel = label->gameObject()->GetComponent<engine::UILabel>();
    auto* back = theme::Button(go, "NewsBackButton", "inbox_Back", {-420.0f, -250.0f}, {220.0f, 56.0f}, kInDepth + 3,
                               theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    InboxOrder(back, 31);
    go->SetActive(false);
    return details;
}

// ---- the private chat

InboxChatRoom* InboxPrivateChatPage(GameObject* parent) {
    auto* go = theme::Node(parent, "InboxChatRoom");
    auto* room = go->AddComponent<InboxChatRoom>();
    theme::Panel(go, "Card", {0.0f, -20.0f}, {1160.0f, 560.0f}, kInDepth + 1, Colours::kPanel);
    // The partner's picture, lights and profile button before the name.
    auto* header = theme::Node(go, "ChatProfileButton", {-515.0f, 225.0f});
    theme::Picture(header, "Frame", theme::Sprites::kPlaceholder, {}, {52.0f, 52.0f}, Colours::kPanelLight, kInDepth + 2);
    theme::Icon(header, "partnerFace", theme::Glyphs::kUser, {}, TextSize::kBody, Colours::kTextDim, kInDepth + 3);
    auto* face = theme::Node(header, "partnerAvatar");
    face->transform()->SetLocalScale(Vector3(52.0f, 52.0f, 1.0f));
    theme::MakePressable(header, {52.0f, 52.0f}, 45);
    auto* profile = header->AddComponent<LoadUserProfile>();
    profile->avatar = face->AddComponent<engine::UITexture>();
    profile->avatar->SetDepth(kInDepth + 4);
    profile->statusON = theme::Icon(header, "statusON", kInCircleGlyph, {22.0f, -20.0f}, 14, Colours::kGood, kInDepth + 5)->gameObject();
    profile->statusOff = theme::Icon(header, "statusOff", kInCircleGlyph, {22.0f, -20.0f}, 14, Colours::kTextDim, kInDepth + 5)->gameObject();
    room->profileButton = profile;
    room->chatNameLabel = theme::Literal(go, "chatNameLabel", "", {-470.0f, 225.0f}, TextSize::kBody + 6, Colours::kText, kInDepth + 3,
                                         Pivot::Left);
    theme::FitLabel(*room->chatNameLabel, 360.0f);
    room->connectedLabel = theme::Text(go, "PrivateChatConnected", "chat_Connected", {540.0f, 225.0f}, TextSize::kSmall, Colours::kGood,
                                       kInDepth + 3, Pivot::Right)->gameObject();
    room->notConnectedLabel = theme::Text(go, "PrivateChatNotConnected", "chat_NotConnected", {540.0f, 225.0f}, TextSize::kSmall,
                                          Colours::kBad, kInDepth + 3, Pivot::Right)->gameObject();
    struct Action {
        const char* name;
        const char* key;
        const char* glyph;
        const char* function;
        engine::Ref<GameObject> InboxChatRoom::*field;
    };
    const Action actions[] = {
        {"AddFriendButton", "inbox_AddFriend", kInUserPlusGlyph, "DoAddFriend", &InboxChatRoom::addFriendButton},
        {"DeleteFriendButton", "inbox_DeleteFriend", theme::Glyphs::kTimes, "DoDeleteFriend", &InboxChatRoom::deleteFriendButton},
        {"MuteFriendButton", "inbox_Mute", "\xef\x80\xa6", "DoMuteFriend", &InboxChatRoom::muteFriendButton},
        {"BlockFriendButton", "inbox_Block", kInBanGlyph, "DoBlockFriend", &InboxChatRoom::blockFriendButton},
    };
    float x = -150.0f;
    int order = 40;
    for (const Action& a : actions) {
        // The add and delete buttons share one place: one of them shows.
        if (a.field == &InboxChatRoom::deleteFriendButton) x -= 190.0f;
        auto* b = theme::Button(go, a.name, a.key, {x, 170.0f}, {180.0f, 48.0f}, kInDepth + 3, theme::ButtonStyle::Secondary, a.glyph);
        InboxOrder(b, order++);
        InboxSends(b, go, a.function);
        room->*a.field = b;
        x += 190.0f;
    }
    // Beside the partner's name: join their room, or challenge them to a new one.
    auto* play = theme::Button(go, "PlayWithMeButton", "inbox_PlayWithMe", {110.0f, 225.0f}, {190.0f, 48.0f}, kInDepth + 3,
                               theme::ButtonStyle::Secondary, theme::Glyphs::kUsers);
    InboxOrder(play, 46);
    InboxSends(play, go, "DoPlay");
    room->playWithMeButton = play;
    auto* challenge = theme::Button(go, "ChallengeButton", "inbox_ChallengeFriend", {310.0f, 225.0f}, {190.0f, 48.0f}, kInDepth + 3,
                                    theme::ButtonStyle::Secondary, theme::Glyphs::kTrophy);
    InboxOrder(challenge, 47);
    InboxSends(challenge, go, "DoChallenge");
    room->challengeButton = challenge;
    room->pendingFriendRequest = theme::Text(go, "pendingFriendRequest", "inbox_Pending", {-150.0f, 170.0f}, TextSize::kSmall,
                                             Colours::kTextDim, kInDepth + 3)->gameObject();
    room->pendingFriendRequest->SetActive(false);
    for (int i = 0; i < 8; ++i) {
        auto* line = theme::Literal(go, "line" + std::to_string(i), "", {-540.0f, 110.0f - 40.0f * static_cast<float>(i)},
                                    TextSize::kSmall, Colours::kText, kInDepth + 3, Pivot::Left);
        theme::FitLabel(*line, 1080.0f);
        room->lines.emplace_back(line);
    }
    room->userInput = InboxLineInput(go, go, "PrivateChatInput", "DoSend", {-130.0f, -250.0f}, {780.0f, 52.0f}, 100, 10);
    auto* send = theme::Button(go, "PrivateChatSend", "chat_Send", {410.0f, -250.0f}, {200.0f, 52.0f}, kInDepth + 3,
                               theme::ButtonStyle::Primary, kInCommentsGlyph);
    InboxOrder(send, 11);
    InboxSends(send, go, "DoSend");
    room->sendButton = send;
    auto* close = theme::Button(go, "CloseChatButton", "", {545.0f, 170.0f}, {52.0f, 48.0f}, kInDepth + 3, theme::ButtonStyle::Plain,
                                theme::Glyphs::kChevronLeft);
    InboxOrder(close, 50);
    InboxSends(close, go, "OnClose");
    go->SetActive(false);
    return room;
}

// ---- the global chat

constexpr int kInPageOrder = 10;   // the global chat's keys come after the tab bar's

// The channel chat's panel over the page area under the tab bar. In a race it is the big
// chat, with its way back to the race's small one at the panel's top right.
GameObject* InboxGlobalChatPage(GameObject* parent, GameObject* camera, bool inRace) {
    auto* go = theme::Node(parent, "GlobalChatRoom");
    constexpr float kSmallChatW = 240.0f;
    ChatPanelPlace place;
    place.size = kInPageSize;
    place.at = kInPageAt;
    place.depth = kInDepth + 1;
    place.camera = camera;
    place.tabFocusesInput = false;   // Tab walks the inbox's tabs and rows
    place.topRightReserve = inRace ? kSmallChatW + 20.0f : 0.0f;
    place.orderOffset = kInPageOrder;
    GameObject* panel = BuildChatPanelContent(go, place);
    if (!inRace) return go;
    auto* small = theme::Button(panel, "SmallChatButton", "inbox_SmallChat",
                                {kInPageSize.x * 0.5f - 30.0f - kSmallChatW * 0.5f, kInPageSize.y * 0.5f - 36.0f}, {kSmallChatW, 44.0f},
                                kInDepth + 3, theme::ButtonStyle::Secondary, kInCommentsGlyph);
    InboxOrder(small, kInPageOrder + 49);   // with the panel's groups button, right of it
    small->AddComponent<OpenSmallChat>();
    return go;
}

// ---- settings

constexpr int kInInfoLayer = 30;

// The information screen's close: drops the screen by its name.
class InboxInfoClose : public engine::Behaviour {
public:
    InboxInfoClose() { RegisterMessage("OnClick", &InboxInfoClose::OnClick); }
    InboxInfoClose(const InboxInfoClose&) = default;
    void OnClick() { GuiManager::ClearGui("NotificationInfo"); }
};

// The garage's or race's inbox client gets the first sound as its default once it exists.
class InboxClientSound : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> clip;

protected:
    void OnFrame() override {
        InboxManager* client = InboxManager::Current();
        if (!client || client->defaultClip) return;
        client->defaultClip = clip;
        if (!client->notifClip) client->notifClip = clip;
    }
};

std::shared_ptr<engine::AudioClip> InboxSound(int i) {
    static const float notes[] = {880.0f, 660.0f, 1046.0f};
    const std::string name = "InboxSounds/Chime" + std::to_string(i + 1);
    auto clip = engine::Resources::Load<engine::AudioClip>(name);
    if (!clip) {
        engine::Resources::RegisterAsset(name, [i, name] {
            auto made = engine::AudioClip::Tone("Chime" + std::to_string(i + 1), notes[i], 0.3f);
            return made;
        });
        clip = engine::Resources::Load<engine::AudioClip>(name);
    }
    return clip;
}

// The information screen's template: a root of its own, kept off.
GameObject* InboxInfoTemplate() {
    auto* root = GameObject::Create("NotificationInfo");
    root->SetLayer(kInInfoLayer);
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    uiRoot->manualHeight = theme::kLayoutHeight;
    root->AddComponent<engine::UIPanel>();
    root->AddComponent<engine::UIKeyScreen>();
    theme::InterfaceCamera(root, "InfoCamera", kInInfoLayer, kInboxCameraDepth + 5.0f, false);
    theme::Panel(root, "Card", {}, {760.0f, 360.0f}, kInDepth + 1, Colours::kBackground);
    theme::Text(root, "InfoTitle", "inbox_InfoTitle", {0.0f, 130.0f}, TextSize::kBody + 6, Colours::kText, kInDepth + 3);
    auto* body = theme::Text(root, "InfoBody", "inbox_InfoBody", {0.0f, 20.0f}, TextSize::kSmall, Colours::kText, kInDepth + 3);
    if (body->label) {
        body->label->SetLineWidth(680);
        body->label->SetMaxLineCount(6);
    }
    auto* close = theme::Button(root, "InfoCloseButton", "inbox_Close", {0.0f, -130.0f}, {220.0f, 52.0f}, kInDepth + 3);
    close->AddComponent<InboxInfoClose>();
    SetLayerBelow(root, kInInfoLayer);
    root->SetActive(false);
    return root;
}

// A carousel line: caption, back arrow, the items in one place, next arrow.
template <class Page>
void InboxCarouselRow(GameObject* page, Page* owner, InboxCarousel& carousel, const std::string& name, const char* caption, float y,
                      const std::vector<std::string>& keys, int order) {
    theme::Text(page, name + "Caption", caption, {-300.0f, y}, TextSize::kBody, Colours::kText, kInDepth + 3, Pivot::Right);
    auto* back = theme::Button(page, name + "Back", "", {-220.0f, y}, {60.0f, 52.0f}, kInDepth + 3, theme::ButtonStyle::Secondary,
                               theme::Glyphs::kChevronLeft);
    InboxOrder(back, order);
    InboxSends(back, owner->gameObject(), "GoBack");
    theme::Panel(page, name + "Shown", {50.0f, y}, {440.0f, 52.0f}, kInDepth + 2, Colours::kPanelLight);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto* item = theme::Node(page, name + "Item" + std::to_string(i), {50.0f, y});
        theme::Text(item, "Label", keys[i], {}, TextSize::kBody, Colours::kText, kInDepth + 3);
        item->SetActive(i == 0);
        carousel.items.emplace_back(item);
    }
    auto* next = theme::Button(page, name + "Next", "", {320.0f, y}, {60.0f, 52.0f}, kInDepth + 3, theme::ButtonStyle::Secondary,
                               theme::Glyphs::kChevronRight);
    InboxOrder(next, order + 1);
    InboxSends(next, owner->gameObject(), "GoNext");
}

GameObject* InboxSettingsPage(GameObject* parent) {
    auto* go = theme::Node(parent, "SettingsPage");
    theme::Panel(go, "Card", {0.0f, -20.0f}, {1160.0f, 560.0f}, kInDepth + 1, Colours::kPanel);
    theme::Text(go, "SettingsTitle", "inbox_Settings", {-540.0f, 225.0f}, TextSize::kBody + 6, Colours::kText, kInDepth + 3, Pivot::Left);
    auto* soundsGo = theme::Node(go, "Sounds");
    soundsGo->AddComponent<engine::AudioSource>();
    auto* page = soundsGo->AddComponent<SettingsPage>();
    InboxCarouselRow(go, page, page->sounds, "Sound", "inbox_Sound", 110.0f, {"inbox_Chime1", "inbox_Chime2", "inbox_Chime3"}, 20);
    for (int i = 0; i < 3; ++i)
        page->sounds.items[static_cast<std::size_t>(i)]->AddComponent<NotificationSound>()->sound = InboxSound(i);
    auto* levelsGo = theme::Node(go, "PushLevels");
    auto* levels = levelsGo->AddComponent<PushNotificationSettings>();
    InboxCarouselRow(go, levels, levels->levels, "Push", "inbox_Notifications", 20.0f, {"inbox_PushNone", "inbox_PushFriends", "inbox_PushAll"}, 22);
    for (int i = 0; i < 3; ++i) levels->levels.items[static_cast<std::size_t>(i)]->AddComponent<PushState>()->state = i;
    auto* info = theme::Button(go, "NotificationInfoButton", "inbox_About", {0.0f, -120.0f}, {320.0f, 52.0f}, kInDepth + 3,
                               theme::ButtonStyle::Secondary, "\xef\x84\xa9");
    InboxOrder(info, 24);
    InboxSends(info, soundsGo, "ShowNotificationInfo");
    page->notificationInfoPage = InboxInfoTemplate();
    go->SetActive(false);
    return go;
}

// ---- tabs

GameObject* InboxTabButton(GameObject* tabs, const std::string& name, const std::string& key, const char* glyph, int i, GameObject* page) {
    const float x = kInTabStep * (static_cast<float>(i) - 3.0f);
    auto* b = theme::Button(tabs, name, key, {x, 0.0f}, {kInTabW, kInTabH}, kInDepth + 3, theme::ButtonStyle::Secondary, glyph);
    InboxOrder(b, 1 + i);
    // The idle look and the chosen one, an accent bar under the tab.
    auto* idle = theme::Node(b, "tabIdle");
    auto* chosen = theme::Node(b, "tabChosen");
    // The chosen tab: an accent bar under it (the yellow frame is the keyboard's).
    theme::Picture(chosen, "tabChosenBar", theme::Sprites::kWhite, {0.0f, -kInTabH * 0.5f - 7.0f}, {kInTabW - 16.0f, 6.0f}, Colours::kAccent,
                   kInDepth + 5);
    auto* tab = b->AddComponent<Tab>();
    tab->icon = idle->transform();
    tab->icon_d = chosen->transform();
    chosen->SetActive(false);
    if (page) tab->activateObject = page->transform();
    b->AddComponent<InboxTabPress>();
    return b;
}

GameObject* InboxBadge(GameObject* button, Vector2 at) {
    auto* notif = theme::Node(button, "notif", at);
    theme::Picture(notif, "Bubble", theme::Sprites::kButton, {}, {34.0f, 28.0f}, Colours::kBad, kInDepth + 6);
    theme::Literal(notif, "notif_label", "", {}, TextSize::kSmall, Colours::kText, kInDepth + 7);
    notif->SetActive(false);
    return notif;
}

template <class Count>
void InboxKindBadge(GameObject* tab) {
    auto* badge = tab->AddComponent<Count>();
    badge->notif = InboxBadge(tab, {kInTabW * 0.5f - 14.0f, kInTabH * 0.5f - 6.0f});
}

engine::Ref<GameObject> InboxBuiltIn;

} // namespace

GameObject* BuildInboxScreen(bool inRace) {
    if (InboxBuiltIn && InboxUIHandler::instance() && InboxUIHandler::instance()->gameObject() == InboxBuiltIn.get()) return InboxBuiltIn.get();
    // The garage makes its client once the server settings are in; a race makes its own.
    if (inRace && !InboxManager::Current()) engine::GameObject::Create("InboxManager")->AddComponent<InboxManager>();
    auto* root = GameObject::Create("InboxSystem");
    root->SetLayer(kInboxLayer);
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    uiRoot->manualHeight = theme::kLayoutHeight;
    root->AddComponent<engine::UIPanel>();
    auto* handler = root->AddComponent<InboxUIHandler>();
    root->AddComponent<InboxClientSound>()->clip = InboxSound(0);
    // The camera object carries the whole screen: off while the inbox is closed.
    theme::InterfaceCamera(root, "guiCamera", kInboxLayer, kInboxCameraDepth, false);
    GameObject* camera = root->transform()->Find("guiCamera")->gameObject();
    camera->AddComponent<engine::UIKeyScreen>();
    handler->guiCamera = camera;
    auto* screen = theme::Node(camera, "Screen");
    InboxAddClip(screen, "InboxSystem", 0.25f);
    handler->bgGarage = theme::Panel(screen, "bgGarage", {}, {1280.0f, 720.0f}, kInDepth, Colours::kBackground)->gameObject();
    // The screen takes every click its pages do not: nothing of the garage under it is pressed.
    // (A picture's object is scaled to its size: the box is its unit square.)
    theme::Panel(screen, "Backdrop", {}, {1280.0f, 720.0f}, kInDepth, Colours::kBackground)
        ->gameObject()
        ->AddComponent<engine::UIBoxCollider>()
        ->size = Vector3(1.0f, 1.0f, 0.0f);
    handler->adBannerBg = theme::Node(screen, "adBannerBg");

    auto* pages = theme::Node(screen, "Pages");
    GameObject* global = InboxGlobalChatPage(pages, camera, inRace);
    GameObject* conversations = InboxConversationsPage(pages);
    GameObject* friends = InboxFriendsListPage(pages);
    GameObject* requests = InboxRequestsPage(pages);
    GameObject* blocked = InboxBlockedPage(pages);
    GameObject* news = InboxNewsListPage(pages);
    NewsDetails* details = InboxNewsDetailsPage(pages);
    InboxChatRoom* chat = InboxPrivateChatPage(pages);
    GameObject* settings = InboxSettingsPage(pages);
    GameObject* invite = BuildInboxInvitePage(pages);
    if (auto* back = details->transform()->Find("NewsBackButton")) InboxSends(back->gameObject(), root, "OnBack");
    auto* newsScreen = news->AddComponent<NewsUIHandler>();
    newsScreen->news = news->GetComponent<NewsPage>();
    newsScreen->newsDetails = details;

    auto* tabs = theme::Node(screen, "tabs", {-40.0f, kInTabsY});
    tabs->AddComponent<TabSelect>();
    InboxAddClip(tabs, "tabs", 0.2f);
    handler->globalChatButton = InboxTabButton(tabs, "global_chat_button", "inbox_GlobalChat", theme::Glyphs::kGlobe, 0, global);
    handler->inboxButton = InboxTabButton(tabs, "inbox_button", "inbox_Messages", kInCommentsGlyph, 1, conversations);
    InboxTabButton(tabs, "friends_button", "inbox_Friends", theme::Glyphs::kUsers, 2, friends);
    handler->friendsReqButton = InboxTabButton(tabs, "requests_button", "inbox_Requests", kInUserPlusGlyph, 3, requests);
    InboxTabButton(tabs, "blocked_button", "inbox_Blocked", kInBanGlyph, 4, blocked);
    handler->newsButton = InboxTabButton(tabs, "news_button", "inbox_News", kInNewsGlyph, 5, news);
    InboxTabButton(tabs, "settings_button", "inbox_Settings", theme::Glyphs::kCog, 6, settings);
    BuildInboxInviteTab(tabs, invite, {kInTabStep * 3.0f + kInTabW * 0.5f + 32.0f, 0.0f}, {52.0f, kInTabH}, 8);
    InboxKindBadge<ShowUnreadMsgCount>(handler->inboxButton.get());
    InboxKindBadge<ShowRequestsCount>(handler->friendsReqButton.get());
    InboxKindBadge<ShowUnreadNewsCount>(handler->newsButton.get());
    auto* close = theme::Button(screen, "InboxCloseButton", "", {600.0f, kInTabsY}, {52.0f, kInTabH}, kInDepth + 3, theme::ButtonStyle::Plain,
                                theme::Glyphs::kTimes);
    InboxOrder(close, 60);
    InboxSends(close, root, "OnClose");

    handler->globalChatRoom = global;
    handler->inbox = conversations;
    handler->friends = friends;
    handler->news = news;
    handler->settings = settings;
    handler->newsDetails = details;
    handler->chatRoom = chat;
    handler->tabs = tabs->transform();
    SetLayerBelow(root, kInboxLayer);
    SetLayerBelow(details->details->gameObject(), kInNewsBodyLayer);
    camera->SetActive(false);
    InboxBuiltIn = root;
    return root;
}

void DressInboxEntry() {
    GameObject* row = GarageEntryRow();
    if (!row) return;
    engine::Transform* entry = nullptr;
    for (auto* press : row->GetComponentsInChildren<engine::UIKeyNavigation>(true))
        if (press->gameObject()->name() == "InboxButton") entry = press->transform();
    if (!entry || entry->gameObject()->GetComponent<ShowInboxCount>()) return;
    GameObject* go = entry->gameObject();
    AddInboxOpener(go, {GarageLayout::kEntryWidth * 0.5f - 18.0f, GarageLayout::kEntryHeight * 0.5f - 16.0f}, 1.0f);
    SetLayerBelow(go, kGarageGuiLayer);
}

void AddInboxOpener(GameObject* button, Vector2 badgeAt, float badgeScale) {
    button->AddComponent<LoadInbox>();
    auto* badge = button->AddComponent<ShowInboxCount>();
    badge->notif = InboxBadge(button, badgeAt);
    badge->notif->transform()->SetLocalScale(engine::Vector3(badgeScale, badgeScale, 1.0f));
    badge->notif->AddComponent<engine::AudioSource>();
    InboxAddClip(badge->notif.get(), "notification", 0.3f);
}

void RegisterInboxEntry() {
    GarageEntries::Add("InboxButton", kInboxGlyph, "inbox_Entry", [] {});
}

} // namespace content
