/*
 * Times vehicles over laps and sectors from trigger crossings. Prepare gives each listed vehicle a
 * record and turns the volumes into triggers; RegisterStartOfRace and RegisterCheckpoint then fill
 * the records with times, and the getters derive laps, sectors and totals from them on demand. A
 * record counts once it has a start time, so crossings before that are dropped. The current
 * manager sits in instance_, a slot that Init, OnCreate and OnDestroyed maintain together.
 */
#include "ai/BaseCheckpointManager.h"

#include <algorithm>

#include "ai/BaseCheckpoint.h"
#include "ai/BaseStartTimeCollider.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

const std::string BaseCheckpointManager::goName = "CheckpointManager";
bool BaseCheckpointManager::isShuttingDown = false;
engine::Ref<BaseCheckpointManager> BaseCheckpointManager::instance_;

engine::Rigidbody* VehicleOfCollider(engine::Collider* collider) {
    if (!collider) return nullptr;
    for (engine::GameObject* g = collider->gameObject(); g; g = g->Parent())
        if (auto* body = g->GetComponent<engine::Rigidbody>()) return body;
    return nullptr;
}

void MakeTimingVolume(engine::Collider& collider) {
    if (auto* mesh = dynamic_cast<engine::MeshCollider*>(&collider)) mesh->SetConvex(true);
    collider.SetIsTrigger(true);
}

// Gives null when the application is quitting and no manager is left, so callers have to test the
// result.
BaseCheckpointManager* BaseCheckpointManager::instance() {
    if (!instance_) Init();
    return instance_.get();
}

void BaseCheckpointManager::Init() {
    if (isShuttingDown) return;
    if (instance_) engine::Destroy(instance_->gameObject());
    // OnCreate claims the slot only if it is empty, so the old manager has to leave it before the
    // new component is added.
    instance_ = nullptr;
    engine::GameObject::Create(goName)->AddComponent<CheckpointManager>();
}

void BaseCheckpointManager::ResetForTests() {
    instance_ = nullptr;
    isShuttingDown = false;
}

void BaseCheckpointManager::OnCreate() {
    engine::Application::SetBackgroundLoadingPriority(engine::ThreadPriority::BelowNormal);
    if (!instance_) {
        instance_ = this;
        return;
    }
    const engine::GameObject* keep = instance_->gameObject();
    // Another manager already holds the slot, so the objects of all the others go, this one's
    // included. Objects are compared rather than components, so a second manager on the kept
    // object survives.
    for (BaseCheckpointManager* other : engine::FindObjectsOfType<BaseCheckpointManager>(true))
        if (other->gameObject() != keep) engine::Destroy(other->gameObject());
    if (gameObject() != keep) engine::Destroy(gameObject());
}

void BaseCheckpointManager::OnStart() { Prepare(); }

void BaseCheckpointManager::OnAppQuit() { isShuttingDown = true; }

void BaseCheckpointManager::OnDestroyed() {
    // Destroying a duplicate must not clear the slot of the manager that stays.
    if (instance_.get() == this) instance_ = nullptr;
}

void BaseCheckpointManager::Reset() {
    info.clear();
    Prepare();
}

void BaseCheckpointManager::Prepare() {
    if (!vehicles) vehicles = std::make_shared<VehicleList>();
    for (const engine::Ref<engine::Rigidbody>& v : *vehicles)
        if (v) info[v->GetInstanceID()] = RaceInformation{v, std::nullopt, {}};
    for (const engine::Ref<engine::Collider>& c : checkpoints) {
        if (!c) continue;
        // Prepare runs on start and on every Reset, so a component is added only where it is
        // absent.
        if (!c->GetComponent<Checkpoint>()) c->gameObject()->AddComponent<Checkpoint>()->vehicles = vehicles;
        MakeTimingVolume(*c);
    }
    if (startTimeCollider) {
        if (!startTimeCollider->GetComponent<BaseStartTimeCollider>())
            startTimeCollider->gameObject()->AddComponent<BaseStartTimeCollider>()->vehicles = vehicles;
        MakeTimingVolume(*startTimeCollider);
        // With a start volume, records stay unstarted until RegisterStartOfRace is called; without
        // one, the clock of every recorded vehicle starts here.
        return;
    }
    const float now = engine::Time::fixedTime();
    for (auto& [id, record] : info) record.startTime = now;
}

