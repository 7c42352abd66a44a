/*
 * Builds the advert interface in code: two popups offered as templates, the garage's video
 * buttons, the lock panel's watch and share buttons, and the splash board with the advert
 * managers. Each builder makes theme nodes, adds the component that runs them and fills in its
 * fields; the behaviour lies in those components. Presses travel by name: a UIButtonMessage holds
 * a target object and a handler string, which must match what the target answers to. Parts that
 * start hidden are handed to a component on a node that stays active, so it can show them later.
 */
#include "content/AdvertContent.h"

#include <string>

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/Resources.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UITexture.h"
#include "garage/CarButton.h"
#include "platform/AdvertFonts.h"
#include "platform/RewardedVideo.h"
#include "race_view/hud/progressBarGUI.h"
#include "rankings/AdManager.h"
#include "rankings/AdManagerPlaylist.h"
#include "rankings/AdSplash.h"
#include "rankings/LoadAd.h"
#include "rankings/ShareCar.h"
#include "rankings/WatchCarAds.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using theme::Colours;

const char* const kVideoAppKey = "brimhalt-local";
constexpr float kButtonSize = 40.0f;
constexpr int kButtonDepth = 104;

// A square video button whose glyph is bright while usable and grey while not.
LoadAd* VideoButton(GameObject* parent, const std::string& name, Vector2 pos, LoadAd::AdRewardType type,
                    engine::Color ink, int order) {
    auto* button = theme::Button(parent, name, "", pos, {kButtonSize, kButtonSize}, kButtonDepth,
                                 theme::ButtonStyle::Plain);
    // Both glyphs lie at the button's centre at depth 106, two above its face. They are told apart
    // only by which object is active, so LoadAd is given both to switch between.
    auto* on = theme::Icon(button, "enableIcon", theme::Glyphs::kVideo, {}, theme::TextSize::kSmall, ink, kButtonDepth + 2);
    auto* off = theme::Icon(button, "disableIcon", theme::Glyphs::kVideo, {}, theme::TextSize::kSmall, Colours::kDisabled,
                            kButtonDepth + 2);
    auto* ad = button->AddComponent<LoadAd>();
    ad->rewardType = type;
    ad->enableIcon = on->gameObject();
    ad->disableIcon = off->gameObject();
    // The collider is what takes the press, so disabling it blocks the button while the grey glyph
    // stays visible.
    ad->collider = button->GetComponent<engine::UIBoxCollider>();
    on->gameObject()->SetActive(false);   // unusable until the first check finds a video
    ad->collider->SetEnabled(false);
    if (auto* nav = button->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
    return ad;
}

// A row of segments a progressBarGUI colours up to its progress.
progressBarGUI* SegmentBar(GameObject* parent, const std::string& name, Vector2 pos, float width, int segments, int depth) {
    auto* bar = theme::Node(parent, name, pos);
    // A width of 400 in 20 segments gives a step of 20: centres run from -190 to 190, and pieces
    // 17 wide leave gaps of 3. The bars of 120 in 10 segments have a step of 12 and pieces 9 wide.
    // The step must stay above 3 for a piece to have any width, and segments must not be zero, as
    // it is the divisor.
    const float step = width / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i)
        theme::Picture(bar, "segment " + std::to_string(i), theme::Sprites::kWhite,
                       {-width / 2.0f + step * (static_cast<float>(i) + 0.5f), 0.0f}, {step - 3.0f, 10.0f},
                       Colours::kAccent, depth);
    auto* gui = bar->AddComponent<progressBarGUI>();
    gui->colors = {Colours::kAccent};
    gui->dcolors = {Colours::kPanelLight};
    gui->smoothColoring = false;
    return gui;
}

// Makes a theme button whose press sends the handler's name to target. The name is a plain string,
// so a misspelt one still compiles. The depth is fixed at 4, above the popups' panels at 1 and
// their texts at 3.
GameObject* SendingButton(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, Vector2 size,
                          GameObject* target, const std::string& handler, theme::ButtonStyle style, const char* glyph) {
    auto* button = theme::Button(parent, name, key, pos, size, 4, style, glyph);
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = handler;
    return button;
}

