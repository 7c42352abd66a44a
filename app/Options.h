#pragma once
// Command-line options of the game executable.
#include <string>

namespace app {

struct Options {
    bool headless = false;
    long frames = -1;          // -1: until quit
    std::string dataDir;
};

bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();
// Applies what must be set before the engine starts (data folder).
void ApplyOptions(const Options& options);
// After the last frame (e.g. saving preferences).
void Finish(const Options& options);

} // namespace app