bool BaseCheckpointManager::IsTimed(const engine::Rigidbody* vehicle) const {
    if (!vehicle || !vehicles) return false;
    return std::any_of(vehicles->begin(), vehicles->end(),
                       [vehicle](const engine::Ref<engine::Rigidbody>& v) { return v.get() == vehicle; });
}

const BaseCheckpointManager::RaceInformation* BaseCheckpointManager::Started(const engine::Rigidbody* vehicle) const {
    if (!vehicle) return nullptr;
    const auto found = info.find(vehicle->GetInstanceID());
    if (found == info.end() || !found->second.startTime) return nullptr;
    return &found->second;
}

void BaseCheckpointManager::RegisterStartOfRace(engine::Rigidbody* vehicle, float time) {
    if (!IsTimed(vehicle)) return;
    const auto found = info.find(vehicle->GetInstanceID());
    // The first start counts; later ones change nothing until Reset has made a new record.
    if (found == info.end() || found->second.startTime) return;
    found->second.startTime = time;
}

void BaseCheckpointManager::RegisterCheckpoint(engine::Rigidbody* vehicle, engine::Collider* checkpoint) {
    if (!checkpoint || !IsTimed(vehicle) || !Started(vehicle)) return;
    const auto it = std::find_if(checkpoints.begin(), checkpoints.end(),
                                 [checkpoint](const engine::Ref<engine::Collider>& c) { return c.get() == checkpoint; });
    if (it == checkpoints.end()) return;
    const int c = static_cast<int>(it - checkpoints.begin());
    const int lap = GetLastCompletedLap(vehicle) + 1;
    const int sector = GetLastCompletedSector(vehicle);
    const int n = CheckpointCount();
    RaceInformation& record = info[vehicle->GetInstanceID()];
    // Crossings count in track order. With three checkpoints, an empty record takes 0 and opens
    // lap 0, then takes 1 and 2; the next 0 finds lap = 1 and sector = 2 and opens lap 1. A
    // repeated or skipped checkpoint fails c == sector + 1 and is ignored, as is checkpoint 0 once
    // all laps are done.
    const bool firstLap = lap == 0 && sector < 0 && c == 0;
    const bool nextLap = lap >= 1 && sector == n - 1 && c == 0 && lap < laps;
    if (firstLap || nextLap) {
        record.laps.emplace_back();
    } else if (c != sector + 1) {
        return;
    }
    if (lap >= static_cast<int>(record.laps.size())) return;
    record.laps[static_cast<std::size_t>(lap)].push_back(engine::Time::fixedTime());
}

std::optional<float> BaseCheckpointManager::GetStartTime(const engine::Rigidbody* vehicle) const {
    if (!vehicle) return std::nullopt;
    const auto found = info.find(vehicle->GetInstanceID());
    return found == info.end() ? std::nullopt : found->second.startTime;
}

int BaseCheckpointManager::GetLastCompletedLap(const engine::Rigidbody* vehicle) const {
    const RaceInformation* record = Started(vehicle);
    if (!record || record->laps.empty()) return -1;
    int lap = static_cast<int>(record->laps.size()) - 1;
    // The newest lap is complete when it has a time for each checkpoint: with three of them, laps
    // of 3 and 1 crossings give 0.
    if (static_cast<int>(record->laps.back().size()) < CheckpointCount()) --lap;
    return lap;
}

int BaseCheckpointManager::GetLastCompletedSector(const engine::Rigidbody* vehicle) const {
    const RaceInformation* record = Started(vehicle);
    if (!record || record->laps.empty()) return -1;
    // Refers to the newest lap, even a finished one, so it stays at the last checkpoint until the
    // next lap opens; RegisterCheckpoint relies on this.
    return static_cast<int>(record->laps.back().size()) - 1;
}

