#pragma once
// The start-up controller, placed in "SplashScene" and kept for the whole run: it fetches the
// server configuration, waits until the device is ready to play (a configuration and a
// device-quality reply received once on this installation), then loads the garage scene.
// It also answers which garage to open and whether a scene is a garage or a game scene.
//
// The server's fuel numbers ("TotalFuelSlots", "FuelSlotRefillTime") are checked where they
// are read: a value that is 0 or below leaves the built-in default in force, so neither the
// profile's fuel arithmetic nor the fuel display ever sees it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "startup/ConfigVariableReply.h"

struct AdInfo;
namespace engine {
class WebRequest;
}

class NetworkChecker : public engine::Behaviour {
public:
    static constexpr int kDefaultTotalFuelSlots = 10;
    static constexpr int kDefaultFuelSlotRefillTime = 20;   // minutes per unit

    static int TotalFuelSlots();
    static int FuelSlotRefillTime();

    // The server configuration's side; out-of-range values set the built-in default.
    static void SetTotalFuelSlots(int slots);
    static void SetFuelSlotRefillTime(int minutes);
    // False when a fuel variable's text is not an integer (nothing changes then).
    static bool ApplyServerVariable(const std::string& name, const std::string& text);

    static void ResetFuelToDefaults();

    // ---- scenes and readiness
    static engine::Ref<NetworkChecker> instance;
    // The registered controller, else the first found in the loaded scenes.
    static NetworkChecker* Instance();

    static inline bool StartedOffline = false;
    static inline int ChatInterval = 5;   // seconds between two chat messages of the player

    // "Last_Garage" when that garage is unlocked, else "MainmenuGarage".
    static std::string sceneToLoad();
    static void SetSceneToLoad(const std::string& name);
    // True when the lower-cased scene name contains "mainmenu".
    static bool IsGarage(const std::string& sceneName);
    // True when the lower-cased scene name contains "soccerdrift".
    static bool IsGameScene(const std::string& sceneName);
    // Both "QualityManager" and "GetConfigVariables" are 1.
    static bool ReadyToPlayOffline();
    static bool CheckInternetConnection();

    std::string connectionErrorMsg = "Unable to connect with the server. Check your internet connection and try again";

    void LoadScene();
    void OnTryAgain(const std::string& button);
    void OnTryAgainCancelled();
    void OnOfflineOk();
    void SetupAdGui(const std::shared_ptr<AdInfo>& adInfo);

    // ---- server configuration
    static constexpr float kTimeLimit = 10.0f;     // polling budget of one attempt, in seconds
    static constexpr float kRetryDelay = 3.0f;
    static constexpr float kNoNetworkDelay = 2.0f;

    std::vector<ProductConfiguration> productConfigurations;
    bool variablesFetched = false;
    float timeLimit = kTimeLimit;

    engine::Routine GetConfigVariables();
    // Starts the configuration fetch unless one runs.
    void StartConfigFetch();
    bool ConfigFetchRunning() const;

    std::optional<ProductConfiguration> GetProductConfigById(std::string id) const;
    void checkHideCars();
    void setHidden(const std::string& hidden);
    static void SaveHiddenCars(const std::string& list);
    // The entries of previous (trimmed, in order) that are not whole entries of list.
    static std::string NewCarsBetween(const std::string& previous, const std::string& list);
    void repositionCarsIcons();
    void CreateGUI(bool sigin);
    void AskForUpdate();
    void DestroyGUI();

    // ---- sign-in
    using _SignInCallBack = engine::Event<>;
    // Raised when the games platform has answered a sign-in (either way) and after a sign-out.
    static inline _SignInCallBack SignInCallBack;
    // Raised after each time event that was read whole.
    static inline engine::Event<> OnGetTimeEvent;

    struct VerifyIdReply {
        std::string userID;
        std::string error;
    };

    static constexpr float kVerifyRetryDelay = 2.0f;
    static constexpr float kTimeEventRetryDelay = 8.0f;

    // Starts a games-platform sign-in unless a player is signed in; counted for tests.
    void SignIn();
    void SignOut();
    void DoSignOut();
    void AskSignIn();
    int signInRequests = 0;

    bool verifyFailed = false;
    std::string CurrentUserId;

    engine::Routine loginSucceed();
    engine::Routine _GetPlayerInfo(std::string playerId);
    engine::Routine getTimeEvent();
    // The id the verification reply grants; none for a refusal or an unreadable reply.
    static std::optional<std::string> VerifiedId(const std::string& replyText, std::string& error);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine _Start();
    engine::Routine LoadRoutine();
    void FinishStart();
    void RestartEndedFetches();
    void ApplyHiddenList(const std::string& list);
    void ConfigEndStep();
    void ApplyReplyText(const std::string& text);
    void OnAuthenticated(bool success);
    void SetUpSignIn();
    void AfterVerification();
    void StartTimeEvent();

    engine::RoutineHandle configFetch_;
    engine::EventToken buttonToken_;
    engine::EventToken cancelToken_;
};
