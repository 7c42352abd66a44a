/*
 * Runs the quality service against a loopback server and checks the device form it posts, the
 * score and engine level it derives from the reply, and what follows a failed or unreadable one. A
 * test sets the canned answer, creates the service and runs a frame to send the request. It then
 * waits for the server to count the request before it waits for the reply to take effect. Scores
 * and preferences are static and outlive the component, so tests that loop over cases reset what
 * the previous round left. The last test covers the shader warm-up objects, which need no server.
 */
#include <string>

#include "StartupFixture.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "startup/PreloadShaderObj.h"
#include "startup/PreloadShaders.h"
#include "startup/QualityManagerDB.h"

namespace {

class QualityManagerTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // The platform must be Android for the model and screen width to matter: on Linux the
        // tests below expect 100 for both.
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::SystemInfo::SetDeviceModel("Acme Phone 7");
        engine::Screen::SetSize(1280, 720);
    }
    // A quality service after its reply (or its first frame when there is none to wait for).
    QualityManager* Start(bool waitForReply = true) {
        auto* quality = Make<QualityManager>("QualityManager");
        Frame();
        if (waitForReply) {
            // The server's count shows only that the request arrived. The client must also have no
            // request pending, and one more frame lets the waiting routine act on the reply.
            EXPECT_TRUE(server.WaitForCount(kDevicePath, 1));
            EXPECT_TRUE(Until([] { return engine::WebRequest::pendingCount() == 0; }));
            Frame();
        }
        return quality;
    }
    // Replaces the canned answer for later requests, so a test can fail an attempt first and let
    // the next one succeed.
    void Answer(const std::string& reply) { server.On(kDevicePath, LoopbackReply::Ok(reply)); }
};

TEST_F(QualityManagerTest, TheRequestCarriesTheTenDeviceFieldsInOrder) {
    // The device values have to be in place before Start, whose first frame sends the form.
    engine::SystemInfo::SetDeviceType(engine::DeviceType::Handheld);
    engine::SystemInfo::SetSystemMemorySize(3072);
    engine::SystemInfo::SetGraphicsMemorySize(512);
    engine::SystemInfo::SetGraphicsShaderLevel(45);
    engine::SystemInfo::SetMaxTextureSize(4096);
    engine::SystemInfo::SetGraphicsDeviceVersion("OpenGL ES 3.2");
    ConfigFile::SetUserId("player-7");
    Start();
    const auto posted = server.RequestsTo(kDevicePath).at(0);
    // Comparing a vector of pairs fixes the order and number of the fields as well as their
    // values; numbers travel as decimal text.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"deviceModel", "Acme Phone 7"}, {"deviceType", "Handheld"},      {"bundle", "com.tavrosk.brimhalt"},
        {"version", "2"},                {"userID", "player-7"},          {"systemMemorySize", "3072"},
        {"graphicsMemorySize", "512"},   {"graphicsShaderLevel", "45"},   {"maxTextureSize", "4096"},
        {"graphicsDeviceVersion", "OpenGL ES 3.2"}};
    EXPECT_EQ(posted.fields, expected);
}

TEST_F(QualityManagerTest, TheFirstReplySetsTheDeviceFromTheServersMaximum) {
    // The maximum is taken over as the score except for 50, which becomes 30. The level shows this
    // too: LevelFor(50) would be 1, but the expected level is 0, the one for 30.
    struct Case {
        int maximum;
        int quality;
        int level;
    } cases[] = {{100, 100, 2}, {50, 30, 0}, {150, 150, 3}, {30, 30, 0}};
    for (const Case& c : cases) {
        // Without these deletions the score of the round before would count as a stored choice.
        // The 30 left by the second case would stay 30 under the third case's maximum of 150,
        // since a stored score below the maximum is kept.
        EncryptedPlayerPrefs::DeleteKey("DeviceQuality");
        EncryptedPlayerPrefs::DeleteKey("MaxDeviceQuality");
        QualityManager::ResetForTests();
        // Dropped so that the flag checked at the end of the round was set by this round's reply.
        engine::PlayerPrefs::DeleteKey("QualityManager");
        Answer(DeviceReply(c.maximum));
        auto* quality = Make<QualityManager>("QualityManager");
        EXPECT_EQ(QualityManager::DeviceQuality(), 0) << "a model not in the table scores 0 until the reply";
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
        // The server goes on counting through the rounds, so the wait is for one more than before
        // and not for a fixed number.
        const int before = server.Count(kDevicePath);
        Frame();
        ASSERT_TRUE(server.WaitForCount(kDevicePath, before + 1));
        ASSERT_TRUE(Until([&] { return quality->replyApplied(); }));
        EXPECT_EQ(QualityManager::DeviceQuality(), c.quality) << c.maximum;
        EXPECT_EQ(EncryptedPlayerPrefs::GetInt("DeviceQuality", -1), c.quality) << c.maximum;
        EXPECT_EQ(EncryptedPlayerPrefs::GetInt("MaxDeviceQuality", -1), c.maximum);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level) << c.maximum;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("QualityManager", 0), 1);
        EXPECT_TRUE(log.Has("Got QualityManager"));
        // The service is destroyed at once so that the next round has a single one running.
        engine::DestroyImmediate(quality->gameObject());
    }
}

