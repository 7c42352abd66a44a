// The player's own avatar: the default, the own large lookup at start and on sign-in, the
// favourite replay's checksum, the upload's form and outcomes, the picture downloads and the
// older platform path.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Base64Bytes.h"
#include "engine/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "platform/GamesPlatform.h"
#include "profile/GoogleAvatar.h"
#include "rankings/RankingsFixture.h"
#include "startup/NetworkChecker.h"
#include "support/LogCapture.h"
#include "support/WebPump.h"

namespace {

// A picture of one colour. The tests give their pictures different widths, so the width alone
// tells which one has arrived; with 0 by 0 the pixel list is simply empty.
std::shared_ptr<engine::Texture2D> Solid(int w, int h, engine::Color c) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    t->SetPixels(std::vector<engine::Color>(static_cast<std::size_t>(w * h), c));
    return t;
}

// The body served at "/pic". It is 4 pixels wide, and that width is what the tests wait for to
// know a download has landed.
std::string Png(engine::Color c) {
    const auto bytes = Solid(4, 4, c)->EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// A PNG as Base64 text, the form in which the information page carries the replay's thumbnail.
std::string Thumbnail() {
    const auto bytes = Solid(4, 4, engine::Color(1, 0, 0, 1))->EncodeToPNG();
    return Base64Bytes::Encode(bytes);
}

// Receives the older path's message.
class PictureReceiver : public engine::Behaviour {
public:
    // The message is delivered by name, so the text registered here must match the one the test
    // passes to GoogleAvatar::Get().
    PictureReceiver() { RegisterMessage("OnPicture", &PictureReceiver::OnPicture); }
    void OnPicture(std::shared_ptr<engine::Texture2D> p) { got = std::move(p); }
    std::shared_ptr<engine::Texture2D> got;
};

// The current pictures are static members of AvatarManager and GoogleAvatar, so they are cleared
// before and after each test along with the platform's sign-in. A local server plays the
// information page, the upload page and the picture address, and a subscription counts the change
// notices.
class OwnAvatarTest : public RankingsFixture {
protected:
    void SetUp() override {
        RankingsFixture::SetUp();
        platform::GamesPlatform::ResetForTests();
        AvatarManager::myAvatarLarge = nullptr;
        GoogleAvatar::image = nullptr;
        http.On("/pic", LoopbackReply::Ok(Png(engine::Color(0, 1, 0, 1)), "image/png"));
    }
    void TearDown() override {
        platform::GamesPlatform::ResetForTests();
        AvatarManager::myAvatarLarge = nullptr;
        GoogleAvatar::image = nullptr;
        RankingsFixture::TearDown();
    }
    // The player-information page answers with the picture address, hash and thumbnail given.
    void ServeOwnInfo(const std::string& avatar, int hash = 0, const std::string& thumbnail = "") {
        // The handler runs after this function has returned, so it keeps copies of the arguments.
        // An empty picture address is passed on as empty and not turned into the server's base
        // address.
        http.On(Path("get_player_info.jsp"), [=, this](const LoopbackRequest&) {
            nlohmann::json j = {{"error", ""}, {"name", "Me"}, {"avatar_url", avatar.empty() ? "" : http.Url(avatar)},
                                {"replay_hash", hash}, {"replay_thumbnail", thumbnail}};
            return LoopbackReply::Ok(j.dump());
        });
    }
    // The default picture is set while the object is inactive, because the service publishes it as
    // soon as it becomes active.
    AvatarManager* MakeService(std::shared_ptr<engine::Texture2D> fallback) {
        auto* go = engine::GameObject::Create("Avatars");
        go->SetActive(false);
        auto* service = go->AddComponent<AvatarManager>();
        service->defaultAvatar = std::move(fallback);
        go->SetActive(true);
        return service;
    }
    // Frames of 0.1 s, waiting on the network while a request is in flight.
    bool Run(const std::function<bool()>& done) { return StepUntil(*clock, done, 3000, 0.1); }
    int changes = 0;
    // Members are destroyed in reverse order, so the subscription goes before the counter its
    // handler writes to. It must stay declared after that counter.
    engine::EventToken listening = AvatarManager::OnAvatarChanged.Subscribe([this] { ++changes; });
};

TEST_F(OwnAvatarTest, TheDefaultThenTheOwnLargePictureAtStartAndASignOutKeepsIt) {
    ServeOwnInfo("/pic?u=me", 41, Thumbnail());
    platform::GamesPlatform::SetScript({});
    platform::GamesPlatform::SignInNow();
    // 7 in the preferences and 41 from the server are different on purpose: they show first the
    // value read at start and then the one that replaces it.
    PlayerPrefsWrapper::SetInt("favoritReplayCrc", 7);
    const auto fallback = Solid(2, 2, engine::Color::white());
    AvatarManager* service = MakeService(fallback);
    EXPECT_EQ(AvatarManager::myAvatarLarge, fallback) << "the default when made";
    engine::Engine::Step();
    EXPECT_EQ(AvatarManager::favoritReplayCrc, 7) << "read at start";
    // The default is 2 pixels wide and the served picture 4, so this waits for the download and
    // not for the default.
    ASSERT_TRUE(Run([] { return AvatarManager::myAvatarLarge && AvatarManager::myAvatarLarge->width() == 4; }));
    // Two pictures have been put in place but one change was counted: setting the default does not
    // notify the listeners.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(http.RequestsTo("/pic").front().target, "/pic?u=me&size=128");
    EXPECT_EQ(AvatarManager::favoritReplayCrc, 41) << "the own reply's favourite";
    ASSERT_TRUE(AvatarManager::favoritRelayThumb);
    EXPECT_EQ(AvatarManager::favoritRelayThumb->width(), 4);
    const auto own = AvatarManager::myAvatarLarge;

    platform::GamesPlatform::SignOut();
    service->OnLogInChanged();
    EXPECT_EQ(changes, 2) << "listeners are told";
    EXPECT_EQ(AvatarManager::myAvatarLarge, own) << "the picture stays";

    engine::Engine::SendAppQuit();
    // The stored 7 is overwritten with the 41 that came from the server, so the next start begins
    // with the newer value.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("favoritReplayCrc", 0), 41) << "written at quit";
}

TEST_F(OwnAvatarTest, AnUploadPostsTheFourFieldsAndTheFailuresChangeNothing) {
    MakeService(nullptr);
    struct Case {
        const char* what;
        int width;
        bool serverUp;
        AvatarManager::CallBacks result;
        // The total of requests so far, not those of the case: 0, then 1, then 2. A dropped upload
        // still counts, since it reached the server before the connection was cut.
        std::size_t posts;
    };
    // The reply carries an error text and the good picture still counts as uploaded. The outcome
    // depends on the transport, not on the body.
    http.On(Path("post_avatar.jsp"), LoopbackReply::Ok(R"({"error": "anything"})"));
    const Case cases[] = {
        {"width 0: no request", 0, true, AvatarManager::CallBacks::UploadFailed, 0},
        {"a good picture", 20, true, AvatarManager::CallBacks::UploadSuccess, 1},
        {"a transport error", 20, false, AvatarManager::CallBacks::UploadFailed, 2},
    };
    std::shared_ptr<engine::Texture2D> uploaded;
    DebugLogCapture log;
    for (const Case& c : cases) {
        // From here on the page drops its connections, so the transport case has to stay last in
        // the table.
        if (!c.serverUp) http.On(Path("post_avatar.jsp"), LoopbackReply::Dropped());
        const int before = changes;
        const auto previous = AvatarManager::myAvatarLarge;
        auto picture = c.width > 0 ? Solid(c.width, 10, engine::Color(0, 0, 1, 1)) : std::make_shared<engine::Texture2D>(0, 0);
        // Empty until the handler has been called, which keeps "no answer yet" apart from a
        // reported failure.
        std::optional<AvatarManager::CallBacks> result;
        AvatarManager::UploadImage(picture, [&](AvatarManager::CallBacks r) { result = r; });
        ASSERT_TRUE(Run([&] { return result.has_value(); })) << c.what;
        EXPECT_EQ(*result, c.result) << c.what;
        EXPECT_EQ(http.RequestsTo(Path("post_avatar.jsp")).size(), c.posts) << c.what;
        const bool success = c.result == AvatarManager::CallBacks::UploadSuccess;
        // The comparison is by pointer: on success the very texture passed in becomes the current
        // one, with no download of it, and on failure the previous one stays.
        EXPECT_EQ(AvatarManager::myAvatarLarge, success ? picture : previous) << c.what;
        EXPECT_EQ(changes, before + (success ? 1 : 0)) << c.what;
        if (success) uploaded = picture;
    }
    const auto post = http.RequestsTo(Path("post_avatar.jsp")).front();
    EXPECT_EQ(post.Field("userID"), "me") << "without the bundle suffix";
    EXPECT_EQ(post.Field("accessToken"), kToken);
    EXPECT_EQ(post.Field("bundle"), "com.tavrosk.brimhalt");
    const LoopbackPart* image = nullptr;
    for (const auto& part : post.parts)
        if (part.name == "image") image = &part;
    ASSERT_NE(image, nullptr);
    const auto jpeg = engine::ImageCodec::Decode(image->data, 1u << 20);
    ASSERT_TRUE(jpeg);
    // JPEG data begins with the bytes FF D8, so the texture was encoded for the upload. JPEG is
    // lossy, which is why the size is compared and not the pixels.
    EXPECT_EQ(image->data.substr(0, 2), std::string("\xff\xd8")) << "a JPEG";
    EXPECT_EQ(jpeg->width, 20);
    EXPECT_EQ(jpeg->height, 10);
    EXPECT_FALSE(log.Contains(kToken)) << "the token is never logged";
    // Without a handler nothing is called.
    AvatarManager::UploadImage(Solid(0, 0, engine::Color::white()), {});
}

TEST_F(OwnAvatarTest, DownloadsCarryTheSizeAndAnEmptyAddressIsDropped) {
    MakeService(nullptr);
    int calls = 0;
    std::shared_ptr<engine::Texture2D> got;
    // The empty address goes first, so this also shows that it does not hold up the download that
    // follows.
    AvatarManager::DownloadImage("", [&](const std::shared_ptr<DownloadTask>&) { ++calls; });
    AvatarManager::DownloadImage(http.Url("/pic") + "?u=x", [&](const std::shared_ptr<DownloadTask>& t) {
        ++calls;
        got = t->texture;
    });
    ASSERT_TRUE(Run([&] { return got != nullptr; }));
    EXPECT_EQ(calls, 1) << "the empty address never calls back";
    EXPECT_EQ(http.RequestsTo("/pic").front().target, "/pic?u=x&size=32") << "the small size";
    auto task = std::make_shared<DownloadTask>();
    task->url = http.Url("/pic") + "?u=y";
    // In this form the size comes from the task's userData, which holds the enum value as an int.
    // Medium asks for 64, where the large own picture asked for 128 and the call with a handler
    // for 32.
    task->userData = static_cast<int>(AvatarManager::AvatarSize::Medium);
    AvatarManager::DownloadImage(task);
    // The address is rewritten in the caller's own task during the call, so no frame has to run
    // before the check.
    EXPECT_EQ(task->url, http.Url("/pic") + "?u=y&size=64");
}

TEST_F(OwnAvatarTest, TheOlderPlatformPathAnswersOnlyWithAPictureAlreadySet) {
    DebugLogCapture log;
    auto* target = engine::GameObject::Create("Receiver")->AddComponent<PictureReceiver>();
    GoogleAvatar::Get("someone", target->gameObject(), "OnPicture");
    // With no picture set, Get() sends nothing and just logs its notice; it does not start a
    // download that would answer later.
    EXPECT_EQ(target->got, nullptr);
    EXPECT_TRUE(log.Contains("Prepare to deprecate this"));
    // 3 pixels wide, to be told apart from the served picture of 4 that must replace it at the
    // end.
    GoogleAvatar::image = Solid(3, 3, engine::Color::white());
    GoogleAvatar::Get("someone", target->gameObject(), "OnPicture");
    EXPECT_EQ(target->got, GoogleAvatar::image);
    // Its download stores what the address serves.
    auto* holder = engine::GameObject::Create("Google")->AddComponent<GoogleAvatar>();
    EXPECT_EQ(GoogleAvatar::Instance, holder);
    // The download runs as a routine spread over frames, so it has to be started on the component
    // and then stepped.
    holder->StartRoutine(holder->DownloadImage(http.Url("/pic")));
    ASSERT_TRUE(Run([] { return GoogleAvatar::image && GoogleAvatar::image->width() == 4; }));
}

} // namespace
