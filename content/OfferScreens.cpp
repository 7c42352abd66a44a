/*
 * Registers the templates that make up the special-offer screens: two layouts, their two cards and
 * a page dot. Each layout calls Carousel, which sets up an OfferGUI and gives it the card and dot
 * templates by name, so those strings must match the names registered at the end. The card
 * builders put an OfferItem on the card and hand it the widgets to fill: the title and timer start
 * empty, and the picture starts as a shared placeholder.
 */
#include "content/OfferScreens.h"

#include <memory>
#include <vector>

#include "content/InterfaceRoot.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"
#include "garage/Paging.h"
#include "profile/OfferGUI.h"
#include "profile/OfferItem.h"
#include "ui/PaggingButtonClick.h"
#include "ui/UIGridSelected.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using theme::Colours;
using theme::TextSize;

// Base of the draw order: the shade lies at 119, card backgrounds at 121, pictures at 122, texts
// at 123, and the lit page dot and the screen title at 124.
constexpr int kOfferDepth = 120;
constexpr float kBigCardWidth = 720.0f, kBigCardHeight = 420.0f;
// Centred at y = 20, the picture spans -105 to 145 on a card that spans -210 to 210, leaving room
// for the title above and the timer and button below.
constexpr float kBigPictureWidth = 640.0f, kBigPictureHeight = 250.0f;
constexpr float kSmallCardWidth = 260.0f, kSmallCardHeight = 86.0f;
constexpr float kSmallPictureSize = 64.0f;

// Shown until an offer's own picture arrives: a dark stripe pattern, never an empty box.
std::shared_ptr<engine::Texture2D> WaitingPicture() {
    // Painted once, on the first call, and then shared by the cards, so its pixels must not be
    // changed for a single offer.
    static std::shared_ptr<engine::Texture2D> picture = [] {
        const int w = 64, h = 32;
        std::vector<Color> pixels(static_cast<std::size_t>(w * h));
        // The stripes run diagonally and are 8 pixels wide: x + y = 7 gives 0 and the darker
        // colour, x + y = 8 gives 1 and the lighter one.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y * w + x)] =
                    ((x + y) / 8) % 2 ? Color(0.16f, 0.20f, 0.28f, 1) : Color(0.12f, 0.15f, 0.22f, 1);
        auto texture = std::make_shared<engine::Texture2D>(w, h);
        texture->SetPixels(pixels);
        return texture;
    }();
    return picture;
}

// The size is set as the node's scale, so anything parented to this node would be stretched with
// it.
engine::UITexture* OfferPicture(GameObject* parent, Vector2 pos, Vector2 size, int depth) {
    auto* node = theme::Node(parent, "OfferImage", pos);
    node->transform()->SetLocalScale({size.x, size.y, 1});
    auto* widget = node->AddComponent<engine::UITexture>();
    widget->SetDepth(depth);
    widget->SetMainTexture(WaitingPicture());
    return widget;
}

GameObject* BuildBigCard() {
    auto* card = theme::Node(nullptr, "OfferCard");
    theme::Panel(card, "Background", {}, {kBigCardWidth, kBigCardHeight}, kOfferDepth + 1, Colours::kPanelLight);
    auto* item = card->AddComponent<OfferItem>();
    item->offerTitle = theme::Literal(card, "OfferTitle", "", {0, 172}, TextSize::kTitle, Colours::kText, kOfferDepth + 3);
    // The title is held to 660, which leaves 30 free on each side of the card.
    theme::FitLabel(*item->offerTitle, kBigCardWidth - 60.0f);
    item->offerImage = OfferPicture(card, {0, 20}, {kBigPictureWidth, kBigPictureHeight}, kOfferDepth + 2);
    item->timer = theme::Literal(card, "Timer", "", {-150, -164}, TextSize::kBody, Colours::kAccent, kOfferDepth + 3);
    auto* later = theme::Button(card, "OfferLaterButton", "Offer later", {200, -164}, {200, 48}, kOfferDepth + 3,
                                theme::ButtonStyle::Secondary);
    // Keyboard selection begins on the button that puts the offer off.
    later->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    // The click is sent by name to the card, the object that carries the OfferItem, and not to the
    // button itself.
    auto* message = later->AddComponent<engine::UIButtonMessage>();
    message->target = card;
    message->functionName = "BuyLater";
    item->laterButton = later;
    return card;
}

// The small card is one press area and has no later button, so the item's laterButton is left
// unset.
GameObject* BuildSmallCard() {
    auto* card = theme::Node(nullptr, "OfferCardSmall");
    theme::Panel(card, "Background", {}, {kSmallCardWidth, kSmallCardHeight}, kOfferDepth + 1, Colours::kPanelLight);
    theme::MakePressable(card, {kSmallCardWidth, kSmallCardHeight}, 1);
    auto* item = card->AddComponent<OfferItem>();
    // Text starts at -130 + 64 + 22 = -44. The picture is centred at -88 and ends at -56, so 12
    // lies between them; the title's limit of 162 ends it at 118, 12 short of the card's right
    // edge.
    const float textX = -kSmallCardWidth * 0.5f + kSmallPictureSize + 22.0f;
    item->offerImage = OfferPicture(card, {-kSmallCardWidth * 0.5f + kSmallPictureSize * 0.5f + 10.0f, 0},
                                    {kSmallPictureSize, kSmallPictureSize}, kOfferDepth + 2);
    item->offerTitle = theme::Literal(card, "OfferTitle", "", {textX, 14}, TextSize::kSmall, Colours::kText, kOfferDepth + 3,
                                      engine::UIWidget::Pivot::Left);
    theme::FitLabel(*item->offerTitle, kSmallCardWidth - kSmallPictureSize - 34.0f);
    item->timer = theme::Literal(card, "Timer", "", {textX, -16}, TextSize::kSmall, Colours::kAccent, kOfferDepth + 3,
                                 engine::UIWidget::Pivot::Left);
    return card;
}