TEST_F(QualityManagerTest, AStoredChoiceAboveANewMaximumIsLoweredOneBelowStays) {
    // The stored score is limited to the new maximum: 150 under 100 becomes 100, while 50 is not
    // raised to it.
    struct Case {
        int stored;
        int maximum;
        int quality;
    } cases[] = {{150, 100, 100}, {50, 100, 50}, {100, 100, 100}};
    for (const Case& c : cases) {
        QualityManager::ResetForTests();
        EncryptedPlayerPrefs::SetInt("DeviceQuality", c.stored);
        Answer(DeviceReply(c.maximum));
        auto* quality = Make<QualityManager>("QualityManager");
        const int before = server.Count(kDevicePath);
        Frame();
        ASSERT_TRUE(server.WaitForCount(kDevicePath, before + 1));
        ASSERT_TRUE(Until([&] { return quality->replyApplied(); }));
        EXPECT_EQ(EncryptedPlayerPrefs::GetInt("DeviceQuality", -1), c.quality) << c.stored;
        EXPECT_EQ(QualityManager::DeviceQuality(), c.quality) << c.stored;
        engine::DestroyImmediate(quality->gameObject());
    }
}

TEST_F(QualityManagerTest, TheReplySaysWhetherOnlinePlayIsAllowed) {
    Answer(DeviceReply(100, 0));
    Start();
    EXPECT_FALSE(QualityManager::AllowMultiplayer());
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("AllowMultiplayer", -1), 0);
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("MultiplayerMessage"), "not on this device");
    EXPECT_TRUE(log.Has("Set AllowMultiplayer to False"));
}

TEST_F(QualityManagerTest, AnErrorReplyOnlyAppliesTheMobileDefaults) {
    // The reply carries a maximum of 150 along with its error. The error wins, so neither the
    // maximum nor the flag is stored.
    Answer(DeviceReply(150, -1, "unknown device"));
    // Starts as "true" so that the "false" read later must come from the mobile defaults.
    PlayerPrefsWrapper::SetString("MotionBlur", "true");
    auto* quality = Start();
    EXPECT_TRUE(log.Contains("unknown device"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("QualityManager"));
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey("MaxDeviceQuality"));
    EXPECT_FALSE(quality->replyApplied());
    EXPECT_EQ(PlayerPrefsWrapper::GetString("MotionBlur"), "false") << "motion blur only above 100";

    // Once the player chose mobile settings, they stay.
    engine::DestroyImmediate(quality->gameObject());
    PlayerPrefsWrapper::SetInt("MobileSettingApply", 1);
    PlayerPrefsWrapper::SetString("MotionBlur", "true");
    Start();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("MotionBlur"), "true");
}

TEST_F(QualityManagerTest, TransportFailuresRetryEveryFiveSeconds) {
    server.On(kDevicePath, LoopbackReply::Status(500));
    Start();
    // The retry comes five seconds after the failure: at 4.9 seconds there is still one request,
    // at 5.1 there are two.
    Play(4.9);
    EXPECT_EQ(server.Count(kDevicePath), 1);
    Play(0.2);
    ASSERT_TRUE(server.WaitForCount(kDevicePath, 2));
    // The second request has already been counted under the old answer, so the good reply goes to
    // the third.
    Answer(DeviceReply(100));
    Play(5.1);
    ASSERT_TRUE(server.WaitForCount(kDevicePath, 3));
    ASSERT_TRUE(Until([] { return engine::PlayerPrefs::GetInt("QualityManager", 0) == 1; }));
}

