// The profile page's avatar upload as a player does it: the picture waits in the device's
// gallery; the page's upload button picks it, the dialog shows it, OK puts it on the page and
// sends it to the stand-in, and the next start's lookup of the player's avatar returns it.
#include <filesystem>
#include <optional>
#include <string>

#include "GarageStartFixture.h"
#include "engine/AtomicFile.h"
#include "engine/Application.h"
#include "engine/ImageCodec.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "platform/Gallery.h"
#include "platform/GalleryPicker.h"
#include "profile/AvatarManager.h"
#include "profile/LoadProfilePage.h"
#include "profile/ProfilePage.h"
#include "profile/UserInfo.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"

namespace {

constexpr Rgb kGalleryInk{20, 190, 170};

class GalleryAvatarPlaythrough : public GarageStartFixture {
protected:
    void TearDown() override {
        platform::GalleryPicker::ResetForTests();
        GarageStartFixture::TearDown();
    }
    // A wide teal picture in the device's gallery.
    static void PutPictureInTheGallery() {
        engine::Picture picture;
        picture.width = 300;
        picture.height = 200;
        picture.rgba.resize(static_cast<std::size_t>(picture.width * picture.height) * 4);
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            picture.rgba[i] = kGalleryInk.r;
            picture.rgba[i + 1] = kGalleryInk.g;
            picture.rgba[i + 2] = kGalleryInk.b;
            picture.rgba[i + 3] = 255;
        }
        const std::filesystem::path folder = std::filesystem::path(platform::Gallery::Folder()) / "Camera";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(engine::AtomicFile::Write((folder / "holiday.png").string(), engine::ImageCodec::EncodePNG(picture)));
    }
    // The open dialog that shows a picture, once shown.
    static Message* PictureDialog() {
        for (auto* m : engine::FindObjectsOfType<Message>())
            if (m->gameObject()->activeInHierarchy() && m->transform()->Find("image")) return m;
        return nullptr;
    }
    static int Teal(const engine::Picture& frame, engine::GameObject* widget) {
        return CountNear(frame, RectOf(widget), kGalleryInk, 40);
    }
};

TEST_F(GalleryAvatarPlaythrough, TheUploadButtonTakesTheGallerysPictureAndTheStandInReturnsIt) {
    PutPictureInTheGallery();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickObject("profileButton"));
    ASSERT_TRUE(StepUntil([] { return Live(ProfilePage::kScreen) != nullptr; }, 5.0));
    RunSeconds(1.0);
    auto* info = engine::FindObjectOfType<UserInfo>();
    ASSERT_TRUE(info && info->me && info->avatar);
    engine::GameObject* pageAvatar = info->avatar->gameObject();
    EXPECT_EQ(Teal(Frame(), pageAvatar), 0) << "the page starts with the default picture";

    ASSERT_TRUE(ClickObject("UploadAvatarButton"));
    Message* dialog = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (dialog = PictureDialog()) != nullptr; }, 5.0)) << "no dialog for the picked picture";
    RunSeconds(0.5);
    engine::Picture asked = Frame();
    KeepShot(asked, "GALLERY_SHOTS", "/tmp/gallery-dialog.png");
    engine::GameObject* shown = dialog->transform()->Find("image")->gameObject();
    EXPECT_GT(Teal(asked, shown), RectOf(shown).w * RectOf(shown).h / 2) << "the dialog shows the gallery's picture";
    // The copy the page took is the avatar's width.
    EXPECT_TRUE(log.Contains("image size: 300 x 200"));
    ASSERT_TRUE(info->imageToBeUploaded);
    EXPECT_EQ(info->imageToBeUploaded->width(), 256);

    ASSERT_FALSE(dialog->Buttons.empty());
    ClickOn(dialog->Buttons.front()->gameObject());
    ASSERT_TRUE(StepUntil([&] { return log.Contains("UploadImageCallBack : UploadSuccess"); }, 15.0))
        << "the upload did not come back";
    EXPECT_TRUE(DevserverRequested("post_avatar.jsp"));
    EXPECT_EQ(PictureDialog(), nullptr);
    RunSeconds(0.5);
    const engine::Picture page = Frame();
    KeepShot(page, "GALLERY_SHOTS", "/tmp/gallery-page.png");
    EXPECT_GT(Teal(page, pageAvatar), RectOf(pageAvatar).w * RectOf(pageAvatar).h / 2) << "the page shows the new avatar";

    // A new start knows only what the stand-in serves: its lookup returns the picture.
    AvatarManager::myAvatarLarge = nullptr;
    Restart();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0)) << ActiveScene();
    ASSERT_TRUE(StepUntil([] { return AvatarManager::myAvatarLarge != nullptr; }, 20.0));
    RunSeconds(1.5);
    auto* button = engine::FindObjectOfType<LoadProfilePage>();
    ASSERT_TRUE(button && button->AvatarImage);
    const PixelRect avatar = RectOf(button->AvatarImage->gameObject());
    ASSERT_GT(avatar.w, 0);
    const engine::Picture garage = Frame();
    KeepShot(garage, "GALLERY_SHOTS", "/tmp/gallery-garage.png");
    EXPECT_GT(CountNear(garage, avatar, kGalleryInk, 40), avatar.w * avatar.h / 2) << "the stand-in's copy of the picture";
}

} // namespace
