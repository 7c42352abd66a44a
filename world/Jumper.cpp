#include "world/Jumper.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"

void Jumper::OnCreate() {
    if (!nbody) nbody = gameObject()->GetComponentInParent<NetworkRigidbody>();
}

void Jumper::OnStart() { JumpOff(); }

void Jumper::OnDestroyed() {
    StopAllRoutines();
    if (engine::GameObject* blast = airBlastObj.get()) engine::Destroy(blast);
    airBlastObj = {};
}

void Jumper::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(heatwave);
    map.Remap(nbody);
    // A copied jumper loads its own blast.
    airBlastObj = {};
}

void Jumper::JumpOn() {
    if (heatwave) heatwave->SetActive(true);
    StartRoutine(AirBlast());
}

void Jumper::JumpOff() {
    if (heatwave && heatwave->activeSelf()) heatwave->SetActive(false);
}

engine::Routine Jumper::AirBlast() {
    if (engine::GameObject* blast = airBlastObj.get()) {
        if (blast->activeSelf()) blast->SetActive(false);
        blast->SetActive(true);
        blast->transform()->SetPosition(transform()->position());
        blast->transform()->SetRotation(transform()->rotation());
        co_await engine::WaitForSeconds(kBlastTime);
        if (engine::GameObject* still = airBlastObj.get()) still->SetActive(false);
        co_return;
    }
    if (isLoading) co_return;
    isLoading = true;
    // A routine stopped while loading (object switched off) must not leave the flag set,
    // or no blast would ever show again.
    struct ClearLoading {
        bool& flag;
        ~ClearLoading() { flag = false; }
    } clearLoading{isLoading};
    const float started = engine::Time::timeSinceLevelLoad();
    auto request = engine::Resources::LoadAsync(kAirBlast);
    co_await engine::WaitFor(request);
    if (request && request->templateObject)
        airBlastObj = engine::Instantiate(request->templateObject, transform()->position(), transform()->rotation());
    isLoading = false;
    const float wait = kBlastTime - (engine::Time::timeSinceLevelLoad() - started);
    if (wait > 0.0f) co_await engine::WaitForSeconds(wait);
    if (engine::GameObject* blast = airBlastObj.get()) blast->SetActive(false);
}
