#pragma once
// The customisation backup inside a running engine on a manual clock, with a loopback server
// that every configured host points at, a signed-in player with a proper id and a token
// (header-only: shared by the plain and the threaded tests).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/ConfigFile.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "garage/CarInformations.h"
#include "paint/ServerPrefs.h"
#include "paint/ServerPrefsJournal.h"
#include "platform/GamesPlatform.h"
#include "startup/QualityManager.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

class ServerPrefsFixture : public EngineFixture {
protected:
    static inline const std::string kToken = "secret-token-51c9";

    void SetUp() override {
        EngineFixture::SetUp();
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        PlayerPrefsWrapper::ResetForTests();
        QualityManager::ResetForTests();
        CarInformations::ResetForTests();
        ServerPrefs::ResetForTests();
        platform::GamesPlatform::ResetForTests();
        server = std::make_unique<LoopbackHttpServer>();
        nlohmann::json settings;
        settings["scheme"] = "http";
        for (const auto& key : ConfigFile::ServerHostKeys()) settings["hosts"][key] = server->host();
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));
        ConfigFile::SetUserId("player1");
        ConfigFile::SetHasProperId(true);
        ConfigFile::SetUserToken(kToken);
        platform::GamesPlatform::SignInNow();
        server->On(StorePath("save.jsp"), LoopbackReply::Ok(R"({"Error": ""})"));
        server->On(StorePath("get.jsp"), LoopbackReply::Ok(R"({"Error": "", "Data": {}})"));
    }
    void TearDown() override {
        server->Stop();
        engine::Engine::Shutdown();   // joins the writer thread
        ServerPrefs::ResetForTests();
        CarInformations::ResetForTests();
        QualityManager::ResetForTests();
        platform::GamesPlatform::ResetForTests();
        PlayerPrefsWrapper::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        ConfigFile::SetUserToken("");
        ConfigFile::SetHasProperId(false);
        ConfigFile::ReloadServerSettings();
        EngineFixture::TearDown();
    }

    // A fresh engine, store, server and data folder, for the next case of a table.
    void Restart() {
        TearDown();
        debugLog.Clear();
        SetUp();
    }

    // The path a page of the store server is posted to.
    static std::string StorePath(const std::string& page) {
        const std::string url = ConfigFile::STORE_SERVER() + page;
        return url.substr(url.find('/', url.find("//") + 2));
    }
    std::string JournalPath() const { return ServerPrefsJournal::PathFor(data->path(), "player1"); }
    std::vector<std::uint8_t> JournalBytes() const {
        std::ifstream in(JournalPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteJournal(const std::vector<ServerPrefsPair>& pairs, const std::vector<std::uint8_t>& tail = {}) {
        std::ofstream out(JournalPath(), std::ios::binary);
        for (const auto& pair : pairs) {
            const auto bytes = ServerPrefsJournal::Encode(pair);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    }

    ServerPrefs* StartStore() {
        auto* store = engine::GameObject::Create("ServerPrefs")->AddComponent<ServerPrefs>();
        RunFrames(1, 0.05);
        return store;
    }
    // Frames of 50 ms game time until done; waits on the network, never sleeps.
    bool Until(const std::function<bool()>& done, int maxFrames = 2000) { return StepUntil(*clock, done, maxFrames, 0.05); }
    void Frames(int count) { RunFrames(count, 0.05); }

    // Waits for the writer thread to write everything queued.
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static bool QueueWritten() {
        return WaitFor([] { return ServerPrefs::Queued() == 0 && (!ServerPrefs::Instance || !ServerPrefs::Instance->Writing); });
    }

    // The "data" members of a save request, in order.
    static std::vector<std::pair<std::string, std::string>> Members(const LoopbackRequest& request) {
        std::vector<std::pair<std::string, std::string>> out;
        const auto j = nlohmann::ordered_json::parse(request.Field("data"), nullptr, false);
        if (!j.is_object()) return out;
        for (const auto& [key, value] : j.items()) out.emplace_back(key, value.get<std::string>());
        return out;
    }

    DebugLogCapture debugLog;
    std::unique_ptr<LoopbackHttpServer> server;
};
