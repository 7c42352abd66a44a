/*
 * Builds number plates and the flags that go with them, and the screen where the player edits
 * them. RegisterPlateContent turns the region table into flag pictures and plate templates, and
 * AddPlateRegions later loads those templates by the names PlateName makes, so table and names
 * must stay in step. Plates live on their own layer: the facing code uses it to find the camera
 * that draws them, and AddPlateClicks limits its clicks to it. On the plate screen, fields and
 * buttons send messages to the root, where NumberPlateSetter sits.
 */
#include "content/PlateContent.h"

#include <memory>
#include <string>
#include <vector>

#include "content/PopupCarousel.h"
#include "content/DecalPictures.h"
#include "content/InterfaceRoot.h"
#include "content/PlateCountryChooser.h"
#include "content/PlateShopContent.h"
#include "content/ui/Theme.h"
#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/AnimationCurve.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITable.h"
#include "garage/AttachPlate.h"
#include "garage/FlagAnimation.h"
#include "garage/FlagLists.h"
#include "garage/GarageFlag.h"
#include "garage/NumberPlateClass.h"
#include "garage/NumberPlateSelect.h"
#include "garage/NumberPlateSetter.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"
#include "engine/ui/UITexture.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;

// Serves as the template's name, the root's name and the screen name passed on when the plate shop
// opens, so the uses must stay equal.
const char* const kScreen = "UI Root (2D)(Number plates)";
constexpr float kRegionPitch = 130.0f;   // the region carousel's item spacing

// One row of the region table. The city is part of the template names and also names the carousel
// item, which is compared with the stored region; the country code picks the flag picture.
// Renaming a city therefore orphans a stored choice.
struct PlateRegion {
    const char* city;
    const char* country;
    bool vertical;           // the flag's bands
    Color band[3];
    Color board, ink;
    bool frontAndBack;       // own tall front and back plates
};

// The first region is the default plate; "Ostvale" is worn by the computer cars.
const PlateRegion kRegions[] = {
    {"ZantharDrift", "ZD", false, {{0.35f, 0.1f, 0.55f, 1}, {0.95f, 0.75f, 0.15f, 1}, {0.08f, 0.08f, 0.1f, 1}},
     {0.98f, 0.82f, 0.1f, 1}, {0.05f, 0.05f, 0.05f, 1}, false},
    {"Ostvale", "OV", false, {{0.1f, 0.5f, 0.25f, 1}, {1, 1, 1, 1}, {0.15f, 0.3f, 0.7f, 1}},
     {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.1f, 0.35f, 1}, true},
    {"Paris", "FR", true, {{0.0f, 0.14f, 0.58f, 1}, {1, 1, 1, 1}, {0.93f, 0.16f, 0.22f, 1}},
     {0.97f, 0.97f, 0.97f, 1}, {0.05f, 0.05f, 0.05f, 1}, false},
    {"Berlin", "DE", false, {{0.05f, 0.05f, 0.05f, 1}, {0.87f, 0.0f, 0.0f, 1}, {1.0f, 0.81f, 0.0f, 1}},
     {0.97f, 0.97f, 0.97f, 1}, {0.05f, 0.05f, 0.05f, 1}, true},
    {"Roma", "IT", true, {{0.0f, 0.57f, 0.27f, 1}, {1, 1, 1, 1}, {0.81f, 0.17f, 0.22f, 1}},
     {0.97f, 0.97f, 0.97f, 1}, {0.05f, 0.05f, 0.05f, 1}, false},
    {"Amsterdam", "NL", false, {{0.68f, 0.11f, 0.16f, 1}, {1, 1, 1, 1}, {0.13f, 0.27f, 0.55f, 1}},
     {0.98f, 0.82f, 0.1f, 1}, {0.05f, 0.05f, 0.05f, 1}, false},
    {"Dublin", "IE", true, {{0.09f, 0.61f, 0.38f, 1}, {1, 1, 1, 1}, {1.0f, 0.53f, 0.24f, 1}},
     {0.97f, 0.97f, 0.97f, 1}, {0.05f, 0.05f, 0.05f, 1}, false},
};

