/*
 * Resets the static state that tests in one process share, scripts a default reply for each page
 * the store asks for, and registers the scene under a name. A test then calls StartStore or
 * LoadStore, which must come before Store() because that dereferences the static Instance. From
 * there it swaps replies by path, with server.On or Inject, and waits in frames until a condition
 * holds. TearDown clears the statics again and runs the base last.
 */
#pragma once
// A garage-like scene with the store component, the lock panel and a GuiManager, against a
// loopback store server that answers every store page well unless a test says otherwise.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ProfileEngineFixture.h"
#include "content/DialogTemplates.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "garage/ToggleUnlockButton.h"
#include "platform/GamesPlatform.h"
#include "profile/BuyCurrencyButton.h"
#include "profile/InAppItem.h"
#include "profile/InAppRecieptManager.h"
#include "profile/JournalAppRecords.h"
#include "social/InboxManager.h"

namespace storetest {

// The ways a store request can fail.
enum class Fault { Down, Status500, Timeout, Dropped, NotJson };

inline const char* FaultName(Fault fault) {
    switch (fault) {
    case Fault::Down: return "down";
    case Fault::Status500: return "500";
    case Fault::Timeout: return "timeout";
    case Fault::Dropped: return "dropped";
    case Fault::NotJson: return "not json";
    }
    return "?";
}

// The tests that loop over the faults take them from here, so a new enumerator has to be added to
// this list by hand.
inline const std::vector<Fault>& AllFaults() {
    static const std::vector<Fault> all = {Fault::Down, Fault::Status500, Fault::Timeout, Fault::Dropped, Fault::NotJson};
    return all;
}

// list is pasted in as raw JSON, so it must be a whole array. The default names jqs_wheel_7 twice,
// with 0/150 first and 5/5 later.
inline std::string Prices(const std::string& list = R"([{"productId":"jqs_wheel_7","coins":0,"gems":150},
    {"productId":"jqs_decal_flags","coins":300,"gems":20},{"productId":"jqs_wheel_7","coins":5,"gems":5}])") {
    return R"({"error":"","prices":)" + list + "}";
}
inline std::string Balances(int coins, int gems, int nos = 5, int smoke = 4, int effect = 3) {
    return nlohmann::json{{"Coins", coins}, {"Gems", gems}, {"Nos", nos}, {"Smoke", smoke}, {"Effect", effect},
                          {"Error", ""}, {"extra", "ignored"}}
        .dump();
}

