#pragma once
// Command-line options of the game executable.
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool cpuRenderer = false;  // the window draws with the CPU rasteriser, not OpenGL
    long frames = -1;          // -1: until quit
    std::string dataDir;
    std::string screenshot;    // PNG of the screen after the last frame; "" for none
    std::string servers;       // server settings file; "" for the shipped one
    std::string inputScript;   // timed input played into the game; "" for none
    std::string platform;      // "android" or "iphone" plays as that phone; "" for the desktop
    bool fakeWheel = false;    // a scripted steering wheel driven by the mouse
    std::string scene;         // a registered scene to open instead of the first scene; "" for the first
    bool dev = false;          // a development run: the developer tools are reachable
    bool help = false;
};

// False with the reason for a bad command line; --help sets help and returns true.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();
// Applies what must be set before the engine starts (data folder, platform).
void ApplyOptions(const Options& options);
// Loads the --servers file into the server settings; false with the reason when it cannot.
bool LoadServers(const Options& options, std::string& error);
// The scene to open first: --scene's (false with "no scene NAME" when none is registered
// under that name), else `first` as it is. Call once the scenes are registered.
bool StartScene(const Options& options, const std::string& first, std::string& scene, std::string& error);
// After the last frame (e.g. saving preferences).
void Finish(const Options& options);

} // namespace app
