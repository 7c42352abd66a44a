/*
 * Polls the bundle request each frame and, once it is done, replaces the held car with a new one.
 * OnStart makes the request only for a non-empty saved name, and OnFrame drops it on completion,
 * so the swap runs once.
 */
#include "garage/SelectedCar.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/AssetBundle.h"
#include "engine/Transform.h"
#include "garage/AssetBundleManager.h"
#include "garage/CarSelector.h"
#include "garage/RacingHUD.h"
#include "garage/SelectedCar2.h"

void SelectedCar::OnStart() {
    name_ = PlayerPrefsWrapper::GetString("car_body_model");
    if (!name_.empty()) pending_ = AssetBundleManager::Get(name_);
}

void SelectedCar::OnFrame() {
    if (!pending_ || !pending_->isDone()) return;
    const engine::GameObject* templ = BundleMainTemplate(pending_.get());
    pending_.reset();
    if (car) engine::Destroy(car.get());
    car = templ ? engine::Instantiate(templ, transform()->position(), transform()->rotation()) : nullptr;
    // The unload comes after Instantiate, because the template belongs to the bundle being
    // released.
    AssetBundleManager::Unload(name_);
    if (!car) return;
    // The HUD takes the car as it is, without its controls.
    RacingHUD* hud = nullptr;
    if (engine::GameObject* go = engine::GameObject::Find("racingHUD")) hud = go->GetComponent<RacingHUD>();
    WireRaceCar(car.get(), false);
    if (hud) hud->car = car.get();
}

void SelectedCar::RemapReferences(const engine::ReferenceMap& map) { map.Remap(car); }
