/*
 * Keeps three switches in the preferences as the texts "true" and "false" and connects them to the
 * settings panel. The static functions read and write the stored values, and the message handlers
 * call them and then mark the settings as applied. On activation the panel decides whether the
 * motion-blur box is shown and fills it in a moment later.
 */
#include "menus/MobileSettings.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "startup/QualityManager.h"
#include "ui/UICheckboxDynamic.h"

namespace {
const char* Text(bool on) { return on ? "true" : "false"; }
void MarkApplied() { PlayerPrefsWrapper::SetInt("MobileSettingApply", 1); }
} // namespace

void MobileSettings::SetisNewCameraSystem(bool enabled) { engine::PlayerPrefs::SetString("NewCameraSystem", Text(enabled)); }

bool MobileSettings::isNewCameraSystem() { return engine::PlayerPrefs::GetString("NewCameraSystem", "false") == "true"; }

// Kept through the wrapper, unlike the other two switches, so both the reader and the writer must
// go through it.
bool MobileSettings::isMotionBlur() { return PlayerPrefsWrapper::GetString("MotionBlur", "true") == "true"; }

void MobileSettings::SetisMotionBlur(bool enabled) { PlayerPrefsWrapper::SetString("MotionBlur", Text(enabled)); }

bool MobileSettings::isBallSoundEnabled() { return engine::PlayerPrefs::GetString("EnableBallSound", "true") == "true"; }

void MobileSettings::SetisBallSoundEnabled(bool enabled) { engine::PlayerPrefs::SetString("EnableBallSound", Text(enabled)); }

MobileSettings::MobileSettings() {
    RegisterMessage("GetSettings", &MobileSettings::GetSettings);
    RegisterMessage("OnMotionBlur", &MobileSettings::OnMotionBlur);
    RegisterMessage("OnOnNewCameraSystem", &MobileSettings::OnOnNewCameraSystem);
    RegisterMessage("OnEnableBallSound", &MobileSettings::OnEnableBallSound);
}

void MobileSettings::OnActivated() {
    if (motionBlur) {
        engine::GameObject* box = motionBlur->gameObject();
        // The box is hidden on devices rated 50 or lower: 50 hides it, 51 shows it. GetSettings
        // uses the same limit, so the two must change together.
        if (QualityManager::DeviceQuality() <= 50) box->SetActive(false);
        else if (!box->activeSelf()) box->SetActive(true);
    }
    // Found by name, so the text must match the one registered in the constructor.
    Invoke("GetSettings", 0.1f);
}

void MobileSettings::GetSettings() {
    if (motionBlur && QualityManager::DeviceQuality() > 50) motionBlur->SetValue(isMotionBlur(), true);
}

void MobileSettings::OnMotionBlur(bool on) {
    // This only stores the choice; objects that read it at their start pick it up the next time
    // they start.
    SetisMotionBlur(on);
    MarkApplied();
}

void MobileSettings::OnOnNewCameraSystem(bool on) {
    SetisNewCameraSystem(on);
    MarkApplied();
}

void MobileSettings::OnEnableBallSound(bool on) {
    SetisBallSoundEnabled(on);
    MarkApplied();
}

void MobileSettings::RemapReferences(const engine::ReferenceMap& map) { map.Remap(motionBlur); }
