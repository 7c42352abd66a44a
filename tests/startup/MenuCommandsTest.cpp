// Menu commands: copies on the stack and history, the bounded history, triggers without a
// manager, and dropping commands after an online level.
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "startup/Command.h"
#include "startup/CommandsRoot.h"
#include "startup/LoadMultiplayerLevelCommand.h"
#include "startup/Manager.h"
#include "startup/PlainCommands.h"
#include "support/SceneFlowFixture.h"

namespace {

// Each call puts the component on a GameObject of its own, so two commands made in one test never
// share an object or its messages. The scene keeps the object; the returned pointer is for use
// only.
template <class T>
T* NewCommand(const char* name = "command") {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

// Walks the direct children of the CommandsRoot object. A child marked for destruction can still
// be in the list, so it is left out of the count. With no root in the scene the answer is 0, which
// the test without a manager relies on.
int ClonesUnderRoot() {
    auto* root = engine::FindObjectOfType<CommandsRoot>();
    if (!root) return 0;
    int n = 0;
    for (auto* child : root->gameObject()->Children())
        if (child->name() == "commandClone" && !child->destroyPending()) ++n;
    return n;
}

} // namespace

using MenuCommandsTest = SceneFlowFixture;

TEST_F(MenuCommandsTest, BoundCommandRunTwicePushesTwoCopies) {
    Manager* m = StartManager();
    auto* command = NewCommand<ShowOKMessageCommand>();
    EXPECT_EQ(command->manager(), m);
    command->Do();
    command->Do();
    EXPECT_EQ(command->state, Command::CommandState::Do);
    EXPECT_EQ(m->GetStackCommandsCount(), 2);
    // Two runs give two stack entries and two history entries but only two clones, not four: the
    // stack and the history share the copy made by a run.
    EXPECT_EQ(m->history.size(), 2u);
    EXPECT_EQ(ClonesUnderRoot(), 2);
    EXPECT_NE(m->menu_stack[0].get(), m->menu_stack[1].get());
    EXPECT_TRUE(log.Contains("you should override this"));

    // The root and its copies outlive a scene change.
    RunFrames(1);
    LoadNow("TestB");
    EXPECT_EQ(ClonesUnderRoot(), 2);
    EXPECT_EQ(m->GetStackCommandsCount(), 2);
}

TEST_F(MenuCommandsTest, TriggerWithoutManagerAsksForTheSplash) {
    auto* command = NewCommand<Command>();
    // The trigger is set before the first frame, because that frame is when OnStart fires.
    command->trigger = Command::TriggerType::OnStart;
    RunFrames(1);
    EXPECT_TRUE(log.Contains("Please run game from splash"));
    EXPECT_EQ(command->state, Command::CommandState::None);
    // Called directly, Do still changes the state without a manager, but it makes no copy.
    command->Do();
    EXPECT_EQ(command->state, Command::CommandState::Do);
    EXPECT_EQ(ClonesUnderRoot(), 0);
}

TEST_F(MenuCommandsTest, TriggersRunDoOnlyForTheirOwnNotification) {
    Manager* m = StartManager();
    auto* onPress = NewCommand<Command>();
    onPress->trigger = Command::TriggerType::OnPress;
    // A release sends OnPress with false, and a click is another notification; neither may run a
    // command bound to OnPress.
    onPress->gameObject()->SendMessage("OnPress", false);
    onPress->gameObject()->SendMessage("OnClick");
    EXPECT_EQ(m->GetStackCommandsCount(), 0);
    onPress->gameObject()->SendMessage("OnPress", true);
    EXPECT_EQ(m->GetStackCommandsCount(), 1);
}

TEST_F(MenuCommandsTest, HistoryAndCopiesStayBounded) {
    Manager* m = StartManager();
    auto* command = NewCommand<Command>();
    // Off the stack, the history is the only holder of the copies, so its limit alone decides how
    // many survive.
    command->addToStack = false;
    for (int i = 0; i < 10000; ++i) command->Do();
    RunFrames(1);
    EXPECT_EQ(m->GetStackCommandsCount(), 0);
    EXPECT_EQ(m->history.size(), Manager::kHistoryLimit);
    // A copy dropped from the history must be destroyed too, or the root would keep one child for
    // each of the 10000 runs.
    EXPECT_EQ(ClonesUnderRoot(), static_cast<int>(Manager::kHistoryLimit));
}

TEST_F(MenuCommandsTest, DroppedHistoryKeepsCopiesTheStackHolds) {
    Manager* m = StartManager();
    auto* command = NewCommand<Command>();
    command->Do();   // on the stack and in the history
    command->addToStack = false;
    // Twice the limit is enough to push the first run out of the history, while the stack still
    // refers to its copy.
    for (std::size_t i = 0; i < 2 * Manager::kHistoryLimit; ++i) command->Do();
    RunFrames(1);
    ASSERT_EQ(m->GetStackCommandsCount(), 1);
    EXPECT_TRUE(m->menu_stack[0]);
}

TEST_F(MenuCommandsTest, RemoveAllCommandsAfterScene) {
    // One stack to build and the number of commands that must be left after the scene is dropped.
    struct Case {
        const char* name;
        std::vector<std::string> levelsBottomUp;   // "" a plain command, "photon:L" a LoadPhotonLevelCommand
        int expectedSize;
    };
    // The match itself stays and what lies above it goes. With "", X, "", X from the bottom, the
    // lowest X is at index 1, so two commands remain. Without a match the stack is left as it was.
    const Case cases[] = {
        {"match at the bottom of four", {"X", "", "", ""}, 1},
        {"match on top", {"", "", "", "X"}, 4},
        {"no match", {"", "Y", "", ""}, 4},
        {"only an exact type matches", {"photon:X", "", ""}, 3},
        {"the lowest match wins", {"", "X", "", "X"}, 2},
        {"empty stack", {}, 0},
    };
    Manager* m = StartManager();
    for (const Case& c : cases) {
        // The manager serves all the cases, so what the last one left must go before the next
        // stack is built.
        m->menu_stack.clear();
        for (const std::string& level : c.levelsBottomUp) {
            Command* command = nullptr;
            if (level.empty()) {
                command = NewCommand<Command>();
            } else if (level.rfind("photon:", 0) == 0) {
                // The prefix "photon:" has 7 characters, so substr(7) turns "photon:X" into level
                // X: the same level name on a type that must not match.
                auto* photon = NewCommand<LoadPhotonLevelCommand>();
                photon->level = level.substr(7);
                command = photon;
            } else {
                auto* online = NewCommand<LoadMultiplayerLevelCommand>();
                online->level = level;
                command = online;
            }
            m->AddCommandToStack(command);
        }
        m->RemoveAllCommandsAfterScene("X");
        EXPECT_EQ(m->GetStackCommandsCount(), c.expectedSize) << c.name;
    }
}
