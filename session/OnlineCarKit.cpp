/*
 * Fits a car with its nitro model and stunt counters. FitNitroKit checks the stock and finds the
 * mount, then the session runs a routine that loads and attaches the model later. AddCarCounters
 * works at once on the session's playerCar and leaves the counters on the session.
 */
#include "session/OnlineCarKit.h"

#include <memory>
#include <string>

#include "car/vehicle/Airborne.h"
#include "car/vehicle/CarAnimations.h"
#include "car/vehicle/DriftBehaviour.h"
#include "car/vehicle/WheelieTime.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "race_view/challenges/DetectDonut.h"
#include "session/GameSession.h"

namespace online_car {

namespace {

engine::Routine LoadKit(engine::Ref<engine::Transform> tank) {
    auto request = engine::Resources::LoadAsync("NOS_kit");
    co_await engine::WaitFor(request);
    const engine::GameObject* kit = request->templateObject;
    // Loading takes time and the car may be gone by then, so the reference is tested again after
    // the wait.
    if (!kit || !tank) co_return;
    engine::GameObject* copy = engine::Instantiate(kit, tank.get(), false);
    copy->transform()->SetLocalPosition(kit->transform()->localPosition());
    copy->transform()->SetLocalScale(kit->transform()->localScale());
    copy->transform()->SetLocalRotation(kit->transform()->localRotation());
}

} // namespace

void FitNitroKit(GameSession* session, engine::GameObject* car) {
    if (!session || !car) return;
    // Stock is the stored amount minus the consumed one: 3 and 3 leave 0, so no kit is fitted.
    if (PlayerPrefsWrapper::GetInt("NOS", 0) - PlayerPrefsWrapper::GetInt("ConsumedNos", 0) <= 0) return;
    engine::Transform* tank = QVStandardExt::UTILES::findChildByName<engine::Transform>(car, "nostank");
    if (!tank) return;
    session->StartRoutine(LoadKit(engine::Ref<engine::Transform>(tank)));
}

void AddCarCounters(GameSession* session) {
    engine::GameObject* car = session ? session->playerCar.get() : nullptr;
    if (!car) return;
    if (auto* animations = car->GetComponentInChildren<CarAnimations>()) animations->StartAnimation();
    // GetOrAdd reuses a component already on the car, so a repeated call does not double this
    // counter.
    session->airTime = QVStandardExt::UTILES::GetOrAdd<Airborne>(car);
    session->wheelieTime = QVStandardExt::UTILES::GetOrAdd<WheelieTime>(car);
    session->detectDonut = QVStandardExt::UTILES::GetOrAdd<DetectDonut>(car);
    if (PlayerPrefsWrapper::GetString("DriftBehaviour", "") == "true") car->AddComponent<DriftBehaviour>();
}

} // namespace online_car
