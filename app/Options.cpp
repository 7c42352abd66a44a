#include "app/Options.h"

#include <cstdlib>

#include "core/ConfigFile.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/PlayerPrefs.h"

namespace app {

const char* Usage() {
    return "usage: brimhalt [--headless] [--cpu-renderer] [--frames N] [--data DIR] [--screenshot FILE] [--servers FILE]\n";
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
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
        } else if (arg == "--help" || arg == "-h") {
            error = "";
            return false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

void ApplyOptions(const Options& options) {
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
}

bool LoadServers(const Options& options, std::string& error) {
    if (options.servers.empty()) return true;
    std::string text;
    if (!engine::AtomicFile::ReadAll(options.servers, text)) {
        error = "cannot read the server settings " + options.servers;
        return false;
    }
    if (!ConfigFile::LoadServerSettings(text)) {
        error = "the server settings " + options.servers + " are malformed";
        return false;
    }
    return true;
}

void Finish(const Options& options) { engine::PlayerPrefs::Save(); }

} // namespace app
