#pragma once
// The HUD's record button: a red "REC" label that turns into a white minutes:seconds counter
// while a recording runs, stopping by itself after MaxSeconds. No video recorder is connected:
// starting only logs and stopping does nothing; the recorder's notices are entry points.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
class UISprite;
} // namespace engine

class EveryplayManager : public engine::Behaviour {
public:
    struct Device {
        std::string Model;
        std::string OsVersion;
    };

    static inline bool EnableEveryplay = true;       // recording offered at all
    static inline bool EnableInSolo = true;          // in single-player sessions
    static inline bool EnableInMultiplayer = true;   // in online sessions
    static inline std::vector<Device> ExcludedDevices;   // not filled

    // The cached front; the scene's one found by type when none is cached.
    static EveryplayManager* Instance();

    engine::Ref<engine::UISprite> Image;   // the record icon
    engine::Ref<engine::UILabel> Label;
    bool isRecording = false;
    float totalSeconds = 0.0f;
    float MinSeconds = 5.0f;   // not used
    float MaxSeconds = 180.0f;
    float Interval = 1.0f;     // real seconds between counter ticks
    float lastCurrentTime = 0.0f;

    EveryplayManager();
    EveryplayManager(const EveryplayManager&) = default;

    static bool isRecordingSupported() { return EnableEveryplay; }
    void OnClick();
    void StartRecord();
    static void StopRecord() {}

    // Notices of a recorder.
    void RecordingStarted();
    void RecordingStopped();
    void FileReady(const std::string& path);
    void CheckFaceCamRecordingPermission(bool granted);
    void InitiateFaceCamRecording() {}
    void StartFaceCamRecording() {}

    // "2:5" for 125 s: whole minutes and seconds, no leading zeros.
    static std::string CounterText(float seconds);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    static inline engine::Ref<EveryplayManager> cached_;
};