// The between-videos countdown over the garage: the car, the seconds, the bar and a close button.
GameObject* BuildAdsPlaylist() {
    constexpr float kPlaylistDepth = 40.0f;
    auto* root = theme::UiRoot("AdsPlaylist (UI)", kPlaylistDepth);
    auto* playlist = root->AddComponent<AdsPlaylist>();
    // The dim carries a collider as large as the layout, so a press beside the panel lands on it.
    // At depth 0 it stays below the panel and all that is drawn on it.
    theme::Picture(root, "Dim", theme::Sprites::kWhite, {}, {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)},
                   engine::Color(0.02f, 0.03f, 0.05f, 0.7f), 0)
        ->gameObject()
        ->AddComponent<engine::UIBoxCollider>()
        ->size = {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight), 0.0f};
    theme::Panel(root, "Panel", {}, {520.0f, 400.0f}, 1);
    theme::Text(root, "title", "adsplaylist_Title", {0.0f, 160.0f}, theme::TextSize::kTitle - 8, Colours::kAccent, 3);
    auto* car = theme::Node(root, "car", {0.0f, 60.0f});
    auto* picture = theme::Node(car, "Picture");
    // The picture's size is the scale of its node, so it gets a child node of its own; scaling the
    // car node would stretch whatever else hangs from it.
    picture->transform()->SetLocalScale({200.0f, 100.0f, 1.0f});
    picture->AddComponent<engine::UITexture>()->SetDepth(3);
    auto* icon = picture->AddComponent<UITextureDynamic>();
    icon->file = "CarIcons";
    auto* carButton = car->AddComponent<CarButton>();
    carButton->icon = icon;
    playlist->carButton = carButton;
    playlist->textLabel = theme::Literal(root, "seconds", "5", {0.0f, -40.0f}, theme::TextSize::kHuge, Colours::kText, 3);
    playlist->progressBar = SegmentBar(root, "progressBarGUI", {0.0f, -95.0f}, 400.0f, 20, 3);
    auto* close = SendingButton(root, "CloseButton", "freenos_Close", {0.0f, -150.0f}, {200.0f, 56.0f}, root, "Close",
                                theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    close->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    return root;
}

// The splash advert popup: a panel with the advert's picture (tapped: its link), a
// "Loading..." text while it downloads and a close button.
GameObject* BuildAdPopup() {
    constexpr float kPopupDepth = 45.0f;
    constexpr Vector2 kPictureSize{512.0f, 256.0f};
    auto* root = theme::UiRoot("Ad", kPopupDepth);
    theme::Picture(root, "Dim", theme::Sprites::kWhite, {}, {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)},
                   engine::Color(0.02f, 0.03f, 0.05f, 0.7f), 0)
        ->gameObject()
        ->AddComponent<engine::UIBoxCollider>()
        ->size = {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight), 0.0f};
    auto* gui = theme::Node(root, "AdGui");
    // The panel is 544 by 368 around y -20 and so reaches from -204 to 164. The picture covers
    // -128 to 128, and the close button, centred at -168 and 56 high, covers -196 to -140: 12
    // below the picture and 8 above the panel's foot. All three are derived from kPictureSize, so
    // these gaps hold when it changes.
    theme::Panel(gui, "Panel", {0.0f, -20.0f}, {kPictureSize.x + 32.0f, kPictureSize.y + 112.0f}, 1);
    auto* splash = gui->AddComponent<AdSplash>();
    auto* picture = theme::Node(gui, "texture");
    picture->transform()->SetLocalScale({kPictureSize.x, kPictureSize.y, 1.0f});
    auto* texture = picture->AddComponent<engine::UITexture>();
    texture->SetDepth(3);
    // One unit each way is enough, since the node's scale of 512 by 256 enlarges the collider to
    // the picture's size.
    picture->AddComponent<engine::UIBoxCollider>()->size = {1.0f, 1.0f, 0.0f};
    auto* open = picture->AddComponent<engine::UIButtonMessage>();
    open->target = gui;
    open->functionName = "OnClick";
    splash->texture = texture;
    // Hiding the node takes its collider out of play too, so the link cannot be pressed before
    // there is a picture. AdSplash sits on gui and is not put to sleep with it.
    picture->SetActive(false);   // shown once the picture arrives
    splash->label = theme::Text(gui, "label", "Loading", {}, theme::TextSize::kBody, Colours::kText, 4)
                        ->gameObject()
                        ->GetComponent<engine::UILabel>();
    auto* close = SendingButton(gui, "CloseButton", "freenos_Close", {0.0f, -kPictureSize.y / 2.0f - 40.0f}, {200.0f, 56.0f},
                                gui, "CloseAd", theme::ButtonStyle::Secondary, theme::Glyphs::kTimes);
    close->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    return root;
}

} // namespace