class StoreFixture : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        InAppRecieptManager::ResetForTests();
        // Must stay below the 3.0 delay that Inject uses for Fault::Timeout, or that reply would
        // arrive in time.
        InAppRecieptManager::RequestTimeout = 1.0;
        // Static members outlive a test, so a leftover product, id or subscriber would reach the
        // next one.
        ToggleUnlockButton::productsToUnlock.clear();
        ToggleUnlockButton::referenceId.clear();
        ToggleUnlockButton::UnlocksRefreshed.Clear();
        InAppItem::buy_id.clear();
        InboxManager::PushToken.clear();
        ConfigFile::iOSUnderReview = false;
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::GamesPlatform::ResetForTests();
        platform::GamesPlatform::SignInNow();
        PlayerPrefsWrapper::SelectProfile(userId);
        content::RegisterDialogTemplates();
        server.On(StorePath("get_vm_prices.jsp"), LoopbackReply::Ok(Prices()));
        server.On(StorePath("get_consumable.jsp"), LoopbackReply::Ok(Balances(100, 50)));
        server.On(StorePath("buy_with_vm.jsp"), LoopbackReply::Ok(R"({"message":"bought","error":""})"));
        server.On(StorePath("GetListOfCars"), LoopbackReply::Ok(R"({"Products":[],"Error":""})"));
        server.On(ServerPath("PostGameData"), LoopbackReply::Status(500));
        // The builder runs when the scene loads, not here, so a test can still store documents or
        // change replies before LoadStore.
        engine::SceneRegistry::Add("StoreScene", [] {
            content::BuildSceneGuiManager();
            engine::GameObject::Create("Store")->AddComponent<InAppRecieptManager>();
            engine::GameObject::Create("LockPanel")->AddComponent<ToggleUnlockButton>();
        });
    }
    void TearDown() override {
        dead.Stop();
        InAppRecieptManager::ResetForTests();
        ToggleUnlockButton::UnlocksRefreshed.Clear();
        InboxManager::PushToken.clear();
        ConfigFile::iOSUnderReview = false;
        platform::GamesPlatform::ResetForTests();
        ProfileEngineFixture::TearDown();
    }

    static std::string StorePath(const std::string& page) {
        const std::string url = ConfigFile::InAppVerificationServer() + page;
        return url.substr(url.find('/', url.find("//") + 2));
    }

    // The scene loads; the store starts and asks for its price list.
    void LoadStore() {
        engine::SceneManager::LoadScene("StoreScene");
        engine::SceneManager::ProcessPendingLoads();
        Frames(1);
    }
    // LoadStore, then waits until the good price list has been read.
    void StartStore() {
        LoadStore();
        // An empty price list never meets this, so a test of one uses LoadStore. A failed ASSERT
        // leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(Until([&] { return !Store().ProductPriceFromServer.empty() && !Store().inProgress; }));
    }
    InAppRecieptManager& Store() { return *InAppRecieptManager::Instance; }

    // The reply of a fault on path; Down points the store at a closed port instead.
    void Inject(Fault fault, const std::string& page) {
        switch (fault) {
        // Ignores page: every host key moves to the closed port, and stays there until
        // PointAtServer is called.
        case Fault::Down: PointAt(dead.host()); break;
        // The body is well formed with an empty error, so only the status code tells of the
        // failure.
        case Fault::Status500: server.On(StorePath(page), LoopbackReply::Status(500, R"({"error":""})")); break;
        case Fault::Timeout: server.On(StorePath(page), LoopbackReply::Ok("{}").After(3.0)); break;
        case Fault::Dropped: server.On(StorePath(page), LoopbackReply::Dropped()); break;
        case Fault::NotJson: server.On(StorePath(page), LoopbackReply::Ok("<html>busy</html>")); break;
        }
    }
    void PointAt(const std::string& host) {
        nlohmann::json settings;
        settings["scheme"] = "http";
        for (const auto& key : ConfigFile::ServerHostKeys()) settings["hosts"][key] = host;
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));
    }
    void PointAtServer() { PointAt(server.host()); }

    // Frames of dt until the game clock has advanced by seconds (waits on the network).
    void RunFor(double seconds, double dt = 0.1) {
        // The small slack absorbs rounding: ten steps of 0.1 add up to just under 1.0, which would
        // otherwise cost an eleventh frame.
        const double end = engine::Time::timeAsDouble() + seconds - 1e-6;
        ASSERT_TRUE(Until([&] { return engine::Time::timeAsDouble() >= end; }, dt));
    }

    // The names of a request's fields, in order.
    static std::vector<std::string> FieldNames(const LoopbackRequest& request) {
        std::vector<std::string> names;
        for (const auto& field : request.fields) names.push_back(field.first);
        return names;
    }

    // The product ids of the journal's purchase records.
    std::vector<std::string> JournalPurchases() {
        std::vector<std::string> ids;
        for (const auto& record : JournalRecords(*GameData::Current()))
            if (auto* buy = dynamic_cast<const BuyFromVMV0*>(record.get())) ids.push_back(buy->productId);
        return ids;
    }
    // Absence is the only sign, so this is also true before an uploader has appeared.
    bool UploadDone() { return !Exists("uploader"); }

    static std::string LastMessageName() { return GuiManager::lastMsg ? GuiManager::lastMsg->name() : ""; }
    static bool IndicatorOpen() { return static_cast<bool>(GuiManager::lastProgress); }

    LoopbackHttpServer dead;   // stopped at once: a closed port
    // Declared after dead because members are initialised in order, and this constructor needs a
    // built server to stop.
    struct Stop {
        explicit Stop(LoopbackHttpServer& s) { s.Stop(); }
    } stopDead{dead};
};

} // namespace storetest
