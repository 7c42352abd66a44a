#include "content/CareerMenu.h"

#include <string>
#include <tuple>
#include <vector>

#include "content/DialogTemplates.h"
#include "content/GarageInterface.h"
#include "content/ui/Theme.h"
#include "core/Debug.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "menus/CareerForwarders.h"
#include "menus/CarouselItem.h"
#include "menus/LevelInformation.h"
#include "menus/LoadTrack.h"
#include "menus/LoadTracks.h"
#include "menus/Tolmek_arena_nextButton.h"
#include "menus/Tolmek_changeTimeButton.h"
#include "menus/Tolmek_goButton.h"
#include "ui/UIButtonSetPlayerPref.h"
#include "ui/UIButtonTriggered.h"
#include "ui/UIGridSelected.h"
#include "ui/UIRadioButton.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using Colours = theme::Colours;
using TextSize = theme::TextSize;

constexpr const char* kScene = "career_menu";
constexpr float kArenaStep = 250.0f;
constexpr float kChoiceStep = 170.0f;
const Vector2 kArenaSize{220.0f, 120.0f};
const Vector2 kChoiceSize{150.0f, 56.0f};
constexpr int kDepth = 10;

// An item's title: its catalogue track's name once the list filled its data, else its own.
class CareerItemTitle : public engine::Behaviour {
public:
    CareerItemTitle(const CareerItemTitle&) = default;
    CareerItemTitle() = default;
    engine::Ref<engine::UILabel> label;

protected:
    void OnStart() override {
        auto* level = gameObject()->GetComponent<LevelInformation>();
        if (label && level && level->data) label->SetText(level->data->readableName);
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(label); }
};

// A tap on an item of a chooser row selects it there.
class CareerChoice : public engine::Behaviour {
public:
    CareerChoice() {
        RegisterMessage("OnClick", &CareerChoice::OnClick);
        RegisterMessage("OnSelectItem", &CareerChoice::OnSelectItem);
        RegisterMessage("OnUnSelectItem", &CareerChoice::OnUnSelectItem);
    }
    CareerChoice(const CareerChoice&) = default;
    void OnClick() { carousel_item::SelectFirst(carousel_item::FindCarousel(gameObject()), gameObject()); }
    void OnSelectItem() { Mark(true); }
    void OnUnSelectItem() { Mark(false); }

private:
    void Mark(bool chosen) {
        if (auto* t = transform()->Find("Chosen")) t->gameObject()->SetActive(chosen);
    }
};

// Outside a garage nothing answers Escape: the menu presses its own back button.
class CareerEscape : public engine::Behaviour {
public:
    CareerEscape(const CareerEscape&) = default;
    CareerEscape() = default;
    engine::Ref<UIButtonMessageParam> back;

protected:
    void OnFrame() override {
        if (back && engine::Input::GetKeyDown(engine::KeyCode::Escape)) back->Send();
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(back); }
};

// The list fills its row when it starts, after the carousel took its (empty) row: the
// carousel takes the items again.
class CareerRowFilled : public engine::Behaviour {
protected:
    void OnStart() override {
        if (auto* grid = gameObject()->GetComponent<UIGridSelected>()) grid->CalculatedSorted();
    }
};

// A career item template: the track's tile, its title, a lock label and a radio button.
GameObject* BuildArenaItem(const std::string& name, const std::string& glyph) {
    auto* item = theme::Node(nullptr, name);
    theme::Panel(item, "Background", {}, kArenaSize, kDepth + 2, Colours::kPanelLight);
    theme::Icon(item, "Icon", glyph, {0.0f, 16.0f}, TextSize::kTitle, Colours::kAccent, kDepth + 3);
    auto* title = theme::Literal(item, "Title", name, {0.0f, -34.0f}, TextSize::kSmall, Colours::kText, kDepth + 3);
    auto* lock = theme::Text(item, "LockLabel", "Locked", {0.0f, -70.0f}, TextSize::kSmall, Colours::kTextDim, kDepth + 3);
    lock->gameObject()->SetActive(false);
    item->AddComponent<LevelInformation>()->isLocked = false;
    auto* radio = item->AddComponent<UIRadioButton>();
    radio->orginalColor = Colours::kPanelLight;
    radio->activeColor = Colours::kPanelLight;
    item->AddComponent<engine::UIPanel>();
    item->AddComponent<CareerItemTitle>()->label = title;
    return item;
}

