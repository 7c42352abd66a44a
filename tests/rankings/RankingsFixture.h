/*
 * Gives each leaderboard test a clean process state, a loaded scene and a local HTTP server that
 * stands for every game host. SetUp empties the stores and statics, sets the game configuration,
 * loads the scene and then points the hosts and the wall clock at test values; TearDown stops the
 * server first and puts the globals back. A test then drives everything itself: Frame moves game
 * time by one engine step, and Run, Until and Settle are built on it. Inject replaces a page's
 * answer with one of the shared faults, so each client can be tested against the same list.
 */
#pragma once
// The leaderboard clients in a scene with a screen manager, against a loopback HTTP server for
// every game host, on the manual clock with a driven wall clock and the log captured.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/DialogTemplates.h"
#include "content/LeaderboardContent.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "engine/WebRequest.h"
#include "profile/AvatarManager.h"
#include "profile/GameData.h"
#include "rankings/CompetitionManager.h"
#include "rankings/FriendsViewProfile.h"
#include "rankings/LeaderBoardDifficultyButton2.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/LeaderBoardView2.h"
#include "rankings/WeeklyCompetition.h"
#include "replay/GameManager.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "engine/Transform.h"
#include "engine/ui/UITexture.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

// Internal linkage: other folders' fixtures name their own token kToken.
constexpr const char* kToken = "SECRET-ACCESS-TOKEN";
// 2026-01-01 00:00:00 UTC.
inline constexpr std::int64_t kDeviceEpochMs = 1767225600000;

class RankingsFixture : public EngineFixture {
protected:
    LoopbackHttpServer http;
    // Static, so that the time source lambda can read it without capturing a fixture that is gone
    // after the test. Frame does not move it, so wall time stands still until a test changes it.
    static inline std::atomic<std::int64_t> wallMs{kDeviceEpochMs};

    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        engine::PlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        PlayerPrefsWrapper::ResetForTests();
        GuiManager::ResetForTests();
        DownloadManager::Reset();
        ResetStatics();
        // The configuration is in place before the scene loads, so anything built there can
        // already find the bundle identifier.
        auto config = std::make_shared<GameConfig>();
        config->mBundleIdentifier = "com.tavrosk.brimhalt";
        GameConfig::instance = config;
        content::RegisterDialogTemplates();
        content::RegisterLeaderboardContent();
        engine::SceneRegistry::Add("RankingsTestScene", [] { content::BuildSceneGuiManager(); });
        engine::SceneManager::LoadScene("RankingsTestScene");
        // LoadScene only requests the load. Carrying it out here means the screen manager exists
        // when the test body starts.
        engine::SceneManager::ProcessPendingLoads();

