/*
 * Starts the notification and push services before the first scene, and creates the managers for
 * permissions, install tracking and crash reports. The upload object survives scene changes and
 * waits there for the first garage, where it sends off what earlier play has recorded.
 */
#include "content/DeviceServicesContent.h"

#include "content/NotificationToast.h"
#include "content/ProfileTipsContent.h"
#include "core/ConfigFile.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "platform/LocalNotificationService.h"
#include "platform/PushService.h"
#include "startup/AppEngineUtility.h"
#include "startup/CrashLog.h"
#include "startup/CrashReportUpload.h"
#include "startup/FirebaseCloudMessage.h"
#include "startup/InstallTracking.h"
#include "startup/LocalNotificationWrapper.h"
#include "startup/NetworkChecker.h"
#include "startup/PermissionsManager.h"

namespace content {
namespace {

// At the run's first garage load: the crash reports of earlier runs go to the information
// server (unless the server configuration turned that off) and the recorded log events up.
class FirstGarageUploads : public engine::Behaviour {
protected:
    void OnCreate() override {
        engine::DontDestroyOnLoad(gameObject());
        // The callback holds this object, so the token is kept and reset on destruction; otherwise
        // a later scene load would call into a dead object.
        loaded_ = engine::SceneManager::sceneLoaded.Subscribe(
            [this](engine::Scene scene, engine::LoadSceneMode) { OnSceneLoaded(scene.name()); });
    }
    void OnDestroyed() override { loaded_.Reset(); }

private:
    void OnSceneLoaded(const std::string& scene) {
        // Scenes other than the garage pass by without using up the one chance, and later garage
        // visits are ignored.
        if (done_ || !NetworkChecker::IsGarage(scene)) return;
        done_ = true;
        // The uploader is looked up on the same object; without it the log events still go up.
        if (auto* upload = gameObject()->GetComponent<CrashReportUpload>()) upload->UploadWhenAllowed();
        StartRoutine(AppEngineUtility::UploadLogEvents());
    }

    engine::EventToken loaded_;
    bool done_ = false;
};

} // namespace

void RegisterDeviceServices() {
    RegisterProfileTargets();
    // The work is deferred, not done here: the push address is set first, ahead of the messaging
    // start and the toast.
    engine::Engine::AddBeforeFirstSceneLoad([] {
        platform::PushService::SetAddress(ConfigFile::PushServer());
        platform::LocalNotificationService::Start();
        FirebaseCloudMessage::OnBeforeSceneLoadRuntimeMethod();
        BuildNotificationToast();
    });
}

void BuildDeviceServiceManagers() {
    engine::GameObject::Create("LocalNotificationWrapper")->AddComponent<LocalNotificationWrapper>();
    engine::GameObject::Create("PermissionsManager")->AddComponent<PermissionsManager>();
    engine::GameObject::Create("InstallTracking")->AddComponent<InstallTracking>();
    auto* crash = engine::GameObject::Create("CrashLog");
    crash->AddComponent<CrashLog>();
    crash->AddComponent<CrashReport>();
    auto* upload = engine::GameObject::Create("CrashReportUpload");
    // The first garage comes after a scene change, so this object must outlive the scene that made
    // it.
    engine::DontDestroyOnLoad(upload);
    upload->AddComponent<CrashReportUpload>();
    upload->AddComponent<FirstGarageUploads>();
}

} // namespace content
