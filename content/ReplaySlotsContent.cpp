/*
 * Builds the garage's replay list and fills it from GameManager's slots. The template builder lays
 * out one row per slot, hands the rows in slot order to a component on the root and lifts the
 * widgets at the end. When the screen becomes active, that component pairs row i with replay i.
 * The row turns its session into texts, keeps a shared pointer to it and hands it to GameManager
 * on a click. The garage's entry opens the screen by name, on a click or by itself when the garage
 * starts while a full replay is flagged.
 */
#include "content/ReplaySlotsContent.h"

#include <memory>
#include <vector>

#include "content/ui/BackAfterClick.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/SessionFlowActions.h"
#include "ui/GuiManager.h"

namespace content {
namespace {

using engine::GameObject;
using theme::Colours;
using theme::TextSize;
using Pivot = engine::UIWidget::Pivot;

// The template, the root object and both SetGui calls use this one name; if they differed, the
// entry would ask for a screen that is not registered under it.
const std::string kScreen = "ReplaySlots";
// Above the garage's interface, as the other garage screens.
constexpr float kCameraDepth = 20.0f;
constexpr int kLift = 100;
// Rows 42 high at a pitch of 47 leave 5 between them: slot 0 is centred at 222, slot 9 at 222 - 9
// * 47 = -201.
constexpr float kRowW = 960.0f, kRowH = 42.0f, kFirstRowY = 222.0f, kRowPitch = 47.0f;
// The headings and the rows share these columns. Both parents are centred at x = 0, so equal
// values line up; in a row 960 wide they must stay within -480 to 480.
constexpr float kIndexX = -440.0f, kDateX = -400.0f, kModeX = -80.0f, kLengthX = 450.0f;
constexpr float kHeadingY = 268.0f;

// A mode that is not listed gives an empty key, which SlotTexts passes on unchanged.
const char* ModeKey(GameSession::Mode mode) {
    switch (mode) {
        case GameSession::Mode::SingleFree: return "Free Drive";
        case GameSession::Mode::SingleBFG: return "Time Trial";
        case GameSession::Mode::SingleAI: return "Two Against Two";
        case GameSession::Mode::Multiplayer: return "Online Match";
        case GameSession::Mode::MultiplayerCaptureTheField: return "Capture The Field";
        default: return "";
    }
}

std::string MinutesSeconds(float seconds) {
    // Zero, negative, NaN and anything from 360000 seconds (100 hours) up become 0, which also
    // keeps the cast within int. Fractions are cut, so 125.9 gives "2:05"; there is no hours part,
    // so 3725 gives "62:05".
    const int whole = seconds > 0.0f && seconds < 360000.0f ? static_cast<int>(seconds) : 0;
    const int s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// One slot of the list: a saved session opens the full-replay player.
class ReplaySlotRow : public engine::Behaviour {
public:
    int slot = 0;
    std::shared_ptr<GameSessionData> replay;
    engine::Ref<engine::UILabel> date, length;
    engine::Ref<ThemeText> mode, empty;

    ReplaySlotRow() { RegisterMessage("OnClick", &ReplaySlotRow::OnClick); }

    // Sets both states completely, because the same row is filled again on each opening. A null
    // session blanks the date and length, hides the mode, shows the empty note and makes the
    // button unavailable.
    void Show(std::shared_ptr<GameSessionData> saved) {
        replay = std::move(saved);
        const ReplaySlotTexts texts = replay ? SlotTexts(*replay) : ReplaySlotTexts{};
        if (date) date->SetText(texts.date);
        if (length) length->SetText(texts.length);
        if (mode) {
            mode->SetKey(texts.modeKey);
            mode->gameObject()->SetActive(replay != nullptr);
        }
        if (empty) empty->gameObject()->SetActive(replay == nullptr);
        theme::SetButtonAvailable(gameObject(), replay != nullptr);
    }

    void OnClick() {
        if (!replay) return;
        if (GameManager* manager = GameManager::Instance()) manager->ShowFullReplay(replay, false);
    }

    // A new reference member has to be added here too, or the map never gets to see it.
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(date);
        map.Remap(length);
        map.Remap(mode);
        map.Remap(empty);
    }
};

// The screen fills its rows from the slots each time it opens.
class ReplaySlotsScreen : public engine::Behaviour {
public:
    std::vector<engine::Ref<ReplaySlotRow>> rows;

