/*
 * Builds the garage's controls for repainting a car: a button, two panels of colour swatches and
 * the small behaviours that join them to the paint shop. The chosen car travels from the
 * carousel's grid to the button, where a follower hands it to the shop through Setup. A swatch
 * click reads the car back from the shop, so nothing is painted until the shop holds a car with a
 * model. The swatches come from the shared palette, and each carries the colour name and type its
 * click needs.
 */
#include "content/PaintShopContent.h"

#include <string>
#include <vector>

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "core/MessageArg.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "garage/CarInformations.h"
#include "garage/PaintButton.h"
#include "garage/PaintPalette.h"
#include "garage/PaintShop.h"
#include "paint/TextureProjector.h"
#include "ui/UIButtonSendMessageToGridSelected.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;

const char* const kPaintGlyph = "\xef\x87\xbc";   // paint-brush, f1fc
constexpr float kPanelX = 480.0f;
// Above and below the next-car arrow.
constexpr float kPrimaryY = 110.0f, kSecondaryY = -86.0f;
// At 96 high, the panels cover y 62 to 158 and -134 to -38, which leaves a gap of 100 for the
// arrow.
constexpr Vector2 kPanelSize{250.0f, 96.0f};
constexpr int kColumns = 8;
// Eight swatches span 7 * 28 + 24 = 220 of the panel's 250. The height holds two rows, so more
// than 16 colours need a taller panel.
constexpr float kSwatchPitch = 28.0f, kSwatch = 24.0f;

// Tells the paint shop which car the carousel selected, and the car shown when the shop is
// opened (the carousel may have chosen while the interface was hidden).
class PaintShopCarFollower : public engine::Behaviour {
public:
    PaintShopCarFollower() {
        RegisterMessage("OnSelectItem", &PaintShopCarFollower::OnSelectItem);
        RegisterMessage("OnClick", &PaintShopCarFollower::OnClick);
    }
    // A message without an object, or with one that has no CarInformations, ends in
    // Follow(nullptr) and leaves the shop on its earlier car.
    void OnSelectItem(MessageArg arg) {
        auto* item = arg.Get<GameObject*>(nullptr);
        Follow(item ? item->GetComponent<CarInformations>() : nullptr);
    }
    void OnClick() { Follow(CarInformations::Current.get()); }

private:
    static void Follow(CarInformations* car) {
        if (car && PaintShop::Instance) PaintShop::Instance->Setup(car);
    }
};

// A colour button's click: the primary colour repaints the body through the car's projector,
// the secondary one tints the cabin; the panel marks the chosen colour.
class PaintShopColorClick : public engine::Behaviour {
public:
    PaintShopColorClick() { RegisterMessage("OnClick", &PaintShopColorClick::OnClick); }
    void OnClick() {
        auto* button = GetComponent<PaintButton>();
        PaintShop* shop = PaintShop::Instance.get();
        CarInformations* car = shop ? shop->carInfo.get() : nullptr;
        GameObject* model = car ? car->carInstance.get() : nullptr;
        // Covers every missing link at once: no shop, no car given to it yet, or a car whose model
        // is not there.
        if (!button || !model) return;
        const Color paint = PaintPalette::instance().GetColor(button->colorName);
        if (button->colorType == PaintButton::ColorType::Primary) {
            if (auto* projector = model->GetComponent<TextureProjector>()) {
                // The colour must be stored before Repaint is called, or the repaint would run
                // with the old one.
                projector->bodyColor = paint;
                projector->Repaint();
            }
        } else if (engine::Transform* cabin = model->transform()->Find("Cabin")) {
            if (auto* renderer = cabin->gameObject()->GetComponent<engine::MeshRenderer>())
                if (auto material = renderer->material()) material->SetColor(paint);
        }
        // The search starts at the swatch's parent, so swatches must stay direct children of their
        // panel; the other panel keeps its own mark. Passing true takes in inactive buttons too.
        for (PaintButton* other : transform()->parent()->gameObject()->GetComponentsInChildren<PaintButton>(true))
            other->makeSelection(button->colorName);
    }
};

