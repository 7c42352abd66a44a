#pragma once
// An engine test with a loopback HTTP server that every configured host points at, logging
// switched on and the web clients' class-wide state reset.
#include <nlohmann/json.hpp>
#include <string>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "core/IPv6Checker.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

// Server settings with every host key set to host.
inline std::string ServerSettingsFor(const std::string& host, const std::string& scheme = "http") {
    nlohmann::json j;
    j["scheme"] = scheme;
    for (const auto& key : ConfigFile::ServerHostKeys()) j["hosts"][key] = host;
    return j.dump();
}

class WebClientFixture : public EngineFixture {
protected:
    LoopbackHttpServer server;

    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        IPv6Checker::IsIP6Only = false;
        DownloadManager::Reset();
        ASSERT_TRUE(ConfigFile::LoadServerSettings(ServerSettingsFor(server.host())));
    }
    void TearDown() override {
        server.Stop();
        DownloadManager::Reset();
        ConfigFile::ReloadServerSettings();
        IPv6Checker::IsIP6Only = false;
        Debug::Enable = false;
        EngineFixture::TearDown();
    }

    bool Until(const std::function<bool()>& done, double dt = 0.0) { return StepUntil(*clock, done, 5000, dt); }
};
