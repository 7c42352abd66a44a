// The profile page built from its resource: soccer results, medals, videos and return days,
// the favourite replay, the visit, the name and e-mail editors and the language preselection.
#include <gtest/gtest.h>

#include <string>

#include "content/ProfileContent.h"
#include "content/ui/Theme.h"
#include "engine/Application.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "platform/GamesPlatform.h"
#include "profile/LoadProfilePage.h"
#include "profile/ProfilePage.h"
#include "race_view/hud/progressBarGUI.h"
#include "rankings/RankingsFixture.h"
#include "support/LogCapture.h"
#include "support/WebPump.h"
#include "ui/Translations.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"

namespace {

class ProfilePageTest : public RankingsFixture {
protected:
    // The replies are registered before a page exists, because opening one posts the visit and the
    // name editor posts to update_name.jsp. An empty Error field is the answer for success.
    void SetUp() override {
        RankingsFixture::SetUp();
        content::RegisterProfileContent();
        http.On(Path("PostGameData"), LoopbackReply::Ok(R"({"Error":""})"));
        http.On(Path("update_name.jsp"), LoopbackReply::Ok(R"({"Error":""})"));
    }
    // The page as the profile button opens it: a copy of the resource, the root screen.
    ProfilePage* Open() {
        // The copy is registered as the root screen under an empty parent name, and one frame then
        // lets the page start and fill its labels. Profile values and preferences that a test
        // wants to see must therefore be set before this call.
        auto* page = engine::Instantiate(engine::Resources::LoadTemplate("ProfilePage"));
        GuiManager::SetGui(page, "");
        Frame(0.1);
        return page->GetComponent<ProfilePage>();
    }
    static std::string Text(const engine::Ref<engine::UILabel>& l) { return l ? l->text() : "<none>"; }
    static std::string Text(const engine::Ref<UILabelDynamic>& l) { return l ? l->Label()->text() : "<none>"; }
    bool Run(const std::function<bool()>& done) { return StepUntil(*clock, done, 3000, 0.1); }
    // Matches part of the object's name, as a copy's name need not equal the resource's. Dialogs
    // already marked for destruction are left out, because they can still be found until the
    // engine removes them.
    static int Dialogs(const std::string& part) {
        int n = 0;
        for (auto* m : engine::FindObjectsOfType<Message>())
            if (m->gameObject()->name().find(part) != std::string::npos && !m->gameObject()->destroyPending()) ++n;
        return n;
    }
};

TEST_F(ProfilePageTest, SoccerResultsVideosAndReturnDaysAsThePageShowsThem) {
    struct Soccer {
        int wins, losses, draws;
        const char* won;
        const char* percent;
    };
    // The total is wins + losses + draws. 1 of 8 is 12.5%, which goes to the even 12, and no games
    // at all must give 0% rather than divide by zero.
    for (const Soccer& s : {Soccer{7, 2, 1, "7 of 10", "70%"}, Soccer{1, 7, 0, "1 of 8", "12%"}, Soccer{0, 0, 0, "0 of 0", "0%"}}) {
        EXPECT_EQ(ProfilePage::GamesWon(s.wins, s.losses, s.draws), s.won);
        EXPECT_EQ(ProfilePage::WinPercentage(s.wins, s.losses, s.draws), s.percent) << s.won << ": half to even";
    }
    // The page's bars round half to even and never divide by a maximum of 0.
    struct Bar {
        float value, goal;
        int page, button;
    };
    // A button value of -1 means the button's function is not called, as for the maximum of 0. For
    // 1/8 = 12.5 both give 12, the page by rounding half to even and the button by truncating.
    for (const Bar& b : {Bar{7, 50, 14, 14}, Bar{7, 20, 35, 35}, Bar{7, 0, 0, -1}, Bar{12, 30, 40, 40}, Bar{1, 8, 12, 12}}) {
        EXPECT_EQ(ProfilePage::Percent(b.value, b.goal), b.page) << b.value << "/" << b.goal;
        if (b.button >= 0) {
            EXPECT_EQ(LoadProfilePage::Percent(static_cast<int>(b.value), static_cast<int>(b.goal)), b.button);
        }
    }

    GameData* profile = GameData::Current();
    profile->FootballWinCount = 7;
    profile->FootballLoseCount = 2;
    profile->FootballDrawCount = 1;
    profile->GoalsCount = 23;
    profile->ad_video_watched = 7;
    profile->ad_video_watched_max = 0;   // a server maximum of 0
    profile->gold_medals = 2;
    PlayerPrefsWrapper::SetInt("RewardDays", 12);
    PlayerPrefsWrapper::SetString("playerName", "Ace");
    ConfigFile::SetHasProperId(true);
    GameData::Enable = true;
    ProfilePage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(page->GamesWonLabel), "7 of 10");
    EXPECT_EQ(Text(page->WinPercentageLabel), "70%");
    EXPECT_EQ(Text(page->GoalScoredLabel), "23");
    EXPECT_EQ(Text(page->PlayerName), "Ace");
    EXPECT_EQ(Text(page->PlayerEmail), "Enter email...");
    // 12 reward days out of 30 give exactly 40%. The weekly count below is 0 because this test
    // sets no consecutive days.
    EXPECT_EQ(Text(page->pbLabel_MonthlyReturn), "12/30");
    EXPECT_EQ(page->pbGui_MonthlyReturn->progress, 40);
    EXPECT_EQ(Text(page->pbLabel_WeeklyReturn), "0/7");
    EXPECT_EQ(Text(page->pbLabel_AdWatched), "7/0");
    EXPECT_EQ(page->pbGui_AdWatched->progress, 0) << "no division by a maximum of 0";
    // Medals: a count of 0 hides its picture.
    EXPECT_EQ(Text(page->GoldMedalLabel), "2");
    // Two gold medals were set and no silver ones, so just the gold picture of these two is
    // active.
    EXPECT_TRUE(page->GoldMedalTexture->activeSelf());
    EXPECT_FALSE(page->SilverMedalTexture->activeSelf());
    EXPECT_FALSE(page->FavoriteReplayButton->activeSelf()) << "no favourite replay thumbnail";
    // The visit is recorded and uploaded.
    ASSERT_TRUE(Run([&] { return !http.RequestsTo(Path("PostGameData")).empty(); }));
    ConfigFile::SetHasProperId(false);
    // The flag is set by hand further down; an upload still running could clear it when it ends
    // and spoil that step.
    ASSERT_TRUE(Run([&] { return !profile->Uploading; })) << "the visit's upload ends first";

