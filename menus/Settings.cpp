#include "menus/Settings.h"

// 0 until the settings code loads them.
float Settings::SFXVolume = 0.0f;
float Settings::MusicVolume = 0.0f;
float Settings::VoiceVolume = 0.0f;
