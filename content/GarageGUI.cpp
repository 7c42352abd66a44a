/*
 * Builds the garage's shop around the car: lock panel, livery row, top-bar counters, list buttons
 * and car strip, plus the popups and icon atlases they use, registered under names. Parts in the
 * garage send named messages to a target fixed when they are built, while popup buttons look up
 * the camera rig at the click. BuildGarageShop ties the car grid, rig, rewards checker and lock
 * panel together, and forwards the grid's selection to the panel and the strip. The lock panel
 * loads its info pages by name, so RegisterGarageScreens has to run before BuildGarageShop.
 */
#include "content/GarageGUI.h"

#include <memory>
#include <string>
#include <vector>

#include "content/AdvertContent.h"
#include "content/DriverStand.h"
#include "content/GarageInterface.h"
#include "content/HudContent.h"
#include "content/InterfaceRoot.h"
#include "content/PaintShopContent.h"
#include "content/ProfileContent.h"
#include "content/RewardScreens.h"
#include "content/ShopScreens.h"
#include "content/TrackOneScenes.h"
#include "content/ui/Theme.h"
#include "engine/AnimationCurve.h"
#include "engine/Asset.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UITexture.h"
#include "garage/CameraRotate.h"
#include "garage/CarButton.h"
#include "garage/CarIconAtlas.h"
#include "garage/GarageCarIcon.h"
#include "garage/LiveryButton.h"
#include "garage/LiveryManager.h"
#include "garage/SelectCarGrid.h"
#include "garage/SetupCarsList.h"
#include "garage/ToggleUnlockButton.h"
#include "garage/scrollerNextButton.h"
#include "profile/BuyCounter.h"
#include "profile/BuyCurrency.h"
#include "profile/BuyCurrencyButton.h"
#include "paint/TextureProjectorSnapshot.h"
#include "profile/RewardsChecker.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UIRadioButton.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using theme::Colours;
using theme::TextSize;

// The lock panel sits over the car's right, between the driver and the shop column, above the
// next-car arrow; its unlock offers (watch, share, gift) in the customise button's place.
constexpr float kPanelX = 375.0f, kPanelY = 116.0f;
// Written as a place in the garage minus the panel's own place: (470 - 375, -96 - 116) = (95,
// -212). Moving the panel therefore leaves the offers where they are on screen.
constexpr Vector2 kOffersAt{470.0f - kPanelX, -96.0f - kPanelY};
constexpr float kOfferDrop = 94.0f;   // the watch and share buttons sit this far below their node
// Keyboard order: the garage's own parts between the row (0) and the arrows (10, 11), so one
// Tab from the next-car arrow still reaches Single player.
constexpr int kShopOrder = 1;
constexpr float kTopBarY = 318.0f;   // the top bar's counters' line
const char* const kIconAtlas = "CarIcons";       // 4 x 8 cells
const char* const kIconAtlasLarge = "CarIcons16";  // 8 x 16 cells

// Declared ahead because BuildCarStrip uses it before its definition.
UITextureDynamic* IconPicture(GameObject* parent, Vector2 size, int depth);

// Sends its message to the garage rig of the scene when clicked (popups are templates built
// before any rig exists).
class GarageRigMessage : public engine::Behaviour {
public:
    // The click arrives as a message by name, so the handler has to be registered under "OnClick".
    GarageRigMessage() { RegisterMessage("OnClick", &GarageRigMessage::OnClick); }
    std::string message;
    void OnClick() {
        // Looked up at each click rather than stored, so the same popup works with whichever rig
        // is current. With no rig the click does nothing.
        if (CameraRotate* rig = CameraRotate::instance.get()) rig->gameObject()->SendMessage(message);
    }
};

GameObject* RigButton(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, Vector2 size,
                      const std::string& message, theme::ButtonStyle style = theme::ButtonStyle::Secondary,
                      const std::string& glyph = "") {
    // Depth 104 puts the button over a popup's background at 100 and its title at 102.
    // MessageButton below uses 4, for parts lying in the garage itself.
    auto* button = theme::Button(parent, name, key, pos, size, 104, style, glyph);
    button->AddComponent<GarageRigMessage>()->message = message;
    return button;
}

// A button sending functionName to target when clicked.
GameObject* MessageButton(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, Vector2 size,
                          GameObject* target, const std::string& functionName,
                          theme::ButtonStyle style = theme::ButtonStyle::Secondary, const std::string& glyph = "") {
    auto* button = theme::Button(parent, name, key, pos, size, 4, style, glyph);
    auto* message = button->AddComponent<engine::UIButtonMessage>();
    message->target = target;
    message->functionName = functionName;
    return button;
}

// ---- the lock panel

