// The share button's invitation link: the built-in page unless the server sent "ShareURL", one
// link id per button kept across clicks, and each answer logged (the stand-in's count of the
// recorded share is checked by the garage's player test).
#include <set>
#include <string>

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "platform/ShareSheet.h"
#include "profile/ProfileEngineFixture.h"
#include "social/ShareButton.h"

namespace {

class ShareButtonTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        platform::ShareSheet::ResetForTests();
        ShareButton::url.clear();
    }
    void TearDown() override {
        ShareButton::url.clear();
        platform::ShareSheet::ResetForTests();
        ProfileEngineFixture::TearDown();
    }
    static ShareButton* Button() { return engine::GameObject::Create("Share")->AddComponent<ShareButton>(); }
};

TEST_F(ShareButtonTest, TheLinkIsTheBuiltInPageOrTheServersAndEachButtonKeepsOneId) {
    ShareButton* button = Button();
    button->OnClick();
    const std::string first = platform::ShareSheet::Current().url;
    EXPECT_EQ(first, ConfigFile::InAppVerificationServer() + "brimhaltinvitation.php?linkId=" + button->guid);
    EXPECT_EQ(button->guid.size(), 36u);
    EXPECT_EQ(button->guid.find_first_of("ABCDEF"), std::string::npos);
    platform::ShareSheet::Choose("Cancel");
    button->OnClick();
    EXPECT_EQ(platform::ShareSheet::Current().url, first) << "the same id on the second click";
    platform::ShareSheet::Choose("Cancel");

    ShareButton::url = "https://share.example/i?l=";
    ShareButton* other = Button();
    other->OnClick();
    EXPECT_EQ(platform::ShareSheet::Current().url, "https://share.example/i?l=" + other->guid);
    EXPECT_NE(other->guid, button->guid);
}

TEST_F(ShareButtonTest, EachAnswerOfTheSheetIsLoggedWithItsApp) {
    Button()->OnClick();
    platform::ShareSheet::Choose("Mail");
    Frames(2);
    Button()->OnClick();
    platform::ShareSheet::Choose("Cancel");
    Frames(2);
    EXPECT_EQ(log.CountContaining("Share result: Shared, selected app: Mail"), 1u);
    EXPECT_EQ(log.CountContaining("Share result: NotShared, selected app: "), 1u);
}

} // namespace