// Cars whose tails take a tall plate.
bool TallPlates(const std::string& car) {
    // Compares the start of the name, so "Furai" followed by a suffix still counts, while a name
    // that merely contains it does not.
    for (const char* name : {"Tavrosk_Rally", "Furai", "BruteForce"})
        if (car.rfind(name, 0) == 0) return true;
    return false;
}

// Makes a new material per call, so changing one plate's or pole's colour later does not tint the
// others.
std::shared_ptr<engine::Material> Flat(Color c) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    material->SetColor(c);
    return material;
}

// Layers are not inherited from a parent, so the whole tree has to be walked. Children added
// afterwards need another call.
void SetLayerDeep(GameObject* go, int layer) {
    go->SetLayer(layer);
    for (engine::Transform* child : go->transform()->children()) SetLayerDeep(child->gameObject(), layer);
}

// The camera that draws the plates: the lowest of those seeing their layer. Looked up again
// only when the one kept is gone or off, so a frame allocates nothing.
engine::Camera* PlateCamera(engine::Ref<engine::Camera>& kept) {
    // While the kept camera is on, neither its mask nor its depth is looked at again: a lower
    // camera that appears later is not used until this one goes off.
    if (kept && kept->isActiveAndEnabled()) return kept.get();
    engine::Camera* camera = nullptr;
    // Equal depths keep the camera found first, because the comparison is strict.
    for (engine::Camera* c : engine::Camera::allCameras())
        if ((c->cullingMask & (1 << kLayerPlane)) != 0 && (!camera || c->depth < camera->depth)) camera = c;
    // Keeps null too when no camera sees the plates, which makes the next call search again.
    kept = camera;
    return camera;
}

// Shows a plate's face only to a camera in front of it: the toolkit draws text over the
// scene, so a plate on the far side of the car would show through the body.
class PlateFacing : public engine::Behaviour {
protected:
    // Runs late in the frame so that the test sees where car and camera ended up. It sits on the
    // face rather than on the text it switches, so it keeps running while the text is off.
    void OnLateFrame() override {
        engine::Camera* camera = PlateCamera(camera_);
        engine::Transform* text = transform()->Find("Text");
        // Without a camera or text the last state stays as it is.
        if (!camera || !text) return;
        // The face is turned half round from its anchor. For an anchor looking along +z the face's
        // forward is (0, 0, -1); a camera 5 in front gives a dot product of -5 and the text shows,
        // one 5 behind gives +5 and it hides.
        const Vector3 toCamera = camera->transform()->position() - transform()->position();
        // The face's text reads from its back (-z) side.
        const bool facing = Vector3::Dot(transform()->forward(), toCamera) < 0.0f;
        // Switches only on a change, as this runs in each frame.
        if (text->gameObject()->activeSelf() != facing) text->gameObject()->SetActive(facing);
    }

private:
    engine::Ref<engine::Camera> camera_;
};

// A car's holder of the shop plate: shows the marked plate when the car appears, keeps its
// model on the plates' layer, facing the camera only, and hides the regional plate under it.
class ShopPlateOnCar : public engine::Behaviour {
public:
    // Name of the regional plate object beside this holder, under the same anchor. It must equal
    // the back anchor name chosen in AddPlateAnchors, or the regional plate stays visible beneath
    // the shop plate.
    std::string regional;

protected:
    void OnStart() override {
        if (auto* holder = GetComponent<AttachPlate>()) holder->LoadPlateNow();
    }
    void OnLateFrame() override {
        // Asks for the model in each frame, so a plate that is exchanged or removed later is
        // picked up without a message.
        auto* holder = GetComponent<AttachPlate>();
        GameObject* model = holder ? holder->ModelChild() : nullptr;
        // Looks at the top object's layer alone, so the walk through the tree happens once per new
        // model rather than in each frame.
        if (model && model->layer() != kLayerPlane) SetLayerDeep(model, kLayerPlane);
        // The regional plate is shown exactly when there is no model. This comes before the camera
        // test, so it holds even when no camera draws the plates, and it does not depend on which
        // way the model faces.
        if (engine::Transform* under = transform()->parent() ? transform()->parent()->Find(regional) : nullptr)
            if (under->gameObject()->activeSelf() == (model != nullptr)) under->gameObject()->SetActive(model == nullptr);
        if (!model) return;
        engine::Camera* camera = PlateCamera(camera_);
        if (!camera) return;
        // The holder's text reads from its back (-z) side.
        const bool facing = Vector3::Dot(transform()->forward(), camera->transform()->position() - transform()->position()) < 0.0f;
        // Hides the whole model, not just its text, when seen from behind.
        if (model->activeSelf() != facing) model->SetActive(facing);
    }

private:
    engine::Ref<engine::Camera> camera_;
};