TEST_F(QualityManagerTest, AnUnreadableReplyEndsTheFetchUntilTheAlertIsAnswered) {
    // These arrive with a good status but cannot be used: text that is not JSON, an object with
    // nothing but an empty Error, and null Details. They are logged as exceptions, unlike a
    // transport failure.
    for (const char* reply : {"<html>", R"({"Error": ""})", R"({"Details": null})"}) {
        log.Clear();
        Answer(reply);
        const int before = server.Count(kDevicePath);
        auto* quality = Make<QualityManager>("QualityManager");
        Frame();
        ASSERT_TRUE(server.WaitForCount(kDevicePath, before + 1));
        // Twenty seconds would hold four retries at the five-second interval, so an unchanged
        // count shows that none is scheduled.
        Play(20);
        EXPECT_EQ(server.Count(kDevicePath), before + 1) << reply << ": no retry of its own";
        EXPECT_GT(log.Count(engine::LogType::Exception), 0) << reply;
        EXPECT_FALSE(quality->replyApplied());
        engine::DestroyImmediate(quality->gameObject());
    }

    // On a first start the alert's answer is the retry.
    server.On(kConfigPath, LoopbackReply::Ok(ConfigReply({})));
    Answer("<html>");
    const int before = server.Count(kDevicePath);
    auto* quality = Make<QualityManager>("QualityManager");
    StartChecker();
    ASSERT_TRUE(server.WaitForCount(kDevicePath, before + 1));
    // The fetch has ended by now, and the alert holds back the garage until it is answered.
    Play(11.1);
    ASSERT_TRUE(platform::NativeAlert::IsShown());
    EXPECT_FALSE(GarageRequested());
    // The good answer must be in place before the button is pressed, because the press sends the
    // new request.
    Answer(DeviceReply(100));
    platform::NativeAlert::PressButton();
    ASSERT_TRUE(server.WaitForCount(kDevicePath, before + 2));
    EXPECT_GE(SecondsUntil([&] { return quality->replyApplied(); }, 5.0), 0.0);
    EXPECT_GE(SecondsUntil([&] { return GarageRequested(); }, 5.0), 0.0);
}

TEST_F(QualityManagerTest, WithoutTheServerMaximumNothingIsRequested) {
    auto* quality = Make<QualityManager>("QualityManager");
    // Has to be cleared before the first frame, which would otherwise send the request.
    quality->FetchValueFromServer = false;
    Frame();
    // Six seconds is longer than the retry interval, so a delayed request would show up too.
    Play(6);
    EXPECT_EQ(server.Count(kDevicePath), 0);
    // An explicit restart must respect the setting as well.
    quality->RestartDownloadIfEnded();
    Play(1);
    EXPECT_EQ(server.Count(kDevicePath), 0);
}

TEST_F(QualityManagerTest, ScreenWidthScoresAndLevelOfDetailBias) {
    // Both limits belong to the middle step: 639 scores 5, 640 and 1024 score 40, and 1025 scores
    // 60. The bias changes only at the upper limit, from 0.7 to 0.8.
    struct Case {
        int width;
        int score;
        float bias;
    } cases[] = {{639, 5, 0.7f}, {640, 40, 0.7f}, {1024, 40, 0.7f}, {1025, 60, 0.8f}};
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, 480);
        QualityManager::ResetForTests();
        EXPECT_EQ(QualityManager::ScreenReselutionQuality(), c.score) << c.width;
        // The bias is not set by reading the score; saving the quality applies it.
        QualityManager::SaveQuality();
        EXPECT_FLOAT_EQ(engine::QualitySettings::lodBias, c.bias) << c.width;
    }
}

