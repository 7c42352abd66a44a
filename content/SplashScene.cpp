#include "content/DevRaceTools.h"
#include "content/SplashScene.h"

#include "content/AdvertContent.h"
#include "content/ChatPanel.h"
#include "content/AlertDialog.h"
#include "content/CameraRigContent.h"
#include "content/DeviceServicesContent.h"
#include "content/ProfileContent.h"
#include "content/DialogTemplates.h"
#include "content/SoundContent.h"
#include "content/SocialScreens.h"
#include "content/SplashScreen.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "core/IPv6Checker.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Shader.h"
#include "engine/ui/UIKeyNavigation.h"
#include "menus/AdjustAudioOnStart.h"
#include "multiplayer/NetworkLobby.h"
#include "paint/ServerPrefs.h"
#include "profile/OfferManager.h"
#include "profile/UserInfo.h"
#include "startup/AINamesConfig.h"
#include "startup/DownloadAdInfo.h"
#include "startup/GetToken.h"
#include "startup/NetworkChecker.h"
#include "startup/PlayerHeartbeat.h"
#include "startup/PreloadShaders.h"
#include "startup/QualityManager.h"
#include "startup/RamadanManager.h"
#include "startup/ScoreConfig.h"
#include "ui/UpdateButton.h"

namespace content {
namespace {

const char* const kWarmUpShaders[] = {"Unlit/Texture", "Unlit/Transparent"};

// Keeps the scheduled-events manager across loads and fetches the schedule once: the splash
// scene builds its managers only once per run.
class ScheduledEventsStart : public engine::Behaviour {
public:
    void OnStart() override {
        engine::DontDestroyOnLoad(gameObject());
        if (auto* manager = gameObject()->GetComponent<RamadanManager>()) manager->StartRoutine(manager->GetEvents());
    }
};

template <class T>
T* Manager(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

void BuildSplash() {
    BuildSceneGuiManager();
    if (auto* menuManager = engine::Resources::LoadTemplate("manager")) engine::Instantiate(menuManager);
    PlaceSoundManager();
    Manager<AdjustAudioOnStart>("AdjustAudio");
    BuildSplashScreen();
    BuildSplashAdverts();
    if (NetworkChecker::instance) return;   // the managers of an earlier load live on
    BuildFrameRateLabel();
    BuildBackgroundCamera();
    Manager<QualityManager>("QualityManager");
    auto* shaders = Manager<PreloadShaders>("PreloadShaders");
    shaders->shaders.assign(std::begin(kWarmUpShaders), std::end(kWarmUpShaders));
    Manager<IPv6Checker>("IPv6Checker");
    Manager<AINamesConfig>("AINamesConfig");
    Manager<ScoreConfig>("ScoreConfig");
    Manager<RamadanManager>("RamadanManager")->gameObject()->AddComponent<ScheduledEventsStart>();
    Manager<NetworkChecker>("NetworkChecker")->gameObject()->AddComponent<GetToken>();
    Manager<PlayerHeartbeat>("PlayerHeartbeat");
    Manager<DownloadAdInfo>("DownloadAdInfo");
    Manager<ServerPrefs>("ServerPrefs");
    Manager<NetworkLobby>("NetworkLobby");   // the online controller, kept for the whole run
    Manager<OfferManager>("OfferManager");   // offers, kept for the whole run
    BuildAvatarService();                     // avatars, kept for the whole run
    // Device services: crash reports, notifications, permissions, install tracking.
    BuildDeviceServiceManagers();
    BuildSocialManager();                     // the social network's client, kept for the whole run
    BuildChatManagers();                      // the channel chat, kept for the whole run
    Manager<ValidateScores>("ValidateScores");   // records the start and sends the journal
}

// The update prompt over everything: "CheckUpdateGUI" asks for the store's new version.
engine::GameObject* BuildUpdateGui() {
    namespace theme = content::theme;
    constexpr float kPromptDepth = 60.0f;
    auto* root = theme::UiRoot("UpdateGUI", kPromptDepth);
    for (const char* child : {"CheckUpdateGUI", "SigninRequired"}) theme::Node(root, child)->SetActive(false);
    engine::GameObject* check = root->transform()->Find("CheckUpdateGUI")->gameObject();
    theme::Panel(check, "Panel", {}, {560.0f, 260.0f}, 0);
    theme::Text(check, "Text", "update_Text", {0.0f, 50.0f}, theme::TextSize::kBody, theme::Colours::kText, 2);
    auto* update = theme::Button(check, "UpdateButton", "Update", {0.0f, -60.0f}, {220.0f, 60.0f}, 2);
    update->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    update->AddComponent<UpdateButton>();
    return root;
}

} // namespace

void RegisterSplashScene() {
    RegisterDevShaders();
    RegisterAlertDialog();
    for (const char* name : kWarmUpShaders)
        if (!engine::Shader::Exists(name)) engine::Shader::Register(name, {});
    engine::Resources::RegisterTemplate("UpdateGUI", &BuildUpdateGui);
    engine::SceneRegistry::Add("SplashScene", &BuildSplash);
}

} // namespace content