ToggleUnlockButton* BuildLockPanel(GameObject* content, CameraRotate* rig, GameObject* nextArrow) {
    // The component sits on panelGo, and the panel's buttons send their messages to that same
    // object. A handler name passed below must be one that ToggleUnlockButton answers to.
    auto* panelGo = theme::Node(content, "LockPanel", {kPanelX, kPanelY});
    auto* panel = panelGo->AddComponent<ToggleUnlockButton>();
    panel->cameraRotate = rig;
    panel->scrollNextCarButton = nextArrow;
    auto* background = theme::Node(panelGo, "unlockBackground");
    theme::Panel(background, "Background", {0, 0}, {240, 120}, 2);
    // This caption and the next share one spot, so no more than one of them should be visible at a
    // time.
    theme::Text(background, "buy", "Buy this car", {0, 36}, TextSize::kSmall, Colours::kText, 4);
    theme::Text(background, "upgrade", "Buy this livery", {0, 36}, TextSize::kSmall, Colours::kText, 4);
    auto price = [&](const std::string& name, const char* sprite, float x, const char* handler, int order) {
        auto* button = MessageButton(background, name, "", {x, -14}, {104, 48}, panelGo, handler);
        button->GetComponent<engine::UIKeyNavigation>()->order = order;
        theme::Picture(button, "Icon", sprite, {-30, 0}, {26, 26}, Color::white(), 6);
        theme::Literal(button, "value", "", {12, 0}, TextSize::kBody, Colours::kText, 6);
        button->SetActive(false);   // shown with its price once the store's list has come
        return button;
    };
    // The price buttons are 104 wide, so centres at -58 and 58 make them span -110 to -6 and 6 to
    // 110. That leaves 12 between them and 10 to each edge of the 240 wide panel.
    panel->coinButton = price("CoinPriceButton", theme::Sprites::kCoin, -58, "OnBuyWithCoins", kShopOrder);
    panel->gemButton = price("GemPriceButton", theme::Sprites::kGem, 58, "OnBuyWithGems", kShopOrder);
    panel->unlockBackground = background;
    panel->GiftButton = MessageButton(panelGo, "GiftButton", "Claim gift", {kOffersAt.x, kOffersAt.y - 80}, {200, 40}, panelGo, "OnClaim",
                                      theme::ButtonStyle::Primary);
    panel->GiftButton->GetComponent<engine::UIKeyNavigation>()->order = kShopOrder;
    // An empty node is made first and then filled through the pointer the panel keeps, so the
    // panel can show or hide the whole offer at once.
    panel->watchCarAds = theme::Node(panelGo, "watchCarAds", kOffersAt);
    BuildWatchCarAds(panel->watchCarAds.get());
    BuildShareCarButton(theme::Node(panelGo, "offers", kOffersAt));
    panel->messageLabel = theme::Literal(panelGo, "messageLabel", "", {0, -48}, TextSize::kSmall, Colours::kTextDim, 4);
    // The last argument is the message sent to the panel, not the name of a page. All the hints
    // are built on one spot and start hidden, so showing one means the others must stay off.
    auto hint = [&](const std::string& name, const std::string& key, const std::string& page) {
        // In the offers' place: a car sold with a garage still shows its own prices.
        auto* button = MessageButton(panelGo, name, key, {kOffersAt.x, kOffersAt.y - kOfferDrop}, {240, 56}, panelGo, page);
        button->GetComponent<engine::UIKeyNavigation>()->order = kShopOrder;
        button->SetActive(false);
        return button;
    };
    panel->rewardButton = hint("rewardButton", "A reward car", "ShowInfo");
    panel->garageButton = hint("garageButton", "Sold with the Corvanne garage", "ShowGarageInfo");
    panel->airplaneButton = hint("airplaneButton", "Sold with the airplane garage", "ShowAirplaneInfo");
    panel->soccerButton = hint("soccerButton", "Sold with the soccer garage", "ShowSoccerInfo");
    // Pairs each page field with its template name. The names must match those in
    // RegisterGarageScreens, and the four fields must have one type, or the braced list does not
    // compile.
    for (auto [slot, page] : {std::pair{&panel->infoPage, "RewardCarInfo"}, std::pair{&panel->garageInfoPage, "CorvanneInfo"},
                              std::pair{&panel->airplaneInfoPage, "AirplaneInfo"}, std::pair{&panel->soccerInfoPage, "SoccerInfo"}})
        *slot = engine::Resources::LoadTemplate(page);
    return panel;
}

// ---- the livery row

constexpr float kLiveryW = 110, kLiveryH = 36, kLiveryGap = 6;
// Centred in the gap between the classic button and the driver's buttons, under the car.
constexpr float kLiveryRowX = -148;

