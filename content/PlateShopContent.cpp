/*
 * Builds the plate shop screen and registers it together with the plate catalogue and one template
 * per plate model. One table feeds all three, so the catalogue, the carousel slots and the models
 * agree on names and order. On the screen, the NumberPlateSystem on the root is wired to the
 * carousel, two input fields, price, message and Buy button, whose click comes back to the root as
 * a "Purchase" message. The list of bought plates is tied to the rest only through PlayerPrefs: it
 * watches two stored values and rebuilds its rows when either changes.
 */
#include "content/PlateShopContent.h"

#include <memory>
#include <string>
#include <vector>

#include "content/InterfaceRoot.h"
#include "content/ui/FieldMirror.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "garage/AttachPlate.h"
#include "garage/NumberPlateSetter.h"
#include "garage/NumberPlateSystem.h"
#include "garage/PlateInformations.h"
#include "garage/PlateListData.h"
#include "ui/BackWhenClicked.h"
#include "ui/PaggingButtonClick.h"
#include "ui/UIGridSelected.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using theme::Colours;
using theme::TextSize;

// One plate on sale. model serves both as the template name and as the catalogue entry's model,
// name also names the carousel slot, and board and ink colour only the built model.
struct ShopModel {
    const char* model;
    const char* name;
    PlateData::PlateType type;
    Color board, ink;
};

// Row order matters: it sets the order of the catalogue and each slot's plateindex, so Long is 1
// in both. A new row brings its own slot, entry and template.
const ShopModel kModels[] = {
    {"ShopPlate_Classic", "Classic", PlateData::PlateType::Short, {0.95f, 0.95f, 0.93f, 1}, {0.08f, 0.08f, 0.1f, 1}},
    {"ShopPlate_Long", "Long", PlateData::PlateType::Long, {0.98f, 0.8f, 0.12f, 1}, {0.08f, 0.08f, 0.1f, 1}},
    {"ShopPlate_Gold", "Gold", PlateData::PlateType::Special, {0.12f, 0.1f, 0.08f, 1}, {0.95f, 0.78f, 0.3f, 1}},
};

constexpr float kItemSpacing = 210.0f;

// A shop plate model: a board and the two labels, in interface pixels (a car's holder scales it).
GameObject* BuildModel(const ShopModel& m) {
    auto* root = theme::Node(nullptr, m.model);
    const float width = m.type == PlateData::PlateType::Long ? 190.0f : 160.0f;
    theme::Picture(root, "Board", theme::Sprites::kPanel, {}, {width, 48}, m.board, 110);
    // Label positions are fractions of the board width, so they follow the wider long board: at
    // 160 the code sits at -44.8 and the number at 22.4, at 190 they move to -53.2 and 26.6.
    for (auto [name, x] : {std::pair{"label(code)", -width * 0.28f}, std::pair{"label(number)", width * 0.14f}}) {
        auto* label = theme::Literal(root, name, "", {x, 0}, TextSize::kBody, m.ink, 112);
        auto* dynamic = label->gameObject()->AddComponent<UILabelDynamic>();
        dynamic->type = UILabelDynamic::Type::None;
        dynamic->SetColor(m.ink);
    }
    return root;
}

std::shared_ptr<engine::Asset> Catalogue() {
    auto list = std::make_shared<PlateListData>();
    for (const ShopModel& m : kModels) {
        PlateData entry;
        entry.name = m.name;
        entry.model = m.model;
        entry.type = m.type;
        list->plates.push_back(entry);
    }
    return list;
}

