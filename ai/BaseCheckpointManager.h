#pragma once
// Lap and sector timing by trigger volumes along a track: the timed vehicles, the checkpoint
// volumes in track order, an optional start volume and, per vehicle, the physics times of its
// start and of every checkpoint crossing of every lap.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
}

class BaseCheckpointManager : public engine::Behaviour {
public:
    using VehicleList = std::vector<engine::Ref<engine::Rigidbody>>;

    struct RaceInformation {
        engine::Ref<engine::Rigidbody> vehicle;
        std::optional<float> startTime;
        std::vector<std::vector<std::optional<float>>> laps;   // laps[k][s]: crossing of checkpoint s in lap k
    };

    // One list shared with every checkpoint and start component the manager makes.
    std::shared_ptr<VehicleList> vehicles = std::make_shared<VehicleList>();
    std::vector<engine::Ref<engine::Collider>> checkpoints;   // index 0 opens a lap, the last closes it
    engine::Ref<engine::Collider> startTimeCollider;
    int laps = 3;
    std::map<std::uint64_t, RaceInformation> info;   // by the body's instance id

    static const std::string goName;
    static bool isShuttingDown;

    // The manager; one is made first when there is none (never while quitting).
    static BaseCheckpointManager* instance();
    // Replaces the current manager with a new one on an object named goName.
    static void Init();

    void RegisterStartOfRace(engine::Rigidbody* vehicle, float time);
    void RegisterCheckpoint(engine::Rigidbody* vehicle, engine::Collider* checkpoint);
    // Forgets every record and prepares the volumes and vehicles again.
    void Reset();

    std::optional<float> GetStartTime(const engine::Rigidbody* vehicle) const;
    int GetLastCompletedLap(const engine::Rigidbody* vehicle) const;
    int GetLastCompletedSector(const engine::Rigidbody* vehicle) const;
    int GetCurrentLap(const engine::Rigidbody* vehicle) const;
    std::optional<float> GetLapTime(const engine::Rigidbody* vehicle, int lap) const;
    std::optional<float> GetSectorTime(const engine::Rigidbody* vehicle, int lap, int sector) const;
    int GetBestLap(const engine::Rigidbody* vehicle) const;
    std::optional<float> GetBestLapTime(const engine::Rigidbody* vehicle) const;
    std::optional<float> GetTotalTime(const engine::Rigidbody* vehicle) const;
    std::optional<float> GetTotalTime(const engine::Rigidbody* vehicle, int lap, int sector) const;

    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    static engine::Ref<BaseCheckpointManager> instance_;

    void Prepare();
    bool IsTimed(const engine::Rigidbody* vehicle) const;
    // The record of a vehicle that has started; null otherwise.
    const RaceInformation* Started(const engine::Rigidbody* vehicle) const;
    int CheckpointCount() const { return static_cast<int>(checkpoints.size()); }
};

class CheckpointManager : public BaseCheckpointManager {};

// The rigid body that carries a collider: its own object's, else the nearest ancestor's.
engine::Rigidbody* VehicleOfCollider(engine::Collider* collider);
// Makes the collider a trigger (a mesh collider convex first).
void MakeTimingVolume(engine::Collider& collider);
