#include "content/SplashScene.h"

#include "content/AlertDialog.h"
#include "content/DeviceServicesContent.h"
#include "content/DialogTemplates.h"
#include "content/SoundContent.h"
#include "content/SplashScreen.h"
#include "core/IPv6Checker.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Shader.h"
#include "multiplayer/NetworkLobby.h"
#include "paint/ServerPrefs.h"
#include "startup/AINamesConfig.h"
#include "startup/DownloadAdInfo.h"
#include "startup/GetToken.h"
#include "startup/NetworkChecker.h"
#include "startup/PlayerHeartbeat.h"
#include "startup/PreloadShaders.h"
#include "startup/QualityManager.h"
#include "startup/RamadanManager.h"
#include "startup/ScoreConfig.h"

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
    BuildSplashScreen();
    if (NetworkChecker::instance) return;   // the managers of an earlier load live on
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
    // Device services: crash reports, notifications, permissions, install tracking.
    BuildDeviceServiceManagers();
}

engine::GameObject* BuildUpdateGui() {
    auto* root = engine::GameObject::Create("UpdateGUI");
    for (const char* child : {"CheckUpdateGUI", "SigninRequired"}) {
        auto* part = engine::GameObject::Create(child);
        part->transform()->SetParent(root->transform(), false);
        part->SetActive(false);
    }
    return root;
}

} // namespace

void RegisterSplashScene() {
    RegisterAlertDialog();
    for (const char* name : kWarmUpShaders)
        if (!engine::Shader::Exists(name)) engine::Shader::Register(name, {});
    engine::Resources::RegisterTemplate("UpdateGUI", &BuildUpdateGui);
    engine::SceneRegistry::Add("SplashScene", &BuildSplash);
}

} // namespace content
