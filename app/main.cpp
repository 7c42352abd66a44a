// brimhalt [--headless] [--cpu-renderer] [--frames N] [--data DIR] [--screenshot FILE] [--servers FILE]
//          [--input-script FILE] [--help]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Options.h"
#include "content/Content.h"
#include "engine/AtomicFile.h"
#include "engine/CrashReports.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioOutput.h"
#include "engine/desktop/DesktopBackend.h"
#include "platform/UrlOpener.h"
#include "engine/desktop/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "core/ConfigFile.h"
#include "platform/FastForward.h"
#include "platform/SocketPing.h"
#include "platform/WheelLibrary.h"
#include "content/WheelMenuContent.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "brimhalt: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    // A bad script stops the start before anything runs.
    std::optional<engine::InputScriptPlayer> script;
    if (!options.inputScript.empty()) {
        std::string text;
        engine::InputScript parsed;
        if (!engine::AtomicFile::ReadAll(options.inputScript, text)) {
            std::fprintf(stderr, "brimhalt: cannot read the input script %s\n", options.inputScript.c_str());
            return 2;
        }
        if (!engine::ParseInputScript(text, parsed, error)) {
            std::fprintf(stderr, "brimhalt: %s: %s\n", options.inputScript.c_str(), error.c_str());
            return 2;
        }
        script.emplace(std::move(parsed));
    }
    app::ApplyOptions(options);
    // Crash reports go to the data folder just chosen; sent on the next start.
    engine::CrashReports::InstallHandler();

    // Headless runs on a simulated clock: each frame is one frame time later, nothing sleeps.
    std::shared_ptr<engine::ManualClock> manual;
    if (options.headless) {
        manual = std::make_shared<engine::ManualClock>();
        engine::Engine::Init(manual);
    } else {
        engine::Engine::Init(std::make_shared<engine::SystemClock>());
    }

    // Without a display the game runs on as if headless, on the real clock. The window draws
    // with OpenGL unless told to use the CPU rasteriser (or no context can be made).
    engine::DesktopBackend window;
    if (!options.headless)
        window.Open("Brimhalt", 1280, 720, options.cpuRenderer ? engine::DesktopRenderer::Cpu : engine::DesktopRenderer::OpenGL);
    // With a window, store and web addresses open in the desktop's browser.
    platform::UrlOpener::SetDesktopOpener(window.isOpen());
    // Sound plays with a window; headless runs stay silent.
    engine::AudioOutput sound;
    if (!options.headless) sound.Open();

    // A screenshot run stops after a few frames unless told otherwise.
    if (!options.screenshot.empty() && options.frames < 0 && !script) options.frames = 10;

    if (!app::LoadServers(options, error)) {
        std::fprintf(stderr, "brimhalt: %s\n", error.c_str());
        engine::Engine::Shutdown();
        return 2;
    }

    // Pings measure a TCP connect; a bare host is tried on the room service's port.
    platform::InstallPing([](const std::string&) {
        std::string host;
        int port = 0;
        return platform::SplitHostPort(ConfigFile::RoomServiceHost(), host, port) ? port : 0;
    });

    content::RegisterAll();
    // Steering wheels: the scripted one when asked for, else SDL's devices with a window.
    if (options.fakeWheel) content::InstallFakeWheel();
    else if (window.isOpen()) platform::WheelLibrary::Install(&platform::WheelLibrary::Sdl());
    std::string firstScene;
    if (!app::StartScene(options, content::FirstScene(), firstScene, error)) {
        std::fprintf(stderr, "brimhalt: %s\n", error.c_str());
        engine::Engine::Shutdown();
        return 2;
    }
    engine::SceneManager::LoadScene(firstScene);

    // A headless run that photographs nothing draws no frame unless the screen is read.
    if (manual && !script && options.screenshot.empty()) engine::RenderSystem::SetDeferred(true);

    const double frameTime = 1.0 / 30.0;
    bool scriptShotFailed = false;
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        // A script ends the run a few frames after its last event.
        if (script && script->Done(frame)) break;
        const auto started = std::chrono::steady_clock::now();
        if (manual) {
            // Fast-forwarding never outruns a reply: wait up to a frame of real time for one.
            platform::WaitForReplies(frameTime);
            manual->Advance(frameTime);
        }
        window.PumpEvents();
        if (script) script->BeforeFrame(frame);
        // A headless script run draws only the frames it photographs: nobody sees the others.
        if (manual && script && options.screenshot.empty()) engine::RenderSystem::SetEnabled(script->ShootsAt(frame));
        engine::Engine::Step();
        window.Present();
        if (script && !script->AfterFrame(frame)) scriptShotFailed = true;
        if (engine::Engine::QuitRequested()) break;
        if (!manual) std::this_thread::sleep_until(started + std::chrono::duration<double>(frameTime));
    }
    bool screenshotFailed = scriptShotFailed ||
                            (!options.screenshot.empty() && !engine::ScreenCapture::WriteScreenPng(options.screenshot));
    engine::Engine::SendAppQuit();
    app::Finish(options);
    sound.Close();
    window.Close();
    platform::UninstallPing();
    engine::Engine::Shutdown();
    return screenshotFailed ? 1 : 0;
}
