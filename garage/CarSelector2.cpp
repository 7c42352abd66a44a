/*
 * Steps through a list of template names, keeping the current one as a name and not an index, and
 * gives it with its loaded template to ShowCarModel. The car that comes back is handed in again at
 * the next change. A stored name counts only if the list holds it.
 */
#include "garage/CarSelector2.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "garage/OlderSceneRules.h"
#include "garage/ShowCarModel.h"

CarSelector2::CarSelector2() {
    RegisterMessage("Change", &CarSelector2::Change);
    RegisterMessage("OnObjectMouseDown", &CarSelector2::OnObjectMouseDown);
}

void CarSelector2::OnStart() {
    if (carPrefabs.empty()) return;
    current_body_model = PlayerPrefsWrapper::GetString("car_body_model");
    if (std::find(carPrefabs.begin(), carPrefabs.end(), current_body_model) == carPrefabs.end())
        current_body_model = carPrefabs.front();
    Show();
}

void CarSelector2::Change() {
    const float now = engine::Time::time();
    // After a change at 10.0 s, one at 10.9 s is refused and one at 11.0 s passes; refusals leave
    // lastSwitchTime alone, so they don't prolong the wait.
    if (now - lastSwitchTime < 1.0f) {
        Debug::Log(" not now ");
        return;
    }
    lastSwitchTime = now;
    current_body_model = oldscenes::NextModelName(carPrefabs, current_body_model);
    Show();
}

void CarSelector2::Show() {
    if (current_body_model.empty()) return;
    car = ShowCarModel(gameObject(), car.get(), engine::Resources::LoadTemplate(current_body_model), current_body_model, true);
}

void CarSelector2::RemapReferences(const engine::ReferenceMap& map) { map.Remap(car); }
