/*
 * Exercises a Tolmek_leaderBoard on a hand-built scene: the cells it lays out, the header switch
 * and the filter changes. The fixture registers the row template, builds the path of children down
 * to the table and attaches the board before running a frame, so everything is in place when the
 * board starts. Tests add records directly or call the change handlers, then run frames where a
 * switch or a clearing needs them, and read the result back from the table's children.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MenusFixture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "menus/Tolmek_leaderBoard.h"

namespace {

using engine::GameObject;
using Record = Tolmek_leaderBoard::ScoreRecord;
using Texts = std::vector<std::string>;

class OlderLeaderboard : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // One instance of this template is one cell, not a whole record: two records over five
        // columns make ten of them.
        engine::Resources::RegisterTemplate(Tolmek_leaderBoard::kRowTemplate, [] {
            auto* row = GameObject::Create(Tolmek_leaderBoard::kRowTemplate);
            row->AddComponent<engine::UILabel>();
            return row;
        });
        auto* panel = GameObject::Create("leaderBoard");
        // The table under the panel's fixed path.
        engine::Transform* at = panel->transform();
        // Each pass parents a new object to the previous one and steps down to it, so the list is
        // the path from panel to table, in order. Anchor occurs at two levels.
        for (const char* name : {"Camera", "Anchor", "Panel", "window", "playersView", "Anchor", "players"}) {
            auto* child = GameObject::Create(name);
            child->transform()->SetParent(at, false);
            at = child->transform();
        }
        board = panel->AddComponent<Tolmek_leaderBoard>();
        // The three header objects are assigned before the first frame, in which the board hides
        // loading.
        board->levels = GameObject::Create("levels");
        board->times = GameObject::Create("times");
        board->loading = GameObject::Create("loading");
        RunFrames(1);
    }
    // Anchors stand at x = 0, 100, 200 and so on, all at y = 200, so a cell's position tells which
    // column and record it belongs to.
    void Columns(int count) {
        board->colomns.clear();
        for (int i = 0; i < count; ++i) {
            auto* anchor = GameObject::Create("column" + std::to_string(i));
            anchor->transform()->SetPosition({100.0f * static_cast<float>(i), 200.0f, 0.0f});
            board->colomns.emplace_back(anchor->transform());
        }
    }
    // Follows child order. Children without a label are left out, and a missing table gives an
    // empty list.
    std::vector<std::string> Cells() const {
        std::vector<std::string> out;
        engine::Transform* table = board->Table();
        for (int i = 0; table && i < table->childCount(); ++i)
            if (auto* label = table->GetChild(i)->gameObject()->GetComponent<engine::UILabel>()) out.push_back(label->text());
        return out;
    }
    // Counts the table's children, which are cells and not records, and needs the table to exist.
    int Rows() const { return board->Table()->childCount(); }

    Tolmek_leaderBoard* board = nullptr;
};

TEST_F(OlderLeaderboard, StartsWithLoadingHiddenAndRowsFollowTheirColumns) {
    EXPECT_FALSE(board->loading->activeSelf());
    Columns(6);
    board->selectedMode = {"path"};
    board->AddRecord(board->Table(), {"Ana", 1250.0f, "Path", "Test Track", "Curve", "Day"});
    board->AddRecord(board->Table(), {"Ben", 12.5f, "Path", "Test Track", "Hill", "Week"});
    // Each record gives its running number, name, score, mode, arena and, with path selected, its
    // level. The score drops a zero fraction: 1250.0 becomes 1250, while 12.5 stays.
    EXPECT_EQ(Cells(), (Texts{"1", "Ana", "1250", "Path", "Test Track", "Curve", "2", "Ben", "12.5", "Path", "Test Track", "Hill"}));
    EXPECT_EQ(board->recordsCount, 2);
    // The second row stands one cell lower under the same anchors.
    const auto second = board->Table()->GetChild(6)->position();
    // The first record took children 0 to 5, so child 6 is the second record's first cell and
    // shares the x of column 0.
    EXPECT_FLOAT_EQ(second.x, 0.0f);
    EXPECT_FLOAT_EQ(second.y, 200.0f - board->cellHeight);
}

TEST_F(OlderLeaderboard, TheSixthCellFollowsTheExactModeText) {
    Columns(6);
    struct Case {
        const char* mode;
        int cells;
        const char* last;
    };
    // The record's own mode is Time throughout, so only the selected mode makes the difference.
    // "time" adds the record's time and "path" its level; "all" and the capitalised "Time" add
    // nothing, which leaves five cells ending with the arena.
    for (const Case c : {Case{"time", 6, "Day"}, Case{"path", 6, "Curve"}, Case{"Time", 5, "Test Track"},
                         Case{"all", 5, "Test Track"}}) {
        board->ClearRecords();
        // A frame lets the cleared cells go, so that Cells sees only the new record.
        RunFrames(1);
        board->selectedMode = {c.mode};
        board->AddRecord(board->Table(), {"Ana", 10.0f, "Time", "Test Track", "Curve", "Day"});
        const auto cells = Cells();
        ASSERT_EQ(static_cast<int>(cells.size()), c.cells) << c.mode;
        EXPECT_EQ(cells.back(), c.last) << c.mode;
    }
}

TEST_F(OlderLeaderboard, AModeChangeSwitchesTheHeadersInAnyCase) {
    board->onModeChanged({"Time"});
    // The handler only marks the switch as pending; the headers change and the flag falls during
    // the following frames.
    EXPECT_TRUE(board->isChangeModeLabels);
    RunFrames(2);
    EXPECT_FALSE(board->isChangeModeLabels);
    EXPECT_FALSE(board->levels->activeSelf());
    EXPECT_TRUE(board->times->activeSelf());
    // A second change while the first one's request still clears the table: the request's
    // stop of every routine must not leave the switch half done.
    board->onModeChanged({"PATH"});
    RunFrames(6);
    EXPECT_FALSE(board->isChangeModeLabels);
    EXPECT_TRUE(board->levels->activeSelf());
    EXPECT_FALSE(board->times->activeSelf());
    EXPECT_TRUE(debugLog.Has("onModeChanged to PATH"));
    // The flag is down again by now, so a time change is accepted.
    board->onTimeChanged({"Day"});
    EXPECT_EQ(board->selectedTime, (Texts{"Day"}));
}

TEST_F(OlderLeaderboard, TimeAndLevelChangesWhileTheHeadersSwitchAreDroppedArenaChangesAreNot) {
    board->onModeChanged({"time"});
    // No frame has run since the mode change, so the header switch is still pending for these
    // three calls.
    board->onTimeChanged({"easy", "hard"});
    board->onLevelChanged({"Hill"});
    board->onArenaChanged({"Test Track", "Soccer Arena"});
    EXPECT_TRUE(board->selectedTime.empty());
    EXPECT_TRUE(board->selectedLevel.empty());
    EXPECT_EQ(board->selectedArena, (Texts{"Test Track", "Soccer Arena"}));
    EXPECT_TRUE(debugLog.Has("onArenaChanged to Test Track,Soccer Arena"));
    RunFrames(3);
    // The call that was dropped above is taken now that the switch has finished.
    board->onTimeChanged({"easy", "hard"});
    EXPECT_EQ(board->selectedTime, (Texts{"easy", "hard"}));
    EXPECT_TRUE(debugLog.Has("onTimeChanged to easy,hard"));
}

TEST_F(OlderLeaderboard, AnyFilterChangeEmptiesTheTable) {
    Columns(6);
    // The four handlers share one signature, so one loop can call each through a member pointer.
    for (auto change : {&Tolmek_leaderBoard::onTimeChanged, &Tolmek_leaderBoard::onArenaChanged,
                        &Tolmek_leaderBoard::onLevelChanged, &Tolmek_leaderBoard::onModeChanged}) {
        board->AddRecord(board->Table(), {"Ana", 10.0f, "Time", "Test Track", "Curve", "Day"});
        RunFrames(1);
        // An already empty table would pass the checks below without anything having been cleared.
        ASSERT_GT(Rows(), 0);
        (board->*change)({"all"});
        RunFrames(4);
        EXPECT_EQ(Rows(), 0);
        EXPECT_EQ(board->recordsCount, 0);
    }
}

TEST_F(OlderLeaderboard, MissingColumnAnchorsSkipTheirCellsAndLogOnce) {
    // Mode "time" asks for six cells but there are five anchors, so each record loses its last: 2
    // x 5 = 10 cells. The second skip adds no message.
    Columns(5);
    board->selectedMode = {"time"};
    board->AddRecord(board->Table(), {"Ana", 10.0f, "Time", "Test Track", "Curve", "Day"});
    board->AddRecord(board->Table(), {"Ben", 9.0f, "Time", "Test Track", "Curve", "Day"});
    EXPECT_EQ(Rows(), 10);
    EXPECT_EQ(debugLog.CountContaining("no anchor for column"), 1);
}

TEST_F(OlderLeaderboard, CompareOrdersTheHighestScoreFirst) {
    std::vector<Record> records;
    for (const auto& [name, score] : {std::pair{"a", 3.0f}, {"b", 10.0f}, {"c", -1.0f}, {"d", 7.5f}}) {
        Record r;
        r.name = name;
        r.score = score;
        records.push_back(r);
    }
    // std::sort needs a strict ordering, so Compare has to return false for two equal scores. The
    // scores 10, 7.5, 3 and -1 give b, d, a, c.
    std::sort(records.begin(), records.end(), Tolmek_leaderBoard::Compare);
    std::string order;
    for (const auto& r : records) order += r.name;
    EXPECT_EQ(order, "bdac");
}

} // namespace
