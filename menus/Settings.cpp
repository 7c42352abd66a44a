/*
 * Keeps the volumes as shared statics, 0 until LoadVolumes copies the stored preferences over
 * them; a key with no stored value gives 0.5.
 */
#include "menus/Settings.h"

#include "core/PlayerPrefsWrapper.h"

// 0 until the settings code loads them.
float Settings::SFXVolume = 0.0f;
float Settings::MusicVolume = 0.0f;
float Settings::VoiceVolume = 0.0f;
bool Settings::Initialized = false;

void Settings::LoadVolumes() {
    MusicVolume = PlayerPrefsWrapper::GetFloat("MusicVolume", 0.5f);
    SFXVolume = PlayerPrefsWrapper::GetFloat("SFXVolume", 0.5f);
    VoiceVolume = PlayerPrefsWrapper::GetFloat("VoiceVolume", 0.5f);
}
