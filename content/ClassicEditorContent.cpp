/*
 * Builds a canvas screen for editing decals, keeps its root in ScreenRef, and opens and closes it
 * over the garage editor. OpenClassicEditor calls Build when there is no root yet, then
 * ClassicEditorHost::Open, which hides the garage editor and leaves the start of editing to the
 * late frame. Build wires the buttons to ProjectorUI steps through WithEditor and hands
 * ProjectorUI the plates, panel and template it works with. The host itself looks after scale,
 * keyboard and closing, and ClassicEditorText keeps the captions in the current language.
 */
#include "content/ClassicEditorContent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/DecalPictures.h"
#include "content/ui/Theme.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasButton.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIKeyNavigation.h"
#include "paint/CreatedDecalButton.h"
#include "paint/DecalImageUI.h"
#include "paint/ProjectorNGUI.h"
#include "paint/ProjectorUI.h"
#include "paint/ProjectorUIHandle.h"
#include "paint/TextureDecal.h"
#include "paint/TextureProjector.h"
#include "ui/Translations.h"

namespace content {
namespace classic_editor {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;

constexpr const char* kScreenName = "ClassicEditorScreen";
constexpr int kSortingOrder = 40;
constexpr float kTile = 64.0f;
constexpr float kTileGap = 8.0f;
constexpr int kTileColumns = 4;
// Half of kMostTiles, so one free category with many files cannot take the whole grid: two full
// categories of 8 fill the 16 places.
constexpr std::size_t kTilesPerCategory = 8;
constexpr int kMostTiles = 16;
constexpr float kListHeight = 64.0f;

// A canvas text showing a translation key in the current language.
class ClassicEditorText : public engine::Behaviour {
public:
    std::string key;
    engine::Ref<engine::CanvasText> text;

    // Font, size and string are set together, because a new language can also bring another script
    // with its own font and size. The language is noted before the null test, so a component
    // without a text does not come back here on each frame.
    void Apply() {
        shown_ = Translations::CurrentLanguage();
        if (!text) return;
        const bool arabic = shown_ == LanguageCode::AR;
        text->font = theme::FontOf(arabic ? theme::ArabicFontPath() : theme::LatinFontPath(),
                                   theme::ScriptSize(size, arabic));
        text->fontSize = theme::ScriptSize(size, arabic);
        text->text = Translations::Get(key);
    }
    int size = theme::TextSize::kBody;

protected:
    void OnActivated() override { Apply(); }
    // Polls the language: one comparison a frame, and Apply only when it differs from the one last
    // shown.
    void OnFrame() override {
        if (Translations::CurrentLanguage() != shown_) Apply();
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(text); }

private:
    LanguageCode shown_ = LanguageCode::N;
};

// The screen's own side: opening over the garage editor and closing back to it, the layout
// scale, and keyboard paths (arrows move among the screen's buttons, Return or Space press).
class ClassicEditorHost : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> layout;
    // Set only when Open itself hid the garage editor, so Close does not show one that was already
    // hidden. Null means there is nothing to bring back.
    engine::Ref<GameObject> garageEditor;
    std::vector<engine::EventToken> tokens;

    // A second call while the screen is open finds the garage editor inactive, so garageEditor
    // keeps the object stored by the first call.
    void Open() {
        if (ProjectorNGUI* garage = ProjectorNGUI::Instance.get(); garage && garage->gameObject()->activeSelf()) {
            garageEditor = garage->gameObject();
            garageEditor->SetActive(false);
        }
        gameObject()->SetActive(true);
        editPending_ = true;
    }