// The livery row shows only a choice: hidden while the car has one livery, centred on its
// place otherwise.
class LiveryRowLayout : public engine::Behaviour {
public:
    // The table whose buttons are counted. It is also the object that gets hidden and moved.
    engine::Ref<engine::UITable> offset;

protected:
    // Runs late in the frame and works from the children as they stand, so whoever adds or
    // switches livery buttons need not tell the row.
    void OnLateFrame() override {
        if (!offset) return;
        // Inactive children and those without a LiveryButton are left out, so a hidden button
        // neither widens the row nor makes it appear.
        int count = 0;
        for (engine::Transform* child : offset->transform()->children())
            if (child->gameObject()->activeSelf() && child->gameObject()->GetComponent<LiveryButton>()) ++count;
        GameObject* go = offset->gameObject();
        // One livery or none hides the table. The state is compared first, so SetActive is called
        // only on a change.
        if (go->activeSelf() != (count > 1)) go->SetActive(count > 1);
        // The table grows to the right from its origin, so the origin moves left by half the row.
        // Each button takes 110 + 2 * 6 = 122; with three liveries x is -148 - 0.5 * 3 * 122 =
        // -331.
        const float x = kLiveryRowX - 0.5f * static_cast<float>(count) * (kLiveryW + 2 * kLiveryGap);
        // The same count gives exactly the same x, so the plain float comparison is enough to skip
        // needless writes.
        if (go->transform()->localPosition().x != x) go->transform()->SetLocalPosition({x, 0, 0});
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(offset); }
};

void BuildLiveryRow(GameObject* content, CameraRotate* rig) {
    // Between the car and its name.
    auto* row = theme::Node(content, "liveryGui", {0, -108});
    auto* offset = theme::Node(row, "liveryGuiOffset");
    auto* table = offset->AddComponent<engine::UITable>();
    // LiveryRowLayout takes all buttons to be in a single line. That holds up to six; a seventh
    // would wrap and throw the centring off.
    table->columns = 6;
    table->padding = {kLiveryGap, 0};
    // The layout sits on the row and hides only the table below it. On the table it would switch
    // itself off along with it and could not bring the row back.
    row->AddComponent<LiveryRowLayout>()->offset = table;
    rig->liveryGui = row;
    rig->liveryGuiOffset = table;
    // The manager is made once, but the row anew with each garage, so the manager is pointed at
    // the latest one. Without a manager only the rig learns of the row.
    if (LiveryManager* liveries = LiveryManager::Instance.get()) {
        liveries->gui = row;
        liveries->offset = table;
    }
}

// Makes the pattern that EnsureLiveryManager gives to the livery manager. It has no parent and is
// inactive, so it never appears itself.
GameObject* LiveryButtonTemplate() {
    auto* button = theme::Button(nullptr, "LiveryButton", "", {}, {kLiveryW, kLiveryH}, 4, theme::ButtonStyle::Secondary);
    button->GetComponent<engine::UIKeyNavigation>()->order = kShopOrder + 1;
    button->SetActive(false);
    auto* livery = button->AddComponent<LiveryButton>();
    livery->displayName = theme::Literal(button, "Caption", "", {0, 0}, TextSize::kSmall, Colours::kText, 6);
    auto* radio = button->AddComponent<UIRadioButton>();
    // Must differ from 67, the group of the currency shop's tabs, so that choosing a livery does
    // not affect them.
    radio->myGroup = 66;
    radio->activeColor = Colours::kAccent;
    radio->orginalColor = Colours::kSecondary;
    // Its copies join the garage's interface after it was put on its layer: drawn with it, under
    // the panels opened over it, not by the screens' camera above it.
    SetLayerBelow(button, kGarageGuiLayer);
    return button;
}

// ---- shop buttons and counters

void BuildShopButtons(GameObject* top, CameraRotate* rig) {
    // The button's own caption stays empty; the text is added separately, shifted right to make
    // room for the bottle.
    auto* nos = RigButton(top, "NosShopButton", "", {76, kTopBarY}, {110, 46}, "ShowBuyNosGUI", theme::ButtonStyle::Secondary);
    nos->GetComponent<engine::UIKeyNavigation>()->order = kShopOrder + 2;
    // The bottle at the left is the counter's badge (it shows in place of a count).
    auto* badge = theme::Picture(nos, "Icon", theme::Sprites::kNos, {-34, 0}, {30, 30}, Color::white(), 106);
    theme::Text(nos, "Label", "garage_Nos", {18, 0}, TextSize::kBody, Colours::kText, 106);
    auto* counter = nos->AddComponent<BuyNos>();
    counter->badge = badge->gameObject();
    // The counters go on pills that the top bar already has, found by name. A bar without one of
    // them is simply left without that counter.
    for (const char* pill : {"Coins", "Gems"}) {
        engine::Transform* t = top->transform()->Find(pill);
        if (!t) continue;
        if (std::string(pill) == "Coins") t->gameObject()->AddComponent<BuyCoin>();
        else t->gameObject()->AddComponent<BuyGem>();
    }
    // The coin and gem counts open the currency shop.
    if (engine::Transform* currency = top->transform()->Find("CurrencyButton")) {
        // The object named "CurrencyButton" must carry a BuyCurrencyButton, as the pointer is used
        // at once.
        auto* button = currency->gameObject()->GetComponent<BuyCurrencyButton>();
        button->cameraObj = rig->gameObject();
        // At 310 wide this button spans 151 to 461, clear of the NOS button, which ends at 131.
        currency->SetLocalPosition({306, kTopBarY, 0});
        theme::MakePressable(currency->gameObject(), {310, 46}, kShopOrder + 3);
    }
    BuildGarageAdvertButtons(top);
}

