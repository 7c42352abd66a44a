#pragma once
// The game's device uploads against the stand-in, run in this process on 127.0.0.1; the
// fixture's own loopback server stands for a host that answers badly.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "StoredDeviceRecords.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/WebClientFixture.h"
#include "engine/AtomicFile.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "tools/devserver/DevServer.h"

class RoutineHost : public engine::Behaviour {};

class DeviceUploadsFixture : public WebClientFixture {
protected:
    void SetUp() override {
        WebClientFixture::SetUp();
        PlayerPrefsWrapper::ResetForTests();
        devserver::DevServerOptions options;
        options.dataDir = data->File("devserver");
        options.settingsOut = data->File("servers.json");
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(options.settingsOut, standSettings));
        ASSERT_TRUE(ConfigFile::LoadServerSettings(standSettings));
        host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
    }
    void TearDown() override {
        if (stand) stand->Stop();
        PlayerPrefsWrapper::ResetForTests();
        GameConfig::Reset();
        WebClientFixture::TearDown();
    }
    // Runs the routine to its end on the host.
    void Run(engine::Routine routine) {
        engine::RoutineHandle handle = host->StartRoutine(std::move(routine));
        ASSERT_TRUE(Until([&] { return !handle.IsRunning(); }));
    }
    // The stand-in's records of one kind ("install_runs", "statistics", "crash_reports" …), oldest first.
    nlohmann::json Records(const std::string& kind) const { return StoredDeviceRecords(data->File("devserver"), kind); }
    // A record's fields as [[name, value], ...] in the order sent.
    static std::vector<std::string> Names(const nlohmann::json& fields) {
        std::vector<std::string> names;
        for (const auto& f : fields) names.push_back(f[0].get<std::string>());
        return names;
    }
    static std::string Value(const nlohmann::json& fields, const std::string& name) {
        for (const auto& f : fields)
            if (f[0] == name) return f[1].get<std::string>();
        return "<absent>";
    }
    // Every host at the fixture's own loopback server, or at a closed port.
    void PointAtLoopback() { ASSERT_TRUE(ConfigFile::LoadServerSettings(ServerSettingsFor(server.host()))); }
    void PointAtNothing() { ASSERT_TRUE(ConfigFile::LoadServerSettings(ServerSettingsFor("127.0.0.1:1"))); }

    std::unique_ptr<devserver::DevServer> stand;
    std::string standSettings;
    RoutineHost* host = nullptr;
};