// Builds an input field in two layers: the UIInputDynamic is tied to a fully transparent label,
// and the FieldMirror gets that field and the visible label. The caption is right-aligned 110
// pixels left of the centre, so it ends 20 pixels before the 180-wide box: for at.x -250 it ends
// at -360 and the box starts at -340.
UIInputDynamic* Field(GameObject* parent, GameObject* receiver, const std::string& name, const std::string& caption,
                      Vector2 at, int maxChars, int order) {
    theme::Text(parent, name + "Caption", caption, {at.x - 110, at.y}, TextSize::kSmall, Colours::kTextDim, 102,
                engine::UIWidget::Pivot::Right);
    auto* go = theme::Node(parent, name, at);
    theme::Picture(go, "Field", theme::Sprites::kPanel, {}, {180, 44}, Colours::kPanelLight, 102);
    auto* hidden = theme::Literal(go, "input", "", {}, TextSize::kBody, Color(1, 1, 1, 0), 103);
    auto* hiddenKey = hidden->gameObject()->AddComponent<UILabelDynamic>();
    hiddenKey->type = UILabelDynamic::Type::None;
    hiddenKey->SetColor(Color(1, 1, 1, 0));
    auto* shown = theme::Literal(go, "text", "", {}, TextSize::kBody, Colours::kText, 104);
    theme::MakePressable(go, {180, 44}, order);
    auto* field = go->AddComponent<UIInputDynamic>();
    field->label = hidden;
    // Transparent as well, so that the hidden label does not appear over the visible one while the
    // field is active.
    field->activeColor = Color(1, 1, 1, 0);
    field->maxChars = maxChars;
    field->inputChangeReceiver = receiver;
    field->functionName = "";
    auto* mirror = go->AddComponent<theme::FieldMirror>();
    mirror->field = field;
    mirror->shown = shown;
    return field;
}

// The shop's message in the current language: the dynamic label's key through the theme's text
// (the dynamic label keeps the key and the colour).
class TranslatedMessage : public engine::Behaviour {
protected:
    // Looks both labels up on each pass, so the order in which BuildShop adds them does not
    // matter. Comparing the keys first means SetKey runs only on a change.
    void OnLateFrame() override {
        auto* dynamic = GetComponent<UILabelDynamic>();
        auto* text = GetComponent<ThemeText>();
        if (!dynamic || !text) return;
        if (text->key != dynamic->TextKey()) text->SetKey(dynamic->TextKey());
    }
};

// Passes the carousel's selection messages on to the slot's shop item.
class SlotForward : public engine::Behaviour {
public:
    // The item sits on a child of the slot, so messages sent to the slot are caught here by name
    // and handed down. The child search includes inactive objects, and a slot without an item
    // ignores them.
    SlotForward() {
        RegisterMessage("OnSelectItem", &SlotForward::OnSelectItem);
        RegisterMessage("OnUnSelectItem", &SlotForward::OnUnSelectItem);
    }
    void OnSelectItem() {
        if (auto* item = GetComponentInChildren<PlateInformations>(true)) item->OnSelectItem();
    }
    void OnUnSelectItem() {
        if (auto* item = GetComponentInChildren<PlateInformations>(true)) item->OnUnSelectItem();
    }
};

// The plate screen's panel steps aside while the shop is open over it.
class ShopOverPlateScreen : public engine::Behaviour {
protected:
    // Tied to the shop's lifetime: the panel returns when the shop is destroyed, so merely
    // deactivating the shop would leave it hidden.
    void OnStart() override { Show(false); }
    void OnDestroyed() override { Show(true); }

private:
    // Switches only the "Panel" child and leaves the plate screen's own object active. A scene
    // without that screen, or a screen without that child, is passed over.
    static void Show(bool on) {
        for (NumberPlateSetter* screen : engine::FindObjectsOfType<NumberPlateSetter>(true))
            if (engine::Transform* panel = screen->transform()->Find("Panel")) panel->gameObject()->SetActive(on);
    }
};

// Marks a bought plate as the player's and puts it on the cars of the scene.
class UsePlateButton : public engine::Behaviour {
public:
    UsePlateButton() { RegisterMessage("OnClick", &UsePlateButton::OnClick); }
    // The row's own PlateInformations, set by the list; while it is empty a click does nothing.
    engine::Ref<PlateInformations> plate;
    void OnClick() {
        if (!plate) return;
        // Stored before the holders are told to load, so one that reads the stored plate finds the
        // new choice.
        plate->SetPlateCodeInPrefs();
        for (AttachPlate* holder : engine::FindObjectsOfType<AttachPlate>())
            holder->gameObject()->SendMessage("LoadPlateNow", engine::SendMessageOptions::DontRequireReceiver);
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(plate); }
};

