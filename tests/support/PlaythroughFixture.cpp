/*
 * Plays the game in a test as a user would, against a local devserver process. SetUp resets the
 * game's statics, starts the server and loads the first scene; Restart repeats the game's part of
 * this with the same server and clock. Tests then advance simulated time frame by frame, feed
 * mouse and keyboard input, and look objects up by name. Pictures of the screen are copied into
 * top-down RGBA, on which the colour counts and the golden image comparison work. Input takes
 * effect in the next engine step, so the click and key helpers step by themselves.
 */
#include "support/PlaythroughFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "content/Content.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "platform/AdvertisingId.h"
#include "platform/DesktopNotifications.h"
#include "platform/FastForward.h"
#include "platform/LocalNotificationService.h"
#include "platform/PushService.h"
#include "platform/RewardedVideo.h"
#include "platform/RuntimePermissions.h"
#include "platform/SocketPing.h"
#include "platform/SocialNetwork.h"
#include "social/FacebookManager.h"
#include "profile/GameData.h"
#include "profile/ProfileServices.h"
#include "rankings/AdManager.h"
#include "startup/QualityManager.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "support/SourceDir.h"

namespace {

// Class-wide state the program starts with.
void ResetGameStatics() {
    // These classes keep static state that would otherwise pass from one test to the next. The
    // reset runs before the first scene loads, after a test ends, and between the two halves of
    // Restart.
    engine::PlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    PlayerPrefsWrapper::ResetForTests();
    GuiManager::ResetForTests();
    QualityManager::ResetForTests();
    engine::UICamera::ResetState();
    engine::UIKeyNavigation::ResetState();
    engine::Time::SetTimeScale(1.0f);
    // The device stand-ins start each run as a fresh start of the program does.
    platform::DesktopNotifications::ResetForTests();
    platform::LocalNotificationService::ResetForTests();
    platform::PushService::ResetForTests();
    platform::AdvertisingId::ResetForTests();
    platform::RuntimePermissions::ResetForTests();
    platform::RewardedVideo::ResetForTests();
    platform::SocialNetwork::ResetForTests();
    FacebookManager::ResetForTests();
    // Player tests leave their games without the first exit's video unless one asks for it.
    platform::RewardedVideo::SetPlacementCapped(AdManager::kGameExitPlacement, true);
}

} // namespace

void PlaythroughFixture::SetUp() {
    EngineFixture::SetUp();
    // A test that left drawing off (to skip frames it reads nothing of) does not blind the next.
    engine::RenderSystem::SetEnabled(true);
    Debug::Enable = true;
    // Must come before StartGame, whose scene would otherwise start on the previous test's state.
    ResetGameStatics();
    const std::string serverDir = data->File("devserver");
    std::filesystem::create_directories(serverDir);
    serverSettingsFile = serverDir + "/servers.json";
    devserver.withStderr = true;   // the request log goes there
    // The server writes its settings to this file, and StartGame reads them from there.
    ASSERT_TRUE(devserver.StartRoomServer(serverDir, serverSettingsFile)) << "tools/devserver did not start";
    StartGame();
}

void PlaythroughFixture::TearDown() {
    // The game quits while the devserver still runs, so that requests made on quitting have a
    // server to go to.
    StopGame();
    platform::UninstallPing();
    devserver.Kill(SIGTERM);
    ConfigFile::ReloadServerSettings();
    EngineFixture::TearDown();
    GameData::ClearProfiles();
    ProfileServices::ResetToDefaults();
    ResetGameStatics();
}

// Shared by SetUp and Restart. The server settings are loaded before the first scene, and one
// frame is run so that the scene has been stepped when the test begins.
void PlaythroughFixture::StartGame() {
    engine::Application::SetPlatform(platform);
    engine::Screen::SetSize(kWidth, kHeight);
    engine::RenderBackend::SetCurrent(nullptr);   // frames are drawn by the CPU rasteriser
    // As the program does: a bare host is pinged on the room service's port.
    platform::InstallPing([](const std::string&) {
        std::string host;
        int port = 0;
        // Gives port 0 when the room service's host cannot be split into host and port.
        return platform::SplitHostPort(ConfigFile::RoomServiceHost(), host, port) ? port : 0;
    });
    std::string text;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(serverSettingsFile, text)) << serverSettingsFile;
    ASSERT_TRUE(ConfigFile::LoadServerSettings(text));
    content::RegisterAll();
    engine::SceneManager::LoadScene(content::FirstScene());
    Step();
}