// A row of choices carried by a carousel that tells forwardTo what it selected.
GameObject* ChoiceRow(GameObject* root, const std::string& name, Vector2 at, const std::vector<std::string>& items,
                      GameObject* forwardTo, const std::string& prefKey, int order) {
    // The carousel glides its row within the holder to centre the selection.
    auto* row = theme::Node(theme::Node(root, name + "Window", at), name);
    row->AddComponent<engine::UIGrid>()->cellWidth = kChoiceStep;
    auto* grid = row->AddComponent<UIGridSelected>();
    grid->name = name;
    grid->forwardOnSelect.emplace_back(forwardTo);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* item = theme::Button(row, items[i], items[i], {kChoiceStep * static_cast<float>(i), 0.0f}, kChoiceSize,
                                   kDepth + 2, theme::ButtonStyle::Secondary);
        item->GetComponent<engine::UIKeyNavigation>()->order = order + static_cast<int>(i);
        auto* level = item->AddComponent<LevelInformation>();
        level->name = items[i];
        level->isLocked = false;
        auto* mark = theme::Picture(item, "Chosen", theme::Sprites::kFrame, {}, kChoiceSize + Vector2(10.0f, 10.0f),
                                    Colours::kSelection, kDepth + 5);
        mark->gameObject()->SetActive(false);
        item->AddComponent<CareerChoice>();
        if (!prefKey.empty()) {
            auto* pref = item->AddComponent<UIButtonSetPlayerPref>();
            pref->key = prefKey;
            pref->val = items[i];
        }
    }
    return row;
}