GameObject* BuildPageDot() {
    auto* dot = theme::Node(nullptr, "OfferPageDot");
    // The press area is twice the dot's size for easier touch, yet still under the 30 between dots
    // in the strip, so neighbours do not overlap.
    theme::MakePressable(dot, {28, 28}, 50);
    dot->AddComponent<PaggingButtonClick>();
    // The page strip shows "icon_d" on the chosen page's dot, "icon" on the others.
    theme::Panel(dot, "icon", {}, {14, 14}, kOfferDepth + 3, Colours::kPanelLight);
    // Larger than the plain dot and one depth above it, so it covers the plain one when switched
    // on.
    auto* lit = theme::Panel(dot, "icon_d", {}, {16, 16}, kOfferDepth + 4, Colours::kAccent);
    lit->gameObject()->SetActive(false);
    return dot;
}

// The carousel: a clipped viewport holding the card table; the page dots below it.
OfferGUI* Carousel(GameObject* root, Vector2 pos, Vector2 view, float cellWidth, Vector2 dotsPos, const char* card) {
    auto* gui = root->AddComponent<OfferGUI>();
    // Only names are stored here; a misspelt one would not show up when this code is compiled.
    gui->cardTemplate = card;
    gui->pagingIcon = "OfferPageDot";
    auto* viewport = theme::Node(root, "viewport", pos);
    auto* clip = viewport->AddComponent<engine::UIPanel>();
    clip->clipping = engine::UIPanel::Clipping::HardClip;
    // The clip is centred on the viewport, and only the table inside it moves, so cards slide past
    // a fixed window.
    clip->clipRange = engine::Vector4(0.0f, 0.0f, view.x, view.y);
    auto* table = theme::Node(viewport, "offset");
    table->AddComponent<engine::UIGrid>()->cellWidth = cellWidth;
    auto* grid = table->AddComponent<UIGridSelected>();
    grid->name = "offers";
    grid->readSelected = false;
    // Offset and drag target are the same node, so both ways of moving act on the one card table.
    gui->offset = table;
    gui->dragCamera = table;
    gui->grid = grid;
    auto* dots = theme::Node(root, "paging", dotsPos);
    dots->AddComponent<engine::UIGrid>()->cellWidth = 30.0f;
    auto* paging = dots->AddComponent<Paging>();
    paging->type = Paging::ModeType::Offer;
    // Passes the grid's selection on to the node holding Paging, which keeps the dots in step with
    // the chosen card.
    grid->forwardOnSelect.push_back(dots);
    gui->paging = paging;
    return gui;
}

GameObject* BuildBigLayout() {
    auto* root = DialogRoot("OfferBig");
    auto* shade = theme::Panel(root, "Shade", {}, {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)},
                               kOfferDepth - 1, Color(0.02f, 0.03f, 0.05f, 0.94f));
    // The collider covers the whole layout, so presses beside the cards land on the shade and not
    // on the garage behind it.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = {static_cast<float>(theme::kLayoutWidth),
                                                                        static_cast<float>(theme::kLayoutHeight), 0.0f};
    theme::Panel(root, "TitleBar", {0, 296}, {460, 68}, kOfferDepth + 1);
    theme::Text(root, "Title", "Special offers", {0, 300}, TextSize::kTitle, Colours::kText, kOfferDepth + 4);
    // The cell is wider than the window so that neighbours stay hidden: the next card's left edge
    // is at 780 - 360 = 420, while the window ends at 364.
    Carousel(root, {0, 0}, {kBigCardWidth + 8.0f, kBigCardHeight + 8.0f}, kBigCardWidth + 60.0f, {0, -250}, "OfferCard");
    return root;
}

// Has no shade or full-screen collider, so the garage around the strip stays visible and usable.
GameObject* BuildSmallLayout() {
    auto* root = ScreenRoot("OfferSmall");
    // Left of the garage's car, between the arrow and the mode buttons.
    Carousel(root, {-470, -86}, {kSmallCardWidth + 4.0f, kSmallCardHeight + 4.0f}, kSmallCardWidth + 20.0f, {-470, -146},
             "OfferCardSmall");
    return root;
}

} // namespace

void RegisterOfferScreens() {
    engine::Resources::RegisterTemplate("OfferCard", &BuildBigCard);
    engine::Resources::RegisterTemplate("OfferCardSmall", &BuildSmallCard);
    engine::Resources::RegisterTemplate("OfferPageDot", &BuildPageDot);
    engine::Resources::RegisterTemplate("OfferBig", &BuildBigLayout);
    engine::Resources::RegisterTemplate("OfferSmall", &BuildSmallLayout);
}

} // namespace content