// The car strip: an icon per line-up car, slid in and out by its toggle.
void BuildCarStrip(GameObject* content, UIGridSelected* grid) {
    auto* strip = theme::Node(content, "CarStrip", {-590, 100});
    // The icons start at -200, where the slide in begins and the slide out ends, so the strip is
    // closed at first. Change this value together with those in the clips.
    auto* icons = theme::Node(strip, "Icons", {-200, 0});
    auto* table = icons->AddComponent<engine::UITable>();
    table->columns = 1;
    table->padding = {0, 3};
    // The ids are fixed here, and each becomes its button's CarId, so a car missing from this list
    // gets no icon in the strip.
    for (const char* id : {"car_challenger", "car_gt", "car_rally", "jqs_jetfire", "jqs_speedback", "jqs_reaper",
                           "GoldSterling", "Furai", "Nissan_Soccer", "reward_bruteforce"}) {
        auto* icon = theme::Node(icons, std::string("Strip ") + id);
        auto* button = icon->AddComponent<CarButton>();
        button->icon = IconPicture(icon, {84, 28}, 6);
        button->grid = grid;
        button->CarId = id;
        theme::MakePressable(icon, {84, 28}, kShopOrder + 7);
    }
    auto slide = [](const std::string& name, float from, float to) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->SetName(name);
        // Holds the last value after the 0.3 seconds, so the icons stay in or out until the other
        // clip plays.
        clip->wrapMode = engine::WrapMode::ClampForever;
        // The curve names the child "Icons" by its path from the strip, so renaming that node
        // would leave the clip with nothing to move.
        clip->SetCurve("Icons", "localPosition.x", engine::AnimationCurve::Linear(0.0f, from, 0.3f, to));
        return clip;
    };
    auto* animation = strip->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(slide("GarageSlideIn", -200, 0), "GarageSlideIn");
    animation->AddClip(slide("GarageSlideOut", 0, -200), "GarageSlideOut");
    strip->AddComponent<GaragePanelAnimation>();
    auto* cars = strip->AddComponent<SelectCarGrid>();
    cars->gridCarInformations = grid;
    // The grid passes its selection on to the strip, which holds SelectCarGrid. The grid may be
    // null; the strip is then built without this link.
    if (grid) grid->forwardOnSelect.emplace_back(strip);
    // Parented to content rather than to the strip, but its message goes to the strip, where the
    // animation components are.
    auto* toggle = MessageButton(content, "CarsToggle", "garage_AllCars", {-500, 128}, {180, 44}, strip, "ToggleAnimation",
                                 theme::ButtonStyle::Secondary, theme::Glyphs::kCar);
    toggle->GetComponent<engine::UIKeyNavigation>()->order = kShopOrder + 6;
}

// Together with the strip's toggle these form a column at heights 232, 180 and 128, and the
// keyboard orders rise in the same sequence, from top to bottom.
void BuildListButtons(GameObject* content) {
    auto* cars = theme::Button(content, "MyCarsButton", "My cars", {-500, 232}, {180, 44}, 4, theme::ButtonStyle::Secondary,
                               theme::Glyphs::kCar);
    cars->GetComponent<engine::UIKeyNavigation>()->order = kShopOrder + 4;
    // The name of a registered template; GarageScreenButton passes it to GuiManager when clicked.
    cars->AddComponent<GarageScreenButton>()->screen = "MyCars";
    auto* garages = theme::Button(content, "GarageIcon", "Garages", {-500, 180}, {180, 44}, 4, theme::ButtonStyle::Secondary,
                                  theme::Glyphs::kHome);
    garages->GetComponent<engine::UIKeyNavigation>()->order = kShopOrder + 5;
    garages->AddComponent<GarageIcon>();
}

