#pragma once
// Device quality: one score for the device (higher is better), the smaller of its own score
// (the player's stored choice, else a table by model) and the information server's maximum
// for the model ("get_device_info.jsp"). The score sets the engine's quality level; the reply
// also says whether online play is allowed on the device.
#include <optional>
#include <string>

#include "core/ReadReply.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class QualityManagerDB;

class QualityManager : public engine::Behaviour {
public:
    struct DeviceDetails {
        int DeviceQuality = 0;   // the server's maximum
        int Multiplayer = 0;     // -1 allows online play
    };
    struct QualityReplay {
        DeviceDetails Details;
        std::string Error;               // empty on success
        std::string MultiplayerMessage;  // shown when online play is not supported
    };

    // The resolution folder of interface themes (paths under "theme1/HD"); nothing changes it.
    static const std::string gui_theme_reselution;

    static engine::Ref<QualityManager> instance;

    static inline bool calculated = false;
    static inline int deviceQuality = 0;
    static inline int maxDeviceQuality = 0;
    static inline bool allowMultiplayer = true;
    static inline int cpuQuality = 0;
    static inline int gpuQuality = 0;
    static inline int screenReselutionQuality = 0;
    static QualityManagerDB* db();   // none until CalculateQuality

    static int DeviceQuality();
    static void SetDeviceQuality(int quality);
    static int MaxDeviceQuality() { return maxDeviceQuality; }
    static bool AllowMultiplayer() { return allowMultiplayer; }
    static int CPUQuality();
    static int GPUQuality();
    static int ScreenReselutionQuality();

    static void CalculateQuality();
    static void SaveQuality();
    static void applyHalvoriSettings(int quality, bool applyExpensiveChanges);
    static void ForceApplyHalvoriSettings();
    // Engine level of a score: up to 30 is 0, to 50 is 1, to 100 is 2, above is 3.
    static int LevelFor(int quality);
    // Sub-scores of this device by model and screen width.
    static int ModelQuality(const std::string& model);
    static int ScreenQuality(int width);

    void DefaultMobileSettings();

    bool FetchValueFromServer = true;
    static constexpr float kRetryDelay = 5.0f;

    // Starts "download" again when it ended without a reply applied in this run.
    void RestartDownloadIfEnded();
    bool replyApplied() const { return replyApplied_; }

    // A reply with its Details, or none (logged).
    static std::optional<QualityReplay> ReadQualityReplay(const std::string& text);

    static void ResetForTests();
    // A score as if measured and confirmed by the server (whose maximum is 1000).
    static void SetMeasuredForTests(int quality);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine download();
    void ApplyReply(const QualityReplay& reply);

    bool replyApplied_ = false;
    engine::RoutineHandle download_;
};

REPLY_RECORD(QualityManager::DeviceDetails, DeviceQuality, Multiplayer)
REPLY_RECORD(QualityManager::QualityReplay, Details, Error, MultiplayerMessage)