void PlaythroughFixture::StopGame() {
    engine::Engine::SendAppQuit();
    // Saved before the engine shuts down and before Restart resets the prefs classes.
    engine::PlayerPrefs::Save();
    // A key left down by Hold would otherwise still be pressed in the next run.
    for (engine::KeyCode k : engine::AllKeyCodes()) engine::Input::SetKey(k, false);
    engine::Engine::Shutdown();
}

// The engine is shut down by StopGame and has to be initialised again before StartGame. It gets
// the existing clock, so time goes on from where it was.
void PlaythroughFixture::Restart() {
    StopGame();
    ResetGameStatics();
    GameData::ClearProfiles();
    engine::Engine::Init(clock);
    StartGame();
}

// Network replies arrive in real time while frames use the simulated clock. Waiting for them
// before the clock moves keeps a slow machine from using up simulated timeouts.
void PlaythroughFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        platform::WaitForReplies(platform::kPingTimeoutSeconds);   // what is in flight answers first
        clock->Advance(kFrameTime);
        engine::Engine::Step();
        devserver.Drain();   // a full log pipe would stall the stand-in's request threads
    }
}

void PlaythroughFixture::UploadProfileWhenIdle() {
    // An object of this name means an upload is under way, and no second one is started.
    if (engine::GameObject::Find("uploader")) return;
    if (GameData* profile = GameData::Current()) {
        // The writer is a real thread: wait for it in real time, not in frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Stops waiting when the queue is empty, when LockWriting() returns true or after five
        // seconds; the upload is then forced in each case.
        while (profile->QueuedActions() > 0 && !profile->LockWriting() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    GameData::ForceUpload();
}

// Adding 0.5 rounds to the nearest frame. With a frame time of 1/30, 0.6 seconds might come out as
// 17.999 and would be cut to 17 frames instead of 18.
void PlaythroughFixture::RunSeconds(double seconds) { Step(static_cast<int>(seconds / kFrameTime + 0.5)); }

// Checks before each frame, so a condition that already holds costs no frame, and once more after
// the last one.
bool PlaythroughFixture::StepUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds / kFrameTime + 0.5);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

void PlaythroughFixture::Click(int x, int y) {
    // The engine counts rows from the bottom of the screen, as the desktop backend feeds them.
    engine::Input::SetMousePosition(static_cast<float>(x), static_cast<float>(kHeight - 1 - y));
    // Press and release fall in separate frames, as the engine would not see a press that is
    // undone before it steps.
    engine::Input::SetMouseButton(0, true);
    Step();
    engine::Input::SetMouseButton(0, false);
    Step();
}

// Clicks the middle of the object's rectangle: x 100 and width 50 give 125. The click goes to that
// point of the screen, so an object lying on top may receive it. An object without a rectangle
// fails the test and returns false.
bool PlaythroughFixture::ClickObject(const std::string& name) {
    BringCarouselItemIntoView(name);
    const auto r = ObjectRect(name);
    if (!r) {
        ADD_FAILURE() << "no object \"" << name << "\" on screen to click";
        return false;
    }
    Click(r->x + r->w / 2, r->y + r->h / 2);
    return true;
}

// A carousel's item past the screen's edge is brought in as a player does: by the arrow keys.
void PlaythroughFixture::BringCarouselItemIntoView(const std::string& name) {
    engine::GameObject* item = Live(name);
    // Objects outside a carousel are left alone, so ClickObject can call this for any name.
    if (!item || !item->transform()->parent() || !item->GetComponentInParent<UIGridSelected>()) return;
    // At most eight presses. The position is measured again after each, and running out of presses
    // is not reported here.
    for (int press = 0; press < 8; ++press) {
        const auto r = ObjectRect(name);
        // An item without a rectangle is treated as lying past the right edge, so the right arrow
        // is tried.
        const int centre = r ? r->x + r->w / 2 : kWidth;
        if (centre >= 0 && centre < kWidth) return;   // its middle, where the click lands, is on screen
        Press(centre < 0 ? engine::KeyCode::LeftArrow : engine::KeyCode::RightArrow);
        // Gives the carousel time to move before the next measurement.
        RunSeconds(0.6);
    }
}

void PlaythroughFixture::Press(engine::KeyCode key) {
    engine::Input::SetKey(key, true);
    Step();
    engine::Input::SetKey(key, false);
    Step();
}

// Does not step: the key is down from the next frame until Release or StopGame.
void PlaythroughFixture::Hold(engine::KeyCode key) { engine::Input::SetKey(key, true); }
void PlaythroughFixture::Release(engine::KeyCode key) { engine::Input::SetKey(key, false); }

void PlaythroughFixture::Type(const std::string& text) {
    engine::Input::AddInputString(text);
    Step();
}

// Returns the first match, active or not; Shown and ObjectRect check for activity themselves.
// Objects waiting to be destroyed are skipped, since an old one can share its name with its
// replacement.
engine::GameObject* PlaythroughFixture::Live(const std::string& name) {
    for (auto* g : engine::AllGameObjects(true))
        if (g->name() == name && !g->destroyPending()) return g;
    return nullptr;
}

std::optional<PixelRect> PlaythroughFixture::ObjectRect(const std::string& name) {
    engine::GameObject* go = Live(name);
    engine::Rect r;
    if (!go || !go->activeInHierarchy() || !engine::UIKeyNavigation::ScreenRect(go, r)) return std::nullopt;
    // Screen rows from the bottom become frame rows from the top.
    const int x0 = static_cast<int>(r.x + 0.5f), x1 = static_cast<int>(r.x + r.width + 0.5f);
    // Both edges are rounded and the height is their difference, so adjoining rectangles share an
    // edge. On a screen of 720 rows, y 100 and height 50 give top 570 and bottom 620.
    const int top = static_cast<int>(static_cast<float>(kHeight) - (r.y + r.height) + 0.5f);
    const int bottom = static_cast<int>(static_cast<float>(kHeight) - r.y + 0.5f);
    return PixelRect{x0, top, x1 - x0, bottom - top};
}

bool PlaythroughFixture::Shown(const std::string& name) {
    engine::GameObject* g = Live(name);
    return g && g->activeInHierarchy();
}

// Covers long waits with few large steps: 10 seconds at 0.25 per frame take 40 steps. Unlike Step
// it neither waits for network replies nor drains the server's log, so it suits waits that depend
// on the clock alone.
bool PlaythroughFixture::CoarseUntil(const std::function<bool()>& done, double seconds, double frame) {
    for (double t = 0.0; t < seconds; t += frame) {
        if (done()) return true;
        clock->Advance(frame);
        engine::Engine::Step();
    }
    return done();
}

void PlaythroughFixture::ApplyReturningDeviceDefaults() {
    // Does nothing when no QualityManager exists in the current scene.
    if (QualityManager::instance) QualityManager::instance->DefaultMobileSettings();
}

// Returns without a failure when the panel does not appear, so a test can call it whether or not
// the tutorial is due.
void PlaythroughFixture::PassGarageTutorial() {
    // The tutorial decides three seconds into the garage.
    if (!StepUntil([] { return Shown("TutorialPanel") || !Live("GarageTutorial"); }, 5.0) || !Shown("TutorialPanel")) return;
    RunSeconds(0.5);   // the page carousel settles on its first page
    // Turns at most four pages and stops as soon as the continue button shows.
    for (int page = 0; page < 4 && !Shown("TutorialContinue"); ++page) {
        Press(engine::KeyCode::D);
        RunSeconds(0.3);
    }
    ASSERT_TRUE(Shown("TutorialContinue")) << "the tutorial's pages were all shown";
    ClickObject("TutorialContinue");
    ASSERT_TRUE(StepUntil([] { return !Live("GarageTutorial"); }, 2.0)) << "the tutorial ended";
}

// Clicks up to four times until chosen() holds, and not at all if it holds already. When
// ClickObject fails it has recorded the failure itself, so the final check is skipped.
void PlaythroughFixture::ChooseItem(const std::string& name, const std::function<bool()>& chosen) {
    for (int i = 0; i < 4 && !chosen(); ++i) {
        if (!ClickObject(name)) return;
        RunSeconds(0.6);
    }
    EXPECT_TRUE(chosen()) << name;
}

std::string PlaythroughFixture::ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

engine::Picture PlaythroughFixture::Frame() {
    const engine::RenderTexture& screen = engine::ScreenBuffer::Get();
    engine::Picture p;
    p.width = screen.width();
    p.height = screen.height();
    const auto& px = screen.pixels();
    // An empty picture is returned when the buffer's pixel count does not match its size, which
    // avoids reading past its end.
    if (px.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) return {};
    p.rgba.resize(px.size() * 4);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // The screen's rows run from the bottom and the picture's from the top: with a height
            // of 4, row 0 is taken from row 3.
            const engine::Color32& c = px[static_cast<std::size_t>(p.height - 1 - y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)];
            std::uint8_t* out = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = 255;
        }
    }
    return p;
}

