/*
 * Builds the world the inbox tests run in and the helpers that drive it. SetUp loads a scene,
 * points the settings at the two loopback servers and shortens the timeouts, but makes no client,
 * so a test can arrange things before it calls Create or LoggedIn. Sockets answer in real time
 * while the game runs on a manual clock, so Pump runs frames until a condition holds, and LoggedIn
 * and Deliver wait through it. TextsStarting and FramesOf read back what the client sent. The
 * client's settings and events are static and outlive a test, so TearDown puts them back.
 */
#pragma once
// An inbox client in a loaded scene against a loopback WebSocket server ("im_domain"
// 127.0.0.1, the port list the server's) and a loopback HTTP server for the other hosts, on
// the manual clock, with a driven wall clock and the log captured.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/render/RenderSystem.h"
#include <thread>

#include "content/DialogTemplates.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "multiplayer/RoomJoiner.h"
#include "platform/GamesPlatform.h"
#include "social/InboxManager.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackWebSocketServer.h"
#include "ui/GuiManager.h"

inline constexpr const char* kToken = "SECRET-LOGIN-TOKEN";

class InboxFixture : public EngineFixture {
protected:
    LoopbackWebSocketServer ws;
    LoopbackHttpServer http;
    // Static so that the capture-free time source in SetUp can read it. Neither SetUp nor TearDown
    // puts it back, so a test should measure from the current value and not from the starting one.
    static inline std::atomic<std::int64_t> wallTicks{638000000000000000};
    // Null until Create runs. The game object holds the component, so destroying that object ends
    // the client and leaves this pointer stale unless it is cleared too.
    InboxManager* inbox = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        // The inbox's dialogs are drawn for players; these tests read no picture.
        engine::RenderSystem::SetEnabled(false);
        Debug::Enable = true;
        engine::PlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        PlayerPrefsWrapper::ResetForTests();
        GuiManager::ResetForTests();
        content::RegisterDialogTemplates();
        engine::SceneRegistry::Add("InboxTestScene", [] { content::BuildSceneGuiManager(); });
        engine::SceneManager::LoadScene("InboxTestScene");
        engine::SceneManager::ProcessPendingLoads();