    // The videos routine waits while an upload holds the journal, and runs again every 5 s.
    profile->ad_video_watched_max = 20;
    profile->Uploading = true;
    // 52 frames of 0.1 s make 5.2 s, just past the 5 s interval, so the routine has started
    // another round and shows its waiting text.
    for (int i = 0; i < 52; ++i) Frame(0.1);
    EXPECT_EQ(Text(page->pbLabel_AdWatched), "...");
    profile->Uploading = false;
    // 0.6 s is enough for the waiting routine to notice the release, well before another 5 s round
    // is due. The new maximum then gives 7/20 = 35%.
    for (int i = 0; i < 6; ++i) Frame(0.1);
    EXPECT_EQ(Text(page->pbLabel_AdWatched), "7/20");
    EXPECT_EQ(page->pbGui_AdWatched->progress, 35);
}

TEST_F(ProfilePageTest, TheNameEditorsThreeCasesAndTheEmailEditorUnderThePage) {
    PlayerPrefsWrapper::SetString("playerName", "Ace");
    platform::GamesPlatform::SetScript({});
    platform::GamesPlatform::SignInNow();
    ProfilePage* page = Open();
    page->EditPlayerName();
    // With an empty name peek_gui returns the innermost open screen: the editor now, whose parent
    // is the page.
    auto editor = GuiManager::peek_gui("");
    ASSERT_TRUE(editor && editor->guiObj);
    EXPECT_EQ(editor->name, "Messages/EditPlayerName");
    EXPECT_EQ(editor->parent.lock()->name, ProfilePage::kScreen);

    // Without a connection: the connect-and-try-again dialog, the name unchanged.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // The editor's handlers are called directly, with the text a player would have typed.
    // Reachability is restored right after this call, since it is shared state and the later name
    // must be able to reach the server.
    page->OnOKEditPlayerName("Offline");
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName", ""), "Ace");
    EXPECT_EQ(Dialogs("ConnectThenTryAgain"), 1);
    // An empty name stores nothing; a name is stored, posted and shown.
    page->OnOKEditPlayerName("");
    // The stored name and the label are both checked, as an empty text must neither overwrite the
    // preference nor blank the page.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName", ""), "Ace");
    EXPECT_EQ(Text(page->PlayerName), "Ace");
    page->OnOKEditPlayerName("Blaze");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName", ""), "Blaze");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("overrideSocialName", ""), "Player");
    EXPECT_EQ(Text(page->PlayerName), "Blaze");
    // The confirmation appears only after some frames, so the test steps until it is there.
    // Waiting also matters for the next line, where front() needs a request that has already
    // arrived.
    ASSERT_TRUE(Run([&] { return Dialogs("NameSuccessfullyUpdated") == 1; }));
    EXPECT_EQ(http.RequestsTo(Path("update_name.jsp")).front().Field("name"), "Blaze");

    // The e-mail editor is a child of the open page (Escape and the page's close reach it).
    page->EditPlayerEmail();
    auto email = GuiManager::peek_gui("");
    ASSERT_TRUE(email && email->guiObj);
    EXPECT_EQ(email->name, "Messages/EditEmail");
    EXPECT_EQ(email->parent.lock()->name, ProfilePage::kScreen);
    page->OnOKEditPlayerEmail("a@b");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerEmail", "none"), "none");
    // Removing the refused editor at once means that a dialog counted later can only be the one
    // that was opened again.
    engine::DestroyImmediate(email->guiObj.get());
    // Nine frames reach 0.9 s, still short of the delay of 1 s; the three after them reach 1.2 s.
    for (int i = 0; i < 9; ++i) Frame(0.1);
    EXPECT_EQ(Dialogs("EditEmail"), 0) << "not before 1 s";
    for (int i = 0; i < 3; ++i) Frame(0.1);
    ASSERT_EQ(Dialogs("EditEmail"), 1) << "the editor comes back";
    // Cancelling keeps the prompt text, since no address has been stored yet.
    page->OnCancelEditPlayerEmail("");
    EXPECT_EQ(Text(page->PlayerEmail), "Enter email...");
    page->OnOKEditPlayerEmail("a@b.io");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerEmail", ""), "a@b.io");
    EXPECT_EQ(Text(page->PlayerEmail), "a@b.io");
    GuiManager::OnEscape();
    Frame(0.1);
    EXPECT_EQ(Dialogs("EditEmail"), 0) << "Escape closes the editor";
    EXPECT_TRUE(engine::GameObject::Find(ProfilePage::kScreen)) << "and leaves the page";
}

