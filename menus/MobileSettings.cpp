#include "menus/MobileSettings.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/PlayerPrefs.h"

void MobileSettings::SetisNewCameraSystem(bool enabled) {
    engine::PlayerPrefs::SetString("NewCameraSystem", enabled ? "true" : "false");
}

bool MobileSettings::isNewCameraSystem() { return engine::PlayerPrefs::GetString("NewCameraSystem", "false") == "true"; }

bool MobileSettings::isMotionBlur() { return PlayerPrefsWrapper::GetString("MotionBlur", "true") == "true"; }

void MobileSettings::SetisMotionBlur(bool enabled) { PlayerPrefsWrapper::SetString("MotionBlur", enabled ? "true" : "false"); }

bool MobileSettings::isBallSoundEnabled() { return engine::PlayerPrefs::GetString("EnableBallSound", "true") == "true"; }
