// The private-message dialog the chat opens for a stranger's message draws its add-friend tick
// box under the text field, and a click on it ticks it for the message to go out with.
#include <gtest/gtest.h>

#include <string>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

struct Language {
    LanguageCode code;
    const char* name;
};

class PrivateMessageDialogPlaythrough : public GarageStartFixture, public ::testing::WithParamInterface<Language> {
protected:
    // The language comes from the test parameter, so the whole dialog check runs once per entry in
    // the list at the end.
    void BeforeStart() override { Translations::SetCurrentLanguage(GetParam().code); }
};

bool Overlap(const PixelRect& a, const PixelRect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: with x 0,
    // w 10 against x 10, the test 10 < 10 fails.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

TEST_P(PrivateMessageDialogPlaythrough, TheAddFriendBoxIsDrawnAndTicksOnAClick) {
    engine::GameObject* sender = engine::GameObject::Create("PrivateMessageSender");
    engine::GameObject* dialog = GuiManager::ShowPrivateMessage(sender, "", "Rival", true);
    ASSERT_NE(dialog, nullptr);
    RunSeconds(0.5);
    auto* box = dialog->GetComponentInChildren<UICheckboxDynamic>(false);
    ASSERT_NE(box, nullptr);
    // The box must start unticked, or the check after the click could pass without the click doing
    // anything.
    EXPECT_FALSE(box->isChecked);
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", std::string("/tmp/private_message_") + GetParam().name + ".png");
    const PixelRect row = RectOf(box->gameObject());
    // This stops the test because an all-zero rectangle would pass the overlap checks below
    // without proving anything.
    ASSERT_GT(row.w, 0) << "the tick box is not on screen";
    EXPECT_GT(CountContrast(Frame(), RectOf(box->transform()->Find("Box")->gameObject())), 20) << "no box drawn";
    EXPECT_GT(CountContrast(Frame(), RectOf(box->transform()->Find("Label")->gameObject())), 20) << "no label drawn";
    for (const char* other : {"input", "button 0", "button 1"})
        EXPECT_FALSE(Overlap(row, RectOf(dialog->transform()->Find(other)->gameObject()))) << "the box covers " << other;

    ClickOn(box->gameObject());
    Step(2);
    EXPECT_TRUE(box->isChecked);
    EXPECT_TRUE(box->checkmark->gameObject()->activeInHierarchy());
    // The choice is stored as text, and the "false" default makes a key that was never written
    // fail here.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("add_friend_check", "false"), "true");
}

// The last argument names each case by its language, such as a test ending in "/ar"; googletest
// needs these names unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Languages, PrivateMessageDialogPlaythrough,
                         ::testing::Values(Language{LanguageCode::EN, "en"}, Language{LanguageCode::AR, "ar"},
                                           Language{LanguageCode::ES, "es"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });
