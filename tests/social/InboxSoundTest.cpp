// The notification sound chosen in the inbox settings, else the scene's default.
#include "social/InboxFixture.h"

#include "engine/Resources.h"

TEST_F(InboxFixture, TheChosenSoundIsLoadedByNameElseTheDefaultIsKept) {
    auto chime = engine::AudioClip::Create("Chime", 100, 1, 22050);
    auto fallback = engine::AudioClip::Create("Default", 100, 1, 22050);
    engine::Resources::RegisterAsset("InboxSounds/Chime", [chime] { return chime; });
    // A stored name is looked up under "InboxSounds/". "Chime" gives the registered clip, while a
    // name that cannot be loaded leaves null and not the default.
    struct Case {
        const char* chosen;
        std::shared_ptr<engine::AudioClip> expected;
    } cases[] = {{"", fallback}, {"Chime", chime}, {"NoSuchSound", nullptr}};
    for (const auto& c : cases) {
        PlayerPrefsWrapper::SetString("InboxNotificationSound", c.chosen);
        Create();
        // Set before the first frame, in which the clip is chosen.
        inbox->defaultClip = fallback;
        RunFrames(1, 0.0);
        EXPECT_EQ(inbox->notifClip, c.expected) << c.chosen;
        engine::DestroyImmediate(inbox->gameObject());
        inbox = nullptr;
    }
    // The asset registry outlives the test, so its loader is withdrawn.
    engine::Resources::RegisterAsset("InboxSounds/Chime", nullptr);
}
