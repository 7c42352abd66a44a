/*
 * Builds the career menu as a scene of widgets and components, and registers it with the garage
 * entry that opens it. Choices sit in carousel rows: a tap goes through CareerChoice to the row's
 * carousel, which tells the item it was chosen and forwards the selection to a setter object. The
 * path buttons and Back send their messages to one shared loader, while Go handles its own. The
 * arena row starts empty, is filled when its list starts and is then collected again.
 * RegisterCareerMenu has to run before the scene is loaded by name.
 */
#include "content/CareerMenu.h"

#include <string>
#include <tuple>
#include <vector>

#include "content/CareerScoresPanel.h"
#include "content/DialogTemplates.h"
#include "content/GarageInterface.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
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
#include "engine/ui/UITexture.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "menus/CareerForwarders.h"
#include "menus/CarouselItem.h"
#include "garage/FlagLists.h"
#include "menus/LevelInformation.h"
#include "menus/LoadLevelPath.h"
#include "menus/LoadTrack.h"
#include "menus/LoadTracks.h"
#include "menus/Tolmek_arena_nextButton.h"
#include "menus/Tolmek_changeTimeButton.h"
#include "menus/PreferenceToggles.h"
#include "menus/Tolmek_goButton.h"
#include "menus/Tolmek_pathdriftSetter.h"
#include "ui/UIButtonSetPlayerPref.h"
#include "ui/UIButtonTriggered.h"
#include "ui/UIGridSelected.h"
#include "ui/UIRadioButton.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using Colours = theme::Colours;
using TextSize = theme::TextSize;

constexpr const char* kScene = "career_menu";
// Centre-to-centre distances: 250 leaves 30 between arena tiles 220 wide, and kChoiceStep's 170
// leaves 20 between buttons 150 wide.
constexpr float kArenaStep = 250.0f;
constexpr float kChoiceStep = 170.0f;
const Vector2 kArenaSize{220.0f, 120.0f};
const Vector2 kChoiceSize{150.0f, 56.0f};
// Base depth of the layers: the backdrop uses it as is, buttons and tiles sit 2 above, tile
// contents 3, captions 4 and selection frames 5. A new widget needs the offset that keeps it in
// front of its background.
constexpr int kDepth = 10;

// An item's title: its catalogue track's name once the list filled its data, else its own.
class CareerItemTitle : public engine::Behaviour {
public:
    CareerItemTitle(const CareerItemTitle&) = default;
    CareerItemTitle() = default;
    engine::Ref<engine::UILabel> label;

protected:
    // The name is read once, at start. With no level or no data the title keeps the template name
    // set by BuildArenaItem.
    void OnStart() override {
        auto* level = gameObject()->GetComponent<LevelInformation>();
        if (label && level && level->data) label->SetText(level->data->readableName);
    }
    // A copied item's reference still names the template's label until it is mapped to the copy's
    // own; without that the start would retitle the wrong object.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(label); }
};

// A tap on an item of a chooser row selects it there.
class CareerChoice : public engine::Behaviour {
public:
    // Binds the handlers to message names: OnClick comes from the press, the other two from the
    // carousel, so the names must match what those send.
    CareerChoice() {
        RegisterMessage("OnClick", &CareerChoice::OnClick);
        RegisterMessage("OnSelectItem", &CareerChoice::OnSelectItem);
        RegisterMessage("OnUnSelectItem", &CareerChoice::OnUnSelectItem);
    }
    CareerChoice(const CareerChoice&) = default;
    // A tap doesn't draw the mark itself. It asks the carousel to select, and the resulting select
    // and unselect messages move the mark, so it also follows selections made without a tap.
    void OnClick() { carousel_item::SelectFirst(carousel_item::FindCarousel(gameObject()), gameObject()); }
    void OnSelectItem() { Mark(true); }
    void OnUnSelectItem() { Mark(false); }

private:
    void Mark(bool chosen) {
        // Path and flag items are given no "Chosen" child, so the null check lets them use the
        // same component.
        if (auto* t = transform()->Find("Chosen")) t->gameObject()->SetActive(chosen);
    }
};

