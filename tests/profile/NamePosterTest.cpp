// The name post to "update_name.jsp" and what the player is told after an edit.
#include "ProfileEngineFixture.h"
#include "content/DialogTemplates.h"
#include "engine/SceneManager.h"
#include "engine/ui/UILabel.h"
#include "profile/NamePoster.h"

namespace {

// The two static calls work through a holder object that stays until the reply has been handled.
// The tests wait for it to go and then read GuiManager's last message and last label, which is
// where the player is told the outcome.
class NamePosterTest : public ProfileEngineFixture {
protected:
    // The templates and the scene with the GUI manager must be in place before a post, since its
    // outcome may open a dialog. The stored name is padded on purpose, to show the trimming.
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        content::RegisterDialogTemplates();
        engine::SceneRegistry::Add("NamePosterScene", [] { content::BuildSceneGuiManager(); });
        engine::SceneManager::LoadScene("NamePosterScene");
        engine::SceneManager::ProcessPendingLoads();
        PlayerPrefsWrapper::SetString("playerName", "  Speedy  ");
    }
    std::string Path() const { return ServerPath("update_name.jsp"); }
    // The holder must exist right after the call. Without that check the wait for its removal
    // would pass even if nothing had been started.
    void Post(bool afterEdit, const char* holder) {
        if (afterEdit) NamePoster::UpdateNameAfterPurchase();
        else NamePoster::UpdateName();
        EXPECT_TRUE(Exists(holder));
        EXPECT_TRUE(Until([&] { return !Exists(holder); }));
    }
    static std::string Banner() {
        if (!GuiManager::lastLabel) return "";
        auto* label = GuiManager::lastLabel->GetComponent<engine::UILabel>();
        return label ? label->text() : "";
    }
    static bool NameUpdatedShown() {
        return GuiManager::lastMsg && GuiManager::lastMsg->name().find("NameSuccessfullyUpdated") != std::string::npos;
    }
};

TEST_F(NamePosterTest, TheTrimmedNameGoesWithTheIdBundleAndTokenInOrder) {
    server.On(Path(), LoopbackReply::Ok(R"({"Error":""})"));
    Post(false, "NamePoster");
    ASSERT_EQ(server.Count(Path()), 1);
    const auto request = server.RequestsTo(Path()).at(0);
    std::vector<std::string> names;
    for (const auto& [name, value] : request.fields) names.push_back(name);
    // Comparing the whole list fixes the order of the fields and rules out extra ones.
    EXPECT_EQ(names, (std::vector<std::string>{"userID", "bundle", "name", "token"}));
    EXPECT_EQ(request.Field("userID"), userId);
    EXPECT_EQ(request.Field("name"), "Speedy");
    EXPECT_EQ(request.Field("token"), kToken);
    EXPECT_EQ(log.CountContaining("Update name to Speedy of user " + userId), 1u);
    EXPECT_EQ(log.CountContaining("Name is not purshased"), 1u);
    EXPECT_FALSE(NameUpdatedShown());
    EXPECT_EQ(log.CountContaining(kToken), 0u);
}

TEST_F(NamePosterTest, TheDefaultNameOrNoNameIsNotPostedAndLeavesNoHolder) {
    // Spaces are trimmed and case is ignored before the comparison, so "  Player  " counts as the
    // default name. Four names give the four log lines counted below.
    for (const char* name : {"  Player  ", "PLAYER", "", "   "}) {
        SCOPED_TRACE(name);
        PlayerPrefsWrapper::SetString("playerName", name);
        NamePoster::UpdateName();
        Frames(1);
        EXPECT_FALSE(Exists("NamePoster"));
    }
    EXPECT_EQ(log.CountContaining("update name is closed"), 4u);
    EXPECT_EQ(server.Count(), 0);
}

TEST_F(NamePosterTest, AfterAnEditTheOutcomeIsShownAndOnlyAGoodReplyOpensTheDialog) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool dialog;
        // "*" accepts any text that is not empty, for the case whose wording comes from the
        // transport.
        std::string banner;   // "" when none
    };
    // Success takes a good status and a readable reply with an empty Error; further fields do no
    // harm. An Error text is shown as it came, an unreadable or empty body gives a fixed sentence,
    // and status 500 fails even though its body reports no error.
    const Case cases[] = {
        {"accepted", LoopbackReply::Ok(R"({"Error":"","other":1})"), true, ""},
        {"server error", LoopbackReply::Ok(R"({"Error":"name taken"})"), false, "name taken"},
        {"garbage", LoopbackReply::Ok("<html>oops"), false, "The name could not be updated"},
        {"empty body", LoopbackReply::Ok(""), false, "The name could not be updated"},
        {"status 500", LoopbackReply::Status(500, R"({"Error":""})"), false, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last message and label are static. Left in place, they would be read as the outcome
        // of the next case, and the frame lets their removal take effect.
        GuiManager::ClearGui();
        GuiManager::DestroyLastMessage();
        GuiManager::DestroyLastLabel();
        Frames(1);
        server.On(Path(), c.reply);
        Post(true, "UpdateNameAfterPurchase");
        EXPECT_EQ(NameUpdatedShown(), c.dialog);
        if (c.banner == "*") EXPECT_FALSE(Banner().empty());
        else EXPECT_EQ(Banner(), c.banner);
        // Trimming applies to the posted copy alone, so the stored name keeps its spaces whatever
        // the outcome.
        EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName"), "  Speedy  ");
    }
    EXPECT_EQ(log.CountContaining(kToken), 0u);
}

} // namespace
