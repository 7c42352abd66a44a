// The chat's group dialogs: which groups the invite dialog offers, and its answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "social/CreateGroup.h"
#include "social/GroupsManager.h"
#include "social/SelectRoom.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "ui/Translations.h"
#include "ui/UIInputDynamic.h"

namespace {

// Gives each test a groups manager on its own game object. That object owns the component, so the
// raw pointer here is only borrowed and must not be deleted.
class ChatGroups : public EngineFixture {
protected:
    GroupsManager* groups = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        groups = engine::GameObject::Create("Groups")->AddComponent<GroupsManager>();
        RunFrames(1, 0.0);   // started: the stored list (none) is read
    }
    // Sets just the id, name and members; the other fields of Group keep their defaults. The list
    // is taken by value so that it can be moved in.
    static Group Made(const std::string& id, const std::string& name, std::vector<std::string> members) {
        Group g;
        g.GroupId = id;
        g.GroupName = name;
        g.Members = std::move(members);
        return g;
    }
};

// User u2 is a member of A and so is offered B and C, while u3 is in no group and is offered all
// three. The player's own id gets none, although no member list passed in names it: the player
// counts as a member of each group added here.
TEST_F(ChatGroups, TheInviteDialogOffersTheGroupsTheUserIsNotIn) {
    groups->AddGroup(Made("me_A", "A", {"u2"}));
    groups->AddGroup(Made("me_B", "B", {}));
    groups->AddGroup(Made("me_C", "C", {}));
    auto* select = engine::GameObject::Create("SelectRoom")->AddComponent<SelectGroup>();
    struct Case {
        std::string user;
        std::vector<std::string> offered;
        std::string shown;
    } cases[] = {{"u2", {"B", "C"}, "B"}, {"u3", {"A", "B", "C"}, "A"}, {ConfigFile::UserId(), {}, "No Group left"}};
    for (const auto& c : cases) {
        // The same dialog is set up again for each user, so Setup has to replace the list. If it
        // appended, u3 would see B, C, A, B, C.
        select->Setup(c.user);
        EXPECT_EQ(select->PopupList, c.offered) << c.user;
        EXPECT_EQ(select->selection, c.shown) << c.user;
    }
    select->Setup("u3");
    // With A, B, C offered and A chosen, stepping back wraps to C, and stepping on from C wraps to
    // A.
    select->Previous();
    EXPECT_EQ(select->selection, "C");   // round
    select->Next();
    EXPECT_EQ(select->selection, "A");
}

// No group was added, so the selection is the notice itself. DoSelect must not take that text for
// a group name; it logs it and closes the dialog.
TEST_F(ChatGroups, WithNoGroupLeftChoosingOnlyLogsAndTheDialogGoes) {
    DebugLogCapture debug;
    auto* go = engine::GameObject::Create("SelectRoom");
    auto* select = go->AddComponent<SelectGroup>();
    select->Setup("u2");
    select->DoSelect();
    // One frame runs before the search, to let a removal that waits for the end of the frame take
    // place.
    RunFrames(1, 0.0);
    EXPECT_TRUE(debug.Contains("No group left to join : No Group left"));
    // The search goes by name because the pointer go may no longer be used once its object is
    // destroyed.
    const auto all = engine::AllGameObjects(true);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](engine::GameObject* g) { return g->name() == "SelectRoom"; }));
}

// Only the label is translated: selection holds the English notice in all three languages. A real
// group called "Ok" must pass through untouched even though the table has a translation for that
// word.
TEST_F(ChatGroups, TheEmptyListsNoticeIsShownInThePlayersLanguageAndGroupNamesAsTheyAre) {
    groups->AddGroup(Made("me_Ok", "Ok", {}));   // a name that is also a key of the table
    auto* go = engine::GameObject::Create("SelectRoom");
    auto* select = go->AddComponent<SelectGroup>();
    // The label has to be attached before Setup, which writes the text into it.
    select->selectionLabel = go->AddComponent<engine::UILabel>();
    struct Case {
        LanguageCode language;
        std::string notice;
    } cases[] = {{LanguageCode::EN, "No Group left"}, {LanguageCode::AR, "لم تبقَ أي مجموعة"}, {LanguageCode::ES, "No queda ningún grupo"}};
    for (const auto& c : cases) {
        Translations::SetCurrentLanguage(c.language);
        select->Setup("u2");
        EXPECT_EQ(select->selectionLabel->text(), "Ok") << static_cast<int>(c.language);
        select->Setup(ConfigFile::UserId());   // in every group
        EXPECT_EQ(select->selection, "No Group left");
        EXPECT_EQ(select->selectionLabel->text(), c.notice);
    }
    // The language is static state, so English is put back for the tests that follow.
    Translations::SetCurrentLanguage(LanguageCode::EN);
}

// Three spaces count as no name: the dialog stays open and nothing is stored. With "Crew" it
// closes, and the group's id is the user's id, an underscore and the name, so a user u1 would get
// u1_Crew.
TEST_F(ChatGroups, ANewGroupNeedsANameAndMakesThePlayerItsFirstMember) {
    auto* go = engine::GameObject::Create("CreateGroup");
    auto* dialog = go->AddComponent<CreateGroup>();
    dialog->inputLabel = go->AddComponent<UIInputDynamic>();
    dialog->inputLabel->SetText("   ");
    dialog->DoCreate();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(groups->groups.MyGroups.empty());
    dialog->inputLabel->SetText("Crew");
    dialog->DoCreate();
    EXPECT_FALSE(go->activeSelf());
    const Group* crew = groups->GetGroupByName("Crew");
    ASSERT_TRUE(crew);
    EXPECT_EQ(crew->GroupId, ConfigFile::UserId() + "_Crew");
    EXPECT_EQ(crew->Members, std::vector<std::string>{ConfigFile::UserId()});
    EXPECT_EQ(crew->MaxLimit, 5);
}

} // namespace
