// The about page's buttons: the game's pages, the support mail and the review prompt.
#include <filesystem>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "menus/AboutPage.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/MailComposer.h"
#include "platform/StoreReview.h"
#include "platform/UrlOpener.h"
#include "support/EngineFixture.h"

namespace {

// Presses the page's buttons by sending their method names as messages. The address opener, the
// mail composer and the review prompt keep static state, so they are reset both before and after
// each test; otherwise one test's opened addresses or mail would show up in the next.
class AboutPageTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The tests look for lines the buttons log, so logging is on for each test and goes off
        // again in TearDown.
        Debug::Enable = true;
        platform::UrlOpener::Reset();
        platform::MailComposer::ResetForTests();
        platform::StoreReview::ResetForTests();
        page = engine::GameObject::Create("AboutPage")->AddComponent<AboutPage>();
    }
    void TearDown() override {
        platform::UrlOpener::Reset();
        platform::MailComposer::ResetForTests();
        platform::StoreReview::ResetForTests();
        // The mail test sets this static to "us"; it goes back to "eu", the value the mail test
        // expects when it starts.
        NetworkLobby::bestRegion = "eu";
        Debug::Enable = false;
        EngineFixture::TearDown();
    }
    AboutPage* page = nullptr;
};

TEST_F(AboutPageTest, EachLinkOpensItsAddress) {
    const std::vector<std::pair<const char*, std::string>> links = {
        {"DoFB", ConfigFile::FBUrl},           {"DoTwitter", ConfigFile::TwitterUrl}, {"DoYouTube", ConfigFile::YoutubeUrl},
        {"DoVine", ConfigFile::VineUrl},       {"DoWebsite", ConfigFile::TavroskUrl},
    };
    for (const auto& [method, url] : links) {
        page->gameObject()->SendMessage(method);
        // Asserted, not just expected, because back() on an empty list is undefined.
        ASSERT_FALSE(platform::UrlOpener::opened().empty()) << method;
        EXPECT_EQ(platform::UrlOpener::opened().back(), url) << method;
    }
    // Each address was just seen as the newest one, so equal totals rule out a message that opened
    // something extra.
    EXPECT_EQ(platform::UrlOpener::opened().size(), links.size());
    EXPECT_TRUE(log.Has("DoFB"));
    EXPECT_TRUE(log.Has("DoYouTube"));
}

TEST_F(AboutPageTest, TheSupportMailCarriesWhatSupportNeedsAndIsSavedByTime) {
    // Set before the mail is made, since the id goes into the first line of its body.
    ConfigFile::SetUserId("player-7");
    page->gameObject()->SendMessage("DoEmail");
    ASSERT_TRUE(platform::MailComposer::IsOpen());
    const auto& mail = platform::MailComposer::Last();
    EXPECT_EQ(mail.recipient, ConfigFile::SupportEmail);
    EXPECT_EQ(mail.subject, "I have an issue");
    EXPECT_FALSE(mail.html);
    EXPECT_EQ(mail.body, "ID : player-7\nGame : Brimhalt\nVersion : " + GameConfig::bundleVersion() +
                             "\nDevice Model : " + engine::SystemInfo::deviceModel() +
                             "\nDevice OS : " + engine::SystemInfo::operatingSystem() + "\nRegion : eu\n\n\n")
        << "before the regions are pinged the region is eu; the body ends with three line feeds";
    EXPECT_TRUE(log.Has(ConfigFile::SupportEmail + "\nI have an issue\n" + mail.body));

    platform::MailComposer::Send();
    EXPECT_FALSE(platform::MailComposer::IsOpen());
    // Kept as a copy, so it can be compared after the second mail has been opened and cancelled.
    const std::filesystem::path saved = platform::MailComposer::LastSavedPath();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.parent_path().filename(), "outbox");
    EXPECT_EQ(saved.filename().string().find("player"), std::string::npos) << "named from the time, not the text";
    std::string text;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(saved.string(), text));
    // Sending writes the mail to a file in the outbox folder, and the body must be found there
    // unchanged.
    EXPECT_NE(text.find(mail.body), std::string::npos);

    // The region is read when the mail is made, so the new value shows in the next one. Last()
    // still gives that mail after Cancel, while the saved path stays that of the first.
    NetworkLobby::bestRegion = "us";
    page->gameObject()->SendMessage("DoEmail");
    platform::MailComposer::Cancel();
    EXPECT_NE(platform::MailComposer::Last().body.find("\nRegion : us\n"), std::string::npos);
    EXPECT_EQ(platform::MailComposer::LastSavedPath(), saved.string()) << "a cancelled mail is not saved";
}

TEST_F(AboutPageTest, RateUsAsksWithItsTextsAndRateOpensTheStorePage) {
    page->gameObject()->SendMessage("DoRateUs");
    ASSERT_TRUE(platform::StoreReview::IsShown());
    EXPECT_EQ(platform::StoreReview::Title(), "Rate Us!");
    EXPECT_EQ(platform::StoreReview::Message(), "Do you like this game? Please rate us now!");
    EXPECT_TRUE(log.Has("DoRateUs"));
    // Later must open nothing, so the one address in the list at the end can only come from Rate
    // after the second prompt.
    platform::StoreReview::Later();
    EXPECT_TRUE(platform::UrlOpener::opened().empty());
    page->gameObject()->SendMessage("DoRateUs");
    platform::StoreReview::Rate();
    EXPECT_FALSE(platform::StoreReview::IsShown());
    EXPECT_EQ(platform::UrlOpener::opened(), std::vector<std::string>{ConfigFile::GooglePlayUrl});
}

} // namespace
