/*
 * Builds the screen that lists other games and the panel button that opens it. The screen is
 * registered as a template under one name, and the button's click pushes that same name through
 * GuiManager, so registration has to come before the first click. The builder makes a fixed set of
 * blank rows and hands their widgets to OtherGamesList through its rows and emptyLabel fields; it
 * writes no game data itself.
 */
#include "content/OtherGamesScreen.h"

#include <string>

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "rankings/DownloadMoreGames.h"
#include "rankings/OtherGamesList.h"
#include "ui/GuiManager.h"
#include "ui/PopGuiButton.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Colours = theme::Colours;
using TextSize = theme::TextSize;

constexpr const char* kOtherGamesScreen = "OtherGames";
constexpr float kGamesDepth = 24.0f;
constexpr int kGamesLift = 150;   // above the garage's and the tell-a-friend panel's widgets
constexpr int kGameRows = 4;
// A step of 118 against a height of 104 leaves 14 units between rows. From the first row at y =
// 170, the four stand at 170, 52, -66 and -184.
constexpr float kRowW = 760.0f, kRowH = 104.0f, kRowStep = 118.0f;

class OpenOtherGames : public engine::Behaviour {
public:
    OpenOtherGames() { RegisterMessage("OnClick", &OpenOtherGames::OnClick); }
    void OnClick() { GuiManager::PushGui(kOtherGamesScreen, ""); }
};

GameObject* BuildOtherGames() {
    auto* root = theme::UiRoot(kOtherGamesScreen, kGamesDepth, true);
    const Vector2 size(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* shade = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, size, Colours::kBackground, 0);
    // The collider covers the whole backdrop, so a press beside the rows lands here and not on the
    // widgets behind the screen.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(size.x, size.y, 0.0f);
    theme::Text(root, "OtherGamesTitle", "moregames_Title", {0.0f, 290.0f}, TextSize::kTitle, Colours::kText, 4);
    auto* list = root->AddComponent<OtherGamesList>();
    for (int i = 0; i < kGameRows; ++i) {
        const float y = 170.0f - kRowStep * static_cast<float>(i);
        auto* row = theme::Button(root, "OtherGame" + std::to_string(i + 1), "", {0.0f, y}, {kRowW, kRowH}, 2,
                                  theme::ButtonStyle::Secondary);
        // Key order follows the rows from top to bottom, 0 to 3; the close button takes kGameRows,
        // so it comes after them.
        row->GetComponent<engine::UIKeyNavigation>()->order = i;
        row->AddComponent<OtherGameRow>();
        auto* icon = theme::Node(row, "Icon", {-kRowW * 0.5f + 60.0f, 0.0f});
        // The picture gets its size from the node's scale: 80 units in a row 104 high, which
        // leaves 12 above and below.
        icon->transform()->SetLocalScale(Vector3(80.0f, 80.0f, 1.0f));
        auto* picture = icon->AddComponent<engine::UITexture>();
        picture->SetDepth(4);
        OtherGamesList::Row entry;
        entry.root = row;
        entry.icon = picture;
        entry.title = theme::Literal(row, "Title", "", {-kRowW * 0.5f + 120.0f, 18.0f}, TextSize::kBody, Colours::kText, 4,
                                     engine::UIWidget::Pivot::Left);
        entry.description = theme::Literal(row, "Description", "", {-kRowW * 0.5f + 120.0f, -20.0f}, TextSize::kSmall,
                                           Colours::kTextDim, 4, engine::UIWidget::Pivot::Left);
        list->rows.push_back(entry);
    }
    list->emptyLabel = theme::Text(root, "NoOtherGames", "moregames_None", {0.0f, 0.0f}, TextSize::kBody, Colours::kTextDim, 4)
                           ->gameObject();
    auto* close = theme::Button(root, "CloseOtherGames", "", {590.0f, 312.0f}, {52.0f, 52.0f}, 4, theme::ButtonStyle::Plain);
    theme::Icon(close, "Cross", theme::Glyphs::kTimes, {}, TextSize::kBody, Colours::kText, 6);
    close->GetComponent<engine::UIKeyNavigation>()->order = kGameRows;
    close->AddComponent<PopGuiButton>();
    // Has to stay after the last widget is made, since a widget added later would miss the lift
    // and could be drawn under the garage.
    theme::LiftWidgets(root, kGamesLift);
    return root;
}

} // namespace

void RegisterOtherGamesScreen() { engine::Resources::RegisterTemplate(kOtherGamesScreen, &BuildOtherGames); }

void BuildMoreGamesEntry(GameObject* panel, Vector2 at, Vector2 size, int depth, int order) {
    auto* button = theme::Button(panel, "MoreGamesButton", "moregames_Button", at, size, depth,
                                 theme::ButtonStyle::Secondary, theme::Glyphs::kGlobe);
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    button->AddComponent<OpenOtherGames>();
    // Made without a parent, so it does not hide or go away with the panel. Each call of this
    // function creates another one.
    GameObject::Create("DownloadMoreGames")->AddComponent<DownloadMoreGames>();
}

} // namespace content