// A plate: a board with the code and the number, facing out of its anchor.
GameObject* BuildPlate(const std::string& name, const PlateRegion& region, Vector2 size, bool stacked, bool button) {
    // The root keeps the anchor's orientation, and the visible parts go under a turned child. The
    // two labels are made empty; their object names are how other code can find them to fill in
    // the code and number.
    auto* root = GameObject::Create(name);
    auto* face = GameObject::Create("Face");
    face->transform()->SetParent(root->transform(), false);
    // Text reads from its -z side, so the half turn makes it readable from the anchor's +z side,
    // away from the car.
    face->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    auto* board = GameObject::Create("Board");
    board->transform()->SetParent(face->transform(), false);
    // The board is 0.01 thick around 0.006, so it spans 0.001 to 0.011 behind the text. That thin
    // gap keeps the lettering from sinking into the board.
    board->transform()->SetLocalPosition({0, 0, 0.006f});
    board->transform()->SetLocalScale({size.x, size.y, 0.01f});
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    mesh->SetName("plate");
    board->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    board->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Flat(region.board));
    auto* text = GameObject::Create("Text");
    text->transform()->SetParent(face->transform(), false);
    text->transform()->SetLocalScale({0.0024f, 0.0024f, 1});
    // Converts metres into the text's own units, so that positions follow the plate's size. A wide
    // plate of 0.52 by 0.12 is about 217 by 50 units, which puts the code at x = -65 and the
    // number at x = 26. A tall one is about 133 by 83, with the code 18 above the middle and the
    // number 17 below.
    const float width = size.x / 0.0024f;
    const float height = size.y / 0.0024f;
    const Vector2 codeAt = stacked ? Vector2{0, height * 0.22f} : Vector2{-width * 0.3f, 0};
    const Vector2 numberAt = stacked ? Vector2{0, -height * 0.2f} : Vector2{width * 0.12f, 0};
    theme::Literal(text, "label(code)", "", codeAt, stacked ? 30 : 34, region.ink, 2);
    theme::Literal(text, "label(number)", "", numberAt, stacked ? 30 : 34, region.ink, 2);
    // A plain strip in the flag's first band colour, 14 units in from the left edge and one depth
    // below the lettering.
    theme::Picture(text, "Flag", theme::Sprites::kWhite, {-width * 0.5f + 14, 0}, {16, height * 0.8f},
                   region.band[0], 1);
    face->AddComponent<PlateFacing>();
    // Has to follow the building of the tree, since it reaches just the children that exist by
    // now.
    SetLayerDeep(root, kLayerPlane);
    if (!button) return root;
    // The garage car's plates open the plate screen.
    root->AddComponent<engine::UIBoxCollider>()->size = {size.x, size.y, 0.0f};
    root->AddComponent<NumberPlateClass>();
    return root;
}

// The garage's plates are buttons; the race cars' ones are not.
std::string PlateName(const PlateRegion& region, const char* kind, bool button) {
    // Gives, for example, "Plates/Paris_Wide" or "RacePlates/Berlin_Front". Registering and
    // loading both go through here, which keeps the two sides in agreement.
    return std::string(button ? "Plates/" : "RacePlates/") + region.city + "_" + kind;
}

// ---- the plate screen

// Tells the plate screen of every edit of a field.
class PlateFieldChanged : public engine::Behaviour {
public:
    // Turns the input's own change message into one chosen by the screen, so two fields on one
    // screen can be told apart. It must sit on the same object as the input.
    PlateFieldChanged() { RegisterMessage("OnInputChanged", &PlateFieldChanged::OnInputChanged); }
    engine::Ref<GameObject> screen;
    std::string message;
    void OnInputChanged() {
        // The option lets the message pass without an error when the screen has no handler for it.
        if (screen) screen->SendMessage(message, engine::SendMessageOptions::DontRequireReceiver);
    }
    // A copied screen must hear from its own fields; without this the reference would still point
    // into the tree it was copied from.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(screen); }
};

