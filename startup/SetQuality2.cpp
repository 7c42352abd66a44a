/*
 * Walks the ranges from last to first and activates the first one whose Quality the device score
 * reaches, switching the others off.
 */
#include "startup/SetQuality2.h"

#include "engine/GameObject.h"
#include "startup/QualityManager.h"

namespace {

void SetAll(const SetQuality2::QualityRange& range, bool active) {
    for (auto& go : range.Objects)
        if (go) go->SetActive(active);
}

} // namespace

void SetQuality2::enableObjects(const QualityRange& range) { SetAll(range, true); }

void SetQuality2::disableObjects(const QualityRange& range) { SetAll(range, false); }

// Compares by address, so range must be an element of Ranges; a copy would switch off every set.
void SetQuality2::disableAllExcept(const QualityRange& range) {
    for (auto& other : Ranges)
        if (&other != &range) disableObjects(other);
}

void SetQuality2::setQuality() {
    const int score = QualityManager::DeviceQuality();
    // With qualities 0, 40 and 70 and a score of 50, index 2 goes off, index 1 on and index 0 off.
    // A score below all of them leaves every set off.
    for (std::size_t i = Ranges.size(); i-- > 0;) {
        if (Ranges[i].Quality > score) {
            disableObjects(Ranges[i]);
            continue;
        }
        enableObjects(Ranges[i]);
        for (std::size_t k = 0; k < i; ++k) disableObjects(Ranges[k]);
        return;
    }
}
