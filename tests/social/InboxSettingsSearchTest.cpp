// The inbox's settings page (the push level sent only when it changes, the sound heard only
// when the player picks it) and the player search's page states, on the loopback server.
#include "social/InboxFixture.h"

#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Texture2D.h"
#include "core/PlayerPrefsWrapper.h"
#include "ui/GuiManager.h"
#include "social/IMResponeFriend.h"
#include "social/LoadUserProfile.h"
#include "social/SearchPage.h"
#include "social/SettingsPage.h"
#include "ui/UIInputDynamic.h"

namespace {

engine::GameObject* Under(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

class InboxSettingsSearch : public InboxFixture {
protected:
    // Brings the inbox to a running session: login, then the welcome, then the user info. The
    // default info carries notification setting 1, which the push level test expects to find in
    // pushState.
    void Welcomed(const std::string& info = R"(IMUserInfo:{"notification_setting":1})") {
        LoggedIn();
        Deliver(R"(IMWelcome:{"time":"5000","server":"s"})");
        Deliver(info);
    }
    void TearDown() override {
        // The last level is static, so it is put back to -1 here. Otherwise a level chosen in one
        // test could pass for the current one in the next and not be sent.
        PushNotificationSettings::lastState = -1;
        InboxFixture::TearDown();
    }
};

TEST_F(InboxSettingsSearch, ThePushLevelShowsTheServersAndIsSentOnlyWhenItChanges) {
    Welcomed();
    ASSERT_EQ(inbox->pushState, 1);
    auto* go = engine::GameObject::Create("PushLevels");
    // The object stays inactive while its items are added, so the component starts with the full
    // list when it is switched on.
    go->SetActive(false);
    auto* levels = go->AddComponent<PushNotificationSettings>();
    // Each item's state equals its index, so the server's setting 1 must select the item at index
    // 1.
    for (int i = 0; i < 3; ++i) {
        auto* item = Under(go, "Level" + std::to_string(i));
        item->AddComponent<PushState>()->state = i;
        levels->levels.items.emplace_back(item);
    }
    go->SetActive(true);
    RunFrames(2, 0.0);
    EXPECT_TRUE(levels->initialzed);
    EXPECT_EQ(levels->levels.index, 1) << "friends only, as the server has it";
    EXPECT_TRUE(FramesOf("IMRequestPushNotificationSetting").empty()) << "showing it sends nothing";
    // The level goes from 1 to 2, back to 1 and then to 0, which makes three changes and three
    // frames. Selecting item 0 once more changes nothing and must not add a fourth.
    levels->GoNext();   // all
    levels->GoBack();   // friends only
    levels->GoBack();   // none
    levels->OnSelectItem(levels->levels.items[0].get());   // the same again
    ASSERT_TRUE(Pump([&] { return FramesOf("IMRequestPushNotificationSetting").size() >= 3; }));
    // The wait above ends at three frames or more. These extra frames give an unwanted fourth time
    // to arrive before the exact count.
    RunFrames(3, 0.0);
    const auto sent = FramesOf("IMRequestPushNotificationSetting");
    ASSERT_EQ(sent.size(), 3u);
    // The first frame carries level 2 and the last level 0, so the order of the choices is kept on
    // the way out.
    EXPECT_NE(sent[0].find("2"), std::string::npos);
    EXPECT_NE(sent[2].find("0"), std::string::npos);
}

TEST_F(InboxSettingsSearch, TheSoundIsStoredAlwaysAndHeardOnlyWhenPickedWithTheArrows) {
    Welcomed();
    auto* go = engine::GameObject::Create("Sounds");
    go->SetActive(false);
    // The audio source sits on the page's own object, and the test watches it to tell a sound that
    // is only stored from one that is played.
    auto* source = go->AddComponent<engine::AudioSource>();
    auto* page = go->AddComponent<SettingsPage>();
    for (int i = 0; i < 2; ++i) {
        auto* item = Under(go, "Sound" + std::to_string(i));
        item->AddComponent<NotificationSound>()->sound = engine::AudioClip::Tone("Tone" + std::to_string(i), 440.0f, 0.2f);
        page->sounds.items.emplace_back(item);
    }
    // This item has no clip and is not in the page's list. It is passed to OnSelectItem by hand
    // further down.
    Under(go, "NoClip")->AddComponent<NotificationSound>();
    go->SetActive(true);
    EXPECT_FALSE(source->isPlaying()) << "opening the page plays nothing";
    // Opening the page stores the first item's clip name, although nothing is heard.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("InboxNotificationSound", ""), "Tone0");
    page->GoNext();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(PlayerPrefsWrapper::GetString("InboxNotificationSound", ""), "Tone1");
    // The choice also reaches the running inbox, so the next notification uses the new clip
    // without a restart.
    EXPECT_EQ(inbox->notifClip->name(), "Tone1");
    // An item without a clip is logged and otherwise ignored, so the stored name stays Tone1.
    page->OnSelectItem(go->transform()->Find("NoClip")->gameObject());
    EXPECT_TRUE(log.Contains("OnSelectItem - no notif sound exist"));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("InboxNotificationSound", ""), "Tone1");
}

TEST_F(InboxSettingsSearch, TheSearchPagesStatesFollowTheTextTheReplyAndItsEdits) {
    Welcomed();
    auto* parent = engine::GameObject::Create("Requests");
    // The parent is inactive while the page is put together, so the page first runs with its
    // panels, buttons, field and rows in place.
    parent->SetActive(false);
    auto* go = Under(parent, "SearchPage");
    auto* search = go->AddComponent<SearchPage>();
    search->requestsPage = Under(parent, "RequestsPanel");
    search->searchPage = Under(go, "Results");
    search->loadingBar = Under(go, "Loading");
    search->searchBtn = Under(go, "Search");
    search->resetBtn = Under(go, "Reset");
    auto* field = Under(go, "Field")->AddComponent<UIInputDynamic>();
    search->searchInput = field;
    // Three rows for a reply of two players, so the list is shorter than the rows made for it.
    for (int i = 0; i < 3; ++i) Under(search->searchPage.get(), "Row" + std::to_string(i))->AddComponent<SearchItem>();
    parent->SetActive(true);
    RunFrames(1, 0.0);

    // Blanks and line breaks only: as the reset button.
    field->SetText("  \n ");
    // The text is empty once trimmed, so no search starts: the flag stays false and the requests
    // remain on view.
    search->DoSearch();
    EXPECT_FALSE(search->search);
    EXPECT_TRUE(search->requestsPage->activeSelf());
    EXPECT_TRUE(search->searchBtn->activeSelf());

    // A reply: the results in place of the requests; the first row above the list is unbound.
    field->SetText("bo b");
    search->DoSearch();
    EXPECT_TRUE(search->loadingBar->activeSelf());
    EXPECT_TRUE(search->resetBtn->activeSelf());
    IMUserSearch bob, sister;
    bob.id = "bob";
    bob.name = "Bob";
    sister.id = "zoe_#$_com.tavrosk.helvane";
    sister.name = "Zoe";
    // The reply is handed to the page directly instead of being awaited from the server, so its
    // states can be checked straight away.
    search->OnUserSearchReply(std::vector<IMUserSearch>{bob, sister});
    EXPECT_FALSE(search->loadingBar->activeSelf());
    EXPECT_FALSE(search->requestsPage->activeSelf());
    EXPECT_TRUE(search->searchPage->activeSelf());
    // Ids are kept whole, including the part after the separator, because that part decides the
    // game icon below. An id without one, such as "bob", gets the icon "pm_zd2".
    EXPECT_EQ(search->myUsers, (std::vector<std::string>{"bob", "zoe_#$_com.tavrosk.helvane"}));
    EXPECT_EQ(SearchItem::GameIconOf(sister.id.value_or("")), "pm_hv");
    EXPECT_EQ(SearchItem::GameIconOf("bob"), "pm_zd2");

    // Editing after the search offers a new search and keeps the results.
    field->SetText("bob");
    // The page notices the edited text during a frame, so one has to run before the buttons are
    // checked.
    RunFrames(1, 0.0);
    EXPECT_FALSE(search->resetBtn->activeSelf());
    EXPECT_TRUE(search->searchBtn->activeSelf());
    EXPECT_TRUE(search->searchPage->activeSelf());

    // A failed search leaves only the reset button.
    search->DoSearch();
    // An empty optional means the search failed, which differs from an empty list. The requests do
    // not come back by themselves, and the reset button is the way out.
    search->OnUserSearchReply(std::nullopt);
    EXPECT_FALSE(search->loadingBar->activeSelf());
    EXPECT_FALSE(search->requestsPage->activeSelf());
    EXPECT_TRUE(search->resetBtn->activeSelf());
}

TEST_F(InboxSettingsSearch, MessagingAFoundPlayerWhoIsBlockedSendsNothing) {
    Welcomed();
    // Eve is in the friend list before her row is set up. The row holds only a search result, so
    // the block has to be found through the inbox's list by her id.
    Deliver(R"(IMResponeFriends:{"friends":[{"friendID":"eve","name":"Eve","status":7}]})");
    auto* row = engine::GameObject::Create("Row")->AddComponent<SearchItem>();
    auto eve = std::make_shared<FoundPlayer>();
    eve->user.id = "eve";
    eve->user.name = "Eve";
    row->Setup(eve, 0);
    row->OnMessage();
    // Gives a message frame time to go out, so that finding none afterwards means something.
    RunFrames(2, 0.0);
    ASSERT_TRUE(GuiManager::lastMsg);
    EXPECT_NE(GuiManager::lastMsg->name().find("Blocked"), std::string::npos) << GuiManager::lastMsg->name();
    EXPECT_TRUE(FramesOf("IMMessage").empty());
}

TEST_F(InboxSettingsSearch, AHeldPartnerPictureShowsWithoutARequest) {
    auto* go = engine::GameObject::Create("Header");
    auto* button = go->AddComponent<LoadUserProfile>();
    auto partner = std::make_shared<IMResponeFriend>();
    partner->friendID = "bob";
    // The partner already holds the large picture when Setup runs, so there is nothing to fetch
    // and the server must see no request of any kind.
    partner->bigImage = std::make_shared<engine::Texture2D>(4, 4);
    button->Setup(partner);
    RunFrames(2, 0.0);
    EXPECT_TRUE(http.Requests().empty());
}

} // namespace
