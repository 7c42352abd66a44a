/*
 * Builds the gifting page that covers the garage and ties it to the garage's entry row.
 * RegisterGiftContent registers the pictures and the entry; BuildGiftingPage later creates a
 * GiftingPage object for the logic and a separate, hidden screen root for the widgets, using the
 * helpers above it to build tiles, rows, lists, tabs and the popup. Clicks travel as named
 * messages: tabs, categories and the close button send to the logic object, buttons in a row send
 * to that row. DressEntry runs last, because it attaches components to garage objects that must
 * already exist.
 */
#include "content/GiftContent.h"

#include <string>

#include "content/GarageInterface.h"
#include "content/HudContent.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Texture.h"
#include "engine/Resources.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "garage/CameraRotate.h"
#include "social/FriendsPage.h"
#include "social/GiftCarButton.h"
#include "social/GiftFriendsItem.h"
#include "social/GiftRequestPage.h"
#include "social/GiftingPage.h"
#include "social/GiftsCount.h"
#include "ui/BackKeyTarget.h"
#include "ui/BetterList.h"
#include "ui/BetterListDragView.h"
#include "ui/Tab.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace gift_page {

using namespace theme::names;

constexpr const char* kGiftGlyph = "\xef\x81\xab";       // f06b
constexpr const char* kQuestionGlyph = "\xef\x84\xa8";   // f128
constexpr const char* kPropsGlyph = "\xef\x87\xbc";      // f1fc, a brush
// Used both to register the entry and to find its object again in DressEntry, so the two must keep
// sharing this constant.
constexpr const char* kEntryName = "ShowGiftingPage";
constexpr float kCameraDepth = 20.0f;   // above the garage's interface, as the other garage screens
// Handed to LiftWidgets once the whole page stands, so the depths given while building (0 for the
// backdrop up to 43 in the help popup) only need to be right relative to each other.
constexpr int kLift = 100;
// The height of the header row: title, tabs, help and close buttons all sit on it.
constexpr float kTop = 300.0f;
constexpr float kListX = 90.0f;          // the lists' centre, right of the category buttons
constexpr Vector2 kBadgeSize{30.0f, 30.0f};

// Depth-first search that tests the starting object itself before its children and returns the
// first match, so with duplicate names the earlier branch wins. A null start gives null, which
// lets calls be nested without a check in between.
GameObject* Find(GameObject* under, const std::string& name) {
    if (!under) return nullptr;
    if (under->name() == name) return under;
    for (engine::Transform* child : under->transform()->children())
        if (GameObject* found = Find(child->gameObject(), name)) return found;
    return nullptr;
}

// Sends a message to the page's object on a click.
void SendOnClick(GameObject* button, GameObject* target, const std::string& function) {
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    // The handler is matched by this string at run time, so the compiler won't notice a misspelt
    // or renamed one; change it together with the name registered on the target.
    send->functionName = function;
}

