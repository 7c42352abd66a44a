/*
 * Scores the device and turns that score into the engine's quality level. CalculateQuality fills
 * the shared static scores from the stored preferences, the built-in table and the model and
 * screen rules, and the getters run it first when calculated is still false. The download routine
 * then asks the server, and ApplyReply stores the new maximum, lowers the device's own score where
 * needed and applies a level again. OnCreate has to calculate before SaveQuality and
 * ForceApplyHalvoriSettings, because both read the static fields directly.
 */
#include "startup/QualityManager.h"

#include <algorithm>
#include <memory>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "menus/MobileSettings.h"
#include "startup/QualityManagerDB.h"

const std::string QualityManager::gui_theme_reselution = "HD";
engine::Ref<QualityManager> QualityManager::instance;

namespace {

// A function-local static is built on first use, so the table's holder does not depend on the
// order in which static objects are set up.
std::unique_ptr<QualityManagerDB>& Db() {
    static std::unique_ptr<QualityManagerDB> db;
    return db;
}

struct ModelScore {
    const char* model;
    int score;
};
const ModelScore kAndroidModels[] = {
    {"MotorolaXOOM", 30},
    {"SamsungGalaxy S II", 40},
    {"samsung GT-N8013", 60},
    {"HTC HTC One X", 80},
};

} // namespace

QualityManagerDB* QualityManager::db() { return Db().get(); }

// Names match exactly, case included: on Android "HTC HTC One X" gives 80, while an unlisted model
// gets the full 100.
int QualityManager::ModelQuality(const std::string& model) {
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
        for (const auto& m : kAndroidModels)
            if (model == m.model) return m.score;
        return 100;
    case engine::RuntimePlatform::IPhonePlayer:
        return 50;
    default:
        return 100;
    }
}

// Width counts on Android only: 639 gives 5, 640 and 1024 give 40, 1025 gives 60.
int QualityManager::ScreenQuality(int width) {
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return 100;
    if (width < 640) return 5;
    if (width <= 1024) return 40;
    return 60;
}

// Each bound belongs to the lower level, so 30 gives 0 and 31 gives 1. A negative score also gives
// 0.
int QualityManager::LevelFor(int quality) {
    if (quality <= 30) return 0;
    if (quality <= 50) return 1;
    if (quality <= 100) return 2;
    return 3;
}

// The maximum is applied on reading, so deviceQuality itself may be the higher of the two. The
// first call can also change the engine's level, since CalculateQuality applies one.
int QualityManager::DeviceQuality() {
    if (!calculated) CalculateQuality();
    return std::min(deviceQuality, maxDeviceQuality);
}

// Changes the field only: nothing is saved and no level is applied. If calculated is still false,
// the next getter's CalculateQuality overwrites the value.
void QualityManager::SetDeviceQuality(int quality) { deviceQuality = quality; }

int QualityManager::CPUQuality() {
    if (!calculated) CalculateQuality();
    return cpuQuality;
}

int QualityManager::GPUQuality() {
    if (!calculated) CalculateQuality();
    return gpuQuality;
}

int QualityManager::ScreenReselutionQuality() {
    if (!calculated) CalculateQuality();
    return screenReselutionQuality;
}

// Running this again discards unsaved changes to deviceQuality and maxDeviceQuality, as both are
// read back from the preferences.
void QualityManager::CalculateQuality() {
    const std::string model = engine::SystemInfo::deviceModel();
    cpuQuality = ModelQuality(model);
    gpuQuality = ModelQuality(model);
    screenReselutionQuality = ScreenQuality(engine::Screen::width());
    calculated = true;
    Db() = std::make_unique<QualityManagerDB>();
    deviceQuality = EncryptedPlayerPrefs::GetInt("DeviceQuality", 0);
    // 0 means no stored score, so a stored 0 also goes to the table. A model the table lacks stays
    // at 0.
    if (deviceQuality == 0) deviceQuality = Db()->GetDeviceQuality(model);
    maxDeviceQuality = EncryptedPlayerPrefs::GetInt("MaxDeviceQuality", 0);
    // With no maximum stored yet this is at most 0: a table score of 100 still gives min(100, 0) =
    // 0, which is level 0.
    const int quality = std::min(deviceQuality, maxDeviceQuality);
    Debug::Log("SetQuality to " + std::to_string(quality));
    applyHalvoriSettings(quality, true);
}

// Stores nothing; it sets the detail bias from the screen score. On Android only widths above 1024
// score over 50 and get 0.8. Before CalculateQuality the score is 0, which gives 0.7.
void QualityManager::SaveQuality() { engine::QualitySettings::lodBias = screenReselutionQuality > 50 ? 0.8f : 0.7f; }

void QualityManager::applyHalvoriSettings(int quality, bool applyExpensiveChanges) {
    const int level = LevelFor(quality);
    // Scores in the same band cause no change: going from 60 to 90 stays at level 2 and returns
    // here.
    if (engine::QualitySettings::GetQualityLevel() == level) return;
    Debug::Log("Apply Halvori Quality " + std::to_string(quality));
    engine::QualitySettings::SetQualityLevel(level, applyExpensiveChanges);
}

// Unlike applyHalvoriSettings, this sets the level even when the engine already reports it.
void QualityManager::ForceApplyHalvoriSettings() {
    const int quality = std::min(deviceQuality, maxDeviceQuality);
    Debug::Log("Apply Halvori Quality " + std::to_string(quality));
    engine::QualitySettings::SetQualityLevel(LevelFor(quality), true);
}

// Motion blur needs a capped score above 100, the same bound LevelFor uses for level 3.
void QualityManager::DefaultMobileSettings() { MobileSettings::SetisMotionBlur(DeviceQuality() > 100); }