// Hands over the two builder functions under the same names their roots carry. This has to run
// before either popup is asked for by name.
void RegisterAdvertTemplates() {
    engine::Resources::RegisterTemplate("AdsPlaylist (UI)", &BuildAdsPlaylist);
    engine::Resources::RegisterTemplate("Ad", &BuildAdPopup);
}

// Puts WatchCarAds on node itself and the button in a holder below it. The button is hidden at the
// end, but the component is not, so it can bring the button back.
void BuildWatchCarAds(GameObject* node) {
    auto* holder = theme::Node(node, "holder");
    auto* button = SendingButton(holder, "WatchCarAdsButton", "", {}, {240.0f, 56.0f}, node, "onWatchClick",
                                 theme::ButtonStyle::Primary, "");
    // The theme's "restore" picture, which WatchCarAds sets again whenever it shows the button.
    auto* icon = theme::Node(button, "icon", {-92.0f, 0.0f});
    icon->transform()->SetLocalScale({28.0f, 28.0f, 1.0f});
    icon->AddComponent<engine::UITexture>()->SetDepth(6);
    auto* picture = icon->AddComponent<UITextureDynamic>();
    picture->color = Colours::kTextDark;
    picture->SetFile("restore");
    auto* ads = node->AddComponent<WatchCarAds>();
    ads->button = button;
    ads->descriptionLabel = theme::Text(button, "description", "watchads_Description", {-66.0f, 11.0f}, theme::TextSize::kSmall,
                                        Colours::kTextDark, 6, engine::UIWidget::Pivot::Left)
                                ->gameObject()
                                ->GetComponent<engine::UILabel>();
    // Stands in exactly the place of the description, so only one of the two may be shown at a
    // time; this one starts hidden.
    ads->adsNotLabel = theme::Text(button, "adsNot", "watchads_None", {-66.0f, 11.0f}, theme::TextSize::kSmall,
                                   Colours::kTextDark, 6, engine::UIWidget::Pivot::Left)
                           ->gameObject()
                           ->GetComponent<engine::UILabel>();
    ads->adsNotLabel->gameObject()->SetActive(false);
    ads->buttonLabel = theme::Literal(button, "count", "0/0", {104.0f, -12.0f}, theme::TextSize::kSmall, Colours::kTextDark, 6,
                                      engine::UIWidget::Pivot::Right);
    // Reaching 60 to either side of -6, the bar spans -66 to 54: it starts level with the
    // description above it and leaves the room up to 104 for the count.
    ads->progressBar = SegmentBar(button, "progress", {-6.0f, -12.0f}, 120.0f, 10, 6);
    // The same -94 that BuildShareCarButton gives its node; change both together to keep the two
    // offers in one spot.
    ads->positionOffset = {0.0f, -94.0f, 0.0f};
    button->SetActive(false);
}