engine::UILabel* Field(GameObject* parent, GameObject* screen, const std::string& name, const std::string& caption,
                       float y, const std::string& stored, int maxChars, const std::string& message, int order) {
    // Builds caption, background, text and input, and returns the label rather than the input. The
    // input sits on the label's parent, which is how BuildPlateScreen gets back to it.
    theme::Text(parent, name + "Caption", caption, {-150, y}, TextSize::kSmall, Colours::kTextDim, 102,
                engine::UIWidget::Pivot::Left);
    auto* go = theme::Node(parent, name, {60, y});
    theme::Picture(go, "Field", theme::Sprites::kPanel, {}, {200, 44}, Colours::kPanelLight, 102);
    auto* label = theme::Literal(go, "text", stored, {}, TextSize::kBody, Colours::kText, 104);
    theme::MakePressable(go, {200, 44}, order);
    auto* input = go->AddComponent<engine::UIInput>();
    input->label = label;
    input->maxChars = maxChars;
    // Makes the input begin with what the label shows instead of clearing it.
    input->useLabelTextAtStart = true;
    auto* changed = go->AddComponent<PlateFieldChanged>();
    changed->screen = screen;
    changed->message = message;
    return label;
}

// Fills the fields with the stored plate when the screen opens.
class PlateScreenStart : public engine::Behaviour {
public:
    // Assigned after the component has been added, so either may still be unset when OnCreate
    // runs; hence the checks there.
    engine::Ref<engine::UIInput> code, number;
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(code);
        map.Remap(number);
    }

protected:
    void OnCreate() override {
        // Goes through the input rather than the label, so that later typing continues from the
        // stored text.
        if (code) code->SetText(NumberPlateSetter::player_code_plate());
        if (number) number->SetText(NumberPlateSetter::player_number_plate());
    }
};

// Keeps the region carousel on the stored region when the screen opens (the carousel starts
// on its stored index), and steps it with the arrow keys while no field takes the keys.
class RegionCarouselKeys : public engine::Behaviour {
protected:
    void OnLateFrame() override {
        auto* grid = GetComponent<UIGridSelected>();
        // Waits until the carousel has made its own selection; checking earlier would leave
        // nothing to correct.
        if (!grid || !grid->Selected()) return;
        // Runs once per opening of a fresh screen. From then on the player's choice stands and is
        // not pulled back to the stored region.
        if (!checked_) {
            checked_ = true;
            const std::string stored = NumberPlateSetter::player_Area_plate();
            // Items are named after their city, so the stored region finds its item directly. A
            // stored name that is not in the table leaves the carousel's own choice.
            if (engine::Transform* item = transform()->Find(stored))
                if (item->gameObject() != grid->Selected()) grid->ForceSelected(item->gameObject());
            return;
        }
        engine::GameObject* typing = engine::UICamera::selectedObject();
        // While a text field is selected the arrow keys belong to its text, not to the carousel.
        if (typing && typing->GetComponent<engine::UIInput>()) return;
        if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) grid->GoBack(false);
        else if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) grid->GoNext(false);
    }

private:
    bool checked_ = false;
};

// A button stepping the region carousel.
class RegionStep : public engine::Behaviour {
public:
    // Serves both step buttons; the direction is set when the button is built. The grid reference
    // must be remapped for copies, as for the fields, or a button would step the wrong carousel.
    RegionStep() { RegisterMessage("OnClick", &RegionStep::OnClick); }
    engine::Ref<UIGridSelected> grid;
    bool next = true;
    void OnClick() {
        if (!grid) return;
        if (next) grid->GoNext(false);
        else grid->GoBack(false);
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(grid); }
};

// Opens the plate shop over the plate screen.
class OpenPlateShop : public engine::Behaviour {
public:
    OpenPlateShop() { RegisterMessage("OnClick", &OpenPlateShop::OnClick); }
    void OnClick() { GuiManager::SetGui("PlateShop", kScreen); }
};