// A picture of an icon atlas on a child of parent, size pixels.
UITextureDynamic* IconPicture(GameObject* parent, Vector2 size, int depth) {
    auto* node = theme::Node(parent, "Picture");
    node->transform()->SetLocalScale({size.x, size.y, 1});
    node->AddComponent<engine::UITexture>()->SetDepth(depth);
    auto* picture = node->AddComponent<UITextureDynamic>();
    // Only the atlas is set here. Which cell is shown has to be chosen by other code, as
    // BuildGarages does with CarIconAtlas::SetCell.
    picture->file = kIconAtlas;
    return picture;
}

// ---- popups

GameObject* Popup(const std::string& name, const std::string& title, Vector2 size) {
    // Makes the frame shared by the popups: background, title and close button. It returns the
    // panel, not the root, so callers climb to the parent for the object to register. Title and
    // button are placed from the edges: at a height of 340 they lie at 140 and -136.
    auto* root = ScreenRoot(name);
    auto* panel = theme::Node(root, "Panel");
    theme::Panel(panel, "Background", {}, size, 100);
    theme::Text(panel, "Title", title, {0, size.y * 0.5f - 30}, TextSize::kTitle, Colours::kText, 102);
    // "EnableGUI" brings back the garage interface that GarageScreenButton::OnClick switched off.
    RigButton(panel, "CloseButton", "Close", {0, -size.y * 0.5f + 34}, {160, 44}, "EnableGUI");
    return panel;
}

// The label takes the given name and the picture the same name with "Icon" added. BuildBuyNos
// finds both again by these names.
void Count(GameObject* panel, const std::string& name, const char* sprite, float y) {
    theme::Picture(panel, name + "Icon", sprite, {-40, y}, {30, 30}, Color::white(), 102);
    theme::Literal(panel, name, "0", {-16, y}, TextSize::kBody, Colours::kText, 102, engine::UIWidget::Pivot::Left);
}

GameObject* BuildBuyNos() {
    auto* panel = Popup("BuyNos", "NOS shop", {640, 340});
    Count(panel, "NosCount", theme::Sprites::kNos, 90);
    // NOS never runs out: like the garage's counter, the bottle shows in place of its count.
    auto* counter = panel->AddComponent<BuyNos>();
    // The Find results are used unchecked, so these names must agree with the Count call above.
    counter->nosObj = panel->transform()->Find("NosCount")->gameObject();
    counter->badge = panel->transform()->Find("NosCountIcon")->gameObject();
    // Each pack is a button name and the message its click sends to the rig. counts runs in step
    // with this list, so a new pack needs an entry in both and a higher loop limit.
    const std::pair<const char*, const char*> packs[] = {{"StarterPack", "OnNosBuyStarterPack"}, {"ProPack", "OnNosBuyProPack"},
                                                         {"JumboPack", "OnNosBuyJumboPack"}, {"MegaPack", "OnNosBuyMegaPack"}};
    const char* const counts[] = {"25", "75", "150", "500"};
    // Four buttons 136 wide, 152 apart, have their centres at -228, -76, 76 and 228. They are
    // evenly centred with gaps of 16, and the outer edges at 296 stay inside the panel's 320.
    float x = -228;
    for (int i = 0; i < 4; ++i) {
        auto* button = RigButton(panel, packs[i].first, "", {x, -10}, {136, 96}, packs[i].second, theme::ButtonStyle::Primary);
        theme::Picture(button, "Icon", theme::Sprites::kNos, {0, 18}, {34, 34}, Color::white(), 106);
        theme::Literal(button, "Amount", counts[i], {0, -24}, TextSize::kBody, Colours::kTextDark, 106);
        x += 152;
    }
    AddNosPrices(panel->transform()->parent()->gameObject());
    // The template is the root, the panel's parent; returning the panel would leave the screen's
    // own object out.
    return panel->transform()->parent()->gameObject();
}

// The label argument is the name of the count's node, not text on the screen; the title is what
// the player reads.
GameObject* BuildBalancePopup(const std::string& name, const std::string& title, const std::string& label, const char* sprite) {
    auto* panel = Popup(name, title, {480, 260});
    Count(panel, label, sprite, 10);
    return panel->transform()->parent()->gameObject();
}

