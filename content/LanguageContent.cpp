/*
 * Builds the language chooser from code and registers it as a resource template, along with the
 * start scene that creates CheckLanguage. One table of offered languages drives both the row of
 * tiles and the row of small flags, so the two agree in order and count. Tiles, flag row, continue
 * button and key handler are all tied to the one SelectLanguageGui on the root.
 */
#include "content/LanguageContent.h"

#include <iterator>
#include <memory>
#include <string>

#include "content/DialogTemplates.h"
#include "content/LanguageChooserKeys.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UITexture.h"
#include "garage/PagingTexture.h"
#include "menus/CheckLanguage.h"
#include "menus/LanguageButton.h"
#include "menus/SelectLanguageGui.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

namespace theme = content::theme;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The flag is a picture's file name without its path, and name is UTF-8 text handed to
// theme::Literal rather than a text key.
struct Offered {
    LanguageCode code;
    const char* flag;
    const char* name;   // the language's own name
};

// English, Arabic and Spanish: the languages whose texts ship.
constexpr Offered kOffered[] = {
    {LanguageCode::EN, "flag_en", "English"},
    {LanguageCode::AR, "flag_ar", "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9"},   // العربية
    {LanguageCode::ES, "flag_es", "Espa\xc3\xb1ol"},
};

// Serves as both the step between tiles and the grid's cell width, which have to agree. Tiles 240
// wide leave gaps of 60, or 40 between the larger selection markers.
constexpr float kTileSpacing = 300.0f;
constexpr Vector2 kTileSize{240.0f, 220.0f};
constexpr Vector2 kFlagSize{144.0f, 96.0f};
constexpr float kMarkerMargin = 10.0f;
constexpr float kTileRowY = 20.0f;
// The marker row: a small flag per tile under the tiles, the chosen one lit.
constexpr float kMarkerRowY = -136.0f;
constexpr float kMarkerSpacing = 64.0f;
constexpr Vector2 kMarkerSize{42.0f, 28.0f};
// The chooser is also pushed over the profile page: its widgets draw as a dialog's.
constexpr int kDepth = theme::kDialogDepth;

// A picture of the theme shown through UITextureDynamic, drawn at size.
UITextureDynamic* DynamicPicture(GameObject* parent, const std::string& name, const std::string& file, Vector2 pos,
                                 Vector2 size, int depth) {
    auto* go = theme::Node(parent, name, pos);
    // The scale is the drawn size, so a child hung on this node would be stretched by it.
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    go->AddComponent<engine::UITexture>()->SetDepth(depth);
    auto* picture = go->AddComponent<UITextureDynamic>();
    picture->defaultFile = file;
    picture->file = file;
    return picture;
}

LanguageButton* Tile(GameObject* list, const Offered& offered, int index) {
    auto* item = theme::Button(list, LanguageName(offered.code), "", {kTileSpacing * static_cast<float>(index), 0.0f}, kTileSize,
                               kDepth + 2, theme::ButtonStyle::Plain);
    item->GetComponent<engine::UIKeyNavigation>()->startsSelected = index == 0;
    DynamicPicture(item, "flag", offered.flag, {0.0f, 30.0f}, kFlagSize, kDepth + 4);
    theme::Literal(item, "Name", offered.name, {0.0f, -68.0f}, theme::TextSize::kBody, theme::Colours::kText, kDepth + 4);
    // The margin is added on both sides: 240 by 220 becomes 260 by 240, a frame of 10 around the
    // tile.
    const Vector2 markerSize{kTileSize.x + 2.0f * kMarkerMargin, kTileSize.y + 2.0f * kMarkerMargin};
    auto* marker = DynamicPicture(item, "selected", "language_selected", {}, markerSize, kDepth + 6);
    // Markers start off because an active one is what LanguageChooserKeys reads as the chosen
    // tile.
    marker->gameObject()->SetActive(false);
    auto* button = item->AddComponent<LanguageButton>();
    button->language = offered.code;
    button->index = index;
    button->selected = marker;
    return button;
}

