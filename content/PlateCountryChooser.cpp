/*
 * Builds the country chooser as a template: a titled panel, a grid for the flag pictures, a hidden
 * selection frame and a Back button. The builder only lays out and wires the screen and leaves the
 * grid empty; a small start behaviour then asks the CountrySelection on the same root to fill it.
 * The chooser therefore needs its grid before that start runs, which the builder sees to while it
 * creates the screen.
 */
#include "content/PlateCountryChooser.h"

#include "content/InterfaceRoot.h"
#include "content/ui/Theme.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIKeyNavigation.h"
#include "garage/FlagLists.h"
#include "paint/MoveSelectionGUI.h"
#include "ui/BackWhenClicked.h"

namespace content {
namespace {

using theme::Colours;
using theme::TextSize;

// The grid's units: an item (scale 0.1) is 60 pixels across.
constexpr float kGridScale = 600.0f;

// Fills the chooser when it opens.
class FillOnStart : public engine::Behaviour {
protected:
    void OnStart() override {
        auto* chooser = GetComponent<CountrySelection>();
        if (!chooser || !chooser->grid) return;
        // Filling comes first because the depth loop can only reach pictures already in the grid;
        // 104 puts them over the panel at 100 and the selection frame at 103.
        chooser->FillCountryList();
        // Above the panel they lie on.
        for (auto* picture : chooser->grid->GetComponentsInChildren<engine::UITexture>(true)) picture->SetDepth(104);
    }
};

engine::GameObject* BuildCountrySelection() {
    auto* root = ScreenRoot("CountrySelection");
    auto* panel = theme::Node(root, "Panel");
    theme::Panel(panel, "Background", {}, {720, 520}, 100);
    theme::Text(panel, "Title", "Choose a country", {0, 220}, TextSize::kTitle, Colours::kText, 102);
    auto* gridGo = theme::Node(panel, "Grid", {-270, 140});
    gridGo->transform()->SetLocalScale({kGridScale, kGridScale, 1});
    auto* grid = gridGo->AddComponent<engine::UIGrid>();
    // Cells are in grid units, so 0.15 by 0.12 becomes 90 by 72 pixels at scale 600. Seven columns
    // span six steps, 540 pixels, which centres a full row on the panel when it starts at x -270.
    grid->maxPerLine = 7;
    grid->cellWidth = 0.15f;
    grid->cellHeight = 0.12f;
    auto* chooser = root->AddComponent<CountrySelection>();
    chooser->grid = grid;
    // Re-parented onto the chosen item (item units: 60 pixels), drawn behind its flag.
    auto* frame = theme::Picture(panel, "SelectionFrame", theme::Sprites::kPanel, {}, {1.25f, 0.95f}, Colours::kAccent, 103);
    frame->gameObject()->SetActive(false);
    auto* selector = root->AddComponent<MoveSelectionGUI>();
    selector->selectionUI = frame->gameObject();
    chooser->Selector = selector;
    root->AddComponent<FillOnStart>();
    auto* back = theme::Button(panel, "CountryBack", "Back", {0, -216}, {160, 44}, 104, theme::ButtonStyle::Secondary);
    back->GetComponent<engine::UIKeyNavigation>()->order = 10;
    back->AddComponent<BackWhenClicked>();
    return root;
}

} // namespace

void RegisterCountrySelection() { engine::Resources::RegisterTemplate("CountrySelection", &BuildCountrySelection); }

} // namespace content
