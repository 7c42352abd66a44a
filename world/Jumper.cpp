/*
 * Shows a heat wave from JumpOn to JumpOff and an air blast when a jump begins. The blast object
 * is made once and then reused: PrepareBlast builds it at start when preloadBlast is set,
 * otherwise the first AirBlast loads it. blastPrepared_ marks a built blast that has not been
 * shown yet, and isLoading turns away further AirBlast calls while the first is still bringing the
 * object in.
 */
#include "world/Jumper.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "multiplayer/NetworkRigidbody.h"
#include "world/particles/ParticleEmitter.h"

void Jumper::OnCreate() {
    if (!nbody) nbody = gameObject()->GetComponentInParent<NetworkRigidbody>();
}

void Jumper::OnStart() {
    JumpOff();
    PrepareBlast();
}

// Routines stop first, so a pending AirBlast or HidePreparedBlast cannot resume while the blast is
// being taken down.
void Jumper::OnDestroyed() {
    StopAllRoutines();
    preparedBehaviours_.clear();
    preparedEmitters_.clear();
    blastPrepared_ = false;
    if (engine::GameObject* blast = airBlastObj.get()) engine::Destroy(blast);
    airBlastObj = {};
}

void Jumper::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(heatwave);
    map.Remap(nbody);
    // A copied jumper loads its own blast.
    airBlastObj = {};
    // These lists describe the original's blast, so they are dropped together with airBlastObj;
    // the empty reference lets PrepareBlast run for the copy.
    preparedBehaviours_.clear();
    preparedEmitters_.clear();
    blastPrepared_ = false;
}

void Jumper::JumpOn() {
    if (heatwave) heatwave->SetActive(true);
    StartRoutine(AirBlast());
}

void Jumper::JumpOff() {
    if (heatwave && heatwave->activeSelf()) heatwave->SetActive(false);
}

void Jumper::PrepareBlast() {
    if (!preloadBlast || airBlastObj || isLoading) return;
    engine::GameObject* original = engine::Resources::LoadTemplate(kAirBlast);
    // Without a template nothing is marked prepared, and the first jump falls back to the load in
    // AirBlast.
    if (!original) return;
    engine::GameObject* blast = engine::Instantiate(original, transform()->position(), transform()->rotation());
    if (!blast) return;
    airBlastObj = blast;
    for (engine::Behaviour* b : blast->GetComponentsInChildren<engine::Behaviour>(true)) preparedBehaviours_.emplace_back(b);
    // The emit flags are saved before HoldEmitters clears them, so an emitter that was set not to
    // emit stays that way later.
    for (auto* e : blast->GetComponentsInChildren<Halvori4::ParticleEmitter>(true))
        preparedEmitters_.emplace_back(engine::Ref<engine::Behaviour>(e), e->emit);
    blastPrepared_ = true;
    // It starts this frame with nothing emitted and hides the next.
    HoldEmitters(true);
    StartRoutine(HidePreparedBlast());
}

void Jumper::HoldEmitters(bool hold) {
    // The cast holds because PrepareBlast fills this list from ParticleEmitter components alone.
    for (auto& [emitter, emit] : preparedEmitters_)
        if (auto* e = static_cast<Halvori4::ParticleEmitter*>(emitter.get())) e->emit = hold ? false : emit;
}

engine::Routine Jumper::HidePreparedBlast() {
    co_await engine::NextFrame();
    // If ShowPreparedBlast ran first, the flag is already clear and the blast must stay visible.
    if (!blastPrepared_) co_return;
    if (engine::GameObject* blast = airBlastObj.get()) blast->SetActive(false);
    HoldEmitters(false);
}

// Where a loaded copy would appear: its behaviours go after every one started before, as a
// fresh copy's would.
void Jumper::ShowPreparedBlast() {
    // Needed here too, since a jump may come before HidePreparedBlast has given the flags back.
    HoldEmitters(false);
    blastPrepared_ = false;
    engine::GameObject* blast = airBlastObj.get();
    if (!blast) return;
    if (blast->activeSelf()) blast->SetActive(false);
    blast->transform()->SetPosition(transform()->position());
    blast->transform()->SetRotation(transform()->rotation());
    blast->SetActive(true);
    engine::World& world = engine::World::Get();
    for (auto& b : preparedBehaviours_) {
        if (!b) continue;
        world.RemoveFromUpdates(b.get());
        world.AddToUpdates(b.get());
    }
    preparedBehaviours_.clear();
    preparedEmitters_.clear();
}

engine::Routine Jumper::AirBlast() {
    // A blast that has been shown before is replayed by switching it off and on; a prepared one
    // goes on to its first show below.
    if (engine::GameObject* blast = airBlastObj.get(); blast && !blastPrepared_) {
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
    if (blastPrepared_) {
        // Made at the start: shown when a load would have finished.
        co_await engine::NextFrame();
        ShowPreparedBlast();
    } else {
        auto request = engine::Resources::LoadAsync(kAirBlast);
        co_await engine::WaitFor(request);
        if (request && request->templateObject)
            airBlastObj = engine::Instantiate(request->templateObject, transform()->position(), transform()->rotation());
    }
    // Cleared before the display wait, so that after a failed load the next jump can try again at
    // once.
    isLoading = false;
    // Loading time counts towards kBlastTime: after a load of 0.4 s the blast stays for another
    // 1.1 s.
    const float wait = kBlastTime - (engine::Time::timeSinceLevelLoad() - started);
    if (wait > 0.0f) co_await engine::WaitForSeconds(wait);
    if (engine::GameObject* blast = airBlastObj.get()) blast->SetActive(false);
}