// The flag row: lays itself out once built, and lights the flag of the plate's country.
class FlagRowMarks : public engine::Behaviour {
protected:
    void OnLateFrame() override {
        auto* row = GetComponent<ObjectsPadding>();
        if (!row) return;
        // Waits for the first late frame, when the items exist, and then places them once.
        if (!laidOut_) {
            row->Reposition();
            laidOut_ = true;
        }
        // Read anew in each frame, so changing the region moves the highlight without a message
        // between the two.
        const std::string country = NumbersPlatesPrefabs::FlagCountry();
        for (auto* flag : GetComponentsInChildren<flagInformation>(true)) {
            const bool lit = flag->Code() == country;
            // Skips a flag that already has the right state. Going from Berlin to Paris touches DE
            // and FR and leaves the rest alone. A flag without children is set again until it has
            // some, and the first pass sets them all, because the initial state has not been
            // applied to the pictures yet.
            if (lit == flag->selected && flag->transform()->childCount() > 0 && marked_) continue;
            if (lit) flag->OnSelectItem();
            else flag->OnUnSelectItem();
        }
        marked_ = true;
    }

private:
    bool laidOut_ = false;
    bool marked_ = false;
};

// The flag list's item template: a flag picture over its code (drawn clear; the items tint it).
void BuildFlagRow(GameObject* panel, float y) {
    // Parked 1000 units below the panel's middle and fully transparent, so the template itself is
    // not seen.
    auto* prefab = theme::Node(panel, "FlagPrefab", {0, -1000});
    auto* flag = theme::Node(prefab, "Flag");
    flag->transform()->SetLocalScale({36, 24, 1});
    flag->AddComponent<engine::UITexture>()->SetDepth(106);
    flag->GetComponent<engine::UITexture>()->SetColor(Color(1, 1, 1, 0));
    flag->AddComponent<UITextureDynamic>();
    auto* name = theme::Literal(prefab, "Country Name", "", {0, -20}, 14, Color(1, 1, 1, 0), 106);
    name->gameObject()->AddComponent<UILabelDynamic>()->SetColor(Color(1, 1, 1, 0));
    // Seven columns 52 apart cover 312 units, so starting at -156 centres the row. Adding a region
    // means adjusting this start and the column count.
    auto* row = theme::Node(panel, "Flags", {-156, y});
    auto* padding = row->AddComponent<ObjectsPadding>();
    padding->padding = {52, 0};
    padding->colums = 7;
    for (const PlateRegion& region : kRegions) {
        auto* item = theme::Node(row, std::string("flag_") + region.country);
        // Yields names such as "flag_FR", matching the end of the picture names registered in
        // RegisterPlateContent.
        item->AddComponent<flagInformation>()->fileName = std::string("flag_") + region.country;
    }
    row->AddComponent<FlagRowMarks>();
}

