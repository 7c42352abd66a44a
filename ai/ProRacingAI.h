#pragma once
// The racing AI: drives a car along a racing line one physics step at a time, counts laps
// and puts the car back on the line when it is stuck, wrong way or beyond the walls.
// A plain object owned by the car's AI controller.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/DriverTraits.h"
#include "ai/RacingLineNode.h"
#include "ai/RespawnParameters.h"
#include "ai/TrackSector.h"
#include "engine/Asset.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class BaseRacingLine;
class KDTree;
namespace engine {
class NavMeshAgent;
class Rigidbody;
class Transform;
} // namespace engine

class ProRacingAI {
public:
    enum class Distance : std::int32_t { Distance2D = 0, Distance3D = 1 };

    struct InputParameters {
        float throttle = 0.0f;
        float brake = 0.0f;
        float steering = 0.0f;
        float handBreak = 0.0f;
    };

    struct RacingLineInformation {
        engine::Ref<BaseRacingLine> racingLine;
        std::vector<RacingLineNode> nodes;          // sampled along the line, `step` apart
        std::shared_ptr<const KDTree> nodeTree;     // over the sampled positions; none when unusable
        float trackLength = 0.0f;
        float step = 0.0f;
    };

    std::vector<std::shared_ptr<engine::TextAsset>> racingLineFiles;   // empty: the scene's racing lines
    Distance distance = Distance::Distance2D;
    float vehicleSize = 5.0f;
    float marginOfError = 1.0f;
    DriverTraits traits;
    RespawnParameters respawn;
    std::vector<RacingLineInformation> racingLineInformation;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Rigidbody> rigidbody;
    float timeStuck = 0.0f;
    float timeWrongWay = 0.0f;
    float previousTrackPercentage = -1.0f;
    engine::Vector3 originPosition = engine::Vector3::zero();
    engine::Quaternion originRotation = engine::Quaternion::identity();
    engine::Vector3 currentNodePosition = engine::Vector3::zero();
    engine::Quaternion currentNodeRotation = engine::Quaternion::identity();
    engine::Vector3 destinationPosition = engine::Vector3::zero();
    engine::Ref<engine::NavMeshAgent> navMeshAgent;

    void Init(engine::Rigidbody* body);
    void GetInput(InputParameters& p);
    void Respawn();
    void ResetRigid();
    void SetRacingLine(BaseRacingLine* line);
    void Draw();

    int currentRacingLine() const { return _currentRacingLine; }
    void SetCurrentRacingLine(int index);
    engine::Transform* OvrideDest() const;
    void SetOvrideDest(engine::Transform* destination);

    float driftingTime() const { return _driftingTime; }
    bool isOutOfTrack() const { return _isOutOfTrack; }
    float racingLineDistance() const { return _racingLineDistance; }
    float trackPercentage() const { return _trackPercentage; }
    int lapNumber() const { return _lapNumber; }
    float TimeStuck() const { return timeStuck; }
    void SetTimeStuck(float seconds) { timeStuck = seconds; }
    int wrongWayCount() const { return _wrongWayCount; }

    // The racing line in use, or none / 0.
    BaseRacingLine* racingLine() const;
    const std::vector<RacingLineNode>* nodes() const;
    const KDTree* nodeTree() const;
    float step() const;
    float trackLength() const;

private:
    struct Pose {
        engine::Vector3 position, velocity, forward, up;
        engine::Quaternion rotation;
    };
    struct Controls {
        float throttle = 0.0f, brake = 0.0f, steering = 0.0f;
    };

    const RacingLineInformation* Current() const;
    void Sample(RacingLineInformation& info) const;
    Pose CarPose() const;
    void GetInputO(InputParameters& p);
    void RespawnO();
    void Place(engine::Vector3 position, engine::Quaternion rotation);
    void StopBody();
    static void SpeedControl(float v, float T, Controls& c);
    float SteeringCurve(float angle) const;
    void Drift(const engine::Vector3& forward, const engine::Vector3& velocity, const engine::Vector3& up, Controls& c);
    void CountLaps();

    int _currentRacingLine = 0;
    bool _isOutOfTrack = false;
    float _racingLineDistance = 0.0f;
    float _driftingTime = 0.0f;
    float _oldTrackPercentage = 0.0f;
    float _trackPercentage = 0.0f;
    int _lapNumber = 0;
    int _wrongWayCount = 0;
    engine::Ref<engine::Transform> mOvrideDest;
    bool overrideHandBrakeSet_ = false;   // the override mode wrote the hand brake
};
