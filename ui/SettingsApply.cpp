/*
 * Switches two optional camera effects by device quality; either reference may be left empty.
 */
#include "ui/SettingsApply.h"

#include "engine/render/ImageEffects.h"
#include "menus/MobileSettings.h"
#include "startup/QualityManager.h"

void SettingsApply::OnStart() { Apply(); }

void SettingsApply::Apply() {
    const int quality = QualityManager::DeviceQuality();
    // Quality 50 keeps motion blur off and 51 allows it, while the replay effect includes 100
    // itself.
    if (motionBlur) motionBlur->SetEnabled(quality > 50 && MobileSettings::isMotionBlur());
    if (ReplayCameraEffect) ReplayCameraEffect->SetEnabled(quality >= 100);
}

void SettingsApply::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(motionBlur);
    map.Remap(ReplayCameraEffect);
}