GameObject* BuildBuyCurrency() {
    auto* panel = Popup("BuyCurrency", "Currency shop", {560, 320});
    auto* root = panel->transform()->parent()->gameObject();
    // The component goes on the root, and the two radio buttons made below are handed to it as its
    // tabs.
    auto* shop = root->AddComponent<BuyCurrency>();
    auto tab = [&](const std::string& name, const std::string& key, float x) {
        auto* button = theme::Button(panel, name, key, {x, 80}, {180, 44}, 104, theme::ButtonStyle::Secondary);
        auto* radio = button->AddComponent<UIRadioButton>();
        // Both tabs share this group, which makes them alternatives to each other.
        radio->myGroup = 67;
        radio->activeColor = Colours::kAccent;
        radio->orginalColor = Colours::kSecondary;
        return radio;
    };
    shop->goldButton = tab("goldButton", "Gold", -100);
    shop->creditsButton = tab("creditsButton", "Credits", 100);
    auto sets = [&](const std::string& name, const char* sprite, float y) {
        // The sets hang directly on the root, beside the panel. The panel is at the root's origin,
        // so their heights still read as heights within it.
        auto* node = theme::Node(root, name, {0, y});
        Count(node, "Count", sprite, 0);
    };
    sets("CoinSets", theme::Sprites::kCoin, 10);
    // The gold set uses the gem picture; the coin set belongs to the credits side.
    sets("GoldSets", theme::Sprites::kGem, -40);
    return root;
}

GameObject* BuildMyCars() {
    auto* panel = Popup("MyCars", "My cars", {760, 360});
    auto* root = panel->transform()->parent()->gameObject();
    auto* view = theme::Node(panel, "CarsView", {0, 20});
    auto* table = view->AddComponent<engine::UITable>();
    // Ten icons in five columns make two rows. Each takes 128 + 2 * 8 = 144, so a row is 720 wide
    // and fits the panel's 760.
    table->columns = 5;
    table->padding = {8, 8};
    for (int i = 0; i < 10; ++i) {
        auto* icon = theme::Node(view, "Car" + std::to_string(i));
        auto* button = icon->AddComponent<CarButton>();
        button->icon = IconPicture(icon, {128, 64}, 104);
        // Orders 10 to 19 follow the order of creation, so the keyboard walks the cars row by row.
        theme::MakePressable(icon, {128, 64}, 10 + i);
    }
    // The component gets the node that holds the icons, so they must stay its direct children for
    // code that goes through the view.
    root->AddComponent<SetupCarsList>()->CarsView = view;
    return root;
}

GameObject* BuildGarages() {
    auto* panel = Popup("Garages", "Garages", {760, 340});
    auto* root = panel->transform()->parent()->gameObject();
    // One tile's data: the level string, which also names the tile and serves as its caption, the
    // prefs key, whether the garage is free, the ids of its cars and the cell of its picture.
    struct Garage {
        const char* level;
        const char* prefs;
        bool free;
        std::vector<std::string> cars;
        int cell;
    };
    const Garage garages[] = {{"MainmenuGarage", "MainmenuGarage_Unlocked", true, {}, 0},
                              {"MainMenuCorvanne", "Corvanne_Garage_Unlocked", false, {"GoldSterling"}, 6},
                              {"MainmenuAirplane", "MainmenuAirplane_Unlocked", false, {"Furai", "jqs_jetfire"}, 7},
                              {"MainmenuSoccer", "MainmenuSoccer_Unlocked", false, {"Nissan_Soccer"}, 8}};
    // With steps of 180 the tiles stand at -270, -90, 90 and 270. They are 160 wide, so the last
    // ends at 350, inside the panel's half width of 380. A fifth would not fit.
    float x = -270;
    for (const Garage& g : garages) {
        auto* tile = theme::Node(panel, g.level, {x, 10});
        auto* picture = IconPicture(tile, {160, 80}, 104);
        // The 4 and 8 are the columns and rows of the atlas registered under kIconAtlas, the file
        // IconPicture sets. All three places have to agree, or the tile shows the wrong part.
        CarIconAtlas::SetCell(picture, g.cell, 4, 8);
        theme::MakePressable(tile, {160, 80});
        auto* icon = tile->AddComponent<GarageCarIcon>();
        icon->icon = picture;
        icon->level = g.level;
        icon->prefs = g.prefs;
        icon->isFree = g.free;
        icon->cars = g.cars;
        icon->grayColor = {0.45f, 0.45f, 0.5f, 1.0f};
        // The padlock doubles as the tile's buyButton, so it is one object that GarageCarIcon
        // holds for both.
        icon->buyButton = theme::Icon(tile, "Locked", theme::Glyphs::kLock, {60, 26}, TextSize::kSmall, Colours::kText, 106)->gameObject();
        theme::Text(tile, "Name", g.level, {0, -56}, TextSize::kSmall, Colours::kText, 104);
        x += 180;
    }
    return root;
}

// A plain page with text and a close button, all directly on the root, so no climb to a parent is
// needed here. It is returned inactive, and whoever shows a page has to switch it on.
GameObject* BuildInfoPage(const std::string& name, const std::string& text) {
    auto* root = ScreenRoot(name);
    theme::Panel(root, "Background", {}, {560, 220}, 100);
    theme::Text(root, "Text", text, {0, 30}, TextSize::kBody, Colours::kText, 102);
    RigButton(root, "CloseButton", "Close", {0, -70}, {160, 44}, "EnableGUI");
    root->SetActive(false);
    return root;
}

