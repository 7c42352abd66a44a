/*
 * Runs a record button and its elapsed-time counter. RecordingStarted and RecordingStopped switch
 * the isRecording flag together with the icon and label, and OnFrame advances the counter while
 * the flag is set. OnStart shows or hides the button by the kind of session, and OnActivated hides
 * it again when EnableEveryplay is off.
 */
#include "race_view/hud/EveryplayManager.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "multiplayer/NetworkLobby.h"

EveryplayManager* EveryplayManager::Instance() {
    if (!cached_) cached_ = engine::FindObjectOfType<EveryplayManager>(true);
    return cached_.get();
}

EveryplayManager::EveryplayManager() { RegisterMessage("OnClick", &EveryplayManager::OnClick); }

void EveryplayManager::OnCreate() {
    // The first instance created keeps the cache; later ones don't replace it while it is alive.
    if (!cached_) cached_ = this;
}

void EveryplayManager::OnStart() {
    gameObject()->SetActive(false);
    const bool offered = NetworkLobby::IsMultiplayer() ? EnableInMultiplayer : EnableInSolo;
    if (offered) gameObject()->SetActive(true);
}

void EveryplayManager::OnActivated() {
    if (!EnableEveryplay) {
        gameObject()->SetActive(false);
        return;
    }
    if (Label) {
        Label->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        Label->SetText("REC");
    }
}

void EveryplayManager::OnClick() {
    Debug::Log("Clicked");
    // A click doesn't change the flag itself. RecordingStarted sets it, and RecordingStopped or
    // the time limit in OnFrame clears it.
    if (isRecording) StopRecord();
    else StartRecord();
}

void EveryplayManager::StartRecord() {
    if (!EnableEveryplay) return;
    Debug::Log("Calling start recording from everyplay : Everyplay.StartRecording()");
}

void EveryplayManager::RecordingStarted() {
    isRecording = true;
    Debug::Log("RecordingStarted");
    if (Label) Label->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    totalSeconds = 0.0f;
    if (Image) Image->SetSpriteName("Recordingicon");
}

void EveryplayManager::RecordingStopped() {
    isRecording = false;
    Debug::Log("RecordingStopped");
    if (Image) Image->SetSpriteName("Recordicon");
    if (Label) {
        Label->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        Label->SetText("REC");
    }
}

void EveryplayManager::FileReady(const std::string& path) { Debug::Log("======== file path " + path); }

void EveryplayManager::CheckFaceCamRecordingPermission(bool granted) {
    Debug::Log(granted ? "Microphone access was granted" : "Microphone access was DENIED");
}

std::string EveryplayManager::CounterText(float seconds) {
    // Fractions are cut off, not rounded: 59.9 gives "0:59" and 180 gives "3:0".
    const int whole = static_cast<int>(seconds);
    return std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

void EveryplayManager::OnFrame() {
    if (!isRecording) return;
    const float now = engine::Time::realtimeSinceStartup();
    // Paced by the real-time clock rather than by frame time, with at most one tick per frame.
    if (now <= lastCurrentTime + Interval) return;
    lastCurrentTime = now;
    totalSeconds += 1.0f;   // one per tick, whatever the real gap
    if (Label) Label->SetText(CounterText(totalSeconds));
    if (totalSeconds >= MaxSeconds) {
        // StopRecord has an empty body, so clearing the flag here is what ends the counting. With
        // the default limit the last text is "3:0".
        isRecording = false;
        StopRecord();
    }
}

void EveryplayManager::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Image);
    map.Remap(Label);
}
