/*
 * Keeps the shared list of focus areas and animates the frame size of each. An area enters
 * FocusAreas at start and leaves it when destroyed. Activation, or a change to visible, sets Size
 * to maxSize, and OnFrame then moves it towards minSize.
 */
#include "garage/FocusAreaClass.h"

#include <algorithm>
#include <cmath>

#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "garage/DrawFocuseArea.h"

std::vector<FocusAreaClass*> FocusAreaClass::FocusAreas;
engine::Ref<DrawFocuseArea> FocusAreaClass::dfa;

void FocusAreaClass::ResetForTests() {
    FocusAreas.clear();
    dfa = nullptr;
}

void FocusAreaClass::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(minObject);
    map.Remap(maxObject);
}

void FocusAreaClass::OnStart() {
    if (!minObject)
        if (auto* found = ZDUtiles::findChildByName(gameObject(), "Min")) minObject = found->transform();
    if (!maxObject)
        if (auto* found = ZDUtiles::findChildByName(gameObject(), "Max")) maxObject = found->transform();
    // The search keeps an area from being listed twice.
    if (std::find(FocusAreas.begin(), FocusAreas.end(), this) == FocusAreas.end()) FocusAreas.push_back(this);
}

void FocusAreaClass::OnDestroyed() { FocusAreas.erase(std::remove(FocusAreas.begin(), FocusAreas.end(), this), FocusAreas.end()); }

void FocusAreaClass::OnActivated() { Activate(); }

void FocusAreaClass::SetVisible(bool visible) {
    // Without this return, a caller that passes true every frame would keep restarting the shrink.
    if (visible == mVisible) return;
    mVisible = visible;
    if (visible) Activate();
}

void FocusAreaClass::Activate() {
    if (!dfa) dfa = engine::FindObjectOfType<DrawFocuseArea>();
    // When the overlay exists, its sizes and speed replace the area's own values.
    if (dfa) {
        maxSize = dfa->maxSize;
        minSize = dfa->minSize;
        Speed = dfa->Speed;
    }
    Size = maxSize;
}

void FocusAreaClass::OnFrame() {
    const float step = Speed * engine::Time::deltaTime();
    const float left = minSize - Size;
    // Landing exactly on minSize avoids overshooting. At the default 300 per second, 100 to 20
    // takes about 0.27 s.
    if (std::fabs(left) <= step) Size = minSize;
    else Size += left > 0.0f ? step : -step;
}