// Generated icon atlases: a coloured car silhouette per cell.
std::shared_ptr<engine::Asset> IconAtlas(int columns, int rows) {
    // Cells are 64 by 32, so the 4 x 8 atlas is 256 by 256 pixels and the 8 x 16 one 512 by 512.
    const int cellW = 64, cellH = 32;
    const int w = columns * cellW, h = rows * cellH;
    std::vector<Color> pixels(static_cast<std::size_t>(w * h), Color(0, 0, 0, 0));
    for (int cell = 0; cell < columns * rows; ++cell) {
        // Cells are numbered from left to right, then down. With four columns, cell 6 is column 2
        // of row 1.
        const int col = cell % columns, row = cell / columns;
        // There are ten colours, repeated from cell 10 on. Cell 5 has hue 0.5 and so the body
        // colour (0.65, 0.6, 0.65).
        const float hue = static_cast<float>(cell % 10) / 10.0f;
        const Color body(0.3f + 0.7f * hue, 0.9f - 0.6f * hue, 0.4f + 0.5f * (1 - hue), 1);
        for (int y = 0; y < cellH; ++y)
            for (int x = 0; x < cellW; ++x) {
                // Here y runs downward from the cell's top: cabin in rows 2 to 7, body in 8 to 21,
                // wheels in 22 to 29. The ranges do not overlap, so no pixel belongs to two parts.
                const bool lower = y >= 8 && y < 22 && x >= 4 && x < cellW - 4;
                const bool cabin = y >= 2 && y < 8 && x >= 18 && x < cellW - 18;
                const bool wheel = y >= 22 && y < 30 && ((x >= 10 && x < 20) || (x >= cellW - 20 && x < cellW - 10));
                if (!lower && !cabin && !wheel) continue;
                // Rows from the top of the atlas; textures keep them from the bottom.
                const int px = col * cellW + x, py = h - 1 - (row * cellH + y);
                pixels[static_cast<std::size_t>(py * w + px)] = wheel ? Color(0.05f, 0.05f, 0.05f, 1) : body;
            }
    }
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    texture->SetPixels(pixels);
    return texture;
}

} // namespace

// ---- GarageScreenButton

GarageScreenButton::GarageScreenButton() { RegisterMessage("OnClick", &GarageScreenButton::OnClick); }

// The garage interface is switched off first, then the popup is opened by name. Without a rig the
// popup still opens.
void GarageScreenButton::OnClick() {
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableGUI();
    GuiManager::SetGui(screen, "");
}

void EnsureLiveryManager() {
    // Only the first garage builds the manager and its liveries; later calls return here, so the
    // list is not filled twice.
    if (LiveryManager::Instance) return;
    auto* liveries = GameObject::Create("LiveryManager")->AddComponent<LiveryManager>();
    liveries->buttonTemplate = LiveryButtonTemplate();
    // The early return above means the template is never made again, so it has to outlive the
    // scene it was created in.
    engine::DontDestroyOnLoad(liveries->buttonTemplate.get());
    // Names the livery a car starts with. The id must be one added for that car below; style3 has
    // upgrade level 0.
    liveries->defaults = {{"jqs_speedback", "style3"}};
    // Writes a paint colour into a snapshot and keeps the snapshot's text, so a ready-made livery
    // has the form of a text asset.
    auto text = [](Color paint) {
        TextureProjectorSnapshot look;
        look.BodyColor = paint;
        auto asset = std::make_shared<engine::TextAsset>(look.GetString());
        return asset;
    };
    // Adds one livery. "basic" gets no decal, so its paint argument is ignored and callers pass an
    // empty one. The decal name joins car and id, as in "jqs_reaper_style1", which keeps it
    // distinct for each pair.
    auto add = [&](const std::string& car, const std::string& id, int level, const std::string& caption, Color paint) {
        Livery livery;
        livery.carId = car;
        livery.id = id;
        livery.upgradeLevel = level;
        livery.displayName = caption;
        if (id != "basic") livery.decal = text(paint);
        livery.decalName = car + "_" + id;
        liveries->allLiveries.push_back(livery);
    };
    for (const char* car : {"jqs_jetfire", "jqs_speedback", "jqs_reaper"}) {
        // Each of these cars gets the same four liveries: "Basic" and "Night" at upgrade level 0,
        // "Flames" and "Stripes" at level 1.
        add(car, "basic", 0, "Basic", {});
        add(car, "style1", 1, "Flames", {0.9f, 0.3f, 0.05f, 1});
        add(car, "style2", 1, "Stripes", {0.95f, 0.95f, 0.95f, 1});
        add(car, "style3", 0, "Night", {0.1f, 0.1f, 0.25f, 1});
    }
    // Cars with a single livery offer no choice, so the row stays hidden for them.
    add("BruteForce", "basic", 0, "Basic", {});
    add("car_challenger", "basic", 0, "Basic", {});
}