// The bought plates, each with a "Use" button (the one in use is marked); rebuilt when the
// stored list or the marked plate changes.
class BoughtPlatesList : public engine::Behaviour {
protected:
    // Polls the stored values each frame, so a purchase or a new plate in use shows up without a
    // call to this list. built_ forces the first pass, when the values may equal the members'
    // initial ones.
    void OnLateFrame() override {
        const std::string stored = PlayerPrefsWrapper::GetString("PurchasedPlates", "");
        const std::string current = PlayerPrefsWrapper::GetString("currentSelectedPlate", "");
        if (stored == stored_ && current == current_ && built_) return;
        stored_ = stored;
        current_ = current;
        built_ = true;
        QVStandardExt::UTILES::ClearChildren(transform());
        const auto plates = NumberPlateSystem::getPurchasedPlates("PurchasedPlates");
        // Keeps the last four entries: with six plates first is 2 and the loop covers indexes 2 to
        // 5. The size test before the subtraction keeps the unsigned difference from wrapping on
        // shorter lists.
        const std::size_t first = plates.size() > kShown ? plates.size() - kShown : 0;
        // Centres the row on this node: four plates start at -(4 - 1) * 200 * 0.5 = -300 and go on
        // at -100, 100 and 300, while a single one sits at 0. With no plates the loop does not run
        // and x goes unused.
        float x = -static_cast<float>(plates.size() - first - 1) * kRowSpacing * 0.5f;
        for (std::size_t i = first; i < plates.size(); ++i, x += kRowSpacing) {
            const PlateData& plate = plates[i];
            auto* row = theme::Node(gameObject(), "BoughtPlate" + std::to_string(i), {x, 0});
            auto* item = row->AddComponent<PlateInformations>();
            item->setPlateData(plate);
            theme::Literal(row, "Plate", plate.code + " " + plate.number, {0, 22}, TextSize::kSmall, Colours::kText, 104);
            // Changes only the caption and style; the button of the plate in use still works and
            // stores the same plate again.
            const bool inUse = plate.getUniqueCode() == current;
            auto* use = theme::Button(row, "UseButton", inUse ? "In use" : "Use", {0, -16}, {140, 36}, 104,
                                      inUse ? theme::ButtonStyle::Primary : theme::ButtonStyle::Secondary);
            use->GetComponent<engine::UIKeyNavigation>()->order = 6;
            use->AddComponent<UsePlateButton>()->plate = item;
        }
    }

private:
    // Four 140-wide buttons set 200 apart take 740 of the panel's 1060 pixels, so check the width
    // before raising either value.
    static constexpr std::size_t kShown = 4;
    static constexpr float kRowSpacing = 200.0f;
    std::string stored_, current_;
    bool built_ = false;
};