GameObject* BuildPlateScreen() {
    auto* root = ScreenRoot(kScreen);
    auto* panel = theme::Node(root, "Panel", {400, 10});
    theme::Panel(panel, "Background", {}, {420, 560}, 100);
    theme::Text(panel, "Title", "Number plate", {0, 240}, TextSize::kTitle, Colours::kText, 102);
    // Sits on the root because the fields and the Ok button send their messages there.
    auto* setter = root->AddComponent<NumberPlateSetter>();
    // The code takes at most three characters and the number six. Both start empty, and
    // PlateScreenStart fills in the stored values.
    setter->codeLabel = Field(panel, root, "CodeInput", "Code", 170, "", 3, "OnCodeInputChanged", 0);
    setter->numberLabel = Field(panel, root, "NumberInput", "Number", 110, "", 6, "OnNumberInputChanged", 1);
    auto* starter = root->AddComponent<PlateScreenStart>();
    // Label, then its parent, the field's node, then the input on it; this relies on the layout
    // made in Field.
    starter->code = setter->codeLabel->transform()->parent()->gameObject()->GetComponent<engine::UIInput>();
    starter->number = setter->numberLabel->transform()->parent()->gameObject()->GetComponent<engine::UIInput>();

    theme::Text(panel, "RegionCaption", "Region", {0, 56}, TextSize::kSmall, Colours::kTextDim, 102);
    // The region carousel: the chosen region in the middle, its neighbours beside it.
    auto* regions = theme::Node(panel, "car_areaplate", {0, 14});
    regions->AddComponent<engine::UIGrid>()->cellWidth = kRegionPitch;
    auto* carousel = regions->AddComponent<UIGridSelected>();
    carousel->name = "car_areaplate";
    // Saves the selection, with the name above telling this carousel from others.
    carousel->saveSelected = true;
    // At 140 the window's half lies between one pitch (130) and two (260): direct neighbours count
    // as inside, the items after them do not.
    regions->AddComponent<CarouselWindow>()->halfWidth = kRegionPitch + 10;
    int index = 0;
    for (const PlateRegion& region : kRegions) {
        auto* item = theme::Button(regions, region.city, region.city, {kRegionPitch * static_cast<float>(index++), 0},
                                   {kRegionPitch - 10, 36}, 104, theme::ButtonStyle::Secondary);
        // The regions and the step buttons share place 2, between the fields (0 and 1) and the
        // shop and Ok buttons (3 and 4), so the carousel is one stop in the key order.
        item->GetComponent<engine::UIKeyNavigation>()->order = 2;
        // The region's name as the item's text key (the button's caption shows it).
        auto* key = GameObject::Create("Region");
        key->transform()->SetParent(item->transform(), false);
        // Holds the key without being drawn; the button already shows the caption.
        key->SetActive(false);
        key->AddComponent<UILabelDynamic>()->textKey = region.city;
        item->AddComponent<NumberPlateSelect>();
        item->AddComponent<CarouselClick>()->grid = carousel;
        auto* tint = item->AddComponent<CarouselItemTint>();
        // The tint needs the button's background sprite and goes without one if the button has
        // none.
        if (engine::Transform* background = item->transform()->Find("Background"))
            tint->background = background->gameObject()->GetComponent<engine::UISprite>();
        tint->selectedColor = Colours::kAccent;
        tint->normalColor = Colours::kSecondary;
    }
    regions->AddComponent<RegionCarouselKeys>();
    // Makes the left button first, at x = -60, then the right one at 60.
    for (bool next : {false, true}) {
        auto* step = theme::Button(panel, next ? "RegionNext" : "RegionPrev", "", {next ? 60.0f : -60.0f, -44}, {100, 34}, 104,
                                   theme::ButtonStyle::Secondary, next ? theme::Glyphs::kChevronRight : theme::Glyphs::kChevronLeft);
        step->GetComponent<engine::UIKeyNavigation>()->order = 2;
        auto* stepper = step->AddComponent<RegionStep>();
        stepper->grid = carousel;
        stepper->next = next;
    }
    BuildFlagRow(panel, -165);

    auto* shop = theme::Button(panel, "PlateShopButton", "Plate shop", {0, -220}, {200, 36}, 104, theme::ButtonStyle::Secondary);
    shop->GetComponent<engine::UIKeyNavigation>()->order = 3;
    shop->AddComponent<OpenPlateShop>();
    auto* confirm = theme::Button(panel, "ConfirmButton", "Ok", {0, -258}, {200, 36}, 104, theme::ButtonStyle::Primary);
    confirm->GetComponent<engine::UIKeyNavigation>()->order = 4;
    auto* message = confirm->AddComponent<engine::UIButtonMessage>();
    // Ok sends UpdateNumberPlate to the root, where the setter receives it.
    message->target = root;
    message->functionName = "UpdateNumberPlate";
    return root;
}

} // namespace

void RegisterPlateContent() {
    engine::LayerMask::SetLayerName(kLayerPlane, "Plane");
    // The screen's template is registered after the pictures and plates, so finding it means an
    // earlier call has done the work. This lets the functions below call in freely.
    if (engine::Resources::HasTemplate(kScreen)) return;
    for (const PlateRegion& region : kRegions) {
        // The builders keep their own copy of the region instead of a reference to the loop's
        // variable.
        const PlateRegion r = region;
        // The flag list's items name their picture "flag_" + code, the chooser "flags/flag_" + code.
        for (const char* folder : {"theme1/HD/flags/flag_", "theme1/HD/flag_"})
            engine::Resources::RegisterAsset(std::string(folder) + region.country, [r] {
                return BandFlagPicture(r.vertical, r.band[0], r.band[1], r.band[2], 96, 64);
            });
        // Two sets of templates: clickable plates for the garage, and bare ones for races that
        // take no clicks.
        for (bool button : {true, false}) {
            struct Kind {
                const char* name;
                Vector2 size;
                bool stacked, own;
            } kinds[] = {{"Wide", {0.52f, 0.12f}, false, false}, {"Tall", {0.32f, 0.2f}, true, false},
                         {"Front", {0.3f, 0.16f}, true, true}, {"Back", {0.36f, 0.22f}, true, true}};
            for (const Kind& k : kinds) {
                // Front and back plates exist for Ostvale and Berlin alone. That makes 7 * 2 + 2 *
                // 2 = 18 templates per set, 36 in total.
                if (k.own && !region.frontAndBack) continue;
                const std::string name = PlateName(region, k.name, button);
                // Captures by value because the size table and the name are gone by the time a
                // builder runs later.
                engine::Resources::RegisterTemplate(name, [name, r, k, button] { return BuildPlate(name, r, k.size, k.stacked, button); });
            }
        }
    }
    engine::Resources::RegisterTemplate(kScreen, &BuildPlateScreen);
    RegisterPlateShopContent();
    RegisterCountrySelection();
}

