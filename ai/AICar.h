#pragma once
// The soccer computer driver on a car: every frame it works out the goals and the vectors
// between car, ball and goal, steps its behaviour stack, and keeps the stuck timer. The
// steering law turns a target point into the car's four inputs; the paths curve toward the
// ball. Behaviours (AICarBehaviours.cpp) drive along them.
#include <cstdint>

#include "ai/AIBehaviour.h"
#include "core/Curve.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "replay/FootballTeam.h"

class CarControl;
class FootballGoal;
class GameSession;
class NetworkRigidbody;
namespace engine { class Rigidbody; }

class AICar : public ::AIBehaviour {
public:
    // The role. Inside this class the name hides the stack's base: that is ::AIBehaviour.
    enum class AIBehaviour : std::int32_t { None = 0, Attacker = 1, Defencer = 2, GoalSaver = 3, Run = 4 };

    struct AICarParams {
        float angle = 0.0f;
        float motor = 0.0f;
        float steering = 0.0f;
        float brake = 0.0f;
        float handbrake = 0.0f;
    };

    AICar() = default;
    // A copy keeps its settings; its stack and component links start empty.
    AICar(const AICar& other);

    AIBehaviour behavior = AIBehaviour::None;
    static bool UseDeffenderAI;
    float ballRadius = 2.4f;
    AICarParams aiParams;
    engine::Ref<GameSession> session;
    engine::Ref<CarControl> carControl;
    engine::Ref<NetworkRigidbody> networkRigid;
    engine::Ref<engine::Rigidbody> rigidbody;
    float timeStuck = 0.0f;
    CubicBezierCurve2 followCurve;
    engine::Vector3 curveStep{};
    engine::Vector3 curveTarget{};
    engine::Vector3 carBallVec{}, carBallDir{};
    engine::Vector3 ballGoalVec{}, ballGoalDir{};
    engine::Vector3 carGoalVec{}, carGoalDir{};
    engine::Vector3 carVel{};
    bool shouldGoBehindBall = false;
    float maxMotor = 1.0f;
    int CurveSeqmentsCount = 20;
    int chaseCar = 0;
    float chaseCarRemainingTime = 0.0f;
    float leaderRemainingTime = 0.0f;
    float lastJumpTime = 0.0f;
    engine::Ref<FootballGoal> enemyGoal;
    engine::Ref<FootballGoal> myGoal;
    int soccerballLayer = -1;
    int runCount = 0;       // times Run was called
    int ballHitCount = 0;   // times OnBallHit was called

    // --- entry points
    void Run();
    void OnBallHit();
    void applyInput(float motor, float brake, float steering, float handbrake);
    void ChaseCar(int id);

    // --- steering law and paths
    void calculateAIParams(engine::Vector3 target);
    void calculateAttackPath();
    void calculateGoalSaverPath(FootballGoal* goal);
    void calculateDefendPath(FootballGoal* goal);
    static engine::Vector3 getPerpenducular(engine::Vector3 v) { return {-v.z, v.y, v.x}; }
    // (point - car) . forward > 0.5.
    bool IsAhead(engine::Vector3 point) const;
    // Copies the proposed inputs into the car.
    void ApplyParams();
    void respawn();

    // --- queries over the session's cars
    int getMyTeamCount() const;
    NetworkRigidbody* getClosestToMyGoal() const;
    NetworkRigidbody* getClosestToMyBall() const;
    NetworkRigidbody* getClosestCar() const;
    NetworkRigidbody* getCarBySessionId(int id) const;
    NetworkRigidbody* getEnemyWhichChasingMe(int id) const;
    NetworkRigidbody* getNearestEnemy(int ignoreWhoCasheMe) const;
    NetworkRigidbody* getBestEnemyToAttack();

    // --- behaviours
    AIRoutine followPath();
    AIRoutine waitGameStart();
    AIRoutine saveTheGoal(float period);
    AIRoutine reverseTillMatchTarget();
    AIRoutine avoidCollision();
    AIRoutine brake(float period);
    AIRoutine pauseInputFor(float period);
    AIRoutine moveForward(float steering);
    AIRoutine moveBackward(float steering);
    AIRoutine strongJump(float period);
    AIRoutine lightJump(float period);
    AIRoutine attackEnemy(NetworkRigidbody* enemy);
    AIRoutine defend();

    // The path, its points and the chase, drawn in the editor view; no hook calls it.
    void DrawGizmos() const;

    // The analysis step (also the engine's frame hook).
    void OnFrame() override;
    static const MethodTable& Methods();

protected:
    const MethodTable& ClassMethods() const override { return Methods(); }
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Vector3 CarPosition() const;
    engine::Vector3 CarForward() const;
    engine::Vector3 CarUp() const;
    engine::Rigidbody* Body();
    FootballTeam Team() const;
    static FootballTeam TeamOf(const NetworkRigidbody* car);
    bool HasBall() const;
    engine::Vector3 BallPosition() const;
    engine::Vector3 BallVelocity() const;
    void UpdateGoals();
    // The steering law with the handbrake threshold in degrees.
    void Law(engine::Vector3 target, float handbrakeAngle);
    void SetInputs(float steering, float motor, float brake, float handbrake);
    void JumpNow(engine::Vector3 jump, engine::Vector3 torque);
};