void QualityManager::OnCreate() {
    instance = this;
    // The name must be registered before OnStart and RestartDownloadIfEnded start the routine by
    // it.
    RegisterRoutine("download", &QualityManager::download);
    CalculateQuality();
    SaveQuality();
    ForceApplyHalvoriSettings();
}

void QualityManager::OnStart() {
    // The object outlives scene changes, and with it the download that may still be waiting to
    // retry.
    engine::DontDestroyOnLoad(gameObject());
    download_ = StartRoutine("download");
}

void QualityManager::OnDestroyed() {
    // The check keeps an object that is going away from clearing the registration of a newer one.
    if (instance.get() == this) instance = nullptr;
}

void QualityManager::RestartDownloadIfEnded() {
    // Only ApplyReply sets replyApplied_, so a reply that was unreadable or carried an Error can
    // be asked for again. A routine waiting between tries still counts as running, which prevents
    // a second one beside it.
    if (!FetchValueFromServer || replyApplied_ || download_.IsRunning()) return;
    download_ = StartRoutine("download");
}

std::optional<QualityManager::QualityReplay> QualityManager::ReadQualityReplay(const std::string& text) {
    // Parsing without exceptions marks bad text as discarded. Such text, or JSON that is not an
    // object, skips the Details check and is left to ReadReplyText.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded() && j.is_object() && (!j.contains("Details") || j["Details"].is_null())) {
        Debug::LogException("QualityManager : the reply has no Details");
        return std::nullopt;
    }
    return ReadReplyText<QualityReplay>(text);
}

engine::Routine QualityManager::download() {
    if (!FetchValueFromServer) co_return;
    // Only a failed request goes round again, with no limit on tries; once a reply arrives,
    // readable or not, the routine ends.
    for (;;) {
        engine::WebForm form;
        form.AddField("deviceModel", engine::SystemInfo::deviceModel());
        form.AddField("deviceType", engine::DeviceTypeName(engine::SystemInfo::deviceType()));
        form.AddField("bundle", GameConfig::bundleIdentifier());
        form.AddField("version", 2);
        form.AddField("userID", ConfigFile::UserId());
        form.AddField("systemMemorySize", engine::SystemInfo::systemMemorySize());
        form.AddField("graphicsMemorySize", engine::SystemInfo::graphicsMemorySize());
        form.AddField("graphicsShaderLevel", engine::SystemInfo::graphicsShaderLevel());
        form.AddField("maxTextureSize", engine::SystemInfo::maxTextureSize());
        form.AddField("graphicsDeviceVersion", engine::SystemInfo::graphicsDeviceVersion());
        auto request = RequestManager::Get(ConfigFile::InformationServer() + "get_device_info.jsp", form);
        co_await request->Send();
        if (!request->error().empty()) {
            Debug::LogError("QualityManager : " + request->error());
            co_await engine::WaitForSeconds(kRetryDelay);
            continue;
        }
        auto reply = ReadQualityReplay(request->text());
        if (!reply) co_return;   // unreadable: logged, nothing more applied
        if (!reply->Error.empty()) Debug::LogError(reply->Error);
        else ApplyReply(*reply);
        // Also reached after a reply with an Error. A nonzero MobileSettingApply keeps the motion
        // blur setting as it is.
        if (PlayerPrefsWrapper::GetInt("MobileSettingApply", 0) == 0) DefaultMobileSettings();
        co_return;
    }
}

void QualityManager::ApplyReply(const QualityReplay& reply) {
    maxDeviceQuality = reply.Details.DeviceQuality;
    // Any value other than -1, the default 0 included, turns online play off.
    allowMultiplayer = reply.Details.Multiplayer == -1;
    Debug::Log("Set DeviceQuality to " + std::to_string(deviceQuality));
    EncryptedPlayerPrefs::SetInt("MaxDeviceQuality", maxDeviceQuality);
    // -3 marks a missing key, which keeps it apart from a stored 0.
    const int stored = EncryptedPlayerPrefs::GetInt("DeviceQuality", -3);
    // The stored score is lowered to the maximum but never raised: stored 80 with maximum 60
    // becomes 60, stored 30 with maximum 60 stays 30. Without a stored score the maximum is taken.
    if (stored == -3 || maxDeviceQuality < stored) {
        deviceQuality = maxDeviceQuality;
        // A first score of 50 starts at 30 instead, which LevelFor turns into level 0 rather than
        // 1.
        if (stored == -3 && maxDeviceQuality == 50) deviceQuality = 30;
        EncryptedPlayerPrefs::SetInt("DeviceQuality", deviceQuality);
    }
    Debug::Log(std::string("Set AllowMultiplayer to ") + (allowMultiplayer ? "True" : "False"));
    EncryptedPlayerPrefs::SetInt("AllowMultiplayer", allowMultiplayer ? 1 : 0);
    EncryptedPlayerPrefs::SetString("MultiplayerMessage", reply.MultiplayerMessage);
    EncryptedPlayerPrefs::Save();
    engine::PlayerPrefs::SetInt("QualityManager", 1);
    engine::PlayerPrefs::Save();
    replyApplied_ = true;
    Debug::Log("Got QualityManager");
    applyHalvoriSettings(deviceQuality, true);
}

// Setting calculated stops the getters from measuring over the given score. The table is not built
// here, so db() can still be null.
void QualityManager::SetMeasuredForTests(int quality) {
    calculated = true;
    maxDeviceQuality = 1000;
    SetDeviceQuality(quality);
}

// The stored preferences are left alone, so the next getter calculates from them again.
void QualityManager::ResetForTests() {
    calculated = false;
    deviceQuality = 0;
    maxDeviceQuality = 0;
    allowMultiplayer = true;
    cpuQuality = gpuQuality = screenReselutionQuality = 0;
    Db().reset();
    instance = nullptr;
}