// A point outside the picture gives a default Rgb instead of reading out of range. For width 10,
// pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
Rgb PlaythroughFixture::At(const engine::Picture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return {};
    const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
    return {px[0], px[1], px[2]};
}

namespace {
// The largest difference of the three channels: (10, 20, 30) and (12, 15, 30) are 5 apart.
int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
} // namespace

// The rectangle is clipped to the picture, so one lying wholly outside counts 0.
int PlaythroughFixture::CountNear(const engine::Picture& p, PixelRect r, Rgb ink, int tolerance) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, p.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, p.width); ++x)
            if (Distance(At(p, x, y), ink) <= tolerance) ++n;
    return n;
}

bool PlaythroughFixture::RectHasInk(const engine::Picture& p, PixelRect r, Rgb ink, int tolerance, int minPixels) {
    return CountNear(p, r, ink, tolerance) >= minPixels;
}

// Takes the most frequent colour in the rectangle as the background and counts the pixels further
// from it than the tolerance. This finds text or drawings without knowing their colour, as long as
// the background is the most frequent one.
int PlaythroughFixture::CountContrast(const engine::Picture& p, PixelRect r, int tolerance) {
    std::map<std::uint32_t, int> counts;
    std::vector<Rgb> inside;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, p.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, p.width); ++x) {
            const Rgb c = At(p, x, y);
            inside.push_back(c);
            // The three channels are packed into one map key: (1, 2, 3) becomes 0x010203.
            ++counts[static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b)];
        }
    // A rectangle outside the picture leaves the map empty, and max_element would then give an end
    // iterator that must not be read.
    if (counts.empty()) return 0;
    const std::uint32_t common =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    const Rgb ground{static_cast<int>(common >> 16 & 255u), static_cast<int>(common >> 8 & 255u), static_cast<int>(common & 255u)};
    return static_cast<int>(std::count_if(inside.begin(), inside.end(), [&](Rgb c) { return Distance(c, ground) > tolerance; }));
}