// A theme picture on a plain widget: its colour is only the marker row's.
engine::UITexture* PlainPicture(GameObject* parent, const std::string& name, const std::string& file, Vector2 pos,
                                Vector2 size, int depth) {
    auto* go = theme::Node(parent, name, pos);
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    auto* widget = go->AddComponent<engine::UITexture>();
    widget->SetDepth(depth);
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    // The texture is loaded once, here, since this node has no UITextureDynamic to load it by file
    // name.
    material->SetMainTexture(engine::Resources::Load<engine::Texture>(UITextureDynamic::PicturePath(file, false)));
    widget->SetMaterial(material);
    return widget;
}

void MarkerRow(GameObject* root, SelectLanguageGui* gui) {
    auto* rowGo = theme::Node(root, "paging", {0.0f, kMarkerRowY});
    auto* row = rowGo->AddComponent<PagingTexture>();
    row->type = PagingTexture::ModeType::Language;
    row->defaultColor = engine::Color(1.0f, 1.0f, 1.0f, 0.3f);
    row->selectedColor = engine::Color::white();
    // Centres the row on its node: three markers 64 apart start at -64 and continue at 0 and 64.
    const float first = -kMarkerSpacing * static_cast<float>(std::size(kOffered) - 1) * 0.5f;
    int index = 0;
    for (const auto& offered : kOffered) {
        const Vector2 at{first + kMarkerSpacing * static_cast<float>(index++), 0.0f};
        // Modes is filled in table order, so a marker's position in it equals the index of its
        // tile.
        row->Modes.emplace_back(PlainPicture(rowGo, std::string("marker ") + offered.flag, offered.flag, at, kMarkerSize, kDepth + 4));
    }
    row->Select(nullptr);
    gui->markerRows.emplace_back(rowGo);
}

GameObject* BuildChooser() {
    auto* root = theme::UiRoot(CheckLanguage::kChooser);
    theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, {3.0f * theme::kLayoutWidth, 3.0f * theme::kLayoutHeight},
                   theme::Colours::kBackground, kDepth);
    theme::Text(root, "Title", "ChooseLanguage", {0.0f, 230.0f}, theme::TextSize::kTitle, theme::Colours::kText, kDepth + 2);
    auto* gui = root->AddComponent<SelectLanguageGui>();
    // The carousel keeps its items around its own origin: the row node centres them.
    auto* row = theme::Node(root, "row", {-kTileSpacing, kTileRowY});
    // The tiles lie at 0, 300 and 600 in the list, and the row node's shift of -300 turns that
    // into -300, 0 and 300. The shift fits three tiles, so a longer table needs another value.
    auto* list = theme::Node(row, "languages");
    list->AddComponent<engine::UIGrid>()->cellWidth = kTileSpacing;
    list->AddComponent<UIGridSelected>()->name = "language";
    int index = 0;
    LanguageButton* previous = nullptr;
    for (const auto& offered : kOffered) {
        auto* button = Tile(list, offered, index++);
        // Neighbours are linked both ways as the row grows. The first tile gets no left link and
        // the last no right one, so the links do not wrap round.
        if (previous) {
            previous->right = button;
            button->left = previous;
        }
        previous = button;
        gui->buttons.push_back(button);
    }
    MarkerRow(root, gui);
    auto* continueGo = theme::Button(root, "continue", "Continue", {0.0f, -230.0f}, {320.0f, 72.0f}, kDepth + 2,
                                     theme::ButtonStyle::Primary, theme::Glyphs::kChevronRight);
    auto* message = continueGo->AddComponent<engine::UIButtonMessage>();
    // The message goes to the root because SelectLanguageGui sits there.
    message->target = root;
    message->functionName = "OnContinueClicked";
    gui->continueButton = continueGo;
    auto* keys = root->AddComponent<LanguageChooserKeys>();
    keys->gui = gui;
    return root;
}

} // namespace

void RegisterLanguageContent() {
    // The template name is the same constant that names the chooser's root, so the two cannot
    // drift apart.
    engine::Resources::RegisterTemplate(CheckLanguage::kChooser, &BuildChooser);
    engine::SceneRegistry::Add(SelectLanguageGui::kFirstStartScene, [] {
        // The GUI manager is built first, so it is already in the scene when CheckLanguage is
        // added.
        BuildSceneGuiManager();
        engine::GameObject::Create("CheckLanguage")->AddComponent<CheckLanguage>();
    });
}

} // namespace content