// Outside a garage nothing answers Escape: the menu presses its own back button.
class CareerEscape : public engine::Behaviour {
public:
    CareerEscape(const CareerEscape&) = default;
    CareerEscape() = default;
    engine::Ref<UIButtonMessageParam> back;
    engine::Ref<engine::GameObject> scores;      // the open score panel closes first
    engine::Ref<UIRadioButton> closeScores;

protected:
    // One press does one thing: with the score panel open it closes that and the menu stays;
    // otherwise it goes back. If no close button is set, an open panel doesn't block the way back.
    void OnFrame() override {
        if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
        if (scores && scores->activeInHierarchy() && closeScores) closeScores->Send();
        else if (back) back->Send();
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(back);
        map.Remap(scores);
        map.Remap(closeScores);
    }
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
    // Hidden to match isLocked below: a tile begins unlocked, and the two have to change together.
    lock->gameObject()->SetActive(false);
    item->AddComponent<LevelInformation>()->isLocked = false;
    auto* radio = item->AddComponent<UIRadioButton>();
    // Both colours are the same, so the radio button doesn't tint a chosen arena; the fixed frame
    // in the arena window shows the selection.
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
        // Keyboard order counts up from the caller's base: 20 gives 20, 21, 22. A longer row must
        // not run into the next base.
        item->GetComponent<engine::UIKeyNavigation>()->order = order + static_cast<int>(i);
        auto* level = item->AddComponent<LevelInformation>();
        level->name = items[i];
        level->isLocked = false;
        auto* mark = theme::Picture(item, "Chosen", theme::Sprites::kFrame, {}, kChoiceSize + Vector2(10.0f, 10.0f),
                                    Colours::kSelection, kDepth + 5);
        // Hidden until the carousel sends OnSelectItem; the frame is 10 larger than the button, 5
        // showing on each side.
        mark->gameObject()->SetActive(false);
        item->AddComponent<CareerChoice>();
        // Rows given a key also tie their buttons to a stored preference, the button's own text
        // being the value: "Hard" goes with "gameDifficulty".
        if (!prefKey.empty()) {
            auto* pref = item->AddComponent<UIButtonSetPlayerPref>();
            pref->key = prefKey;
            pref->val = items[i];
        }
    }
    return row;
}

// The test track's paths: a tap on an open one drives it; a locked one says so.
void BuildPathRow(GameObject* main, GameObject* loader, float y) {
    theme::Text(main, "PathCaption", "Path", {-520.0f, y}, TextSize::kBody, Colours::kTextDim, kDepth + 4);
    auto* track = theme::Node(main, "TestTrack", {-170.0f, y});
    // The setter and LoadLevelPath share the node that the row forwards to, so both can receive
    // its selection.
    auto* setter = track->AddComponent<Tolmek_pathdriftSetter>();
    auto* paths = track->AddComponent<LoadLevelPath>();
    auto* row = theme::Node(track, "pathGrid");
    row->AddComponent<engine::UIGrid>()->cellWidth = kChoiceStep;
    auto* grid = row->AddComponent<UIGridSelected>();
    grid->name = "pathGrid";
    grid->forwardOnSelect.emplace_back(track);
    setter->root = row;
    // One counter serves as key order and column: 40, 41, 42 give x = 0, 170, 340. The position
    // has to be worked out before order++ runs.
    int order = 40;
    for (const char* name : {"Curve", "Hill", "Canyon"}) {
        auto* item = theme::Button(row, name, name, {kChoiceStep * static_cast<float>(order - 40), 0.0f}, kChoiceSize,
                                   kDepth + 2, theme::ButtonStyle::Secondary);
        item->GetComponent<engine::UIKeyNavigation>()->order = order++;
        theme::Text(item, "LockLabel", "Path locked", {0.0f, -40.0f}, TextSize::kSmall, Colours::kTextDim, kDepth + 4);
        auto* level = item->AddComponent<LevelInformation>();
        level->name = name;
        level->isLocked = false;
        item->AddComponent<CareerChoice>();
        auto* scale = item->AddComponent<engine::UIButtonScale>();
        scale->hover = {1.0f, 1.0f, 1.0f};   // an open path grows under the pointer
        scale->pressed = {1.0f, 1.0f, 1.0f};
        auto* drive = item->AddComponent<UIButtonMessageParam>();
        drive->target = loader;
        drive->functionName = "loadTrackWithPath";
        drive->parameter = name;
        drive->SetEnabled(false);   // the path menu opens what is unlocked
        paths->paths.emplace_back(item);
    }
}