TEST_F(ProfilePageTest, TheReplayButtonPlaysTheOwnFavouriteWithoutLikes) {
    ProfilePage* page = Open();
    // Set after the page is open, so the value must be looked up at the click and not remembered
    // from the start.
    AvatarManager::favoritReplayCrc = 99;
    page->ViewReplay();
    // An ASSERT, because the lines below index the first recorded call.
    ASSERT_EQ(GameManager::fullReplayCalls.size(), 1u);
    EXPECT_EQ(GameManager::fullReplayCalls[0].replayHash, 99);
    EXPECT_FALSE(GameManager::fullReplayCalls[0].allowLike);
}

TEST_F(ProfilePageTest, TheLanguageCarouselIsPreselectedUnderItsOwnKey) {
    // Both keys are cleared first, so whatever is found afterwards was written by this opening of
    // the page.
    engine::PlayerPrefs::DeleteKey("ProfilePage(Clone)_selected");
    engine::PlayerPrefs::DeleteKey("profileLanguage_selected");
    Translations::SetCurrentLanguage(LanguageCode::ES);
    Open();
    // The stored index counts from 0, so the third entry is 2; the fallback -1 tells a missing key
    // from the first language.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("profileLanguage_selected", -1), 2) << "Spanish is the third";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ProfilePage(Clone)_selected")) << "the key read is not written";
    // The language is static and would otherwise carry over into later tests.
    Translations::SetCurrentLanguage(LanguageCode::EN);
}

} // namespace

// ---- the page's lobby connection, on the in-process room hub

#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "support/SceneFlowFixture.h"

namespace {

class ProfilePageLobbyTest : public SceneFlowFixture {
protected:
    // The lobby's state is static, so it is reset before each test and again afterwards, while the
    // scene fixture is still up.
    void SetUp() override {
        SceneFlowFixture::SetUp();
        NetworkLobby::ResetForTests();
    }
    void TearDown() override {
        NetworkLobby::ResetForTests();
        SceneFlowFixture::TearDown();
    }
};

TEST_F(ProfilePageLobbyTest, ConnectBringsTheRoomServiceToItsLobbyAndClosesTheIndicator) {
    platform::RoomClient& client = ConnectGameClient();
    // Connecting and then disconnecting gives a client that is known but offline; the room step
    // lets the disconnect take effect before it is checked.
    client.Disconnect();
    StepRoom();
    ASSERT_FALSE(client.IsConnected());
    // The page's routine alone (its start needs the whole garage).
    auto* go = engine::GameObject::Create("Page");
    // The order matters: the component is added while the object is inactive and disabled before
    // the object is activated, so the page's own start does not run. The routine is then started
    // by hand on an active object.
    go->SetActive(false);
    auto* page = go->AddComponent<ProfilePage>();
    page->SetEnabled(false);
    go->SetActive(true);
    page->StartRoutine(page->connect("eu"));
    // No frame has passed since StartRoutine, so the routine runs up to its first wait at once and
    // shows the indicator there.
    EXPECT_TRUE(GuiManager::lastProgress) << "the connecting indicator";
    // Reaching the lobby is an ASSERT, since the closing of the indicator means little without it.
    // The indicator gets a short limit of its own because it may close some frames later.
    ASSERT_TRUE(RunUntil([&] { return client.InLobby(); }, 10.0));
    EXPECT_TRUE(RunUntil([] { return !GuiManager::lastProgress; }, 1.0)) << "the indicator is closed";
}

} // namespace