void AddPlateAnchors(GameObject* car) {
    if (!car) return;
    // Decided by the car's name, so the car must be named before this is called.
    const bool tall = TallPlates(car->name());
    // Adds an empty, named object as a place for a plate. A car without the parent anchor simply
    // gets none on that end.
    auto anchor = [car](const char* under, const char* name) {
        engine::Transform* parent = car->transform()->Find(under);
        if (!parent) return;
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
    };
    // The last letter tells the shape, T for tall and W for wide, and the one before it the end of
    // the car.
    anchor("PlateAnchorFront", tall ? "NumplateFT" : "NumplateFW");
    anchor("PlateAnchor", tall ? "NumplateBT" : "NumplateBW");
    // The plate the player bought and marked goes over the regional back plate.
    if (engine::Transform* tail = car->transform()->Find("PlateAnchor")) {
        auto* holder = GameObject::Create("ShopPlate");
        holder->transform()->SetParent(tail, false);
        // Lies 12 millimetres out from the anchor, clear of the regional plate's face.
        holder->transform()->SetLocalPosition({0, 0, 0.012f});
        // Turned so that the side the text reads from points away from the car, which is also what
        // the facing test in ShopPlateOnCar expects.
        holder->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        // Brings interface units down to metres: 200 units become 0.52, the width of a wide plate.
        holder->transform()->SetLocalScale({0.0026f, 0.0026f, 1});
        holder->AddComponent<AttachPlate>();
        // Chooses by the same test as the back anchor above, so that the holder finds its
        // neighbour.
        holder->AddComponent<ShopPlateOnCar>()->regional = tall ? "NumplateBT" : "NumplateBW";
    }
}

void AddCarFlag(GameObject* car) {
    if (!car) return;
    // The cloth's flag picture comes from this registration, so it must have happened before the
    // flag starts.
    RegisterPlateContent();
    // A short pole on the tail's left and a cloth of the player's country that sways at rest
    // and flutters as the car moves.
    auto* pole = GameObject::Create("FlagPole");
    pole->transform()->SetParent(car->transform(), false);
    pole->transform()->SetLocalPosition({-0.6f, 1.4f, -1.75f});
    auto poleMesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    poleMesh->SetName("flagPole");
    auto* stick = GameObject::Create("Stick");
    stick->transform()->SetParent(pole->transform(), false);
    // At 0.7 tall around a height of 1.4, the stick runs from 1.05 to 1.75. The cloth, 0.3 high
    // and centred 0.2 above, ends level with its top.
    stick->transform()->SetLocalScale({0.025f, 0.7f, 0.025f});
    stick->AddComponent<engine::MeshFilter>()->sharedMesh = poleMesh;
    stick->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Flat({0.75f, 0.75f, 0.78f, 1}));
    // The cloth hangs from the pole: its box reaches out to the side from its own origin, so
    // the chase camera behind the car sees its face.
    auto* flag = GameObject::Create("CarFlag");
    // Kept off while the parts are added, so that the flag's script starts with its renderer and
    // clips in place.
    flag->SetActive(false);
    flag->transform()->SetParent(pole->transform(), false);
    flag->transform()->SetLocalPosition({0, 0.2f, 0});
    flag->transform()->SetLocalScale({0.45f, 0.3f, 0.01f});
    auto clothMesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    // Moves the box from -0.5..0.5 to -1..0, which puts the turning axis on its edge. The cloth
    // then swings about the pole instead of spinning around its own middle.
    for (Vector3& v : clothMesh->vertices) v.x -= 0.5f;
    // Culling relies on the bounds, which still describe the unshifted box until this is done.
    clothMesh->RecalculateBounds();
    clothMesh->SetName("flagCloth");
    flag->AddComponent<engine::MeshFilter>()->sharedMesh = clothMesh;
    flag->AddComponent<engine::MeshRenderer>();
    auto* animation = flag->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    // The clip turns from one side to the other and back. The time given covers one way, so a full
    // swing takes 3.2 seconds at rest and 0.7 in the fast wave; the easing slows the cloth at both
    // ends.
    auto sway = [](const char* name, float degrees, float seconds) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->SetName(name);
        clip->wrapMode = engine::WrapMode::PingPong;
        clip->SetCurve("", "localEulerAngles.y", engine::AnimationCurve::EaseInOut(0.0f, -degrees, seconds, degrees));
        return clip;
    };
    animation->AddClip(sway("idle", 6.0f, 1.6f), "idle");
    animation->AddClip(sway("wave2", 18.0f, 0.35f), "wave2");
    flag->AddComponent<FlagAnimation>();
    flag->SetActive(true);
}

