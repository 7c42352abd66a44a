#pragma once
// A profile test inside a running engine on a manual clock, with a loopback server that every
// configured host points at and a confirmed player id (header-only: plain and threaded tests).
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "core/ConfigFile.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/PlayerPrefs.h"
#include "ui/GuiManager.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "profile/ActionV0.h"
#include "profile/GameDataUploader.h"
#include "profile/JournalTypes.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

class ProfileEngineFixture : public ProfileFixture {
protected:
    static inline const std::string kToken = "secret-token-7f3a";

    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Screen::ResetForTests();
        engine::SystemInfo::ResetForTests();
        clock = std::make_shared<engine::ManualClock>();
        engine::Engine::Init(clock);
        engine::PlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        PlayerPrefsWrapper::ResetForTests();
        GuiManager::ResetForTests();
        ProfileFixture::SetUp();
        nlohmann::json settings;
        settings["scheme"] = "http";
        for (const auto& key : ConfigFile::ServerHostKeys()) settings["hosts"][key] = server.host();
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));
        ConfigFile::SetUserId(userId);
        ConfigFile::SetHasProperId(true);
        ConfigFile::SetUserToken(kToken);
        GameDataUploader::RequestTimeout = 10.0;
    }
    void TearDown() override {
        server.Stop();
        engine::Engine::Shutdown();   // the holders go before their profiles
        ProfileFixture::TearDown();
        GuiManager::ResetForTests();
        PlayerPrefsWrapper::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        ConfigFile::SetUserToken("");
        ConfigFile::SetHasProperId(false);
        ConfigFile::ReloadServerSettings();
        GameDataUploader::RequestTimeout = GameDataUploader::kDefaultRequestTimeout;
    }

    // Frames (advancing game time by dt each) until done; waits on the network, never sleeps.
    bool Until(const std::function<bool()>& done, double dt = 0.05) { return StepUntil(*clock, done, 5000, dt); }
    void Frames(int count, double dt = 0.05) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(dt);
            engine::Engine::Step();
        }
    }
    // The path a page of the main server is posted to.
    static std::string ServerPath(const std::string& page) {
        const std::string url = ConfigFile::SERVER_URL() + page;
        const auto hostEnd = url.find('/', url.find("//") + 2);
        return url.substr(hostEnd);
    }
    static bool Exists(const std::string& objectName) { return engine::GameObject::Find(objectName) != nullptr; }

    // Every record in the profile's journal so far, once the writer has written the queue.
    std::vector<std::unique_ptr<ActionV0>> JournalRecords(GameData& profile) {
        profile.SetLockWriting(false);
        EXPECT_TRUE(WaitFor([&] { return profile.QueuedActions() == 0 && !profile.Writing; }));
        profile.Uploading = true;
        EXPECT_TRUE(WaitFor([&] { return !profile.Writing; }));
        profile.FlushAndClose();
        const auto bytes = profiletest::ReadFileBytes(InData(profile.Guid() + ".data"));
        profile.onFailed();
        std::vector<std::unique_ptr<ActionV0>> records;
        EXPECT_TRUE(JournalReader::Read(bytes.data(), bytes.size(), records));
        return records;
    }
    std::vector<std::string> JournalNames(GameData& profile) {
        std::vector<std::string> names;
        for (const auto& r : JournalRecords(profile)) names.push_back(JournalTypes::NameOf(*r));
        return names;
    }

    std::shared_ptr<engine::ManualClock> clock;
    LoopbackHttpServer server;
};