    void RemapReferences(const engine::ReferenceMap& map) override {
        for (auto& row : rows) map.Remap(row);
    }

protected:
    void OnActivated() override {
        const auto replays = GameManager::GetReplaies();
        bool first = true;
        // Rows beyond the end of the replay list are shown empty; replays beyond the last row are
        // left out.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ReplaySlotRow* row = rows[i].get();
            if (!row) continue;
            row->Show(i < replays.size() ? replays[i] : nullptr);
            // The keys start on the first saved slot, else on the back button.
            auto* nav = row->GetComponent<engine::UIKeyNavigation>();
            // Reads the replay that Show has just stored, so it must follow that call. With slots
            // 1 and 3 saved, row 1 alone gets the flag; writing false to the others clears a mark
            // from an earlier opening.
            if (nav) nav->startsSelected = first && row->replay;
            if (row->replay) first = false;
        }
    }
};

// The garage's entry.
class ReplaysEntry : public engine::Behaviour {
public:
    ReplaysEntry() { RegisterMessage("OnClick", &ReplaysEntry::OnClick); }
    void OnClick() { GuiManager::SetGui(kScreen, ""); }

protected:
    void OnStart() override {
        // A garage entered in the normal way stops here. Otherwise the mode is set first, so the
        // screen opens under the new mode.
        if (!GameManager::IsFullReplay) return;
        GameManager::SetMode("replay");
        GuiManager::SetGui(kScreen, "");
    }
};

ReplaySlotRow* BuildRow(GameObject* list, int slot) {
    const float y = kFirstRowY - kRowPitch * static_cast<float>(slot);
    GameObject* go = theme::Button(list, "Slot" + std::to_string(slot), "", {0.0f, y}, {kRowW, kRowH}, 2,
                                   theme::ButtonStyle::Secondary);
    // Slots take the orders from 1 up and the back button has 20, so the button stays last while
    // there are fewer than 20 slots.
    go->GetComponent<engine::UIKeyNavigation>()->order = 1 + slot;
    auto* row = go->AddComponent<ReplaySlotRow>();
    row->slot = slot;
    theme::Literal(go, "Index", std::to_string(slot + 1), {kIndexX, 0.0f}, TextSize::kBody, Colours::kTextDim, 6);
    row->date = theme::Literal(go, "Date", "", {kDateX, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Left);
    row->mode = theme::Text(go, "Mode", "", {kModeX, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Left);
    row->length = theme::Literal(go, "Length", "", {kLengthX, 0.0f}, TextSize::kBody, Colours::kText, 6, Pivot::Right);
    // Shares the date's position; Show blanks the date whenever this note is visible, so the two
    // do not overlap.
    row->empty = theme::Text(go, "Empty", "Empty slot", {kDateX, 0.0f}, TextSize::kBody, Colours::kTextDim, 6, Pivot::Left);
    return row;
}

// Adds the same amount to each widget, which keeps their order among themselves: the backdrop goes
// from 0 to 100, the row buttons from 2 to 102. Run it once, after the last widget is built, as a
// later one would keep its low depth.
void Lift(GameObject* root, int by) {
    for (auto* widget : root->GetComponentsInChildren<engine::UIWidget>(true)) widget->SetDepth(widget->depth() + by);
}

GameObject* BuildReplaySlots() {
    GameObject* root = theme::UiRoot(kScreen, kCameraDepth, true);
    const engine::Vector2 screen(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    auto* shade = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, screen, Colours::kBackground, 0);
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size = engine::Vector3(screen.x, screen.y, 0.0f);
    theme::Icon(root, "TitleIcon", theme::Glyphs::kFilm, {-600.0f, 312.0f}, TextSize::kTitle, Colours::kAccent, 4);
    theme::Text(root, "Title", "Replays", {-565.0f, 312.0f}, TextSize::kTitle, Colours::kText, 4, Pivot::Left);
    GameObject* headings = theme::Node(root, "Headings", {0.0f, kHeadingY});
    theme::Text(headings, "DateHeading", "Date", {kDateX, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    theme::Text(headings, "ModeHeading", "Mode", {kModeX, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Left);
    theme::Text(headings, "LengthHeading", "Length", {kLengthX, 0.0f}, TextSize::kSmall, Colours::kTextDim, 4, Pivot::Right);
    GameObject* list = theme::Node(root, "Slots");
    auto* screenComponent = root->AddComponent<ReplaySlotsScreen>();
    // The index in rows is what OnActivated uses to pick the replay, so the rows must be added in
    // slot order.
    for (int slot = 0; slot < GameManager::kSlots; ++slot) screenComponent->rows.emplace_back(BuildRow(list, slot));
    GameObject* back = theme::Button(root, "ReplaysBack", "Back", {-500.0f, -300.0f}, {200.0f, 52.0f}, 4,
                                     theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    back->AddComponent<theme::BackAfterClick>();
    auto* nav = back->GetComponent<engine::UIKeyNavigation>();
    nav->order = 20;
    Lift(root, kLift);
    return root;
}

} // namespace

ReplaySlotTexts SlotTexts(const GameSessionData& replay) {
    ReplaySlotTexts texts;
    if (auto init = replay.GetFirstAction<SessionInitializeAction>()) {
        engine::DateTime start;
        // A date that cannot be converted leaves the text empty, just as a session without an
        // initialize action does; the mode and length are filled in either case.
        if (engine::WallClock::TryFromOADate(init->date, start)) texts.date = start.ToString("yyyy-MM-dd HH:mm");
    }
    texts.modeKey = ModeKey(replay.GetMode());
    texts.length = MinutesSeconds(replay.GetPeriod());
    return texts;
}

void WireReplaysEntry(GameObject* entry) {
    if (entry) entry->AddComponent<ReplaysEntry>();
}

void RegisterReplaySlotsContent() { engine::Resources::RegisterTemplate(kScreen, &BuildReplaySlots); }

} // namespace content
