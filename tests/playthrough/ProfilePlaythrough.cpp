// The player's profile from the garage: the name label, the profile button and its page with
// the name and e-mail editors, the language button, the reward page, the scrolling
// statistics, and the avatar the stand-in serves for the player after a restart.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "garage/GarageName.h"
#include "menus/SelectLanguageGui.h"
#include "profile/AvatarManager.h"
#include "profile/GameData.h"
#include "profile/LoadProfilePage.h"
#include "profile/ProfilePage.h"
#include "profile/ReturnRewardPages.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageInput.h"

namespace {

using engine::KeyCode;

constexpr Rgb kAvatarInk{230, 40, 200};

class ProfilePlaythrough : public GarageStartFixture {
protected:
    static engine::GameObject* Page() { return Live(ProfilePage::kScreen); }
    // The open dialog with a text input, once shown.
    Message* InputDialog() {
        Message* found = nullptr;
        EXPECT_TRUE(StepUntil([&] {
            for (auto* m : engine::FindObjectsOfType<Message>())
                if (!m->Inputs.empty() && m->gameObject()->activeInHierarchy()) found = m;
            return found != nullptr;
        }, 5.0));
        RunSeconds(0.4);
        return found;
    }
    // Replaces the dialog's text by typing (after a click into its input) and presses OK.
    void TypeAndConfirm(Message* dialog, const std::string& text) {
        ASSERT_NE(dialog, nullptr);
        ClickOn(dialog->Inputs.front()->gameObject());
        Type(std::string(dialog->Inputs.front()->Text().size(), '\b') + text);
        Step(2);
        EXPECT_EQ(dialog->Inputs.front()->Text(), text);
        ASSERT_FALSE(dialog->Buttons.empty());
        ClickOn(dialog->Buttons.front()->gameObject());
        RunSeconds(0.3);
    }
    static bool DialogShown(const std::string& part) {
        for (auto* m : engine::FindObjectsOfType<Message>())
            if (m->gameObject()->name().find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ProfilePlaythrough, ThePageOpensFromTheGarageAndItsEditorsAndButtonsWork) {
    ASSERT_TRUE(AvatarManager::Instance) << "the run-long avatar service";
    // The name label shows the profile's name.
    const std::string name = PlayerPrefsWrapper::GetString("playerName", "");
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(StepUntil([&] { return LabelText("GarageName") == name; }, 8.0)) << LabelText("GarageName");
    EXPECT_TRUE(RectHasInk(Frame(), RectOf(Live("GarageName")), kTextInk));

    ASSERT_TRUE(ClickObject("profileButton"));
    ASSERT_TRUE(StepUntil([] { return Page() != nullptr; }, 5.0));
    ASSERT_TRUE(StepUntil([&] { return DevserverRequested("PostGameData"); }, 10.0)) << "the visit is uploaded";
    RunSeconds(1.0);
    const engine::Picture page = Frame();
    KeepShot(page, "PROFILE_SHOTS", "/tmp/prof_shot/p_page.png");
    ExpectGolden(page, "tests/playthrough/golden/profile_page.png", 24, 0.02);
    EXPECT_EQ(LabelText("PlayerName"), name);
    EXPECT_EQ(LabelText("GoldMedalLabel"), std::to_string(GameData::Current()->gold_medals)) << "the stand-in's medals";
    EXPECT_TRUE(RectHasInk(page, RectOf(Live("PlayerName")), kTextInk));
    EXPECT_TRUE(RectHasInk(page, RectOf(Live("profile_GamesWonValue")), kTextInk));

    // The statistics list scrolls by itself once filled.
    const PixelRect stats = RectOf(Live("StatisticsPanel"));
    RunSeconds(2.0);
    const engine::Picture before = Frame();
    RunSeconds(1.0);
    EXPECT_GT(CountChanged(before, Frame(), 2, 60), 20) << "the rows moved";
    EXPECT_GT(CountContrast(before, stats), 200);

    // The name editor: the new name is posted, confirmed, and the garage label has it.
    ASSERT_TRUE(ClickObject("EditNameButton"));
    TypeAndConfirm(InputDialog(), "Drifter");
    ASSERT_TRUE(StepUntil([&] { return DevserverRequested("update_name.jsp") && DialogShown("NameSuccessfullyUpdated"); }, 10.0));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName", ""), "Drifter");
    EXPECT_EQ(LabelText("PlayerName"), "Drifter");
    RunSeconds(0.5);
    KeepShot(Frame(), "PROFILE_SHOTS", "/tmp/prof_shot/p_after_name.png");
    for (auto* m : engine::FindObjectsOfType<Message>())
        if (m->gameObject()->name().find("NameSuccessfullyUpdated") != std::string::npos && !m->Buttons.empty())
            ClickOn(m->Buttons.front()->gameObject());
    ASSERT_TRUE(StepUntil([] { return !DialogShown("NameSuccessfullyUpdated"); }, 3.0));

    // The e-mail editor refuses an address without a dotted domain and comes back with it.
    ASSERT_TRUE(ClickObject("EditEmailButton"));
    TypeAndConfirm(InputDialog(), "a@b");
    RunSeconds(1.2);
    Message* again = InputDialog();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Inputs.front()->Text(), "a@b");
    TypeAndConfirm(again, "a@b.io");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerEmail", ""), "a@b.io");
    ASSERT_TRUE(StepUntil([] { return LabelText("PlayerEmail") == "a@b.io"; }, 2.0)) << LabelText("PlayerEmail");
    // Reopened, Escape closes the editor and leaves the page.
    ASSERT_TRUE(ClickObject("EditEmailButton"));
    ASSERT_NE(InputDialog(), nullptr);
    Press(KeyCode::Escape);
    RunSeconds(0.5);
    EXPECT_FALSE(DialogShown("EditEmail")) << "the editor is part of the page's screens";
    EXPECT_FALSE(DialogShown("EditPlayerName")) << "an answered editor is not made again";
    ASSERT_NE(Page(), nullptr);

    // The flag button opens the language chooser over the page; Escape closes it.

    ASSERT_TRUE(ClickObject("ProfileFlagButton"));
    RunSeconds(0.5);
    KeepShot(Frame(), "PROFILE_SHOTS", "/tmp/prof_shot/p_flag.png");
    ASSERT_TRUE(StepUntil([] { return SelectLanguageGui::Instance && SelectLanguageGui::Instance->gameObject()->activeInHierarchy(); }, 5.0));
    RunSeconds(0.5);
    EXPECT_TRUE(RectHasInk(Frame(), RectOf(SelectLanguageGui::Instance->transform()->Find("Title")->gameObject()), kTextInk)) << "the chooser is drawn over the page";
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !SelectLanguageGui::Instance; }, 3.0));
    ASSERT_NE(Page(), nullptr);

    // The close button returns to the garage, whose label has the new name.
    ASSERT_TRUE(ClickObject("ProfileCloseButton"));
    ASSERT_TRUE(StepUntil([] { return Page() == nullptr && Shown("profileButton"); }, 5.0));
    RunSeconds(1.0);
    EXPECT_EQ(LabelText("GarageName"), "Drifter");
    EXPECT_TRUE(RectHasInk(Frame(), RectOf(Live("GarageName")), kTextInk));

    // Opened again, the monthly reward button opens the return-reward page over it; that
    // page's close goes back to the garage.
    ASSERT_TRUE(ClickObject("profileButton"));
    ASSERT_TRUE(StepUntil([] { return Page() != nullptr; }, 5.0));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("MonthlyRewardButton"));
    GetMonthlyReturnCars* cars = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (cars = engine::FindObjectOfType<GetMonthlyReturnCars>()) != nullptr; }, 5.0));
    RunSeconds(0.5);
    EXPECT_GT(CountContrast(Frame(), RectOf(cars->gameObject()->transform()->Find("Title")->gameObject())), 50) << "drawn over the page";
    RunSeconds(1.0);
    KeepShot(Frame(), "PROFILE_SHOTS", "/tmp/prof_shot/p_monthly.png");
    // Between the subtitle and "Close": the listed rewards, or a note that none is listed.
    int filled = 0;
    for (const char* part : {"reward 1", "reward 2", "reward 3", "NoRewards"})
        if (engine::Transform* t = cars->transform()->Find(part); t && t->gameObject()->activeInHierarchy())
            filled += CountContrast(Frame(), RectOf(t->gameObject()));
    EXPECT_GT(filled, 50) << "the popup is empty between its subtitle and Close";
    ASSERT_TRUE(ClickObject("ReturnCarsOkButton"));
    ASSERT_TRUE(StepUntil([] { return Page() == nullptr && Shown("profileButton"); }, 5.0));

    // A picture posted for this player (as the gallery will) is the button's avatar after a restart.
    auto picture = std::make_shared<engine::Texture2D>(64, 64);
    picture->SetPixels(std::vector<engine::Color>(64 * 64, engine::Color(0.9f, 0.15f, 0.8f, 1.0f)));
    std::optional<AvatarManager::CallBacks> posted;
    AvatarManager::UploadImage(picture, [&](AvatarManager::CallBacks r) { posted = r; });
    ASSERT_TRUE(StepUntil([&] { return posted.has_value(); }, 10.0));
    ASSERT_EQ(*posted, AvatarManager::CallBacks::UploadSuccess);
    AvatarManager::myAvatarLarge = nullptr;   // a new run knows only what the stand-in serves
    Restart();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0)) << ActiveScene();
    // The own lookup downloads the stand-in's picture at the large size.
    ASSERT_TRUE(StepUntil([] { return AvatarManager::myAvatarLarge && AvatarManager::myAvatarLarge->width() == 128; }, 20.0));
    RunSeconds(1.5);
    auto* button = engine::FindObjectOfType<LoadProfilePage>();
    ASSERT_TRUE(button && button->AvatarImage);
    const PixelRect avatar = RectOf(button->AvatarImage->gameObject());
    ASSERT_GT(avatar.w, 0);
    KeepShot(Frame(), "PROFILE_SHOTS", "/tmp/prof_shot/p_avatar.png");
    EXPECT_GT(CountNear(Frame(), avatar, kAvatarInk, 40), avatar.w * avatar.h / 2) << "the stand-in's picture";
}

} // namespace