// Compares each pixel with the first and ignores alpha. An empty picture also gives true, as the
// loop does not run.
bool PlaythroughFixture::IsOneColour(const engine::Picture& p) {
    for (std::size_t i = 4; i + 3 < p.rgba.size(); i += 4)
        if (p.rgba[i] != p.rgba[0] || p.rgba[i + 1] != p.rgba[1] || p.rgba[i + 2] != p.rgba[2]) return false;
    return true;
}

// Averages blocks of factor by factor pixels, rounding down. Rows and columns that do not fill a
// block are dropped: a width of 10 at factor 4 gives 2. The factor must be positive and alpha
// stays at 255.
engine::Picture PlaythroughFixture::Shrink(const engine::Picture& p, int factor) {
    engine::Picture out;
    out.width = p.width / factor;
    out.height = p.height / factor;
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 255);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += p.rgba[(static_cast<std::size_t>(y * factor + dy) * static_cast<std::size_t>(p.width) +
                                       static_cast<std::size_t>(x * factor + dx)) * 4 + static_cast<std::size_t>(c)];
                out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)) * 4 +
                         static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(sum / (factor * factor));
            }
    return out;
}

// Compares the frame at a quarter of its width and height, which evens out small differences at
// edges. A pixel differs when one channel is off by more than the tolerance, and allowedShare is
// the fraction of such pixels that still passes.
void PlaythroughFixture::ExpectGolden(const engine::Picture& frame, const std::string& path, int tolerance,
                                      double allowedShare) {
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    const engine::Picture small = Shrink(frame, 4);
    const std::string file = SourceDir() + "/" + path;
    // With the variable set, the file is written first and then read back and compared like any
    // other, so a file that cannot be decoded fails at once.
    if (std::getenv("BRIMHALT_WRITE_PLAYTHROUGH_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        const auto png = engine::ImageCodec::EncodePNG(small);
        ASSERT_TRUE(engine::AtomicFile::Write(file, std::span<const std::uint8_t>(png))) << file;
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(file, bytes))
        << file << " is missing; BRIMHALT_WRITE_PLAYTHROUGH_GOLDEN=1 writes it";
    const auto golden = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(golden) << file;
    ASSERT_EQ(golden->width, small.width) << file;
    ASSERT_EQ(golden->height, small.height) << file;
    std::size_t differing = 0;
    int worst = 0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            const int d = Distance(At(small, x, y), At(*golden, x, y));
            worst = std::max(worst, d);
            if (d > tolerance) ++differing;
        }
    // For example, 72 differing pixels in a small picture of 160 by 90 are 72 / 14400 = 0.005.
    const double share = static_cast<double>(differing) / static_cast<double>(small.width * small.height);
    EXPECT_LE(share, allowedShare) << file << ": " << differing << " pixels differ (worst by " << worst << ")";
}

