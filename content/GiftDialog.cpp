// The buy-gift dialog: the gift's picture with its lock or held count, a buy button per price
// (hidden without that price) and a close button, on the dialogs' dim and panel.
#include <string>

#include "content/GiftContent.h"
#include "content/InterfaceRoot.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "social/BuyGiftMessage.h"
#include "ui/Message.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace gift_dialog {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;
using Pivot = engine::UIWidget::Pivot;

// The base depth: the dim is drawn at it, the panel one above, and buttons, texts and icons from
// two to four above.
constexpr int kDepth = theme::kDialogDepth;
constexpr Vector2 kPanel{560.0f, 400.0f};
constexpr Vector2 kBuySize{220.0f, 60.0f};

// Every button of the dialog sends its message to the root, where Message and BuyGiftMessage sit,
// so each function name must be one handled there.
GameObject* DialogButton(GameObject* root, const std::string& name, const std::string& key, Vector2 at, Vector2 size,
                         theme::ButtonStyle style, const std::string& function, int order, const char* glyph = "") {
    GameObject* button = theme::Button(root, name, key, at, size, kDepth + 2, style, glyph);
    // Used without a check, so this relies on theme::Button giving the button its navigation
    // component.
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    send->target = root;
    send->functionName = function;
    return button;
}

// A buy button: its currency icon and the price label "price" (the button is the price's row).
engine::UILabel* BuyButton(GameObject* root, const std::string& name, const char* sprite, float x,
                           const std::string& function, int order) {
    // The caption key is empty because the price label takes its place. The icon ends at x = -24
    // and the text starts at -16.
    GameObject* button = DialogButton(root, name, "", {x, -70.0f}, kBuySize, theme::ButtonStyle::Primary, function, order);
    theme::Picture(button, "Currency", sprite, {-40.0f, 0.0f}, {32.0f, 32.0f}, Color::white(), kDepth + 4);
    return theme::Literal(button, "price", "", {-16.0f, 0.0f}, TextSize::kBody, Colours::kTextDark, kDepth + 4, Pivot::Left);
}

} // namespace gift_dialog

using namespace gift_dialog;

// Assembles the dialog and connects its widgets to BuyGiftMessage, leaving price, count and
// picture empty for that component to fill. The finished root is returned.
GameObject* BuildBuyGiftDialog() {
    GameObject* root = DialogRoot("BuyGiftMessage");
    const Vector2 screen(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* dim = theme::Picture(root, "Dim", theme::Sprites::kWhite, {}, screen, Color(0.02f, 0.03f, 0.05f, 0.6f), kDepth);
    dim->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(screen.x, screen.y, 0.0f);
    theme::Panel(root, "Panel", {}, kPanel, kDepth + 1);
    theme::Text(root, "title", "Buy a gift", {0.0f, kPanel.y * 0.5f - 44.0f}, TextSize::kTitle - 8, Colours::kAccent, kDepth + 3);
    root->AddComponent<Message>();
    auto* gift = root->AddComponent<BuyGiftMessage>();

    GameObject* icon = theme::Node(root, "icon", {0.0f, 50.0f});
    // The scale sets the picture's size, 192 by 96, the same two-to-one shape as the generated car
    // pictures.
    icon->transform()->SetLocalScale(Vector3(192.0f, 96.0f, 1.0f));
    icon->AddComponent<engine::UITexture>()->SetDepth(kDepth + 3);
    gift->iconImage = icon->AddComponent<UITextureDynamic>();
    // The count and the lock below share one spot beside the picture, so they are meant to be
    // shown one at a time.
    gift->counterLabel = theme::Literal(root, "count", "", {120.0f, 90.0f}, TextSize::kBody, Colours::kAccent, kDepth + 4);
    gift->lockObject = theme::Icon(root, "lock", theme::Glyphs::kLock, {120.0f, 90.0f}, TextSize::kBody, Colours::kTextDim,
                                   kDepth + 4)->gameObject();

    gift->coinLabel = BuyButton(root, "BuyWithCoins", theme::Sprites::kCoin, -120.0f, "OnBuyFromCoin", 0);
    gift->goldLabel = BuyButton(root, "BuyWithGems", theme::Sprites::kGem, 120.0f, "OnBuyFromGold", 1);
    // The label's parent is the buy button itself, so this marks the coin button as the one
    // selected at the start. Putting another node between label and button would break the lookup.
    gift->coinLabel->transform()->parent()->gameObject()->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    DialogButton(root, "CloseGiftDialog", "Close", {0.0f, -150.0f}, {200.0f, 52.0f},
                                     theme::ButtonStyle::Secondary, "DoDestroy", 2);
    // Called after all widgets have been added under the root.
    FinishDialog(root);
    return root;
}

} // namespace content
