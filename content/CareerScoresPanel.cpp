/*
 * Builds a leaderboard panel that takes the place of a menu's body. Four filter buttons each work
 * through a list and keep the choice in a hidden label; a small behaviour on the button watches
 * that label and shows its text translated, while the choice is forwarded by function name to the
 * leaderboard component on the panel. The tab and the close button sit in one radio group, and the
 * tab's enable and disable lists swap panel and body. The row template is registered separately
 * from the panel.
 */
#include "content/CareerScoresPanel.h"

#include <string>
#include <vector>

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "menus/Tolmek_changeTimeButton.h"
#include "menus/Tolmek_leaderBoard.h"
#include "menus/TrackListData.h"
#include "ui/UIRadioButton.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using Colours = theme::Colours;
using TextSize = theme::TextSize;

constexpr int kScoresDepth = 20;
constexpr float kHeaderY = 95.0f;
constexpr float kFirstRowY = 55.0f;
// Shared by the headers and the row anchors so that they line up. The first five belong to the
// fixed headers; the last is the spot that Level and Time take in turn.
const float kColumnX[] = {-420.0f, -270.0f, -70.0f, 90.0f, 250.0f, 420.0f};

// A selector keeps its entry in a hidden label; the button shows that entry translated.
class CareerSelectorText : public engine::Behaviour {
public:
    CareerSelectorText(const CareerSelectorText&) = default;
    CareerSelectorText() = default;
    engine::Ref<engine::UILabel> entry;
    engine::Ref<ThemeText> shown;

protected:
    // Compares with the last text handled, so SetKey runs only when the entry has changed. last_
    // starts empty, so an entry that is still empty leaves the button's first caption standing.
    void OnLateFrame() override {
        if (!entry || !shown || entry->text() == last_) return;
        last_ = entry->text();
        shown->SetKey(last_);
    }
    // A new Ref member needs its line here too, so that its reference goes through the map like
    // these two.
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(entry);
        map.Remap(shown);
    }

private:
    std::string last_;
};

// Ends with "all" even when there is no track list, so the result is never empty. Selector depends
// on that, because it reads the first entry.
std::vector<std::string> ArenaEntries() {
    std::vector<std::string> entries;
    if (auto* tracks = TrackListData::Instance())
        for (const auto& track : tracks->tracks) entries.push_back(track.readableName);
    entries.push_back("all");
    return entries;
}

void Selector(GameObject* panel, GameObject* board, const char* name, const char* caption, float x,
              std::vector<std::string> list, const char* prefKey, const char* function, int order) {
    theme::Text(panel, std::string(name) + "Caption", caption, {x, 200.0f}, TextSize::kSmall, Colours::kTextDim, kScoresDepth + 3);
    // The first caption is read from list here, before list is moved into the chooser below; an
    // empty list would have no front to read.
    auto* button = theme::Button(panel, name, list.front(), {x, 160.0f}, {210.0f, 50.0f}, kScoresDepth + 1,
                                 theme::ButtonStyle::Secondary);
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    auto* entry = theme::Literal(button, "Entry", "", {}, TextSize::kSmall, Colours::kText, kScoresDepth + 3);
    // Only the label's object is switched off. The watcher is added to the button itself, so it
    // keeps getting frames and can still read the hidden text.
    entry->gameObject()->SetActive(false);
    auto* chooser = button->AddComponent<Tolmek_selectFromList>();
    chooser->list = std::move(list);
    chooser->label = entry;
    chooser->prefKey = prefKey;
    chooser->forwardTo = board;
    // A method name held as text, which the compiler does not check: renaming a handler on the
    // board means changing the string in the matching call as well.
    chooser->function = function;
    auto* text = button->AddComponent<CareerSelectorText>();
    text->entry = entry;
    text->shown = button->GetComponentInChildren<ThemeText>(true);
}

UIRadioButton* PanelRadio(GameObject* button, engine::Color active) {
    auto* radio = button->AddComponent<UIRadioButton>();
    // The tab and the close button share group 1, so that choosing one releases the other.
    radio->myGroup = 1;
    radio->orginalColor = Colours::kSecondary;
    radio->activeColor = active;
    return radio;
}

} // namespace