std::vector<std::string> PlaythroughFixture::DevserverLog() {
    // Drained first so that lines still waiting in the pipe are included.
    devserver.Drain();
    return devserver.Lines();
}

bool PlaythroughFixture::DevserverRequested(const std::string& part) {
    // rfind with position 0 matches at the start of the line alone, so other output that merely
    // contains the text is not taken for a request.
    for (const auto& line : DevserverLog())
        if (line.rfind("devserver: ", 0) == 0 && line.find(part) != std::string::npos) return true;
    return false;
}

// Rounds to the nearest step: 0.5 becomes 128. Values are not clamped, so channels outside 0 to 1
// give results outside 0 to 255.
Rgb PlaythroughFixture::ToRgb(engine::Color c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f), static_cast<int>(c.b * 255.0f + 0.5f)};
}

// Writes the picture when the named environment variable exists, whatever its value. A file that
// cannot be opened is skipped without failing the test.
void PlaythroughFixture::KeepShot(const engine::Picture& p, const char* variable, const std::string& path) {
    if (!std::getenv(variable)) return;
    const auto png = engine::ImageCodec::EncodePNG(p);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
}

// Looks at one pixel in step by step, so the result counts samples, not changed pixels. The step
// must be positive or the loops would not end.
int PlaythroughFixture::CountChanged(const engine::Picture& a, const engine::Picture& b, int step, int tolerance) {
    int n = 0;
    for (int y = 0; y < kHeight; y += step)
        for (int x = 0; x < kWidth; x += step) {
            const Rgb p = At(a, x, y), q = At(b, x, y);
            // The tolerance applies to the sum of the three differences, unlike in Distance: a
            // change of 10 in each channel counts as 30 here.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > tolerance) ++n;
        }
    return n;
}