GameObject* Swatch(GameObject* panel, const std::string& prefix, const std::string& colorName, PaintButton::ColorType type,
                   Vector2 at, int order) {
    auto* go = theme::Node(panel, prefix + " " + colorName, at);
    theme::MakePressable(go, {kSwatch, kSwatch}, order);
    auto* iconGo = theme::Node(go, "Icon");
    iconGo->transform()->SetLocalScale(Vector3(kSwatch, kSwatch, 1.0f));
    iconGo->AddComponent<engine::UITexture>()->SetDepth(8);
    iconGo->AddComponent<UITextureDynamic>();
    // The frame is 30 wide and reaches 15 from the centre, while the next swatch begins at 16, so
    // a marked swatch does not cover its neighbour.
    auto* selector =
        theme::Picture(go, "selector", theme::Sprites::kFrame, {}, {kSwatch + 6, kSwatch + 6}, Colours::kAccent, 9);
    selector->gameObject()->SetActive(false);
    auto* button = go->AddComponent<PaintButton>();
    button->colorName = colorName;
    button->colorType = type;
    go->AddComponent<PaintShopColorClick>();
    return go;
}

GameObject* PaintPanel(GameObject* parent, const std::string& name, const std::string& title, float y,
                       PaintButton::ColorType type, int order) {
    auto* panel = theme::Node(parent, name, {kPanelX, y});
    theme::Panel(panel, "Background", {}, kPanelSize, 6);
    theme::Text(panel, "Title", title, {0.0f, 31.0f}, TextSize::kSmall, Colours::kText, 8);
    const auto& colors = PaintPalette::instance().colors;
    // Centres the row on the panel: -28 * 7 * 0.5 = -98, so the columns run from -98 to 98.
    const float left = -kSwatchPitch * (kColumns - 1) * 0.5f;
    const std::string prefix = type == PaintButton::ColorType::Primary ? "Primary" : "Secondary";
    int i = 0;
    for (const auto& entry : colors) {
        // Skipped before i is raised, so the entry leaves no hole in the grid.
        if (entry.key == "None") continue;
        // The eleventh colour, i = 10, gets row 1 and column 2, which puts it at x = -98 + 56 =
        // -42 and y = -5 - 28 = -33.
        const auto row = static_cast<float>(i / kColumns), column = static_cast<float>(i % kColumns);
        Swatch(panel, prefix, entry.key, type, {left + kSwatchPitch * column, -5.0f - kSwatchPitch * row}, order);
        ++i;
    }
    return panel;
}

} // namespace

void BuildPaintShop(GameObject* content, UIGridSelected* grid, int order) {
    auto* button = theme::Button(content, "PaintButton", "Paint", {-500.0f, 76.0f}, {180.0f, 44.0f}, 4,
                                 theme::ButtonStyle::Secondary, kPaintGlyph);
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    GameObject* primary = PaintPanel(content, "PrimaryPaint", "Primary colour", kPrimaryY, PaintButton::ColorType::Primary,
                                     order);
    GameObject* secondary = PaintPanel(content, "SecondaryPaint", "Secondary colour", kSecondaryY,
                                       PaintButton::ColorType::Secondary, order);
    button->AddComponent<UIButtonSendMessageToGridSelected>();
    auto* shop = button->AddComponent<PaintShop>();
    shop->primaryPaint = primary;
    shop->secondaryPaint = secondary;
    // Both panels start hidden, after the shop has been given its pointers to them.
    primary->SetActive(false);
    secondary->SetActive(false);
    // Sits on the button itself, so one object receives both the button's clicks and the
    // selections forwarded by the grid.
    button->AddComponent<PaintShopCarFollower>();
    // Without a grid no selections are forwarded, and the shop learns of a car only from
    // CarInformations::Current when the button is clicked.
    if (grid) grid->forwardOnSelect.emplace_back(button);
}

} // namespace content