GameObject* AddPlateRegions(bool buttons, GameObject* parent) {
    // The templates loaded below have to be registered first.
    RegisterPlateContent();
    auto* go = GameObject::Create("NumbersPlates");
    if (parent) go->transform()->SetParent(parent->transform(), false);
    auto* plates = go->AddComponent<NumbersPlatesPrefabs>();
    for (const PlateRegion& region : kRegions) {
        // Entries follow the table's order, which keeps the default region first.
        NumbersPlatesPrefabs::NPPrefab entry;
        entry.cityName = region.city;
        entry.countryCode = region.country;
        entry.WideNP = engine::Resources::LoadTemplate(PlateName(region, "Wide", buttons));
        entry.TallNP = engine::Resources::LoadTemplate(PlateName(region, "Tall", buttons));
        // Other regions have no such templates registered, so their front and back entries stay
        // unset.
        if (region.frontAndBack) {
            entry.FrontPlate = engine::Resources::LoadTemplate(PlateName(region, "Front", buttons));
            entry.BackPlate = engine::Resources::LoadTemplate(PlateName(region, "Back", buttons));
        }
        plates->NumbersPlates.push_back(entry);
    }
    return go;
}

// Makes plates clickable through the camera that shows the scene. The mask limits it to the
// plates' layer, and the keyboard is switched off so that this camera does not handle keys as
// well.
void AddPlateClicks(engine::Camera* camera) {
    if (!camera) return;
    auto* events = camera->gameObject()->AddComponent<engine::UICamera>();
    events->eventReceiverMask = 1 << kLayerPlane;
    events->useKeyboard = false;
}

void AddGarageFlags() {
    RegisterPlateContent();
    // The four flags are given the same material and mesh.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Quad());
    mesh->SetName("garageFlag");
    const Vector3 places[] = {{-5.5f, 2.2f, 5.5f}, {5.5f, 2.2f, 5.5f}, {-5.5f, 2.2f, -5.5f}, {5.5f, 2.2f, -5.5f}};
    int i = 0;
    for (Vector3 at : places) {
        auto* flag = GameObject::Create("GarageFlag" + std::to_string(i++));
        flag->transform()->SetPosition(at);
        flag->transform()->SetLocalScale({1.8f, 1.2f, 1});
        // Faces the car at the middle of the floor.
        flag->transform()->LookAt(Vector3(0, at.y, 0));
        // The quad shows its picture on the -z side, while LookAt points +z at the target; the
        // half turn brings the picture round to the middle.
        flag->transform()->Rotate(Vector3(0.0f, 180.0f, 0.0f));
        flag->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
        flag->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        // Comes after the renderer is in place, and shows the country that is current when the
        // garage is built.
        flag->AddComponent<GarageFlag>()->ChangeFlagTo(NumbersPlatesPrefabs::FlagCountry());
    }
}

} // namespace content