TEST_F(QualityManagerTest, ModelScoresPerPlatform) {
    // The platform is part of the answer: "MotorolaXOOM" scores 30 on Android, 50 on the iPhone
    // and 100 on Linux. Case counts in the name, as "HTC HTC One X" gives 80 and its lower-case
    // spelling 100.
    struct Case {
        engine::RuntimePlatform platform;
        const char* model;
        int score;
    } cases[] = {
        {engine::RuntimePlatform::Android, "MotorolaXOOM", 30},
        {engine::RuntimePlatform::Android, "SamsungGalaxy S II", 40},
        {engine::RuntimePlatform::Android, "samsung GT-N8013", 60},
        {engine::RuntimePlatform::Android, "HTC HTC One X", 80},
        {engine::RuntimePlatform::Android, "htc htc one x", 100},
        {engine::RuntimePlatform::IPhonePlayer, "MotorolaXOOM", 50},
        {engine::RuntimePlatform::LinuxPlayer, "MotorolaXOOM", 100},
    };
    for (const Case& c : cases) {
        engine::Application::SetPlatform(c.platform);
        engine::SystemInfo::SetDeviceModel(c.model);
        // Reset after the platform and model change, so a score from the case before cannot answer
        // for this one.
        QualityManager::ResetForTests();
        EXPECT_EQ(QualityManager::CPUQuality(), c.score) << c.model;
        EXPECT_EQ(QualityManager::GPUQuality(), c.score) << c.model;
    }
    engine::Screen::SetSize(320, 200);
    QualityManager::ResetForTests();
    EXPECT_EQ(QualityManager::ScreenReselutionQuality(), 100) << "off Android the screen always scores 100";
    // This table is separate from the per-platform scores: the same "MotorolaXOOM" that scores 30
    // above is unknown here and gives 0.
    QualityManagerDB db;
    EXPECT_EQ(db.GetDeviceQuality("Intel(R) Core(TM) i7-3960X CPU @ 3.30GHz (16301 MB)"), 100);
    EXPECT_EQ(db.GetDeviceQuality("MotorolaXOOM"), 0);
}

TEST_F(QualityManagerTest, ScoresMapToEngineLevels) {
    // Pairs sit on both sides of each limit. The upper end belongs to the lower level, so 30 is
    // still level 0 and 31 is level 1.
    const std::pair<int, int> cases[] = {{0, 0}, {30, 0}, {31, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}, {150, 3}};
    for (const auto& [score, level] : cases) EXPECT_EQ(QualityManager::LevelFor(score), level) << score;
    // Start from level 2, which is also the level for a score of 80. The first call then has
    // nothing to change and must not log, while 120 moves on to level 3.
    engine::QualitySettings::SetQualityLevel(2);
    log.Clear();
    QualityManager::applyHalvoriSettings(80, true);
    EXPECT_FALSE(log.Contains("Apply Halvori Quality")) << "an unchanged level is left alone";
    QualityManager::applyHalvoriSettings(120, true);
    EXPECT_TRUE(log.Has("Apply Halvori Quality 120"));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
}

class PreloadShadersTest : public StartupFixture {};

TEST_F(PreloadShadersTest, EachFoundShaderGetsARectangleThatHidesOnceSeen) {
    engine::Shader::Register("Test/Warm", {});
    auto* warm = Make<PreloadShaders>("PreloadShaders");
    // The names must be set before the first frame, in which the rectangles are built. The
    // unregistered one is logged and gets no child.
    warm->shaders = {"Test/Warm", "Test/Missing"};
    Frame();
    EXPECT_TRUE(log.Has("Can not Find Shader Test/Missing"));
    ASSERT_EQ(warm->transform()->childCount(), 1);
    auto* child = warm->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(child->name(), "Test/Warm");
    auto* renderer = child->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(child->GetComponent<PreloadShaderObj>(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), "Test/Warm");
    auto mesh = child->GetComponent<engine::MeshFilter>()->sharedMesh;
    EXPECT_EQ(mesh->name(), "generated rectangle");
    EXPECT_EQ(mesh->vertexCount(), 8);
    // The last two triangles are the first two with their winding reversed (0,1,2 becomes 0,2,1),
    // so the rectangle is drawn from both sides and back-face culling cannot drop it.
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0, 0, 2, 1, 2, 0, 3}));

    Play(1);
    EXPECT_TRUE(renderer->enabled()) << "not hidden before it was seen";
    // Being seen starts the countdown. The renderer is still on after 0.08 seconds and off by
    // 0.13, while a whole second unseen changed nothing.
    renderer->SetVisibleThisFrame(true);
    Play(0.08);
    EXPECT_TRUE(renderer->enabled());
    Play(0.05);
    EXPECT_FALSE(renderer->enabled());

    // The frame destroys this object, so the pointer must not be followed afterwards; the static
    // instance still refers to the first one.
    auto* second = Make<PreloadShaders>("PreloadShaders2");
    Frame();
    EXPECT_EQ(engine::GameObject::Find("PreloadShaders2"), nullptr) << "a second copy removes itself";
    EXPECT_EQ(PreloadShaders::instance.get(), warm);
    (void)second;
}

} // namespace