    // Stops the edit while the screen's objects are still active, then restores the lit button's
    // colour. The garage editor comes back last, and reloads its buttons only if its doEdit is
    // set.
    void Close() {
        if (ProjectorUI* editor = ProjectorUI::Instance.get()) editor->StopEdit();
        Unlight();
        gameObject()->SetActive(false);
        if (!garageEditor) return;
        garageEditor->SetActive(true);
        garageEditor = nullptr;
        // The garage editor is still editing the same car: it shows the decals as they are now.
        ProjectorNGUI* garage = ProjectorNGUI::Instance.get();
        if (garage && garage->doEdit) garage->ReloadDecalButtons();
    }

protected:
    void OnFrame() override {
        // Scale comes first, since Navigate compares button centres in world space and the scale
        // moves them.
        FitLayout();
        Navigate();
    }
    // Editing starts once the editor has taken its start (stopped) state.
    void OnLateFrame() override {
        if (!editPending_) return;
        // Dropped before the call, so one Open leads to one EditDecals at most; without a
        // ProjectorUI the request is not repeated.
        editPending_ = false;
        if (ProjectorUI* editor = ProjectorUI::Instance.get()) editor->EditDecals();
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(layout);
        map.Remap(garageEditor);
        map.Remap(lit_);
    }

private:
    // Takes the smaller of the two ratios, so the whole layout fits and any spare room is left on
    // the other axis. A screen twice the layout's width but 1.5 times its height gives 1.5.
    void FitLayout() {
        if (!layout) return;
        const float scale = std::min(static_cast<float>(engine::Screen::width()) / theme::kLayoutWidth,
                                     static_cast<float>(engine::Screen::height()) / theme::kLayoutHeight);
        // A screen of zero size gives 0 and keeps the last scale; an unchanged scale is not
        // written again.
        if (scale > 0.0f && layout->transform()->localScale().x != scale)
            layout->transform()->SetLocalScale(Vector3(scale, scale, 1.0f));
    }

    // The mean of two opposite corners, in world space, so that buttons under different parents
    // can be compared.
    static Vector2 Centre(const GameObject* go) {
        const auto* rect = go->GetComponent<engine::RectTransform>();
        if (!rect) return {};
        const auto corners = rect->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    // Walks up from go until it meets the host's object; null gives false. The selectables and the
    // selection can belong to other canvases.
    bool Mine(const GameObject* go) const {
        for (const GameObject* g = go; g; g = g->Parent())
            if (g == gameObject()) return true;
        return false;
    }

    // The lowest score wins: distance along the arrow plus twice the distance to its side, so a
    // button straight ahead can beat a nearer one off the line. Going right, a button at (100, 0)
    // from here scores 100, and one at (60, 30) scores 60 + 2 * 30 = 120. Null means nothing lies
    // that way, and Navigate then keeps the selection.
    GameObject* Next(GameObject* from, Vector2 direction) const {
        GameObject* best = nullptr;
        float bestScore = 0.0f;
        // With nothing selected the origin is far up and to the left. That adds the same amount to
        // each score, so it does not change the order.
        const Vector2 origin = from ? Centre(from) : Vector2(-1e6f, 1e6f);
        for (engine::Selectable* s : engine::Selectable::AllActive()) {
            GameObject* go = s->gameObject();
            if (go == from || !s->IsInteractable() || !Mine(go)) continue;
            const Vector2 d = Centre(go) - origin;
            float score = 0.0f;
            if (from) {
                const float along = d.x * direction.x + d.y * direction.y;
                // Leaves out what lies behind or level with the current button; the margin of 1
                // keeps tiny differences within a row or column from counting as a step.
                if (along <= 1.0f) continue;
                const float across = std::fabs(d.x * direction.y - d.y * direction.x);
                score = along + 2.0f * across;
            } else {
                score = d.x - d.y;   // the top-left one first
            }
            if (!best || score < bestScore) {
                best = go;
                bestScore = score;
            }
        }
        return best;
    }

    // Finds the selection, moves it, lights it and presses it, in that order. An arrow and Return
    // in the same frame therefore press the newly chosen button.
    void Navigate() {
        engine::EventSystem* events = engine::EventSystem::current();
        if (!events) return;
        GameObject* selected = events->selectedObject();
        // A selection outside this screen counts as none: an arrow then starts at the top left,
        // and Return does not press another screen's button.
        if (selected && !Mine(selected)) selected = nullptr;
        using engine::Input;
        using engine::KeyCode;
        Vector2 direction;
        if (Input::GetKeyDown(KeyCode::UpArrow)) direction = Vector2(0.0f, 1.0f);
        else if (Input::GetKeyDown(KeyCode::DownArrow)) direction = Vector2(0.0f, -1.0f);
        else if (Input::GetKeyDown(KeyCode::LeftArrow)) direction = Vector2(-1.0f, 0.0f);
        else if (Input::GetKeyDown(KeyCode::RightArrow)) direction = Vector2(1.0f, 0.0f);
        if (direction.x != 0.0f || direction.y != 0.0f) {
            if (GameObject* next = Next(selected, direction)) {
                events->SetSelectedObject(next);
                selected = next;
            }
        }
        Light(selected);
        if (selected && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
                         Input::GetKeyDown(KeyCode::Space)))
            engine::EventSystem::SendClick(selected);
    }