// Sets the place in key navigation, and does nothing for an object without that component. The
// header uses 1 to 4, the categories 10 to 12, item tiles count from 20 and row buttons from 30.
void Order(GameObject* go, int order) {
    if (auto* nav = go->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
}

// The help popup's button opens it; its close button hides it.
class GiftHelpButton : public engine::Behaviour {
public:
    GiftHelpButton() { RegisterMessage("OnClick", &GiftHelpButton::OnClick); }
    engine::Ref<GameObject> popup;
    void OnClick() {
        if (!popup) return;
        popup->SetActive(true);
        // Selection moves to the close button by name, so the name must stay the one HelpPopup
        // gives it. The popup is activated first, so the button being selected is already showing.
        if (engine::Transform* close = popup->transform()->Find("GiftHelpClose"))
            engine::UIKeyNavigation::Select(close->gameObject());
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(popup); }
};

// While the page covers the garage, the garage's rig and its interface rest: its keys (the
// arrows turn cars, Return hides the interface) and taps are the page's.
class RestsTheGarage : public engine::Behaviour {
protected:
    void OnActivated() override {
        // The rig is remembered here so that deactivation re-enables the same one that was
        // switched off, even if the shared instance has changed meanwhile.
        rig_ = CameraRotate::instance.get();
        if (rig_) rig_->SetEnabled(false);
    }
    void OnDeactivated() override {
        if (rig_) rig_->SetEnabled(true);
        rig_ = nullptr;
    }

private:
    engine::Ref<CameraRotate> rig_;
};

// The lock panel's "Claim gift" sits where the customise button does: while it shows, the
// customise button steps aside.
class ClaimTakesCustomiseSpot : public engine::Behaviour {
public:
    engine::Ref<GameObject> gui;   // the garage interface the customise button is found under
    engine::Ref<GameObject> customise;

protected:
    void OnActivated() override { Hide(true); }
    void OnDeactivated() override { Hide(false); }
    void OnLateFrame() override {
        // Other code may switch the customise button back on while the claim button shows;
        // checking late in the frame hides it again.
        if (customise && customise->activeSelf()) Hide(true);
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(gui);
        map.Remap(customise);
    }

private:
    void Hide(bool hide) {
        // The button is looked up on first need and then kept. Without a garage interface, or when
        // nothing by that name is found, the method leaves everything as it is.
        if (!customise && gui) customise = Find(gui.get(), "CustomizePanel");
        if (!customise) return;
        // Only an active button is hidden and marked. If it was already off when the claim button
        // appeared, hidden_ stays false and the later Hide(false) leaves it off.
        if (hide && customise->activeSelf()) {
            customise->SetActive(false);
            hidden_ = true;
        } else if (!hide && hidden_) {
            customise->SetActive(true);
            hidden_ = false;
        }
    }
    // True while this component is the one that switched the customise button off, which is what
    // entitles it to switch the button on again.
    bool hidden_ = false;
};

// Closes a popup from a button inside it. It hides the direct parent only, so the button has to be
// an immediate child of the object that should disappear.
class HideParentOnClick : public engine::Behaviour {
public:
    HideParentOnClick() { RegisterMessage("OnClick", &HideParentOnClick::OnClick); }
    void OnClick() {
        if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
    }
};

// A small round counter: the badge object with its "notif_label".
GameObject* Badge(GameObject* parent, const std::string& name, Vector2 at, int depth) {
    GameObject* badge = theme::Node(parent, name, at);
    theme::Picture(badge, "Dot", theme::Sprites::kButton, {}, kBadgeSize, Colours::kBad, depth);
    theme::Literal(badge, "notif_label", "", {0.0f, 1.0f}, TextSize::kSmall, Colours::kText, depth + 1);
    // Starts hidden with an empty text. Both callers hand the badge to a ShowGiftsCount as its
    // notif.
    badge->SetActive(false);
    return badge;
}

// Makes a textured quad whose file can be set later. The new UITextureDynamic is handed back
// through the last parameter, which is written without a check and so must not be null.
GameObject* Picture(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, int depth, UITextureDynamic** dynamic) {
    GameObject* go = theme::Node(parent, name, at);
    // The size is carried by the local scale, so anything parented under this object would be
    // stretched by the same factors; put captions and icons beside it instead.
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    go->AddComponent<engine::UITexture>()->SetDepth(depth);
    *dynamic = go->AddComponent<UITextureDynamic>();
    return go;
}

// A price shown on an item: its currency icon and the "lable" text.
GameObject* PriceRow(GameObject* tile, const std::string& name, const char* sprite, Vector2 at) {
    GameObject* row = theme::Node(tile, name, at);
    // The icon spans x -33 to -11 and the left-aligned text starts at -6, so a longer price grows
    // to the right and stays clear of the icon.
    theme::Picture(row, "Icon", sprite, {-22.0f, 0.0f}, {22.0f, 22.0f}, Color::white(), 6);
    theme::Literal(row, "lable", "", {-6.0f, 0.0f}, TextSize::kSmall, Colours::kText, 6, Pivot::Left);
    // Hidden at first, so a tile shows no price until its row is switched on.
    row->SetActive(false);
    return row;
}

// One item tile: its picture, name, held count or lock and its two prices; the tile is the button.
GiftCarButton* ItemTile(GameObject* view, const std::string& id, const std::string& caption, Vector2 at, Vector2 size,
                        Vector2 picture, int order) {
    // The tile is laid out from its top edge down. For a car tile 200 high with a picture 88 high,
    // the picture is centred at 100 - 44 - 10 = 46, the name at 100 - 88 - 26 = -14 and the prices
    // at -100 + 20 = -80.
    GameObject* tile = theme::Button(view, "Gift_" + id, "", at, size, 3, theme::ButtonStyle::Plain);
    Order(tile, order);
    if (engine::Transform* bg = tile->transform()->Find("Background"))
        if (auto* sprite = bg->gameObject()->GetComponent<engine::UISprite>()) sprite->SetColor(Colours::kPanelLight);
    UITextureDynamic* image = nullptr;
    Picture(tile, "Picture", {0.0f, size.y * 0.5f - picture.y * 0.5f - 10.0f}, picture, 5, &image);
    // The name has to match the path under which RegisterGiftPictures registers the item's
    // picture, "gift/" + id below the theme folder.
    image->SetFile("gift/" + id);
    const float nameY = size.y * 0.5f - picture.y - 26.0f;
    auto* name = theme::Literal(tile, "Name", caption, {0.0f, nameY}, TextSize::kSmall, Colours::kText, 6);
    // Leaves 8 units free on either side of the name within the tile.
    theme::FitLabel(*name, size.x - 16.0f);
    auto* button = tile->AddComponent<GiftCarButton>();
    // The bare id names the car or style, and the prefixed one is its catalogue id. Both come from
    // the same string, so a new gift needs only its id in the picture file's lists.
    button->CarId = id;
    button->inAppId = "jqs_giftitem_" + id;
    // The lock goes in the top right corner and the held count in the top left, so the two don't
    // collide.
    button->lockGui = theme::Icon(tile, "Lock", theme::Glyphs::kLock, {size.x * 0.5f - 20.0f, size.y * 0.5f - 20.0f},
                                  TextSize::kSmall, Colours::kTextDim, 7)->gameObject();
    auto* count = theme::Literal(tile, "Count", "", {-size.x * 0.5f + 22.0f, size.y * 0.5f - 20.0f}, TextSize::kSmall,
                                 Colours::kAccent, 7);
    count->gameObject()->SetActive(false);
    button->countLabel = count;
    const float priceY = -size.y * 0.5f + 20.0f;
    button->buyFromCoinButton = PriceRow(tile, "BuyCoins", theme::Sprites::kCoin, {-size.x * 0.25f + 8.0f, priceY});
    button->buyFromGoldButton = PriceRow(tile, "BuyGems", theme::Sprites::kGem, {size.x * 0.25f + 8.0f, priceY});
    return button;
}

// Turns an id into a readable name: the first letter is capitalised and the style suffix set
// apart, so "lunchboxcombostyle2" becomes "Lunchbox combo 2" and "bruteforcestyle1" becomes
// "Bruteforce style 1". An id without a suffix, such as "turtle", is only capitalised.
std::string Caption(const std::string& id) {
    std::string out = id;
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    // The longer word must be tried first, since "combostyle" also contains "style"; the other way
    // round, "lunchboxcombostyle2" would become "Lunchboxcombo style 2". The loop stops at the
    // first word found.
    for (const char* word : {"combostyle", "style"})
        if (auto at = out.find(word); at != std::string::npos) {
            out = out.substr(0, at) + " " + (std::string(word) == "style" ? "style " : "combo ") + out.substr(at + std::string(word).size());
            break;
        }
    return out;
}

// Lays the cars out four to a row. This is the only one of the gift lists left active, so it is
// what the page holds when first shown.
GameObject* CarList(GameObject* panel) {
    GameObject* list = theme::Node(panel, "CarGifts", {kListX, 0.0f});
    GameObject* view = theme::Node(list, "CarsView");
    int count = 0;
    const char* const* ids = GiftCarIds(count);
    const Vector2 size(240.0f, 200.0f);
    for (int i = 0; i < count; ++i) {
        // Columns are 260 apart and rows 220. Item 5 has column 1 and row 1, which puts it at x =
        // -390 + 260 = -130 and y = 120 - 220 = -100.
        const float x = -390.0f + 260.0f * static_cast<float>(i % 4), y = 120.0f - 220.0f * static_cast<float>(i / 4);
        ItemTile(view, ids[i], Caption(ids[i]), {x, y}, size, {176.0f, 88.0f}, 20 + i);
    }
    list->AddComponent<SetupGiftingList>()->CarsView = view;
    return list;
}

// The same scheme as CarList with smaller tiles, five to a row. The twenty styles fill four rows,
// from y = 172 down to 172 - 3 * 124 = -200; a fifth would land at -324.
GameObject* PropsList(GameObject* panel) {
    GameObject* list = theme::Node(panel, "PropsGifts", {kListX, 0.0f});
    GameObject* view = theme::Node(list, "CarsView");
    int count = 0;
    const char* const* ids = GiftStyleIds(count);
    const Vector2 size(196.0f, 116.0f);
    for (int i = 0; i < count; ++i) {
        const float x = -416.0f + 208.0f * static_cast<float>(i % 5), y = 172.0f - 124.0f * static_cast<float>(i / 5);
        ItemTile(view, ids[i], Caption(ids[i]), {x, y}, size, {40.0f, 40.0f}, 20 + i);
    }
    list->AddComponent<SetupGiftingList>()->CarsView = view;
    list->SetActive(false);
    return list;
}

// The catalogue sells no NOS gift: the list says so.
GameObject* NosList(GameObject* panel) {
    GameObject* list = theme::Node(panel, "NosGifts", {kListX, 0.0f});
    // An empty view is still made, so that SetupGiftingList gets a CarsView here as it does in the
    // other two lists.
    theme::Node(list, "CarsView");
    theme::Picture(list, "Icon", theme::Sprites::kNos, {0.0f, 60.0f}, {80.0f, 80.0f}, Color::white(), 4);
    theme::Text(list, "Empty", "No NOS gifts yet", {0.0f, -30.0f}, TextSize::kBody, Colours::kTextDim, 4);
    list->AddComponent<SetupGiftingList>()->CarsView = list->transform()->Find("CarsView")->gameObject();
    list->SetActive(false);
    return list;
}

// Rows are 72 high but spaced 80 apart, which leaves a gap of 8 between neighbours.
constexpr float kRowW = 1000.0f, kRowH = 72.0f, kRowPitch = 80.0f;
// Two more rows are pooled than fit in view, one for each end, so a partly scrolled list has a row
// to show at both edges.
constexpr int kVisibleRows = 5, kPooledRows = 7;
constexpr float kViewY = -10.0f;
// The centre of the top visible row. Five rows 80 apart around the middle run from 160 to -160.
constexpr float kFirstRowY = kRowPitch * 2.0f;

// Makes the shared base of a pooled row. k counts from 0 and is also appended to the name: row 0
// lies at y = 240, just above the view, rows 1 to 5 fill it from 160 to -160, and row 6 waits
// below at -240.
GameObject* RowNode(GameObject* list, const std::string& name, int k, BetterList* betterList) {
    GameObject* go = theme::Node(list, name + std::to_string(k), {0.0f, kFirstRowY - kRowPitch * static_cast<float>(k - 1)});
    auto* background = theme::Panel(go, "RowBackground", {}, {kRowW, kRowH}, 2, Colours::kPanelLight)->gameObject();
    // The collider covers the whole background and sits on the same object as the drag view, so
    // the list can be dragged from the row itself and not only from its buttons.
    background->AddComponent<engine::UIBoxCollider>()->size = Vector3(kRowW, kRowH, 0.0f);
    background->AddComponent<BetterListDragView>()->draggableCamera = betterList;
    return go;
}

BetterList* ListOf(GameObject* page, GameObject* owner, const std::string& name) {
    return theme::ClippedList(page, name, {0.0f, kViewY}, {kRowW, kRowPitch}, kVisibleRows, owner);
}

// Unlike the tabs and categories, this button sends its message to its own row, where the row's
// item component sits. "OnGift" from a friend row therefore goes to a different object than
// "OnGift" from the Cars category.
GameObject* RowButton(GameObject* row, const std::string& name, const char* key, const char* glyph, float x,
                      theme::ButtonStyle style, const char* function, int order) {
    GameObject* button = theme::Button(row, name, key, {x, 0.0f}, {150.0f, 48.0f}, 6, style, glyph);
    Order(button, order);
    SendOnClick(button, row, function);
    return button;
}

GameObject* FriendsList(GameObject* panel) {
    GameObject* go = theme::Node(panel, "GiftFriends", {kListX + 12.0f, 0.0f});
    theme::Text(go, "Caption", "Choose a friend", {0.0f, 250.0f}, TextSize::kBody, Colours::kText, 4);
    auto* page = go->AddComponent<FriendsPage>();
    // The list must exist before the loop, because the rows are built under its object and each
    // row's drag view points back to it.
    page->betterList = ListOf(go, go, "FriendRows");
    GameObject* list = page->betterList->gameObject();
    for (int k = 0; k < kPooledRows; ++k) {
        GameObject* row = RowNode(list, "FriendRow", k, page->betterList.get());
        auto* item = row->AddComponent<GiftFriendsItem>();
        theme::Picture(row, "Face", "White", {-450.0f, 0.0f}, {52.0f, 52.0f}, Colours::kPanel, 4);
        theme::Icon(row, "FaceIcon", theme::Glyphs::kUser, {-450.0f, 0.0f}, TextSize::kBody, Colours::kTextDim, 5);
        item->nameLabel = theme::Literal(row, "Name", "", {-410.0f, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Left);
        // The name starts at x = -410, so 280 units let it run to -130 at most, short of the level
        // column centred on -70.
        theme::FitLabel(*item->nameLabel, 280.0f);
        theme::Text(row, "LevelCaption", "Level", {-70.0f, 14.0f}, TextSize::kSmall, Colours::kTextDim, 6);
        item->overallRank = theme::Literal(row, "Level", "-", {-70.0f, -14.0f}, TextSize::kSmall, Colours::kText, 6);
        theme::Text(row, "CarsCaption", "Cars", {40.0f, 14.0f}, TextSize::kSmall, Colours::kTextDim, 6);
        item->carsCount = theme::Literal(row, "CarsCount", "-", {40.0f, -14.0f}, TextSize::kSmall, Colours::kText, 6);
        theme::Text(row, "CountryCaption", "Country", {150.0f, 14.0f}, TextSize::kSmall, Colours::kTextDim, 6);
        // The field is called likesCount, but on this page its label stands under the Country
        // caption.
        item->likesCount = theme::Literal(row, "Country", "-", {150.0f, -14.0f}, TextSize::kSmall, Colours::kText, 6);
        item->rowButtons.emplace_back(RowButton(row, "GiveButton", "Give", kGiftGlyph, 400.0f, theme::ButtonStyle::Primary, "OnGift", 30 + k));
        // Starts hidden, so a pooled row that has not been filled offers no gift button.
        item->rowButtons.back()->SetActive(false);
    }
    GameObject* empty = theme::Node(go, "NoFriends", {0.0f, kViewY});
    theme::Icon(empty, "Icon", theme::Glyphs::kUsers, {0.0f, 50.0f}, TextSize::kHuge, Colours::kTextDim, 4);
    theme::Text(empty, "Text", "No friends yet", {0.0f, -30.0f}, TextSize::kBody, Colours::kTextDim, 4);
    // The note for an empty list is a node of its own beside the rows, so it can be shown or
    // hidden as one object.
    page->defaultMsg = empty;
    go->SetActive(false);
    return go;
}

// Builds the log of gifts with the same pooled rows as FriendsList, but each row carries a
// GiftRequestIcon and two buttons. It starts hidden and is shown through the log tab.
GameObject* LogPage(GameObject* root) {
    GameObject* go = theme::Node(root, "GiftLog", {0.0f, -20.0f});
    auto* page = go->AddComponent<GiftRequestPage>();
    page->betterList = ListOf(go, go, "GiftRows");
    GameObject* list = page->betterList->gameObject();
    for (int k = 0; k < kPooledRows; ++k) {
        GameObject* row = RowNode(list, "GiftRow", k, page->betterList.get());
        auto* icon = row->AddComponent<GiftRequestIcon>();
        GameObject* face = theme::Node(row, "Avatar", {-455.0f, 0.0f});
        face->transform()->SetLocalScale(Vector3(56.0f, 56.0f, 1.0f));
        auto* avatar = face->AddComponent<engine::UITexture>();
        avatar->SetDepth(5);
        // The default face is loaded while the page is being built, so RegisterGiftPictures has to
        // run earlier for the asset to be known.
        avatar->SetMainTexture(engine::Resources::Load<engine::Texture>("theme1/HD/gift_default_avatar"));
        icon->avatar = avatar;
        icon->nameLabel = theme::Literal(row, "Name", "", {-410.0f, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Left);
        theme::FitLabel(*icon->nameLabel, 250.0f);
        UITextureDynamic* car = nullptr;
        GameObject* carGo = Picture(row, "Item", {-60.0f, 0.0f}, {112.0f, 56.0f}, 5, &car);
        auto* carButton = carGo->AddComponent<GiftRequestCarButton>();
        // The button component and the picture it draws into are on the same object; the row then
        // reaches both through carIcon.
        carButton->icon = car;
        icon->carIcon = carButton;
        UITextureDynamic* status = nullptr;
        Picture(row, "Status", {40.0f, 0.0f}, {36.0f, 36.0f}, 5, &status);
        icon->status = status;
        icon->timeLabel = theme::Literal(row, "Age", "", {80.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 6, Pivot::Left);
        // Each row takes two navigation numbers, accept on the even and refuse on the odd one: row
        // 0 has 30 and 31, row 3 has 36 and 37. The buttons are 150 wide, so centres at 255 and
        // 415 leave 10 between them.
        icon->acceptButton = RowButton(row, "AcceptButton", "Accept", theme::Glyphs::kCheck, 255.0f, theme::ButtonStyle::Primary,
                                       "OnAccept", 30 + 2 * k);
        // Refusing is sent as "OnDelete", which is the name to look for in the row's handler.
        icon->rejectButton = RowButton(row, "RefuseButton", "Refuse", theme::Glyphs::kTimes, 415.0f,
                                       theme::ButtonStyle::Secondary, "OnDelete", 31 + 2 * k);
        icon->acceptButton->SetActive(false);
        icon->rejectButton->SetActive(false);
    }
    GameObject* empty = theme::Node(go, "NoGifts", {0.0f, kViewY});
    theme::Icon(empty, "Icon", kGiftGlyph, {0.0f, 50.0f}, TextSize::kHuge, Colours::kTextDim, 4);
    theme::Text(empty, "Text", "No gifts yet", {0.0f, -30.0f}, TextSize::kBody, Colours::kTextDim, 4);
    page->emptyNote = empty;
    go->SetActive(false);
    return go;
}

GameObject* CategoryButton(GameObject* panel, const char* name, const char* key, const char* glyph, float y,
                           GameObject* page, const char* function, int order) {
    // The buttons are 56 high and the caller places them 70 apart, leaving 14 between them. They
    // end at x = -440, left of the lists.
    GameObject* button = theme::Button(panel, name, key, {-530.0f, y}, {180.0f, 56.0f}, 4, theme::ButtonStyle::Secondary, glyph);
    Order(button, order);
    SendOnClick(button, page, function);
    return button;
}

// Builds the popup hidden, with depths from 40 up so that it draws over the page's own widgets,
// which stay below 10.
GameObject* HelpPopup(GameObject* root) {
    GameObject* popup = theme::Node(root, "GiftHelp");
    const Vector2 screen(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* dim = theme::Picture(popup, "Dim", theme::Sprites::kWhite, {}, screen, Color(0.0f, 0.0f, 0.0f, 0.6f), 40);
    // The dim has a collider as large as the layout, so the popup offers a hit area over the whole
    // page and not just on its button.
    dim->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(screen.x, screen.y, 0.0f);
    theme::Panel(popup, "Panel", {}, {800.0f, 340.0f}, 41);
    theme::Icon(popup, "Icon", kGiftGlyph, {0.0f, 120.0f}, TextSize::kTitle, Colours::kAccent, 43);
    theme::Text(popup, "Title", "Gifting", {0.0f, 70.0f}, TextSize::kTitle - 8, Colours::kText, 43);
    theme::Text(popup, "Line1", "GiftHelpBuy", {0.0f, 20.0f}, TextSize::kSmall, Colours::kText, 43);
    theme::Text(popup, "Line2", "GiftHelpGive", {0.0f, -14.0f}, TextSize::kSmall, Colours::kText, 43);
    theme::Text(popup, "Line3", "GiftHelpLog", {0.0f, -48.0f}, TextSize::kSmall, Colours::kText, 43);
    // This button must stay a direct child of the popup under this name: GiftHelpButton looks it
    // up to select it, and HideParentOnClick hides its parent.
    GameObject* close = theme::Button(popup, "GiftHelpClose", "Close", {0.0f, -120.0f}, {200.0f, 56.0f}, 43);
    close->AddComponent<HideParentOnClick>();
    popup->AddComponent<BackKeyTarget>()->target = close;
    popup->SetActive(false);
    return popup;
}

GameObject* TabButton(GameObject* tabs, const char* name, const char* key, const char* glyph, float x, int order) {
    GameObject* go = theme::Button(tabs, name, key, {x, kTop}, {220.0f, 52.0f}, 4, theme::ButtonStyle::Secondary, glyph);
    Order(go, order);
    // A thin bar under the button: the button's lower edge is at -26 and the bar runs from -28.5
    // to -33.5.
    theme::Picture(go, "icon_d", theme::Sprites::kWhite, {0.0f, -31.0f}, {200.0f, 5.0f}, Colours::kAccent, 5);
    go->AddComponent<Tab>();
    return go;
}

// Dresses the garage's gift entry: the page opens from it and its badge counts pending gifts.
void DressEntry() {
    GameObject* entry = Find(GarageEntryRow(), kEntryName);
    // The ShowGiftingPage component doubles as the mark of a dressed entry, so a repeated call
    // adds no second badge. With no entry in the row, nothing is attached at all.
    if (!entry || entry->GetComponent<ShowGiftingPage>()) return;
    entry->AddComponent<ShowGiftingPage>();
    GameObject* badge = Badge(entry, "GiftsBadge", {GarageLayout::kEntryWidth * 0.5f - 22.0f, GarageLayout::kEntryHeight * 0.5f - 22.0f}, 6);
    // The badge is created after the entry got its layer, so the layer has to be passed on to it
    // here.
    SetLayerBelow(badge, entry->layer());
    entry->AddComponent<ShowGiftsCount>()->notif = badge;
    // Climbs to the topmost object, since the lock panel and the customise button are elsewhere in
    // the same interface and not under the entry.
    GameObject* gui = entry;
    while (gui->transform()->parent()) gui = gui->transform()->parent()->gameObject();
    // If there is no lock panel the inner search gives null, the outer one passes it on, and the
    // claim behaviour is simply not added.
    GameObject* claim = Find(Find(gui, "LockPanel"), "GiftButton");
    if (claim) claim->AddComponent<ClaimTakesCustomiseSpot>()->gui = gui;
}

} // namespace gift_page

using namespace gift_page;

void RegisterGiftContent() {
    // Runs on every call, unlike the entry below, which is added only on the first.
    RegisterGiftPictures();
    // The row keeps what was added for the whole run: a second registration adds no second entry.
    static bool added = false;
    if (added) return;
    added = true;
    // The entry's own action is empty because the click is handled by the ShowGiftingPage
    // component that DressEntry puts on the entry's object.
    GarageEntries::Add(kEntryName, kGiftGlyph, "Gifts", [] {});
}

void BuildGiftingPage() {
    // The logic lives on an object of its own, outside the screen root, so hiding the root does
    // not deactivate the component that receives the page's messages.
    GameObject* logic = GameObject::Create("GiftingPage");
    auto* page = logic->AddComponent<GiftingPage>();
    GameObject* root = theme::UiRoot("GiftingScreen", kCameraDepth, true);
    page->guiCamera = root;
    const Vector2 screen(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* shade = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, screen, Colours::kBackground, 0);
    // The backdrop's collider spans the whole layout, so the page has a hit area even where it
    // shows no button.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(screen.x, screen.y, 0.0f);
    theme::Icon(root, "TitleIcon", kGiftGlyph, {-600.0f, kTop}, TextSize::kTitle, Colours::kAccent, 4);
    theme::Text(root, "Title", "Gifts", {-565.0f, kTop}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);

    GameObject* tabs = theme::Node(root, "GiftTabs");
    tabs->AddComponent<TabSelect>();
    GameObject* giftTab = TabButton(tabs, "GiftTab", "Give", kGiftGlyph, -60.0f, 1);
    GameObject* logTab = TabButton(tabs, "LogTab", "Log", theme::Glyphs::kEnvelope, 180.0f, 2);
    GameObject* logBadge = Badge(logTab, "LogBadge", {96.0f, 20.0f}, 7);
    logTab->AddComponent<ShowGiftsCount>()->notif = logBadge;

    // All gift lists and category buttons hang under this one node, so the gift tab has to
    // activate only a single object to bring them back.
    GameObject* gifts = theme::Node(root, "GiftItems", {0.0f, -30.0f});
    page->carList = CarList(gifts);
    page->propsList = PropsList(gifts);
    page->nosList = NosList(gifts);
    page->friendsList = FriendsList(gifts);
    CategoryButton(gifts, "CarsCategory", "Cars", theme::Glyphs::kCar, 150.0f, logic, "OnGift", 10);
    CategoryButton(gifts, "NosCategory", "NOS", theme::Glyphs::kFlag, 80.0f, logic, "OnGiftNos", 11);
    CategoryButton(gifts, "PropsCategory", "Styles", kPropsGlyph, 10.0f, logic, "OnGiftProps", 12);
    page->giftRequestPage = LogPage(root);
    giftTab->GetComponent<Tab>()->activateObjects = {gifts->transform()};
    // A tab click does two things: Tab handles the objects listed for it, and the message tells
    // the logic which part is wanted. The gift tab sends the same message as the Cars category.
    SendOnClick(giftTab, logic, "OnGift");
    logTab->GetComponent<Tab>()->activateObjects = {page->giftRequestPage->transform()};
    SendOnClick(logTab, logic, "OnLogs");
    page->giftButton = giftTab;
    page->LogButton = logTab;

    GameObject* help = theme::Button(root, "GiftInfoButton", "", {520.0f, kTop}, {52.0f, 52.0f}, 4,
                                     theme::ButtonStyle::Secondary, kQuestionGlyph);
    Order(help, 3);
    help->AddComponent<GiftHelpButton>()->popup = HelpPopup(root);
    page->giftInfoButton = help;
    GameObject* close = theme::Button(root, "GiftingBack", "", {590.0f, kTop}, {52.0f, 52.0f}, 4,
                                      theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    Order(close, 4);
    SendOnClick(close, logic, "OnBack");
    // Points the back key at the close button, so leaving by key and by tap share one path through
    // "OnBack". The help popup has a target of its own.
    root->AddComponent<BackKeyTarget>()->target = close;
    // Sits on the screen root because its activation has to follow the page being shown and
    // hidden; on the logic object it would not.
    root->AddComponent<RestsTheGarage>();
    // Has to come after the last widget is added, since it works on what is under the root at this
    // moment.
    theme::LiftWidgets(root, kLift);
    root->SetActive(false);   // the page starts hidden
    // Needs the garage's entry row to be filled already; otherwise the entry is not found and the
    // page gets no way in from it.
    DressEntry();
}

} // namespace content