void BuildCareerScene() {
    auto* root = theme::UiRoot("CareerMenu", 10.0f, true);
    BuildSceneGuiManager();
    theme::Panel(root, "Backdrop", {}, {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)},
                 kDepth, engine::Color(0.06f, 0.07f, 0.10f, 1.0f));
    theme::Text(root, "Title", "Career", {0.0f, 300.0f}, TextSize::kTitle, Colours::kText, kDepth + 4);

    auto* loader = theme::Node(root, "LoadTrack");
    loader->AddComponent<LoadTrack>()->TrackName = "TestTrack";

    // The arenas, one per catalogue track, stepped by the arrows beside them.
    auto* setter = theme::Node(root, "ArenaSetter");
    setter->AddComponent<Tolmek_arenaSetter>();
    auto* window = theme::Node(root, "ArenaWindow", {0.0f, 170.0f});
    theme::Picture(window, "Selected", theme::Sprites::kFrame, {}, kArenaSize + Vector2(14.0f, 14.0f),
                   Colours::kSelection, kDepth + 5);
    auto* arenas = theme::Node(window, "arenaGrid");
    // The list fills the row before the grid lays it out.
    arenas->AddComponent<LoadTracks>();
    arenas->AddComponent<engine::UIGrid>()->cellWidth = kArenaStep;
    auto* arenaGrid = arenas->AddComponent<UIGridSelected>();
    arenaGrid->name = "arenaGrid";
    arenaGrid->forwardOnSelect.emplace_back(setter);
    arenas->AddComponent<CareerRowFilled>();
    int order = 0;
    for (auto [name, glyph, type, x] :
         {std::tuple{"Left", theme::Glyphs::kChevronLeft, Tolmek_arena_nextButton::NextType::Left, -140.0f},
          std::tuple{"Right", theme::Glyphs::kChevronRight, Tolmek_arena_nextButton::NextType::Right, 140.0f}}) {
        auto* arrow = theme::Button(root, name, "", {x, 85.0f}, {64.0f, 40.0f}, kDepth + 2, theme::ButtonStyle::Plain, glyph);
        arrow->GetComponent<engine::UIKeyNavigation>()->order = order++;
        arrow->AddComponent<Tolmek_arena_nextButton>()->type = type;
    }

    // Mode and time-trial difficulty.
    auto* modeSetter = theme::Node(root, "GameTypeSetter");
    modeSetter->AddComponent<gameTypeSetter>();
    theme::Text(root, "ModeCaption", "Mode", {-520.0f, 20.0f}, TextSize::kBody, Colours::kTextDim, kDepth + 4);
    ChoiceRow(root, "modeGrid", {0.0f, 20.0f}, {"Path Mode", "Time Mode", "Free Mode"}, modeSetter, "", 10);
    auto* timeSetter = theme::Node(root, "TimeSetter");
    timeSetter->AddComponent<Tolmek_TimeSetter>();
    auto* difficulty = ChoiceRow(root, "difficultyGrid", {0.0f, -70.0f}, {"Easy", "Medium", "Hard"}, timeSetter,
                                 "gameDifficulty", 20);
    auto* tab = theme::Button(root, "Difficulty", "Difficulty", {-520.0f, -70.0f}, {180.0f, 56.0f}, kDepth + 2,
                              theme::ButtonStyle::Secondary);
    tab->GetComponent<engine::UIKeyNavigation>()->order = 19;
    auto* tabRadio = tab->AddComponent<UIRadioButton>();
    tabRadio->orginalColor = Colours::kSecondary;
    tabRadio->activeColor = Colours::kAccent;
    tabRadio->onActivateEnable.emplace_back(difficulty);

    // Race minutes, stepped on each tap.
    theme::Text(root, "TimeCaption", "Time", {-520.0f, -160.0f}, TextSize::kBody, Colours::kTextDim, kDepth + 4);
    auto* time = theme::Button(root, "TimeButton", "", {-170.0f, -160.0f}, kChoiceSize, kDepth + 2, theme::ButtonStyle::Secondary,
                               theme::Glyphs::kClock);
    time->GetComponent<engine::UIKeyNavigation>()->order = 30;
    auto* minutes = theme::Literal(time, "Minutes", "", {12.0f, 0.0f}, TextSize::kBody, Colours::kText, kDepth + 4);
    auto* chooser = time->AddComponent<Tolmek_changeTimeButton>();
    chooser->times = {3, 5, 10};
    chooser->timeLabel = minutes;

    // Go, and back to the garage.
    auto* go = theme::Button(root, "Go", "Go", {480.0f, -290.0f}, {200.0f, 64.0f}, kDepth + 2, theme::ButtonStyle::Primary,
                             theme::Glyphs::kPlay);
    go->GetComponent<engine::UIKeyNavigation>()->order = 90;
    go->AddComponent<Tolmek_goButton>()->difficultyButton = tabRadio;
    auto* goMessage = go->AddComponent<engine::UIButtonMessage>();
    goMessage->target = go;
    goMessage->functionName = "Go";
    auto* back = theme::Button(root, "Back", "Back", {-480.0f, -290.0f}, {200.0f, 64.0f}, kDepth + 2,
                               theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    back->GetComponent<engine::UIKeyNavigation>()->order = 100;
    auto* backMessage = back->AddComponent<UIButtonMessageParam>();
    backMessage->target = loader;
    backMessage->functionName = "loadLevel";
    backMessage->parameter = "MainmenuGarage";
    root->AddComponent<CareerEscape>()->back = backMessage;
}

} // namespace

void RegisterCareerMenu() {
    engine::Resources::RegisterTemplate("DriftRacer", [] { return BuildArenaItem("DriftRacer", theme::Glyphs::kRoad); });
    engine::Resources::RegisterTemplate("ConeAttack", [] { return BuildArenaItem("ConeAttack", theme::Glyphs::kFlag); });
    engine::SceneRegistry::Add(kScene, BuildCareerScene);
    GarageEntries::Add("Career Button", theme::Glyphs::kTrophy, "Career",
                       [] { engine::SceneManager::LoadScene(kScene); });
}

} // namespace content
