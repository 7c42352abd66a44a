// The profile screen's avatar panel: a gallery picture shrunk to the avatar width and
// confirmed before it is shown and uploaded; bad pictures stop without a dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "platform/GalleryPicker.h"
#include "profile/UserInfo.h"
#include "rankings/RankingsFixture.h"
#include "ui/GuiManager.h"
#include "support/LogCapture.h"
#include "support/WebPump.h"

namespace {

// Sets up a rankings screen with a live AvatarManager. The picker's answer and myAvatarLarge are
// static, so both are reset before and after each test; otherwise an avatar uploaded in one test
// would show up in the next.
class GalleryAvatarTest : public RankingsFixture {
protected:
    void SetUp() override {
        RankingsFixture::SetUp();
        platform::GalleryPicker::ResetForTests();
        AvatarManager::myAvatarLarge = nullptr;
        auto* service = engine::GameObject::Create("Avatars");
        service->SetActive(false);
        service->AddComponent<AvatarManager>();
        service->SetActive(true);
    }
    void TearDown() override {
        platform::GalleryPicker::ResetForTests();
        AvatarManager::myAvatarLarge = nullptr;
        RankingsFixture::TearDown();
    }
    // Writes a PNG of one flat value, four bytes to a pixel, and returns its path for the picker
    // to hand out. A failed write is reported with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::string Picture(const std::string& name, int w, int h) {
        engine::Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 180)};
        const auto bytes = engine::ImageCodec::EncodePNG(p);
        const std::string path = data->File(name);
        EXPECT_TRUE(engine::AtomicFile::Write(path, std::span<const std::uint8_t>(bytes)));
        return path;
    }
    // Builds the panel while its object is inactive, so that me and avatar are already set when it
    // becomes active and runs its first frame.
    UserInfo* Panel(bool me) {
        auto* go = engine::GameObject::Create("Avatar");
        go->SetActive(false);
        auto* info = go->AddComponent<UserInfo>();
        info->me = me;
        info->avatar = engine::GameObject::Create("avatar")->AddComponent<engine::UITexture>();
        go->SetActive(true);
        RunFrames(1);
        return info;
    }
    // An object waiting to be destroyed can still be listed, so a dialog that has just been closed
    // must not count as open.
    static bool DialogOpen(const std::string& name) {
        for (auto* go : engine::AllGameObjects(false))
            if (go->name() == "Messages/" + name && !go->destroyPending()) return true;
        return false;
    }
    bool Run(const std::function<bool()>& done) { return StepUntil(*clock, done, 3000, 0.1); }
};

TEST_F(GalleryAvatarTest, APickIsShrunkToTheAvatarWidthAndConfirmedBeforeItIsShownAndSent) {
    UserInfo* info = Panel(false);
    ASSERT_TRUE(info->avatar->material());
    EXPECT_EQ(info->avatar->material(), UserInfo::defaultAvatar) << "not the player's own: the default picture";

    // 1024 pixels become 256, a quarter, so the height goes from 768 to 192 and the proportions
    // are kept.
    platform::GalleryPicker::SetAnswer(Picture("first.png", 1024, 768));
    info->OnUploadImage();
    ASSERT_TRUE(info->imageToBeUploaded);
    EXPECT_EQ(info->imageToBeUploaded->width(), 256);
    EXPECT_EQ(info->imageToBeUploaded->height(), 192);
    EXPECT_TRUE(DialogOpen("UploadImage"));
    info->_DoUploadCancel();
    EXPECT_FALSE(info->imageToBeUploaded);

    http.On(Path("post_avatar.jsp"), LoopbackReply::Ok(R"({"error": ""})"));
    platform::GalleryPicker::SetAnswer(Picture("second.png", 512, 512));
    info->OnUploadImage();
    ASSERT_TRUE(info->imageToBeUploaded);
    // A second reference is kept because the panel drops imageToBeUploaded when the upload ends,
    // and the picture is compared again after that.
    const auto picked = info->imageToBeUploaded;
    GuiManager::ClearGui();
    info->_DoUploadOK();
    // Checked before any further frame runs, so the new picture cannot have waited for the
    // server's answer.
    EXPECT_EQ(info->avatar->material()->mainTexture(), picked) << "shown at once";
    ASSERT_TRUE(Run([&] { return !info->imageToBeUploaded; }));
    EXPECT_EQ(http.RequestsTo(Path("post_avatar.jsp")).size(), 1u) << "only the later picture is sent";
    EXPECT_EQ(AvatarManager::myAvatarLarge, picked);
}

TEST_F(GalleryAvatarTest, BadPicksStopWithoutADialogAndAFailedUploadSaysTheServerIsBusy) {
    UserInfo* info = Panel(true);
    DebugLogCapture log;
    platform::GalleryPicker::SetAnswer("");
    info->OnUploadImage();
    EXPECT_TRUE(log.Has("imagePath is null"));
    // Calls the load step directly, past the picker, with a path where no file exists.
    info->imageLoaded(data->File("nowhere.png"));   // no size to read: width 0
    EXPECT_FALSE(info->imageToBeUploaded);
    EXPECT_FALSE(DialogOpen("UploadImage"));

    http.On(Path("post_avatar.jsp"), LoopbackReply::Dropped());
    platform::GalleryPicker::SetAnswer(Picture("third.png", 300, 100));
    info->OnUploadImage();
    ASSERT_TRUE(info->imageToBeUploaded);
    GuiManager::ClearGui();   // the dialog's OK closes it
    info->_DoUploadOK();
    ASSERT_TRUE(Run([] { return DialogOpen("ServerNotRespondingTryLater"); }));
    // A failed upload also lets go of the picture, so the panel is ready for another pick.
    EXPECT_FALSE(info->imageToBeUploaded);
    EXPECT_TRUE(log.Contains("UploadImageCallBack : UploadFailed"));
}

} // namespace
