/*
 * Obtains the advertising identifier and then uploads it once per start. OnStart asks the
 * platform, the answer lands in AdvertisingIdentifierCallback, and that stores it in the fields
 * from which Upload builds its form.
 */
#include "startup/InstallTracking.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "platform/AdvertisingId.h"

void InstallTracking::OnStart() {
    engine::DontDestroyOnLoad(gameObject());
    GetAdvertisingID();
}

void InstallTracking::GetAdvertisingID() {
    // The answer may come after this object is gone; the Ref then yields null and the answer is
    // dropped.
    engine::Ref<InstallTracking> self(this);
    const bool asked = platform::AdvertisingId::Request(
        [self](const std::string& id, bool trackingEnabled, const std::string& error) {
            if (InstallTracking* tracking = self.get()) tracking->AdvertisingIdentifierCallback(id, trackingEnabled, error);
        });
    // With no request under way no callback will start the upload, so it is started here and polls
    // advertisingID once a second.
    if (!asked) StartRoutine(Upload());
}

void InstallTracking::AdvertisingIdentifierCallback(const std::string& advertisingId, bool trackingEnabled,
                                                    const std::string& errorMsg) {
    advertisingID = advertisingId;
    isLimitAdTrackingEnabled = trackingEnabled;
    if (!errorMsg.empty()) Debug::LogError("AdvertisingIdentifierCallback " + errorMsg);
    StartRoutine(Upload());
}

// The form is filled after the wait, so it carries the values held at that moment. A failed
// request is logged and not repeated.
engine::Routine InstallTracking::Upload() {
    // Without an identifier this waits for the rest of the run.
    while (advertisingID.empty()) co_await engine::WaitForSeconds(1.0f);
    engine::WebForm form;
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("android_ifa", advertisingID);
    form.AddField("isLimitAdTrackingEnabled", isLimitAdTrackingEnabled ? "True" : "False");
    form.AddField("udid", ConfigFile::deviceUniqueIdentifier());
    form.AddField("guid", ConfigFile::UserId());
    auto request = RequestManager::Get(ConfigFile::InstallTrackingPage(), form);
    co_await request->Send();
    if (request->error().empty()) {
        Debug::Log("Finished Upload Install Tracking....");
        Debug::Log("Install Tracking reponse " + request->text());
    } else {
        Debug::LogError("InstallTracking " + request->error());
    }
}
