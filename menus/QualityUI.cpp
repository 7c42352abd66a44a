#include "menus/QualityUI.h"

#include <algorithm>
#include <string>

#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/MessageArg.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "garage/CarInformations.h"
#include "paint/TextureProjector.h"
#include "startup/QualityManager.h"
#include "ui/GuiManager.h"
#include "ui/UIRadioButton2.h"

QualityUI::QualityUI() {
    RegisterMessage("ChangeQualityTo", &QualityUI::OnChangeQualityTo);
    RegisterMessage("apply", &QualityUI::apply);
    RegisterRoutine("refresh", &QualityUI::refresh);
}

void QualityUI::ShowApply(bool shown) {
    if (applyButton) applyButton->SetActive(shown);
}

void QualityUI::OnActivated() {
    quality = QualityManager::DeviceQuality();
    StopRoutine("refresh");
    StartRoutine("refresh");
    ShowApply(false);
}

engine::Routine QualityUI::refresh() {
    const std::pair<UIRadioButton2*, int> levels[] = {{high.get(), kHigh}, {midium.get(), kMidium}, {low.get(), kLow},
                                                      {veryLow.get(), kVeryLow}};
    while (true) {
        const int maximum = QualityManager::MaxDeviceQuality();
        for (const auto& [button, score] : levels)
            if (button) button->SetActive(maximum >= score);
        quality = std::min(quality, maximum);
        Select(quality);
        co_await engine::WaitForSecondsRealtime(2.0f);
    }
}

void QualityUI::Select(int score) {
    if (score >= kHigh) Select(high.get());
    else if (score >= kMidium) Select(midium.get());
    else if (score >= kLow) Select(low.get());
    else if (score >= kVeryLow) Select(veryLow.get());
}

void QualityUI::Select(UIRadioButton2* button) {
    for (UIRadioButton2* level : {high.get(), midium.get(), low.get(), veryLow.get()})
        if (level) level->Select(level == button);
}

void QualityUI::OnChangeQualityTo(MessageArg sender) { ChangeQualityTo(sender.Get<UIRadioButton2*>(nullptr)); }

void QualityUI::ChangeQualityTo(UIRadioButton2* button) {
    if (button && button == high.get()) quality = kHigh;
    else if (button && button == midium.get()) quality = kMidium;
    else if (button && button == low.get()) quality = kLow;
    else if (button && button == veryLow.get()) quality = kVeryLow;
    else {
        Debug::LogError("Quality is -3", this);
        return;
    }
    changed = quality != QualityManager::DeviceQuality();
    Select(quality);
    ShowApply(changed);
}

void QualityUI::apply() {
    QualityManager::SetDeviceQuality(quality);
    EncryptedPlayerPrefs::SetInt("DeviceQuality", quality);
    GuiManager::ShowRestartGameToApplyChanges();
    if (CarInformations* current = CarInformations::Current.get()) {
        if (CarInformations::garageCar) engine::Destroy(CarInformations::garageCar.get());
        current->carInstance = nullptr;
        current->OnSelectItem();
    }
    TextureProjector::rt_pool.Collect();
    ShowApply(false);
    QualityManager::ForceApplyHalvoriSettings();
}

void QualityUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(high);
    map.Remap(midium);
    map.Remap(low);
    map.Remap(veryLow);
    map.Remap(applyButton);
}