        wallMs = kDeviceEpochMs;
        // The clock counts ticks of 100 nanoseconds from the year 1. The constant is the tick
        // count at 1970-01-01, and each millisecond adds 10000.
        engine::WallClock::SetTimeSource([] { return 621355968000000000LL + wallMs.load() * 10000; });
        engine::WallClock::SetTimeZoneOffset(0);
        PointAt(http.host());
        ConfigFile::SetUserId("me");
        ConfigFile::SetUserToken(kToken);
        // One second instead of the usual 15 keeps tests that wait for a timeout short.
        // ResetStatics has set the 15, so these lines must come after it.
        CompetitionManager::HttpTimeoutSeconds = 1.0;
        LeaderBoardView2::HttpTimeoutSeconds = 1.0;
        FriendsViewProfile::HttpTimeoutSeconds = 1.0;
        AvatarManager::HttpTimeoutSeconds = 1.0;
    }

    void TearDown() override {
        // The server goes first, and one engine step follows while the scene and its statics still
        // exist, before they are reset below.
        http.Stop();
        engine::Engine::Step();
        ResetStatics();
        ConfigFile::ReloadServerSettings();
        engine::WallClock::ResetTimeSource();
        engine::WallClock::SetTimeZoneOffset(std::nullopt);
        GuiManager::ResetForTests();
        PlayerPrefsWrapper::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        GameData::ClearProfiles();
        GameConfig::Reset();
        DownloadManager::Reset();
        Debug::Enable = false;
        EngineFixture::TearDown();
    }

    // Called from SetUp as well as TearDown, so neither leftovers from another suite nor those of
    // this test reach the next one. Dropping the default pictures releases textures that would
    // otherwise outlive their test.
    static void ResetStatics() {
        CompetitionManager::ResetForTests();
        LeaderBoardView2::HttpTimeoutSeconds = 15.0;
        FriendsViewProfile::HttpTimeoutSeconds = 15.0;
        AvatarManager::HttpTimeoutSeconds = 15.0;
        AvatarManager::favoritReplayCrc = 0;
        AvatarManager::favoritRelayThumb = nullptr;
        LeaderBoardItemIcon::defaultFace = nullptr;
        LeaderBoardItemIcon::defaultFlag = nullptr;
        FriendsViewProfile::defaultAvatar = nullptr;
        WeeklyCompetition::lastWeekFriendsRewards.reset();
        WeeklyCompetition::lastWeekOverallRewards.reset();
        WeeklyCompetition::lastWeekCountryRewards.reset();
        WeeklyCompetition::selected.clear();
        GameManager::fullReplayCalls.clear();
    }

    // Every game host at host ("127.0.0.1:PORT").
    static void PointAt(const std::string& host) {
        nlohmann::json settings;
        settings["scheme"] = "http";
        // Goes over the keys the configuration itself names, so a host added there is redirected
        // too and no request leaves the machine.
        for (const auto& key : ConfigFile::ServerHostKeys()) settings["hosts"][key] = host;
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));
    }

    static std::string Path(const std::string& page) { return "/Brimhalt/" + page; }

    // Frames of dt game seconds; while a request is in flight each frame first waits for the
    // network thread (a bounded wait on loopback I/O, not a timing check).
    void Run(double seconds, double dt = 0.25) {
        // Adding 0.5 rounds to the nearest whole frame, so a division that lands just under an
        // integer loses none: 9.5 / 0.25 gives 38 frames, 10.5 gives 42. Zero seconds run no
        // frame.
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
    void Frame(double dt = 0.0) {
        // The wait comes before the step, so that a reply which has just arrived is handled in
        // this same frame.
        if (engine::WebRequest::pendingCount() > 0) engine::WebRequest::WaitForNetwork(5.0);
        clock->Advance(dt);
        engine::Engine::Step();
    }
    // Frames without game time until done holds.
    bool Until(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame(0.0);
        }
        return done();
    }
    // Until every sent request has come back.
    void Settle() { Until([] { return engine::WebRequest::pendingCount() == 0; }); Frame(0.0); }

    static std::vector<std::string> FieldNames(const LoopbackRequest& r) {
        std::vector<std::string> names;
        for (const auto& f : r.fields) names.push_back(f.first);
        return names;
    }

    // The faults every client meets: no server, 500, a timeout, a cut-off reply, garbage.
    enum class Fault { Down, Status500, Timeout, Dropped, Garbage };
    static constexpr Fault kFaults[] = {Fault::Down, Fault::Status500, Fault::Timeout, Fault::Dropped, Fault::Garbage};
    static const char* FaultName(Fault f) {
        // There is no default branch, so a compiler that checks switches over enums points out a
        // fault added without a name.
        switch (f) {
        case Fault::Down: return "down";
        case Fault::Status500: return "500";
        case Fault::Timeout: return "timeout";
        case Fault::Dropped: return "dropped";
        case Fault::Garbage: return "garbage";
        }
        return "";
    }
    // Answers page with the fault (Down points every host at a closed port).
    void Inject(Fault fault, const std::string& page, LoopbackHttpServer& closed) {
        switch (fault) {
        // The caller owns the second server, which is stopped so that its address refuses
        // connections. Later tests of the same fixture must call PointAt again to reach http.
        case Fault::Down: closed.Stop(); PointAt(closed.host()); break;
        case Fault::Status500: http.On(Path(page), LoopbackReply::Status(500, "oops")); break;
        // The delay has to stay longer than the client's timeout, which SetUp makes one second;
        // otherwise "{}" would arrive as a valid empty reply.
        case Fault::Timeout: http.On(Path(page), LoopbackReply::Ok("{}").After(3.0)); break;
        case Fault::Dropped: http.On(Path(page), LoopbackReply::Dropped()); break;
        case Fault::Garbage: http.On(Path(page), LoopbackReply::Garbage()); break;
        }
    }
};