void BuildGarageShop(GameObject* content, GameObject* top, CameraRotate* rig, UIGridSelected* grid) {
    // Must come before BuildLiveryRow, which gives the row to the manager only if one exists.
    EnsureLiveryManager();
    // Its own object: the claims run while the garage interface is hidden under a popup.
    auto* checker = GameObject::Create("RewardsChecker")->AddComponent<RewardsChecker>();
    checker->carsGrid = grid;
    // The search takes in the children of content, so the arrows must have been built already. If
    // none points right, next stays null and the panel gets no arrow; if several do, the last one
    // found is used.
    GameObject* next = nullptr;
    for (auto* arrow : content->GetComponentsInChildren<scrollerNextButton>(true))
        if (arrow->type == scrollerNextButton::NextType::Right) next = arrow->gameObject();
    ToggleUnlockButton* panel = BuildLockPanel(content, rig, next);
    // The checker was made before the panel, so the link is set now, ahead of BuildGarageRewards,
    // which receives the checker with both grid and panel in place.
    checker->unlockToggleButton = panel;
    rig->UnlockButton = panel;
    // Lets the lock panel follow the selected car: the grid forwards its selection to the panel's
    // object. Without a grid the panel is built all the same.
    if (grid) grid->forwardOnSelect.emplace_back(panel->gameObject());
    BuildLiveryRow(content, rig);
    BuildShopButtons(top, rig);
    BuildListButtons(content);
    BuildCarStrip(content, grid);
    // The grid is passed on as it came and may be null here as well.
    BuildPaintShop(content, grid, kShopOrder + 8);
    BuildGarageRewards(content, checker);
    BuildClassicButton(content, kShopOrder + 9);
    BuildDriverButtons(content, kShopOrder + 9);   // with the classic button, before the arrows
    // Three arguments, so this is not the two-argument BuildShopButtons defined above but an
    // overload that comes from a header.
    BuildShopButtons(content, rig, kShopOrder + 8);
}

// Makes the garage's pictures and popups known by name. It only registers builders for its own
// screens, so none of those defined here is built by this call.
void RegisterGarageScreens() {
    RegisterAdvertTemplates();
    RegisterClassicScenes();
    RegisterProfileContent();
    // The sizes must match how the cells are read: tiles that use kIconAtlas count 4 columns and 8
    // rows. Both paths go through PicturePath with the same flag, as the fuel clock's does.
    engine::Resources::RegisterAsset(UITextureDynamic::PicturePath(kIconAtlas, false), [] { return IconAtlas(4, 8); });
    engine::Resources::RegisterAsset(UITextureDynamic::PicturePath(kIconAtlasLarge, false), [] { return IconAtlas(8, 16); });
    engine::Resources::RegisterTemplate("BuyNos", &BuildBuyNos);
    // The balance popups differ only in their texts and sprite, so a lambda supplies these to the
    // shared builder.
    engine::Resources::RegisterTemplate("BuyCoin", [] { return BuildBalancePopup("BuyCoin", "Coins", "CoinCount", theme::Sprites::kCoin); });
    engine::Resources::RegisterTemplate("BuyGem", [] { return BuildBalancePopup("BuyGem", "Gems", "GemCount", theme::Sprites::kGem); });
    engine::Resources::RegisterTemplate("BuyCurrency", &BuildBuyCurrency);
    RegisterShopScreens();
    RegisterDriverContent();
    engine::Resources::RegisterTemplate("MyCars", &BuildMyCars);
    engine::Resources::RegisterTemplate("Garages", &BuildGarages);
    // BuildLockPanel loads this page and the three after it by these exact names, so a renamed
    // page has to be changed there too.
    engine::Resources::RegisterTemplate("RewardCarInfo", [] { return BuildInfoPage("RewardCarInfo", "Win this car as a reward"); });
    engine::Resources::RegisterTemplate("CorvanneInfo", [] { return BuildInfoPage("CorvanneInfo", "Own the Corvanne garage to drive this car"); });
    engine::Resources::RegisterTemplate("AirplaneInfo", [] { return BuildInfoPage("AirplaneInfo", "Own the airplane garage to drive this car"); });
    engine::Resources::RegisterTemplate("SoccerInfo", [] { return BuildInfoPage("SoccerInfo", "Own the soccer garage to drive this car"); });
}

} // namespace content