// Lays the screen out from top to bottom and hands the NumberPlateSystem its parts as they are
// made. Key navigation follows the same path: slots 0, code 1, number 2, Buy 3, the Use buttons 6
// and Back 10.
GameObject* BuildShop() {
    auto* root = ScreenRoot("PlateShop");
    auto* panel = theme::Node(root, "Panel");
    theme::Panel(panel, "Background", {}, {1060, 620}, 100);
    theme::Text(panel, "Title", "Plate shop", {0, 270}, TextSize::kTitle, Colours::kText, 102);
    auto* shop = root->AddComponent<NumberPlateSystem>();
    shop->validate = true;
    root->AddComponent<ShopOverPlateScreen>();

    // The carousel glides its selected plate to the row's middle.
    auto* items = theme::Node(theme::Node(panel, "PlateRow", {0, 170}), "plates");
    // The same spacing as the slots' own positions below, so the grid's cells and the placed slots
    // agree.
    items->AddComponent<engine::UIGrid>()->cellWidth = kItemSpacing;
    auto* grid = items->AddComponent<UIGridSelected>();
    grid->name = "plateShop";
    grid->forwardOnSelect.emplace_back(root);
    shop->grid = grid;
    int index = 0;
    for (const ShopModel& m : kModels) {
        // A slot of the carousel: its frame and the shop item (the model and its "Label").
        auto* slot = theme::Node(items, m.name, {kItemSpacing * static_cast<float>(index), 0});
        // Slots stand at x 0, 210 and 420, so a 196-wide frame leaves a gap of 14 pixels to the
        // next.
        theme::Picture(slot, "Frame", theme::Sprites::kPanel, {}, {196, 96}, Colours::kPanelLight, 104);
        theme::MakePressable(slot, {196, 96}, 0);
        auto* item = theme::Node(slot, "Item");
        theme::Literal(item, "Label", "", {0, -36}, TextSize::kSmall, Colours::kTextDim, 106);
        auto* info = item->AddComponent<PlateInformations>();
        info->plateindex = index;
        slot->AddComponent<SlotForward>();
        auto* click = slot->AddComponent<PaggingButtonClick>();
        click->targetObject = slot;
        click->grid = grid;
        ++index;
    }

    shop->plateCode = Field(panel, root, "PlateCodeInput", "Code", {-250, 60}, 3, 1);
    shop->plateNumber = Field(panel, root, "PlateNumberInput", "Number", {250, 60}, 5, 2);
    theme::Text(panel, "PriceCaption", "Price", {-40, 0}, TextSize::kBody, Colours::kTextDim, 102, engine::UIWidget::Pivot::Right);
    auto* price = theme::Literal(panel, "PlatePrice", "", {-20, 0}, TextSize::kBody, Colours::kText, 102,
                                 engine::UIWidget::Pivot::Left);
    shop->platePrice = price->gameObject()->AddComponent<UILabelDynamic>();
    auto* message = theme::Text(panel, "PlateMessage", "", {0, -44}, TextSize::kBody, Colours::kText, 102);
    // Hidden at first. The translator and the dynamic label go on this same object because the
    // translator looks for the key and the theme text there.
    message->gameObject()->SetActive(false);
    message->gameObject()->AddComponent<TranslatedMessage>();
    auto* dynamic = message->gameObject()->AddComponent<UILabelDynamic>();
    dynamic->type = UILabelDynamic::Type::Localization;
    shop->message = dynamic;
    auto* buy = theme::Button(panel, "BuyPlateButton", "Buy", {0, -96}, {200, 48}, 104, theme::ButtonStyle::Primary);
    buy->GetComponent<engine::UIKeyNavigation>()->order = 3;
    auto* send = buy->AddComponent<engine::UIButtonMessage>();
    // The click goes by name to the root, where the NumberPlateSystem sits; moving that component
    // would mean changing this target too.
    send->target = root;
    send->functionName = "Purchase";
    shop->buyButton = buy;

    theme::Text(panel, "BoughtCaption", "Your plates", {0, -150}, TextSize::kSmall, Colours::kTextDim, 102);
    // With the node at y -200, the plate text lands at -178 and the 36-high buttons reach down to
    // -234, 16 pixels above the top of the Back button at -250.
    theme::Node(panel, "BoughtPlates", {0, -200})->AddComponent<BoughtPlatesList>();
    auto* close = theme::Button(panel, "PlateShopClose", "Back", {0, -272}, {160, 44}, 104, theme::ButtonStyle::Secondary);
    close->GetComponent<engine::UIKeyNavigation>()->order = 10;
    close->AddComponent<BackWhenClicked>();
    return root;
}

} // namespace

// Hands over builders rather than finished objects. Each model's lambda keeps its own copy of the
// table row, so it does not hold on to the loop's reference.
void RegisterPlateShopContent() {
    engine::Resources::RegisterAsset("platesList", &Catalogue);
    for (const ShopModel& m : kModels) {
        const ShopModel model = m;
        engine::Resources::RegisterTemplate(m.model, [model] { return BuildModel(model); });
    }
    engine::Resources::RegisterTemplate("PlateShop", &BuildShop);
}

} // namespace content
