/*
 * Delegates to Settings, whose shared static volumes the audio components read.
 */
#include "menus/AdjustAudioOnStart.h"

#include "menus/Settings.h"

void AdjustAudioOnStart::OnStart() { Settings::LoadVolumes(); }
