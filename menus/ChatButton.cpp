/*
 * Takes a snapshot of the Settings volumes; a later change there shows only after the next
 * OnVolumeChanged call.
 */
#include "menus/ChatButton.h"

#include "engine/GameObject.h"
#include "menus/Settings.h"

void ChatButton::OnVolumeChanged() {
    orginalSFXVolume = Settings::SFXVolume;
    orginalMusicVolume = Settings::MusicVolume;
    orginalVoiceVolume = Settings::VoiceVolume;
}

ChatButton* ChatButton::First() { return engine::FindObjectOfType<ChatButton>(); }