// Makes its own node under panel, where BuildWatchCarAds is given one, and repeats that button's
// inner offsets so the two look alike. ShareCar takes the description as a game object, not as a
// label.
void BuildShareCarButton(GameObject* panel) {
    auto* node = theme::Node(panel, "shareCar", {0.0f, -94.0f});
    auto* share = node->AddComponent<ShareCar>();
    auto* button = SendingButton(node, "ShareCarButton", "", {}, {240.0f, 56.0f}, node, "onShareClick",
                                 theme::ButtonStyle::Primary, "");
    theme::Icon(button, "icon", theme::Glyphs::kUsers, {-92.0f, 0.0f}, theme::TextSize::kBody, Colours::kTextDark, 6);
    share->button = button;
    share->descriptionLabel = theme::Text(button, "description", "sharecar_Description", {-66.0f, 11.0f},
                                          theme::TextSize::kSmall, Colours::kTextDark, 6, engine::UIWidget::Pivot::Left)
                                  ->gameObject();
    share->buttonLabel = theme::Literal(button, "count", "0/0", {104.0f, -12.0f}, theme::TextSize::kSmall,
                                        Colours::kTextDark, 6, engine::UIWidget::Pivot::Right);
    share->progressBar = SegmentBar(button, "progress", {-6.0f, -12.0f}, 120.0f, 10, 6);
    button->SetActive(false);
}

void BuildSplashAdverts() {
    constexpr float kBoardDepth = 12.0f;
    auto* root = theme::UiRoot("AdBoardRoot", kBoardDepth);
    auto* board = theme::Node(root, "AdBoard", {0.0f, -272.0f});
    board->transform()->SetLocalScale({256.0f, 128.0f, 1.0f});
    auto* picture = board->AddComponent<engine::UITexture>();
    picture->SetDepth(2);
    board->SetActive(false);
    // LoadSplash goes on the root because the board is inactive, and a component on the board
    // would be inactive with it.
    root->AddComponent<LoadSplash>()->board = picture;
    BuildAdvertManagers();
}

// Setting the font callback and calling Init happen on every call. Only the two objects are
// guarded: once AdManager::Instance is set, a later splash load makes no second pair.
void BuildAdvertManagers() {
    platform::SetPlaceholderFonts([](int size) { return theme::FontOf(theme::LatinFontPath(), size); });
    platform::RewardedVideo::Init(kVideoAppKey);
    if (AdManager::Instance) return;
    auto* manager = GameObject::Create("AdManager");
    manager->AddComponent<AdManager>();
    auto* plugins = GameObject::Create("AdvertisingPlugins");
    // Without this the object would go when the splash scene is unloaded, and its list of plugins
    // with it.
    engine::DontDestroyOnLoad(plugins);
    plugins->AddComponent<AdvertisingPlugins>()->adsPlugins.emplace_back(manager);
}

// Each button is placed from a node already under top and becomes a child of top itself, so both
// positions are in the same local frame. The shop button and the pill must be in place before this
// runs; where one is not found, its video button is left out.
void BuildGarageAdvertButtons(GameObject* top) {
    // The garage's shop buttons take the keyboard order from 1; these follow the NOS shop.
    constexpr int kNosOrder = 3, kCoinsOrder = 4;
    if (engine::Transform* nos = top->transform()->Find("NosShopButton")) {
        const engine::Vector3 at = nos->localPosition();
        // Half the button's width is 20, so its right edge lies 61 left of the shop button's
        // centre: 55 and then a gap of 6. With the shop button at x 300 the centre lands at 219
        // and the edge at 239.
        VideoButton(top, "FreeNosButton", {at.x - 55.0f - 6.0f - kButtonSize / 2.0f, at.y}, LoadAd::AdRewardType::Nos,
                    Colours::kGood, kNosOrder);
    }
    if (engine::Transform* coins = top->transform()->Find("Coins")) {
        const engine::Vector3 at = coins->localPosition();
        // The centre is 51 right of the pill's, which puts the right edge at 71, 4 short of 75.
        // With the pill at x 100 the button covers 131 to 171.
        VideoButton(top, "FreeCoinsButton", {at.x + 75.0f - 4.0f - kButtonSize / 2.0f, at.y}, LoadAd::AdRewardType::Coins,
                    Colours::kCoin, kCoinsOrder);
    }
}

} // namespace content
