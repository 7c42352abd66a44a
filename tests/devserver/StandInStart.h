#pragma once
// The stand-in started on a data folder, with every game host pointed at it, as the tests of
// the game's clients against it begin.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/ConfigFile.h"
#include "engine/AtomicFile.h"
#include "tools/devserver/DevServer.h"

// None, with a failure added, when it does not start or its settings file does not load.
inline std::unique_ptr<devserver::DevServer> StartStandInAt(const std::filesystem::path& dataDir,
                                                            const std::filesystem::path& settingsOut) {
    devserver::DevServerOptions options;
    options.dataDir = dataDir.string();
    options.settingsOut = settingsOut.string();
    auto stand = std::make_unique<devserver::DevServer>(options);
    std::string error;
    if (!stand->Start(error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    std::string settings;
    if (!engine::AtomicFile::ReadAll(options.settingsOut, settings) || !ConfigFile::LoadServerSettings(settings)) {
        ADD_FAILURE() << "the stand-in's settings do not load from " << options.settingsOut;
        stand->Stop();
        return nullptr;
    }
    return stand;
}
