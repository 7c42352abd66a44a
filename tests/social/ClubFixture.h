/*
 * Sets up the surroundings in which tests run a DriftClubManager. SetUp gives the network,
 * platform, chat and static club state known values and registers a default club answer and two
 * scenes; TearDown puts the static state back before the base class ends. A test registers the
 * replies it needs first and then calls Started, which loads the garage, adds the manager and lets
 * its first request finish. The name helpers then tell what GuiManager put up last, or give an
 * empty string when there is nothing.
 */
#pragma once
// The club client in a scene with a screen manager, against a loopback server for every game
// host, on the manual clock with the log captured.
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "platform/GamesPlatform.h"
#include "rankings/RankingsFixture.h"
#include "social/ChatManager.h"
#include "social/DriftClubManager.h"
#include "social/DriftClubUIHandler.h"
#include "social/MyClub.h"

class ClubFixture : public RankingsFixture {
protected:
    DriftClubManager* manager = nullptr;

    void SetUp() override {
        RankingsFixture::SetUp();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::GamesPlatform::ResetForTests();
        ChatManager::ResetForTests();
        // Static, so the short limit would outlast this test; TearDown sets it back to 15 seconds.
        DriftClubManager::HttpTimeoutSeconds = 1.0;
        DriftClubManager::OnCreateEvent = {};
        DriftClubManager::OnGetClubInfo = {};
        // The default answer holds no club. A test that needs one registers its own answer for the
        // same page before it calls Started.
        http.On(Store("club_info.jsp"), LoopbackReply::Ok(R"({"error": ""})"));
        engine::SceneRegistry::Add("MainmenuGarage", [] { content::BuildSceneGuiManager(); });
        engine::SceneRegistry::Add("SoccerDrift", [] { content::BuildSceneGuiManager(); });
    }
    void TearDown() override {
        DriftClubManager::HttpTimeoutSeconds = 15.0;
        DriftClubManager::OnCreateEvent = {};
        DriftClubManager::OnGetClubInfo = {};
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::GamesPlatform::ResetForTests();
        ChatManager::ResetForTests();
        RankingsFixture::TearDown();
    }

    static std::string Store(const std::string& page) { return "/BrimhaltIAP/" + page; }

    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        // LoadScene only queues the load; the scene is built here, and the frame after it lets the
        // new objects run.
        engine::SceneManager::ProcessPendingLoads();
        Frame();
    }
    DriftClubManager* Make() {
        auto* go = engine::GameObject::Create("DriftClubManager");
        return go->AddComponent<DriftClubManager>();
    }
    // The manager of a loaded garage, with its first club answer in.
    void Started() {
        Load("MainmenuGarage");
        manager = Make();
        Frame();   // its start
        Settle();
    }
    static void Offline() {
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    }
    static std::string IndicatorName() { return GuiManager::lastProgress ? GuiManager::lastProgress->name() : ""; }
    static std::string MessageName() { return GuiManager::lastMsg ? GuiManager::lastMsg->name() : ""; }
    static std::string BannerName() { return GuiManager::lastLabel ? GuiManager::lastLabel->name() : ""; }

    // A club record's JSON with its owner, members and an optional event.
    static nlohmann::json ClubInfo(int id, const std::string& name, const std::string& ownerId,
                                   const std::vector<std::string>& members, bool withEvent = false) {
        nlohmann::json j;
        // memberCount is taken from the list, so the two cannot disagree. Without an event
        // club_event is sent as null, not left out.
        j["club_info"] = {{"ID", id}, {"name", name}, {"ownerId", ownerId}, {"isPublic", true}, {"memberCount", members.size()}};
        j["members"] = nlohmann::json::array();
        for (const auto& m : members) j["members"].push_back({{"profileID", m}, {"clubID", id}});
        j["club_event"] = withEvent ? nlohmann::json{{"ID", 7}, {"clubID", id}, {"type", 1}} : nlohmann::json();
        j["rank"] = 2;
        return j;
    }
};