    // The selected button shows in the selection colour.
    void Light(GameObject* selected) {
        engine::CanvasImage* image = selected ? selected->GetComponent<engine::CanvasImage>() : nullptr;
        if (image == lit_.get()) return;
        // The old plate must get its colour back before litColour_ is overwritten below.
        Unlight();
        if (!image) return;
        lit_ = image;
        litColour_ = image->color;
        image->color = Colours::kSelection;
    }

    void Unlight() {
        if (lit_) lit_->color = litColour_;
        lit_ = nullptr;
    }

    engine::Ref<engine::CanvasImage> lit_;
    // The colour lit_ had before it was lit; it has a meaning only while lit_ is set.
    Color litColour_;
    bool editPending_ = false;
};

engine::Ref<GameObject>& ScreenRef() {
    static engine::Ref<GameObject> screen;
    return screen;
}

// Parents with the world position not kept, so the node takes on its parent's scale and pos counts
// from the parent.
GameObject* RectObject(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(theme::kUiLayer);
    go->transform()->SetParent(parent->transform(), false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = pos;
    return go;
}

engine::CanvasImage* Box(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, Color colour) {
    auto* image = RectObject(parent, name, size, pos)->AddComponent<engine::CanvasImage>();
    image->color = colour;
    return image;
}

void Caption(GameObject* parent, const std::string& key, Vector2 size, Vector2 pos, int fontSize, Color colour) {
    GameObject* go = RectObject(parent, "Label", size, pos);
    auto* text = go->AddComponent<engine::CanvasText>();
    text->color = colour;
    // The label is as large as its button, so it must not catch the pointer in place of the plate.
    text->raycastTarget = false;
    text->alignment = engine::TextAnchor::MiddleCenter;
    auto* translated = go->AddComponent<ClassicEditorText>();
    translated->key = key;
    translated->size = fontSize;
    translated->text = text;
    // The fields are filled after AddComponent, so the text is written by hand here. If the
    // component was activated before that, shown_ already holds the current language and OnFrame
    // would not fill it.
    translated->Apply();
}

// A themed button: a coloured plate with its translated caption; a click or Return runs action.
engine::CanvasImage* Button(ClassicEditorHost* host, GameObject* parent, const std::string& name, const std::string& key,
                            Vector2 size, Vector2 pos, Color colour, std::function<void()> action) {
    engine::CanvasImage* plate = Box(parent, name, size, pos, colour);
    auto* button = plate->gameObject()->AddComponent<engine::CanvasButton>();
    host->tokens.push_back(button->onClick.Subscribe(std::move(action)));
    Caption(plate->gameObject(), key, size, {}, theme::TextSize::kSmall, Colours::kText);
    return plate;
}

// Looks the instance up at each click, so the buttons can be built before ProjectorUI exists, and
// a click without one does nothing.
void WithEditor(void (ProjectorUI::*step)()) {
    if (ProjectorUI* editor = ProjectorUI::Instance.get()) (editor->*step)();
}

std::shared_ptr<engine::Sprite> TileSprite(const std::string& file) {
    auto texture = engine::Resources::Load<engine::Texture2D>(std::string(TextureDecal::kImageFolder) + file);
    if (!texture) return nullptr;
    const engine::Rect whole(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = engine::Sprite::Create(texture, whole, Vector2(0.5f, 0.5f));
    if (sprite) sprite->SetName(file);
    return sprite;
}

// The running count gives the place, four to a row and centred on the panel. For placed = 5 the
// column and row are both 1, so x = (1 - 1.5) * 72 = -36 and, with top at 160, y = 160 - 72 = 88.
void PictureTiles(GameObject* panel, float top) {
    int placed = 0;
    for (const DecalCategory& category : DecalCategories()) {
        if (!category.storeId.empty()) continue;   // paid categories stay in the garage editor
        for (std::size_t i = 0; i < category.files.size() && i < kTilesPerCategory && placed < kMostTiles; ++i) {
            auto sprite = TileSprite(category.files[i]);
            // A picture that does not load uses one of its category's 8 tries but no place, so the
            // grid has no hole.
            if (!sprite) continue;
            const int column = placed % kTileColumns, row = placed / kTileColumns;
            const float x = (static_cast<float>(column) - (kTileColumns - 1) * 0.5f) * (kTile + kTileGap);
            const float y = top - static_cast<float>(row) * (kTile + kTileGap);
            engine::CanvasImage* tile = Box(panel, "Tile_" + category.files[i], {kTile, kTile}, {x, y}, Color::white());
            tile->sprite = sprite;
            tile->gameObject()->AddComponent<engine::CanvasButton>();
            auto* picture = tile->gameObject()->AddComponent<DecalImageUI>();
            picture->isText = category.isText;
            picture->colored = category.colored;
            picture->minSclae = 0.2f;
            picture->maxScale = 3.0f;
            ++placed;
        }
    }
}

GameObject* Build() {
    GameObject* root = GameObject::Create(kScreenName);
    root->SetLayer(theme::kUiLayer);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    if (!engine::EventSystem::current()) root->AddComponent<engine::EventSystem>();
    auto* host = root->AddComponent<ClassicEditorHost>();

    // The screen's place in the keyboard order of the interface screens: it takes the keys
    // while open and leaves arrows, Return and Space to its own navigation.
    GameObject* keys = GameObject::Create("Keys");
    keys->SetLayer(theme::kUiLayer);
    keys->transform()->SetParent(root->transform(), false);
    auto* keyScreen = keys->AddComponent<engine::UIKeyScreen>();
    keyScreen->arrowsMove = false;
    keyScreen->returnPresses = false;
    keyScreen->spacePresses = false;
    keyScreen->selectsOnOpen = false;
    GameObject* sink = GameObject::Create("KeyHolder");
    sink->SetLayer(theme::kUiLayer);
    sink->transform()->SetParent(keys->transform(), false);
    sink->transform()->SetLocalPosition(Vector3(-100000.0f, -100000.0f, 0.0f));   // never under a pointer
    theme::MakePressable(sink, {1, 1});

    GameObject* layout = RectObject(root, "Layout", {theme::kLayoutWidth, theme::kLayoutHeight}, {});
    host->layout = layout->GetComponent<engine::RectTransform>();

    // The left column: pictures, and the placed decals along the bottom.
    GameObject* panel = Box(layout, "EditPanel", {320, 560}, {-460, 40}, Colours::kPanel)->gameObject();
    Caption(panel, "Classic editor", {300, 40}, {0, 250}, theme::TextSize::kBody, Colours::kText);
    Caption(panel, "Decals", {300, 30}, {0, 210}, theme::TextSize::kSmall, Colours::kTextDim);
    PictureTiles(panel, 160);

    // A child of the panel, so it hides with it, though it lies along the bottom of the layout:
    // (460, -360) from the panel's (-460, 40) is (0, -320) there.
    GameObject* list = Box(panel, "PlacedDecals", {1240, kListHeight + 16}, {460, -360}, Colours::kPanelLight)->gameObject();
    Caption(panel, "ClassicEditor_Placed", {240, 24}, {-30, -302}, theme::TextSize::kSmall, Colours::kTextDim);
    auto* row = list->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetPadding(engine::RectOffset{8, 8, 8, 8});
    row->SetSpacing(kTileGap);
    row->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    // Without forced expansion the tiles keep the preferred 64 by 64 of their LayoutElement
    // instead of being spread over the strip.
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    engine::CanvasImage* templ = Box(list, "CreatedDecal", {kListHeight, kListHeight}, {}, Color::white());
    auto* element = templ->gameObject()->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(kListHeight);
    element->SetPreferredHeight(kListHeight);
    templ->gameObject()->AddComponent<engine::CanvasButton>();
    auto* created = templ->gameObject()->AddComponent<CreatedDecalButton>();
    created->image = templ;
    // Switched off, so the blank tile neither shows nor takes a place in the row.
    templ->gameObject()->SetActive(false);

    // The selected decal's tools, down the right.
    GameObject* tools = RectObject(panel, "Tools", {200, 400}, {1000, -110});
    const Color tool = Colours::kSecondary;
    // The click action captures step by value. What the outer lambda holds by reference ends with
    // Build, so it must not go into the action.
    auto toolButton = [&](const char* name, const char* key, float y, void (ProjectorUI::*step)()) {
        return Button(host, tools, name, key, {190, 48}, {0, y}, tool, [step] { WithEditor(step); });
    };
    engine::CanvasImage* mirror = toolButton("Mirror", "Mirror", 150, &ProjectorUI::Mirror);
    engine::CanvasImage* flipX = toolButton("FlipX", "Flip X", 90, &ProjectorUI::FlipX);
    engine::CanvasImage* flipY = toolButton("FlipY", "Flip Y", 30, &ProjectorUI::FlipY);
    engine::CanvasImage* through = toolButton("PaintThrough", "Paint through", -30, &ProjectorUI::PaintThrough);
    engine::CanvasImage* remove = toolButton("DeleteDecal", "Delete", -90, &ProjectorUI::DeleteDecal);
    engine::CanvasImage* done = toolButton("SaveDecal", "Done", -150, &ProjectorUI::SaveDecal);

    // General tools, top right.
    GameObject* general = RectObject(panel, "General", {200, 200}, {1000, 200});
    Button(host, general, "Save", "ClassicEditor_Save", {190, 48}, {0, 60}, Colours::kAccent, [] { WithEditor(&ProjectorUI::Save); });
    Button(host, general, "Clear", "ClassicEditor_Clear", {190, 48}, {0, 0}, Colours::kSecondary,
           [] { WithEditor(&ProjectorUI::Clear); });
    engine::Ref<ClassicEditorHost> self(host);
    Button(host, general, "Back", "Back", {190, 48}, {0, -60}, Colours::kSecondary, [self] {
        if (self) self->Close();
    });

    // Shown while the editor is stopped.
    engine::CanvasImage* entry = Button(host, layout, "EditButton", "ClassicEditor_Edit", {240, 56}, {0, -260}, Colours::kAccent,
                                        [] { WithEditor(&ProjectorUI::EditDecals); });
    // A child of the Edit button, so there is a way out whenever that button shows. Centres 230
    // apart less half widths of 120 and 95 leave a gap of 15.
    Button(host, entry->gameObject(), "Back", "Back", {190, 56}, {230, 0}, Colours::kSecondary, [self] {
        if (self) self->Close();
    });

    // The handles sit on the canvas itself: their anchored position plus half the canvas is
    // their screen point.
    engine::CanvasImage* gizmo = Box(root, "Gizmo", {56, 56}, {}, Color(Colours::kAccent.r, Colours::kAccent.g, Colours::kAccent.b, 0.5f));
    gizmo->gameObject()->AddComponent<ProjectorUIHandle>()->kind = ProjectorUIHandle::Kind::Move;
    // A child of the move handle, so it follows it. Its near corner is at 44 - 14 = 30, just past
    // the handle's edge at 28.
    engine::CanvasImage* turn = Box(gizmo->gameObject(), "RotateScale", {28, 28}, {44, 44}, Colours::kGem);
    turn->gameObject()->AddComponent<ProjectorUIHandle>()->kind = ProjectorUIHandle::Kind::RotateScale;

    // On a node of its own under the root, so that hiding the panel or the Edit button does not
    // switch ProjectorUI off too.
    GameObject* host2 = RectObject(root, "ProjectorUI", {0, 0}, {});
    auto* editor = host2->AddComponent<ProjectorUI>();
    editor->Gizmo = gizmo->GetComponent<engine::RectTransform>();
    editor->MirrorUI = mirror;
    editor->FlipXUI = flipX;
    editor->FlipYUI = flipY;
    editor->PaintThroughUI = through;
    editor->DeleteDecalUI = remove;
    editor->SaveDecalUI = done;
    editor->EditButton = entry->gameObject();
    editor->EditPanel = panel;
    editor->CreatedDecalButtonTemplate = created;
    ScreenRef() = root;
    return root;
}

} // namespace classic_editor

using engine::GameObject;

GameObject* ClassicEditorScreen() { return classic_editor::ScreenRef().get(); }

void OpenClassicEditor() {
    GameObject* screen = ClassicEditorScreen();
    if (!screen) screen = classic_editor::Build();
    if (auto* host = screen->GetComponent<classic_editor::ClassicEditorHost>()) host->Open();
}

} // namespace content