// The driver's flag, one of the plates' countries.
void BuildFlagRow(GameObject* main, float y) {
    theme::Text(main, "FlagCaption", "Flag", {80.0f, y}, TextSize::kBody, Colours::kTextDim, kDepth + 4);
    auto* setter = theme::Node(main, "FlagSetter");
    setter->AddComponent<Tolmek_flagSetter>();
    auto* row = theme::Node(theme::Node(main, "flagWindow", {190.0f, y}), "flagGrid");
    row->AddComponent<engine::UIGrid>()->cellWidth = 80.0f;
    auto* grid = row->AddComponent<UIGridSelected>();
    grid->name = "flagGrid";
    grid->forwardOnSelect.emplace_back(setter);
    const Vector2 size{56.0f, 38.0f};
    int order = 60;
    for (const char* code : {"ZD", "FR", "DE", "IT", "NL"}) {
        // The name without its folder, such as "flag_FR", identifies the item and goes into
        // flagInformation; the picture is looked up with "flags/" in front.
        const std::string file = std::string("flag_") + code;
        auto* item = theme::Node(row, file, {80.0f * static_cast<float>(order - 60), 0.0f});
        // The press area is 64 by 46, 4 more than the flag on each side. The order is advanced
        // here, after the line above has used it for the column.
        theme::MakePressable(item, size + Vector2(8.0f, 8.0f), order++);
        auto* flag = theme::Node(item, "Flag");
        // The texture gets its size from scale, so it sits on a child: scaling the item itself
        // would stretch its press area too.
        flag->transform()->SetLocalScale({size.x, size.y, 1.0f});
        flag->AddComponent<engine::UITexture>()->SetDepth(kDepth + 3);
        flag->AddComponent<UITextureDynamic>()->SetFile("flags/" + file);
        auto* info = item->AddComponent<flagInformation>();
        info->fileName = file;
        info->originalScale = {size.x, size.y, 1.0f};
        item->AddComponent<CareerChoice>();
    }
}

