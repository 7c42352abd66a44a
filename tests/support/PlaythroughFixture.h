#pragma once
// Player tests: the game as the program starts it (its first scene, a fresh data folder, the
// development server as a child process, a 1280 x 720 screen drawn by the CPU rasteriser) on a
// manual clock, touched only through engine::Input and checked on the frames it draws.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Color.h"
#include "engine/ImageCodec.h"
#include "engine/KeyCode.h"
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

namespace engine { class GameObject; }

// A rectangle of the frame in pixels from its top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

class PlaythroughFixture : public EngineFixture {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr double kFrameTime = 1.0 / 30.0;   // the program's frame

    void SetUp() override;
    void TearDown() override;

    // Frames of kFrameTime; a web request in flight is waited for (on the network, never by
    // sleeping) before the clock moves on, so the server's replies arrive as they would live.
    void Step(int frames = 1);
    void RunSeconds(double seconds);
    // Frames until done holds, at most seconds of game clock; whether it held.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10.0);

    // Starts the game again on the same data folder (a second start of the program).
    void Restart();

    // Input, as a player gives it. Click: the mouse moves there and its left button goes down
    // this frame, up the next (pixels from the top-left of the frame).
    void Click(int x, int y);
    // Clicks the centre of the live object's rectangle on screen; false (a failure added)
    // when it is missing or not on screen.
    bool ClickObject(const std::string& name);
    void Press(engine::KeyCode key);   // down one frame, up the next
    void Hold(engine::KeyCode key);    // down from the next frame on
    void Release(engine::KeyCode key);
    void Type(const std::string& text);

    // The live object of that name (active or not, not waiting to be destroyed), or null.
    static engine::GameObject* Live(const std::string& name);
    // The object's click rectangle on screen, from the top-left.
    static std::optional<PixelRect> ObjectRect(const std::string& name);
    static std::string ActiveScene();
    // Live and active in the hierarchy.
    static bool Shown(const std::string& name);
    // Game time in long frames where nothing on screen needs fine steps (fewer frames drawn).
    bool CoarseUntil(const std::function<bool()>& done, double seconds, double frame = 0.25);
    // A new player's first garage shows the tutorial: pages through it (D, D) and presses its
    // continue button; nothing when it does not come within a few seconds.
    void PassGarageTutorial();
    // What a returning player's start stores that a first start cannot: the device's default
    // mobile settings in the player's own profile (a first start writes them before it exists).
    static void ApplyReturningDeviceDefaults();
    // Clicks a carousel item until it is chosen: the first click on another item selects it.
    void ChooseItem(const std::string& name, const std::function<bool()>& chosen);
    // From the garage: single player, the time trial, "TestTrack" by clicks, through the loading
    // screen, the intro skipped: driving, the pause button shown (TimeTrialWalk.cpp).
    void StartTimeTrialOnTestTrack();

    // The last frame drawn, rows from the top.
    static engine::Picture Frame();
    static Rgb At(const engine::Picture& p, int x, int y);   // x, y from the top-left
    // Pixels of the rectangle within tolerance (per channel) of ink; enough of them to be text.
    static int CountNear(const engine::Picture& p, PixelRect r, Rgb ink, int tolerance);
    static bool RectHasInk(const engine::Picture& p, PixelRect r, Rgb ink, int tolerance = 40, int minPixels = 12);
    // Pixels differing from the rectangle's most common colour by more than tolerance.
    static int CountContrast(const engine::Picture& p, PixelRect r, int tolerance = 48);
    static bool IsOneColour(const engine::Picture& p);
    // Compares the frame, shrunk by 4 each way, with the picture at path (from the checkout);
    // BRIMHALT_WRITE_PLAYTHROUGH_GOLDEN=1 writes it instead. A pixel differs when a channel is
    // off by more than tolerance; at most allowedShare of them may.
    static void ExpectGolden(const engine::Picture& frame, const std::string& path, int tolerance = 24,
                             double allowedShare = 0.01);
    static engine::Picture Shrink(const engine::Picture& p, int factor);
    // A colour of the theme as frame pixels.
    static Rgb ToRgb(engine::Color c);
    // Writes the frame as a PNG at path when the environment variable is set (to look at it).
    static void KeepShot(const engine::Picture& p, const char* variable, const std::string& path);
    // Pixels, sampled every step-th each way, whose channels moved by more than tolerance in sum.
    static int CountChanged(const engine::Picture& a, const engine::Picture& b, int step, int tolerance);

    // Starts the profile's upload unless one runs, once the journal thread has written out what
    // is queued (real time, at most a few seconds): an upload sends only what is written.
    static void UploadProfileWhenIdle();

    // What the development server logged so far (one line per request: "devserver: GET
    // /path status bytes"), and whether a request path containing part was logged.
    std::vector<std::string> DevserverLog();
    bool DevserverRequested(const std::string& part);

    std::string serverSettingsFile;    // the settings the game was given
    // What the game plays as, as the program's --platform sets it: the desktop unless a test
    // sets a phone (in its constructor, or before a Restart) for the touch layouts.
    engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
    ChildProcess devserver;

private:
    void BringCarouselItemIntoView(const std::string& name);
    void StartGame();
    void StopGame();
};