        engine::WallClock::SetTimeSource([] { return wallTicks.load(); });
        engine::WallClock::SetTimeZoneOffset(0);
        nlohmann::json settings;
        settings["scheme"] = "http";
        // The HTTP server is written for each listed key first and the inbox host after the loop,
        // so that the loop cannot overwrite it.
        for (const auto& key : ConfigFile::ServerHostKeys()) settings["hosts"][key] = http.host();
        settings["hosts"]["im_domain"] = "127.0.0.1";
        // A failed ASSERT returns from this function only, so a derived SetUp carries on unless it
        // checks for the failure itself.
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));
        ConfigFile::SetUserId("me");
        ConfigFile::SetUserToken(kToken);
        platform::GamesPlatform::SignInNow();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The server's port is known only at run time. It has to be in place before Create, as do
        // the short timeouts below.
        InboxManager::Ports = {std::to_string(ws.port())};
        InboxManager::SocketSettings.connectTimeout = std::chrono::milliseconds(300);
        InboxManager::SocketSettings.closeTimeout = std::chrono::milliseconds(300);
        InboxManager::HttpTimeoutSeconds = 1.0;
    }

    void TearDown() override {
        engine::RenderSystem::SetEnabled(true);
        // The client goes while both servers still run, so it does not see its connection drop. A
        // derived TearDown that has already destroyed it must have set inbox to null, or this
        // would destroy it twice.
        if (inbox) engine::DestroyImmediate(inbox->gameObject());
        inbox = nullptr;
        ws.Stop();
        http.Stop();
        ClearStatics();
        ConfigFile::ReloadServerSettings();
        engine::WallClock::ResetTimeSource();
        engine::WallClock::SetTimeZoneOffset(std::nullopt);
        GuiManager::ResetForTests();
        PlayerPrefsWrapper::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        Debug::Enable = false;
        EngineFixture::TearDown();
    }

    // Handlers left in these static events could be called after their objects are gone, so the
    // lists are emptied. The ports and timeouts replace the test values from SetUp.
    static void ClearStatics() {
        InboxManager::OnReceiveIMFriends.Clear();
        InboxManager::OnReceiveIMFriendOnline.Clear();
        InboxManager::OnReceiveIMFriendMute.Clear();
        InboxManager::OnReceiveIMFriendRoomStatus.Clear();
        InboxManager::OnReceiveIMMessages.Clear();
        InboxManager::OnReceiveIMNews.Clear();
        InboxManager::OnNewNotification.Clear();
        InboxManager::OnSocketError.Clear();
        InboxManager::OnUserSearchReply.Clear();
        InboxManager::OnNewGiftRecieved.Clear();
        InboxManager::OnNewClubRequestRecieved.Clear();
        InboxManager::ServerTime = 0;
        InboxManager::Ports = {"80", "12008", "22008"};
        InboxManager::SocketSettings = {};
        InboxManager::HttpTimeoutSeconds = 15.0;
        InboxManager::PushToken.clear();
        InboxManager::CurrentRoomName = nullptr;
        platform::GamesPlatform::SignOut();
    }

    static void AdvanceWall(double seconds) {
        // One second is 10,000,000 ticks, so 1.5 adds 15,000,000. Only the wall clock moves; game
        // timers stand still.
        wallTicks += static_cast<std::int64_t>(seconds * 1e7);
    }

    // Frames without game time until done holds; a bounded wait on loopback I/O.
    bool Pump(const std::function<bool()>& done, double seconds = 5.0) {
        // The limit is in real time because the frames below add no game time. A condition that
        // already holds returns true without running a frame, and running out of time returns
        // false, so callers have to check the result.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunFrames(1, 0.0);
            // The short sleep leaves the loopback servers time to work instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Create() {
        auto* go = engine::GameObject::Create("Inbox");
        inbox = go->AddComponent<InboxManager>();
    }

    int TextsStarting(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the text, and each
        // match adds 1.
        for (auto& t : ws.Texts()) n += t.rfind(prefix, 0) == 0;
        return n;
    }

    // Gives the payloads without their type. The colon is part of the match, so a longer type that
    // begins the same way is not picked up: "IMFriendRoomStatus:{}" yields "{}" for that type and
    // nothing for "IMFriend".
    std::vector<std::string> FramesOf(const std::string& type) const {
        std::vector<std::string> out;
        for (auto& t : ws.Texts())
            if (t.rfind(type + ":", 0) == 0) out.push_back(t.substr(type.size() + 1));
        return out;
    }

    // A client logged in on the loopback server.
    void LoggedIn() {
        Create();
        ASSERT_TRUE(Pump([&] { return TextsStarting("IMLogin:") == 1; }));
    }

    // Sends frames and runs frames until the client handled them all (one per game frame).
    void Deliver(const std::vector<std::string>& frames) {
        // The counter is declared before the sink's token, so it is destroyed after it.
        std::atomic<int> handled{0};
        // The sink is in place before the first send, so no line is missed. It counts received
        // messages of any kind, so another server frame still on its way would be counted as one
        // of these.
        auto token = engine::Logger::AddSink([&](const engine::LogEntry& e) {
            if (e.message.rfind("WS OnMessage: ", 0) == 0) ++handled;
        });
        for (auto& f : frames) ws.SendText(f);
        const int want = static_cast<int>(frames.size());
        EXPECT_TRUE(Pump([&] { return handled >= want; }));
        // One more frame for whatever the last message left to be done later.
        RunFrames(1, 0.0);
    }
    void Deliver(const std::string& frame) { Deliver(std::vector<std::string>{frame}); }
};