// Keyboard orders leave gaps between groups: arrows 0 and 1, modes 10 to 12, the difficulty tab 19
// and its levels 20 to 22, time 30, paths 40 to 42, flags 60 to 64, Join 85, Go 90, Back 100. New
// widgets have to fit between without repeating a number.
void BuildCareerScene() {
    auto* root = theme::UiRoot("CareerMenu", 10.0f, true);
    BuildSceneGuiManager();
    theme::Panel(root, "Backdrop", {}, {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)},
                 kDepth, engine::Color(0.06f, 0.07f, 0.10f, 1.0f));
    theme::Text(root, "Title", "Career", {0.0f, 300.0f}, TextSize::kTitle, Colours::kText, kDepth + 4);
    // The menu's body; the score panel takes its place while open.
    auto* main = theme::Node(root, "Main");

    // Hangs from the root, not from Main, so it stays reachable while the score panel takes Main's
    // place; paths and Back send to it.
    auto* loader = theme::Node(root, "LoadTrack");
    loader->AddComponent<LoadTrack>()->TrackName = "TestTrack";

    // The arenas, one per catalogue track, stepped by the arrows beside them.
    auto* setter = theme::Node(main, "ArenaSetter");
    setter->AddComponent<Tolmek_arenaSetter>();
    auto* window = theme::Node(main, "ArenaWindow", {0.0f, 170.0f});
    // The frame belongs to the window, not the row, so it stays in the middle while the arenas
    // glide beneath it.
    theme::Picture(window, "Selected", theme::Sprites::kFrame, {}, kArenaSize + Vector2(14.0f, 14.0f),
                   Colours::kSelection, kDepth + 5);
    auto* arenas = theme::Node(window, "arenaGrid");
    // The list fills the row before the grid lays it out.
    arenas->AddComponent<LoadTracks>();
    arenas->AddComponent<engine::UIGrid>()->cellWidth = kArenaStep;
    auto* arenaGrid = arenas->AddComponent<UIGridSelected>();
    arenaGrid->name = "arenaGrid";
    arenaGrid->forwardOnSelect.emplace_back(setter);
    // Added after LoadTracks and the grids so that it starts once the list has filled the row;
    // collecting earlier would leave the carousel with no arenas.
    arenas->AddComponent<CareerRowFilled>();
    int order = 0;
    for (auto [name, glyph, type, x] :
         {std::tuple{"Left", theme::Glyphs::kChevronLeft, Tolmek_arena_nextButton::NextType::Left, -140.0f},
          std::tuple{"Right", theme::Glyphs::kChevronRight, Tolmek_arena_nextButton::NextType::Right, 140.0f}}) {
        auto* arrow = theme::Button(main, name, "", {x, 85.0f}, {64.0f, 40.0f}, kDepth + 2, theme::ButtonStyle::Plain, glyph);
        arrow->GetComponent<engine::UIKeyNavigation>()->order = order++;
        arrow->AddComponent<Tolmek_arena_nextButton>()->type = type;
    }

    // Mode and time-trial difficulty.
    auto* modeSetter = theme::Node(main, "GameTypeSetter");
    modeSetter->AddComponent<gameTypeSetter>();
    theme::Text(main, "ModeCaption", "Mode", {-520.0f, 25.0f}, TextSize::kBody, Colours::kTextDim, kDepth + 4);
    ChoiceRow(main, "modeGrid", {0.0f, 25.0f}, {"Path Mode", "Time Mode", "Free Mode"}, modeSetter, "", 10);
    auto* timeSetter = theme::Node(main, "TimeSetter");
    timeSetter->AddComponent<Tolmek_TimeSetter>();
    auto* difficulty = ChoiceRow(main, "difficultyGrid", {0.0f, -50.0f}, {"Easy", "Medium", "Hard"}, timeSetter,
                                 "gameDifficulty", 20);
    auto* tab = theme::Button(main, "Difficulty", "Difficulty", {-520.0f, -50.0f}, {180.0f, 56.0f}, kDepth + 2,
                              theme::ButtonStyle::Secondary);
    tab->GetComponent<engine::UIKeyNavigation>()->order = 19;
    auto* tabRadio = tab->AddComponent<UIRadioButton>();
    tabRadio->orginalColor = Colours::kSecondary;
    tabRadio->activeColor = Colours::kAccent;
    // ChoiceRow returns the row inside its window, so the tab switches the buttons and leaves the
    // holder in place.
    tabRadio->onActivateEnable.emplace_back(difficulty);

    BuildPathRow(main, loader, -125.0f);

    // Race minutes, stepped on each tap.
    theme::Text(main, "TimeCaption", "Time", {-520.0f, -205.0f}, TextSize::kBody, Colours::kTextDim, kDepth + 4);
    auto* time = theme::Button(main, "TimeButton", "", {-170.0f, -205.0f}, kChoiceSize, kDepth + 2, theme::ButtonStyle::Secondary,
                               theme::Glyphs::kClock);
    time->GetComponent<engine::UIKeyNavigation>()->order = 30;
    auto* minutes = theme::Literal(time, "Minutes", "", {12.0f, 0.0f}, TextSize::kBody, Colours::kText, kDepth + 4);
    auto* chooser = time->AddComponent<Tolmek_changeTimeButton>();
    chooser->times = {3, 5, 10};
    chooser->timeLabel = minutes;

    BuildFlagRow(main, -205.0f);

    // Go, join a hosted room, and back to the garage.
    auto* go = theme::Button(main, "Go", "Go", {480.0f, -290.0f}, {200.0f, 64.0f}, kDepth + 2, theme::ButtonStyle::Primary,
                             theme::Glyphs::kPlay);
    go->GetComponent<engine::UIKeyNavigation>()->order = 90;
    go->AddComponent<Tolmek_goButton>()->difficultyButton = tabRadio;
    auto* goMessage = go->AddComponent<engine::UIButtonMessage>();
    // The message goes to the button's own object, where Tolmek_goButton sits, so the two have to
    // stay together.
    goMessage->target = go;
    goMessage->functionName = "Go";
    auto* join = theme::Button(main, "Join", "Join", {240.0f, -290.0f}, {200.0f, 64.0f}, kDepth + 2,
                               theme::ButtonStyle::Secondary, theme::Glyphs::kUsers);
    join->GetComponent<engine::UIKeyNavigation>()->order = 85;
    join->AddComponent<ButtonMultiplayerJoin>();
    auto* back = theme::Button(main, "Back", "Back", {-480.0f, -290.0f}, {200.0f, 64.0f}, kDepth + 2,
                               theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    back->GetComponent<engine::UIKeyNavigation>()->order = 100;
    // Kept in a variable because CareerEscape sends the same message, giving the key and the
    // button one route back to the garage.
    auto* backMessage = back->AddComponent<UIButtonMessageParam>();
    backMessage->target = loader;
    backMessage->functionName = "loadLevel";
    backMessage->parameter = "MainmenuGarage";
    const CareerScores scores = BuildCareerScoresPanel(root, main);
    // On the root so that it keeps getting frames while the score panel stands in for Main; on
    // Main, Escape might not reach the panel's close button.
    auto* escape = root->AddComponent<CareerEscape>();
    escape->back = backMessage;
    escape->scores = scores.panel;
    escape->closeScores = scores.close;
}

} // namespace

void RegisterCareerMenu() {
    engine::Resources::RegisterTemplate("DriftRacer", [] { return BuildArenaItem("DriftRacer", theme::Glyphs::kRoad); });
    engine::Resources::RegisterTemplate("ConeAttack", [] { return BuildArenaItem("ConeAttack", theme::Glyphs::kFlag); });
    RegisterCareerScoreRow();
    // Stores the builder; the scene's objects are made when it is loaded, not here. The garage
    // entry loads by the same constant, so the two names can't drift apart.
    engine::SceneRegistry::Add(kScene, BuildCareerScene);
    GarageEntries::Add("Career Button", theme::Glyphs::kTrophy, "Career",
                       [] { engine::SceneManager::LoadScene(kScene); });
}

} // namespace content