int BaseCheckpointManager::GetCurrentLap(const engine::Rigidbody* vehicle) const { return GetLastCompletedLap(vehicle) + 1; }

namespace {

std::optional<float> Difference(const std::optional<float>& later, const std::optional<float>& earlier) {
    if (!later || !earlier) return std::nullopt;
    return *later - *earlier;
}

} // namespace

std::optional<float> BaseCheckpointManager::GetLapTime(const engine::Rigidbody* vehicle, int lap) const {
    const RaceInformation* record = Started(vehicle);
    if (!record || lap < 0 || lap > GetLastCompletedLap(vehicle)) return std::nullopt;
    const auto last = static_cast<std::size_t>(CheckpointCount() - 1);
    const auto k = static_cast<std::size_t>(lap);
    // A lap runs from the previous lap's last crossing, the first one from the start. A start at
    // 10 and closing times of 40 and 65 give laps of 30 and 25.
    const std::optional<float> from = lap == 0 ? record->startTime : record->laps[k - 1][last];
    return Difference(record->laps[k][last], from);
}

std::optional<float> BaseCheckpointManager::GetSectorTime(const engine::Rigidbody* vehicle, int lap, int sector) const {
    const RaceInformation* record = Started(vehicle);
    // The current lap is allowed here, for the sectors already crossed.
    if (!record || lap < 0 || lap > GetCurrentLap(vehicle) || sector < 0) return std::nullopt;
    if (lap >= static_cast<int>(record->laps.size())) return std::nullopt;
    const auto k = static_cast<std::size_t>(lap);
    const auto s = static_cast<std::size_t>(sector);
    if (s >= record->laps[k].size()) return std::nullopt;
    if (sector > 0) return Difference(record->laps[k][s], record->laps[k][s - 1]);
    if (lap == 0) return Difference(record->laps[0][0], record->startTime);
    // Sector 0 of a later lap begins at the previous lap's last checkpoint, so a lap's sectors add
    // up to its lap time.
    return Difference(record->laps[k][0], record->laps[k - 1][static_cast<std::size_t>(CheckpointCount() - 1)]);
}

int BaseCheckpointManager::GetBestLap(const engine::Rigidbody* vehicle) const {
    if (!Started(vehicle)) return -1;
    int best = -1;
    float bestTime = 0.0f;
    for (int lap = 0; lap <= GetLastCompletedLap(vehicle); ++lap) {
        const std::optional<float> t = GetLapTime(vehicle, lap);
        // The strict comparison keeps the earlier lap on a tie.
        if (t && (best < 0 || *t < bestTime)) {
            best = lap;
            bestTime = *t;
        }
    }
    return best;
}

std::optional<float> BaseCheckpointManager::GetBestLapTime(const engine::Rigidbody* vehicle) const {
    const int best = GetBestLap(vehicle);
    return best < 0 ? std::nullopt : GetLapTime(vehicle, best);
}

std::optional<float> BaseCheckpointManager::GetTotalTime(const engine::Rigidbody* vehicle) const {
    // Asking for the last checkpoint of the last lap gives a running clock during the race and a
    // fixed time after it.
    return GetTotalTime(vehicle, laps - 1, CheckpointCount() - 1);
}

std::optional<float> BaseCheckpointManager::GetTotalTime(const engine::Rigidbody* vehicle, int lap, int sector) const {
    const RaceInformation* record = Started(vehicle);
    if (!record) return std::nullopt;
    // A lap not yet complete yields the time elapsed so far, whatever the sector. Started has made
    // sure that startTime holds a value.
    if (lap > GetLastCompletedLap(vehicle)) return engine::Time::fixedTime() - *record->startTime;
    if (lap < 0 || sector < 0 || sector >= CheckpointCount()) return std::nullopt;
    const auto k = static_cast<std::size_t>(lap);
    return Difference(record->laps[k][static_cast<std::size_t>(sector)], record->startTime);
}
