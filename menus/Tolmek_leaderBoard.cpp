/*
 * Collects filter choices and turns them into rows of label cells. Each filter message stores its
 * selection and starts DoRequest; a mode change goes through changeModeLabels first, which
 * switches the headers and then starts DoRequest itself. DoRequest empties the table and merges
 * changes that come close together into one Request. AddRecord lays out a row, with recordsCount
 * serving as both rank and vertical position, so ClearRecords has to reset it before a new list is
 * built.
 */
#include "menus/Tolmek_leaderBoard.h"

#include <algorithm>
#include <cctype>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"

namespace {

// The comma depends on text already being there, so empty leading entries leave no trace: {"",
// "a"} gives "a". The result only goes to the log.
std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "" : ",") + t;
    return out;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold for non-ASCII bytes.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// std::to_string writes six decimals, so 100 arrives as "100.000000". Stripping zeros stops at the
// point and leaves "100.", which keeps the zeros of the whole part; the point itself goes last.
std::string ScoreText(float score) {
    std::string text = std::to_string(score);
    // Decimal text without trailing zeros: 1250 for 1250.0, 12.5 for 12.5.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

Tolmek_leaderBoard::Tolmek_leaderBoard() {
    RegisterMessage("onTimeChanged", &Tolmek_leaderBoard::onTimeChanged);
    RegisterMessage("onArenaChanged", &Tolmek_leaderBoard::onArenaChanged);
    RegisterMessage("onLevelChanged", &Tolmek_leaderBoard::onLevelChanged);
    RegisterMessage("onModeChanged", &Tolmek_leaderBoard::onModeChanged);
    RegisterRoutine("changeModeLabels", &Tolmek_leaderBoard::changeModeLabels);
    RegisterRoutine("DoRequest", &Tolmek_leaderBoard::DoRequest);
    RegisterRoutine("Request", &Tolmek_leaderBoard::Request);
}

void Tolmek_leaderBoard::OnStart() {
    if (loading) loading->SetActive(false);
}

void Tolmek_leaderBoard::onTimeChanged(std::vector<std::string> texts) {
    // While the headers are being switched, time and level messages are dropped without being
    // stored. The switch starts its own DoRequest at the end, so the table is still refreshed.
    if (isChangeModeLabels) return;
    Debug::Log("onTimeChanged to " + Joined(texts));
    selectedTime = std::move(texts);
    StartRoutine("DoRequest");
}

void Tolmek_leaderBoard::onArenaChanged(std::vector<std::string> texts) {
    Debug::Log("onArenaChanged to " + Joined(texts));
    selectedArena = std::move(texts);
    StartRoutine("DoRequest");
}

void Tolmek_leaderBoard::onLevelChanged(std::vector<std::string> texts) {
    if (isChangeModeLabels) return;
    Debug::Log("onLevelChanged to " + Joined(texts));
    selectedLevel = std::move(texts);
    StartRoutine("DoRequest");
}

void Tolmek_leaderBoard::onModeChanged(std::vector<std::string> texts) {
    Debug::Log("onModeChanged to " + Joined(texts));
    selectedMode = std::move(texts);
    StartRoutine("changeModeLabels");
}

// Raises the flag before its first wait, so the time and level filters are shut until the headers
// are set. The mode is compared in lower case, and a mode other than path or time leaves both
// headers as they were.
engine::Routine Tolmek_leaderBoard::changeModeLabels() {
    isChangeModeLabels = true;
    co_await engine::WaitForEndOfFrame();
    const std::string mode = selectedMode.empty() ? "" : Lowered(selectedMode.front());
    if (mode == "path" || mode == "time") {
        if (levels) levels->SetActive(mode == "path");
        if (times) times->SetActive(mode == "time");
    }
    // The flag has to fall before DoRequest gets to its check, which takes a raised flag for an
    // interrupted switch and would start this routine again.
    isChangeModeLabels = false;
    StartRoutine("DoRequest");
}

// The two waits give further filter changes time to arrive. The first DoRequest to get past them
// stops the others still waiting, so several quick changes end in a single Request that can read
// the latest selections.
engine::Routine Tolmek_leaderBoard::DoRequest() {
    ClearRecords();
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    StopAllRoutines();   // this one too: it ends at its next wait
    // A header switch stopped half way would leave the time and level filters shut for good.
    if (isChangeModeLabels) StartRoutine("changeModeLabels");
    // Started after StopAllRoutines, which would otherwise stop it as well.
    StartRoutine("Request");
}

engine::Routine Tolmek_leaderBoard::Request() { co_return; }

engine::Transform* Tolmek_leaderBoard::Table() const { return transform()->Find(kTablePath); }

// Walks from the last child to the first, so the remaining indices stay valid even if a child
// leaves the list at once. The count returns to zero even without a table, and the next row gets
// rank 1.
void Tolmek_leaderBoard::ClearRecords() {
    if (engine::Transform* table = Table())
        for (int i = table->childCount() - 1; i >= 0; --i) engine::Destroy(table->GetChild(i)->gameObject());
    recordsCount = 0;
}

// Rank follows the order of the calls, so records have to be passed in already sorted, for example
// with Compare. The count rises only once the template and parent are known to exist, so a refused
// record leaves no gap in the ranks.
void Tolmek_leaderBoard::AddRecord(engine::Transform* parent, const ScoreRecord& record) {
    const engine::GameObject* row = engine::Resources::LoadTemplate(kRowTemplate);
    if (!row || !parent) return;
    const int n = ++recordsCount;
    AddCell(parent, row, 0, n, std::to_string(n));
    AddCell(parent, row, 1, n, record.name);
    AddCell(parent, row, 2, n, ScoreText(record.score));
    AddCell(parent, row, 3, n, record.mode);
    AddCell(parent, row, 4, n, record.arena);
    // The sixth column shows the level in path mode and the time in time mode; without a selected
    // mode it gets no cell.
    const std::string mode = selectedMode.empty() ? "" : selectedMode.front();
    if (mode == "path") AddCell(parent, row, 5, n, record.level);
    else if (mode == "time") AddCell(parent, row, 5, n, record.time);
}

void Tolmek_leaderBoard::AddCell(engine::Transform* parent, const engine::GameObject* row, std::size_t column, int n,
                                 const std::string& text) {
    // A column beyond the list and an unset anchor are handled alike: the cell is left out and the
    // rest of the row is still built.
    engine::Transform* anchor = column < colomns.size() ? colomns[column].get() : nullptr;
    if (!anchor) {
        // Logged once per panel, since each further row would repeat the same message.
        if (!loggedMissingColumn_) Debug::LogError("leaderBoard: no anchor for column " + std::to_string(column));
        loggedMissingColumn_ = true;
        return;
    }
    // Rows go down from the anchor: with a cellHeight of 30, row 1 sits on it and row 3 is 60
    // lower.
    const engine::Vector3 at = anchor->position() - engine::Vector3(0.0f, cellHeight * static_cast<float>(n - 1), 0.0f);
    engine::GameObject* cell = engine::Instantiate(row, at, engine::Quaternion::identity());
    cell->transform()->SetParent(parent, true);
    // Local scale is relative to the parent, so the template's value is applied after the cell has
    // been moved under its new one.
    cell->transform()->SetLocalScale(row->transform()->localScale());
    if (auto* label = cell->GetComponentInChildren<engine::UILabel>(true)) label->SetText(text);
}

// Strictly greater, so equal scores count as equivalent, as std::sort requires of its comparison.
bool Tolmek_leaderBoard::Compare(const ScoreRecord& x, const ScoreRecord& y) { return x.score > y.score; }

void Tolmek_leaderBoard::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(loading);
    map.Remap(levels);
    map.Remap(times);
    for (auto& c : colomns) map.Remap(c);
}
