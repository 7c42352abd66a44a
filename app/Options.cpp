/*
 * Turns the command line into an Options record and applies it in stages around the engine's
 * start. main parses first, applies the data folder and platform before Engine::Init, then loads
 * the server settings, and picks the scene once the scenes are registered. Functions that can fail
 * return false and leave the reason in `error`; main prints it and exits with code 2. Nothing here
 * prints or exits by itself.
 */
#include "app/Options.h"

#include <cstdlib>

#include "core/ConfigFile.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"

namespace app {

// main prints this to stderr after a bad command line and to stdout for --help. The option list is
// kept by hand, so a change in ParseOptions needs one here too.
const char* Usage() {
    return "usage: brimhalt [--headless] [--cpu-renderer] [--frames N] [--data DIR] [--screenshot FILE] [--servers FILE]\n"
           "                [--input-script FILE] [--platform android|iphone] [--fake-wheel] [--scene NAME] [--dev] [--help]\n"
           "  --headless           no window; frames drawn by the CPU rasteriser on a simulated clock\n"
           "  --cpu-renderer       the window draws with the CPU rasteriser instead of OpenGL\n"
           "  --frames N           quit after N frames\n"
           "  --data DIR           the folder of preferences and saved data\n"
           "  --screenshot FILE    a PNG of the last frame\n"
           "  --servers FILE       the server settings (as tools/devserver --settings-out writes them)\n"
           "  --input-script FILE  timed input, one event a line: FRAME click X Y | FRAME key NAME down|up |\n"
           "                       FRAME text \"...\" | FRAME screenshot FILE; quits a few frames after the last\n"
           "  --platform NAME      play as a phone (android or iphone): its touch controls and defaults;\n"
           "                       without it the desktop plays with keyboard, mouse or gamepad\n"
           "  --fake-wheel         a scripted steering wheel, \"Virtual Wheel\": the mouse steers, its buttons\n"
           "                       press the pedals; M opens the wheel set-up\n"
           "  --scene NAME         open that registered scene instead of the first scene (\"SectorTuning\":\n"
           "                       the developers' sector tuning)\n"
           "  --dev                a development run: the garage's developer tools, the frame rate and\n"
           "                       the race's performance panel\n";
}

// Reads the arguments left to right into `out`, so a repeated option keeps its last value. On
// failure `out` still holds what was read before the bad argument.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Advancing i makes the loop skip the value. The next argument is taken as it stands:
            // "--data --dev" names a folder "--dev" and leaves dev off.
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--cpu-renderer") {
            out.cpuRenderer = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            out.frames = std::strtol(v.c_str(), &end, 10);
            // Trailing characters are refused, so "12x" fails at the x. A negative count is
            // refused too, which keeps -1 as the default meaning "until quit"; 0 is accepted and
            // runs no frame.
            if (!end || *end || out.frames < 0) {
                error = "--frames takes a whole number";
                return false;
            }
        } else if (arg == "--data") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (arg == "--servers") {
            if (!value(out.servers)) return false;
        } else if (arg == "--input-script") {
            if (!value(out.inputScript)) return false;
        } else if (arg == "--platform") {
            if (!value(out.platform)) return false;
            // The value is already stored when this check fails. Matching is case-sensitive, so
            // "Android" is refused.
            if (out.platform != "android" && out.platform != "iphone") {
                error = "--platform takes android or iphone";
                return false;
            }
        } else if (arg == "--fake-wheel") {
            out.fakeWheel = true;
        } else if (arg == "--scene") {
            if (!value(out.scene)) return false;
        } else if (arg == "--dev") {
            out.dev = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
            // Later arguments are not looked at: "--help --bogus" succeeds, while "--bogus --help"
            // fails on the first one.
            return true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

void ApplyOptions(const Options& options) {
    // An empty folder or platform leaves the engine's own setting untouched.
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    if (options.platform == "android") engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    if (options.platform == "iphone") engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    if (options.dev) engine::Application::SetDevelopmentBuild(true);
}

bool LoadServers(const Options& options, std::string& error) {
    if (options.servers.empty()) return true;
    std::string text;
    if (!engine::AtomicFile::ReadAll(options.servers, text)) {
        error = "cannot read the server settings " + options.servers;
        return false;
    }
    // An unreadable file and a malformed one give different messages, so the user can tell a wrong
    // path from wrong contents.
    if (!ConfigFile::LoadServerSettings(text)) {
        error = "the server settings " + options.servers + " are malformed";
        return false;
    }
    return true;
}

bool StartScene(const Options& options, const std::string& first, std::string& scene, std::string& error) {
    // `scene` is set before the check, so it holds the refused name when this returns false.
    scene = options.scene.empty() ? first : options.scene;
    // `first` is passed through unchecked; the registry is asked about a --scene name alone.
    // Before registration such a name would be refused even if it is valid.
    if (options.scene.empty() || engine::SceneRegistry::Has(scene)) return true;
    error = "no scene " + scene;
    return false;
}

// main calls this after SendAppQuit and before Engine::Shutdown, so preferences set while quitting
// are still saved.
void Finish(const Options& options) { engine::PlayerPrefs::Save(); }

} // namespace app