CareerScores BuildCareerScoresPanel(GameObject* root, GameObject* body) {
    auto* panel = theme::Node(root, "leaderBoard");
    theme::Panel(panel, "Background", {0.0f, -10.0f}, {1040.0f, 540.0f}, kScoresDepth, Colours::kPanel);
    auto* board = panel->AddComponent<Tolmek_leaderBoard>();
    board->cellHeight = 34.0f;

    Selector(panel, panel, "TimeSelector", "Time", -375.0f, {"Day", "Week", "Month", "all"}, "leaderboardTime",
             "onTimeChanged", 200);
    Selector(panel, panel, "ArenaSelector", "Arena", -125.0f, ArenaEntries(), "leaderboardArena", "onArenaChanged", 201);
    Selector(panel, panel, "LevelSelector", "Level", 125.0f, {"Curve", "Hill", "Canyon", "all"}, "leaderboardLevel",
             "onLevelChanged", 202);
    Selector(panel, panel, "ModeSelector", "Mode", 375.0f, {"Path", "Time", "all"}, "leaderboardMode", "onModeChanged",
             203);

    // Column headers; the sixth shows the level for paths and the time for time races.
    const char* const headers[] = {"Rank", "Name", "Score", "Mode", "Arena"};
    for (int i = 0; i < 5; ++i)
        theme::Text(panel, std::string("Header") + headers[i], headers[i], {kColumnX[i], kHeaderY}, TextSize::kSmall,
                    Colours::kAccent, kScoresDepth + 3);
    board->levels = theme::Text(panel, "levels", "Level", {kColumnX[5], kHeaderY}, TextSize::kSmall, Colours::kAccent,
                                kScoresDepth + 3)->gameObject();
    board->times = theme::Text(panel, "times", "Time", {kColumnX[5], kHeaderY}, TextSize::kSmall, Colours::kAccent,
                               kScoresDepth + 3)->gameObject();
    // Level and Time stand at the same position, so one of them has to be hidden; the panel starts
    // with Level.
    board->times->SetActive(false);
    GameObject* table = panel;
    // Each node becomes the parent of the next, which gives
    // Camera/Anchor/Panel/window/playersView/Anchor/players. The two Anchors are separate nodes at
    // different depths.
    for (const char* name : {"Camera", "Anchor", "Panel", "window", "playersView", "Anchor", "players"}) table = theme::Node(table, name);
    for (int i = 0; i < 6; ++i) {
        auto* anchor = theme::Node(panel, "Column" + std::to_string(i), {kColumnX[i], kFirstRowY});
        board->colomns.emplace_back(anchor->transform());
    }
    theme::Text(panel, "Empty", "No scores yet", {0.0f, -40.0f}, TextSize::kBody, Colours::kTextDim, kScoresDepth + 3);
    auto* loading = theme::Text(panel, "Loading", "Loading", {0.0f, -90.0f}, TextSize::kSmall, Colours::kTextDim, kScoresDepth + 3);
    board->loading = loading->gameObject();

    auto* close = theme::Button(panel, "CloseScores", "Close", {0.0f, -235.0f}, {200.0f, 56.0f}, kScoresDepth + 1,
                                theme::ButtonStyle::Secondary);
    close->GetComponent<engine::UIKeyNavigation>()->order = 210;
    // This radio gets no lists of its own: closing works through the tab's deactivate lists below.
    UIRadioButton* closeRadio = PanelRadio(close, Colours::kSecondary);

    // The tab: shows the panel in the body's place; the close button gives the body back.
    auto* tab = theme::Button(root, "Scores", "Scores", {520.0f, 300.0f}, {180.0f, 52.0f}, kScoresDepth + 1,
                              theme::ButtonStyle::Secondary, theme::Glyphs::kTrophy);
    tab->GetComponent<engine::UIKeyNavigation>()->order = 95;
    UIRadioButton* tabRadio = PanelRadio(tab, Colours::kAccent);
    tabRadio->onActivateEnable.emplace_back(panel);
    tabRadio->onActivateDisable.emplace_back(body);
    tabRadio->onDeActivateEnable.emplace_back(body);
    tabRadio->onDeActivateDisable.emplace_back(panel);
    // Switched off last, once everything is attached, so the menu opens with the body showing.
    panel->SetActive(false);
    return {panel, closeRadio};
}

void RegisterCareerScoreRow() {
    engine::Resources::RegisterTemplate(Tolmek_leaderBoard::kRowTemplate, [] {
        auto* row = theme::Node(nullptr, Tolmek_leaderBoard::kRowTemplate);
        theme::Literal(row, "Label", "", {}, TextSize::kSmall, Colours::kText, kScoresDepth + 3);
        return row;
    });
}

} // namespace content
