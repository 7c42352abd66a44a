/*
 * Drives a car in a ball game by turning the positions of car, ball and goals into a curve and
 * then into pedal and steering inputs. OnFrame steps the behaviour stack first and refreshes the
 * goals and vectors afterwards, so a behaviour works with the vectors of the previous frame. The
 * path methods read those vectors and set followCurve and curveStep; Law turns a target point into
 * aiParams, and ApplyParams copies them to the CarControl. The enemy queries share chaseCar and
 * its timers, which spread the drivers over different opponents.
 */
#include "ai/AICar.h"

#include <algorithm>
#include <cmath>

#include "ai/MathHelper.h"
#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/DebugDraw.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

using engine::Vector3;

bool AICar::UseDeffenderAI = true;

namespace {

constexpr float kEpsilon = 1e-5f;

// The direction of v; zero for a vector of length 1e-5 or less.
Vector3 Dir(Vector3 v) {
    const float m = v.magnitude();
    return m > kEpsilon ? v / m : Vector3::zero();
}

Vector3 PositionOf(const engine::Component* c) { return c->transform()->position(); }

float Sqr(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude(); }

} // namespace

AICar::AICar(const AICar& other)
    : ::AIBehaviour(other), ballRadius(other.ballRadius), CurveSeqmentsCount(other.CurveSeqmentsCount) {}

// ---- lifecycle

void AICar::OnCreate() {
    ::AIBehaviour::OnCreate();
    soccerballLayer = engine::LayerMask::NameToLayer("soccerball");
    // The car's network component knows its driver (a copied link may name the original's).
    if (auto* rigid = gameObject()->GetComponent<NetworkRigidbody>();
        rigid && (!rigid->ai || rigid->ai->gameObject() != gameObject())) {
        rigid->ai = this;
    }
}

void AICar::OnStart() {
    session = GameSession::Instance;
    carControl = gameObject()->GetComponent<CarControl>();
    networkRigid = gameObject()->GetComponent<NetworkRigidbody>();
    Run();
}

void AICar::OnFrame() {
    const float step = engine::Time::fixedDeltaTime();
    leaderRemainingTime -= step;
    chaseCarRemainingTime -= step;
    // Id 0 means no chase; getCarBySessionId and getEnemyWhichChasingMe both reject it.
    if (chaseCarRemainingTime < 0.0f) chaseCar = 0;
    // Links are looked up again while empty, since the session or a component may appear after
    // OnStart.
    if (!session) session = GameSession::Instance;
    if (!carControl) carControl = gameObject()->GetComponent<CarControl>();
    if (!networkRigid) networkRigid = gameObject()->GetComponent<NetworkRigidbody>();
    if (session && session->isGameOver) {
        SetEnabled(false);
        // Without this the last throttle and steering would stay set on the car after the driver
        // is disabled.
        SetInputs(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    StepStack();
    if (!networkRigid || !networkRigid->owner) {
        Debug::LogError("Owner is null", this);
        SetEnabled(false);
        return;
    }
    if (!session) return;
    UpdateGoals();
    // Capture mode may go on without a target goal, as UpdateGoals can find none there; in other
    // modes the driver switches itself off.
    if (!enemyGoal && session->mode != GameSession::Mode::MultiplayerCaptureTheField) {
        Debug::LogError("AI not able to know where to shoot", this);
        SetEnabled(false);
        return;
    }
    const Vector3 car = CarPosition();
    if (HasBall()) {
        const Vector3 ball = BallPosition();
        carBallVec = ball - car;
        carBallDir = Dir(carBallVec);
        // The role picks the goal that the goal vectors point at: the opponent's for an attacker,
        // its own for a defender or goal saver. Other roles, or a null goal, leave the old vectors
        // in place.
        FootballGoal* goal = nullptr;
        if (behavior == AIBehaviour::Attacker) goal = enemyGoal.get();
        if (behavior == AIBehaviour::Defencer || behavior == AIBehaviour::GoalSaver) goal = myGoal.get();
        if (goal) {
            ballGoalVec = PositionOf(goal) - ball;
            carGoalVec = PositionOf(goal) - car;
            ballGoalDir = Dir(ballGoalVec);
            carGoalDir = Dir(carGoalVec);
        }
    }
    engine::Rigidbody* body = Body();
    carVel = body ? body->velocity() : Vector3::zero();
    curveTarget = followCurve.GetLastPoint();
    // Stuck means a nonzero motor input at a speed below 3. A pause holds the timer, while gaining
    // speed or releasing the motor resets it.
    if (carVel.magnitude() < 3.0f && carControl && carControl->motorInput != 0.0f) {
        if (!session->gamePaused) {
            timeStuck += engine::Time::deltaTime();
            if (timeStuck > 3.0f) respawn();
        }
    } else {
        timeStuck = 0.0f;
    }
}

// A team other than Blue, None included, is treated as Red. In capture mode the goals are chosen
// by distance to the ball: the target is the nearest one this team has not captured, or its
// farthest captured one when none is left, and its own goal is its nearest captured one, or null.
void AICar::UpdateGoals() {
    const FootballTeam team = Team();
    if (session->mode != GameSession::Mode::MultiplayerCaptureTheField) {
        enemyGoal = team == FootballTeam::Blue ? FootballGoal::RedGoal : FootballGoal::BlueGoal;
        myGoal = team == FootballTeam::Blue ? FootballGoal::BlueGoal : FootballGoal::RedGoal;
        return;
    }
    if (!HasBall()) return;   // keeps the last choice
    const auto& captured = team == FootballTeam::Blue ? session->blueGoalsCaptured : session->redGoalsCaptured;
    auto isCaptured = [&](const FootballGoal* g) {
        return std::any_of(captured.begin(), captured.end(), [g](const auto& r) { return r.get() == g; });
    };
    const Vector3 ball = BallPosition();
    FootballGoal* enemy = nullptr;
    float enemyD = 0.0f;
    for (const auto& r : FootballGoal::all) {
        FootballGoal* g = r.get();
        if (!g || isCaptured(g)) continue;
        const float d = Sqr(PositionOf(g), ball);
        if (!enemy || d < enemyD) { enemy = g; enemyD = d; }
    }
    FootballGoal* mine = nullptr;
    FootballGoal* farthest = nullptr;
    float mineD = 0.0f, farD = 0.0f;
    for (const auto& r : captured) {
        FootballGoal* g = r.get();
        if (!g) continue;
        const float d = Sqr(PositionOf(g), ball);
        if (!mine || d < mineD) { mine = g; mineD = d; }
        if (!farthest || d > farD) { farthest = g; farD = d; }
    }
    enemyGoal = enemy ? enemy : farthest;
    myGoal = mine;
}

// Lifts the car by 1 and turns it level toward the ball, or to world forward when there is no ball
// or it is straight above or below. Transform and body get the same pose so that they agree at
// once, and the old motion is cleared.
void AICar::respawn() {
    timeStuck = 0.0f;
    engine::Transform* t = transform();
    const Vector3 at = t->position() + Vector3(0.0f, 1.0f, 0.0f);
    Vector3 flat = HasBall() ? BallPosition() - t->position() : Vector3::zero();
    flat.y = 0.0f;
    Vector3 forward = Dir(flat);
    if (forward == Vector3::zero()) forward = Vector3::forward();
    const engine::Quaternion rotation = engine::Quaternion::LookRotation(forward, Vector3::up());
    t->SetPosition(at);
    t->SetRotation(rotation);
    if (engine::Rigidbody* body = Body()) {
        body->SetPosition(at);
        body->SetRotation(rotation);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        body->WakeUp();
    }
}

// ---- entry points

void AICar::Run() {
    ++runCount;
    behavior = AIBehaviour::Attacker;
    // Whatever is on the stack is discarded, so repeated calls do not pile up followPath entries.
    ReplaceAll(followPath());
}

void AICar::OnBallHit() {
    ++ballHitCount;
    if (!carControl) carControl = gameObject()->GetComponent<CarControl>();
    // The current behaviour is suspended under the brake routine, unless the car already brakes at
    // half strength or more.
    if (carControl && carControl->brakeInput < 0.5f) Push(brake(0.5f));
}

// Motor comes first here but steering comes first in SetInputs; all four are floats, so the
// compiler would not notice a swap.
void AICar::applyInput(float motor, float brake, float steering, float handbrake) {
    SetInputs(steering, motor, brake, handbrake);
}

void AICar::ChaseCar(int id) {
    chaseCar = id;
    chaseCarRemainingTime = 3.0f;
}

void AICar::SetInputs(float steering, float motor, float brake, float handbrake) {
    if (!carControl) carControl = gameObject()->GetComponent<CarControl>();
    if (!carControl) return;
    carControl->steerInput = steering;
    carControl->motorInput = motor;
    carControl->brakeInput = brake;
    carControl->handbrakeInput = handbrake;
}

void AICar::ApplyParams() { SetInputs(aiParams.steering, aiParams.motor, aiParams.brake, aiParams.handbrake); }

// ---- steering law and paths

Vector3 AICar::CarPosition() const { return transform()->position(); }
Vector3 AICar::CarForward() const { return transform()->forward(); }
Vector3 AICar::CarUp() const { return transform()->up(); }

engine::Rigidbody* AICar::Body() {
    // Kept after the first successful lookup, and tried again while still null.
    if (!rigidbody) rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    return rigidbody.get();
}

bool AICar::IsAhead(Vector3 point) const { return Vector3::Dot(point - CarPosition(), CarForward()) > 0.5f; }

void AICar::calculateAIParams(Vector3 target) { Law(target, 10.0f); }

// Steering is the signed angle as a share of steerMax and is not clamped here. With steerMax 45,
// an angle of 18 gives steering 0.4 and a motor of 0.6; if handbrakeAngle is 10 the handbrake is
// on as well, and above speed 10 the motor then drops to 0.
void AICar::Law(Vector3 target, float handbrakeAngle) {
    const Vector3 d = Dir(target - CarPosition());
    float angle = MathHelper::GetAngle(CarForward(), d, CarUp());
    // An angle that is not finite counts as straight ahead, so it cannot reach the car's inputs.
    if (!std::isfinite(angle)) angle = 0.0f;
    const float steerMax = carControl ? carControl->steerMax : 45.0f;
    const bool steerable = std::isfinite(steerMax) && steerMax != 0.0f;
    aiParams.angle = angle;
    aiParams.steering = steerable ? angle / steerMax : 0.0f;
    // Uses motor as it stood before this call, since it is set further down: if it was 0.6, the
    // brake is now 0.4. Moving this line changes the result.
    aiParams.brake = 1.0f - aiParams.motor;
    const float r = steerable ? std::fabs(angle) / std::fabs(steerMax) : 1.0f;
    // However sharp the turn, 0.4 remains before f and maxMotor are applied.
    const float m = std::max(1.0f - std::clamp(r, 0.0f, 1.0f), 0.4f);
    float f = 1.0f;
    if (std::fabs(angle) > handbrakeAngle) {
        aiParams.handbrake = 1.0f;
        f = carVel.magnitude() > 10.0f ? 0.0f : 1.0f;
    } else {
        aiParams.handbrake = 0.0f;
    }
    aiParams.motor = std::min(m * f, maxMotor);
}

// Builds a curve from the car to a contact point on the ball, in one of four shapes. The choice
// depends on whether the car or the ball is nearer the goal, and on k, which is negative when the
// ball moves away from the goal along z. The point to steer at ends up in curveStep.
void AICar::calculateAttackPath() {
    // Reset ahead of the early return, so the half throttle of the first shape does not outlast
    // it.
    maxMotor = 1.0f;
    shouldGoBehindBall = ballGoalVec.magnitude() > carGoalVec.magnitude();
    if (!HasBall()) return;
    auto clamp = [this](Vector3 p) { return session ? session->Clamp(p) : p; };
    const Vector3 C = CarPosition(), F = CarForward(), B = BallPosition(), v = BallVelocity();
    const float D = carBallVec.magnitude();
    const Vector3 g = ballGoalDir, pg = getPerpenducular(g);
    const float R = ballRadius;
    const float s = Vector3::Dot(v, pg);
    // s is the ball's speed across the goal direction. With s at 0, h is -g and the contact point
    // lies ballRadius from the ball's centre on the side away from the goal. Sideways motion
    // shifts it to the side the ball is moving toward, so the hit works against the drift.
    const Vector3 h = Dir(0.2f * s * pg - g);
    const Vector3 S = clamp(B + R * h);
    const float k = v.z * g.z;
    Vector3 P1, P2, E;
    if (!shouldGoBehindBall && k < 0.0f && C.z - B.z > 10.0f) {
        // Leads the moving ball, further the more distant it is: with D at 27, L is 20 and w is
        // 0.2 times the velocity. Within 7 there is no lead.
        const float L = std::max(D - 7.0f, 0.0f);
        const Vector3 w = 0.01f * L * v;
        E = S + w;
        P2 = E + w - 0.1f * D * g;
        P1 = P2;
        maxMotor = 0.5f;
    } else if (!shouldGoBehindBall) {
        E = S;
        P2 = S - 0.5f * D * g;
        // Q lies a tenth of D ahead on the car's own heading, so the curve leaves in the direction
        // the car already faces; P1 is then 30 percent of the way from Q to P2.
        const Vector3 Q = C + 0.1f * D * F;
        P1 = Q + 0.3f * (P2 - Q);
    } else if (k >= 0.0f) {
        // sigma tells on which side of the goal line the ball lies from the car. P2 sits at least
        // 20 out on the car's side and 20 further from the goal, so the curve swings round the
        // ball instead of running through it.
        const float sigma = Vector3::Dot(carBallVec, pg) >= 0.0f ? 1.0f : -1.0f;
        const Vector3 n = sigma * pg;
        const float far = std::max(0.5f * D, 20.0f);
        E = S;
        P1 = C + 0.1f * D * (0.5f * F - 0.5f * n);
        P2 = S - far * n - 20.0f * g;
    } else {
        // The ball is coming away from the goal toward a car on the goal side, so it is met from
        // the side along x. sigma puts both the contact point and P2 on the car's side of the
        // ball.
        const float sigma = carBallDir.x >= 0.0f ? 1.0f : -1.0f;
        const Vector3 X = Vector3::right(), Z = Vector3::forward();
        const Vector3 u = Dir(0.2f * Vector3::Dot(v, Z) * Z - sigma * X);
        E = B + R * u;
        P2 = E - 0.5f * D * sigma * X;
        const Vector3 Q = C + 0.1f * D * F;
        P1 = Q + 0.3f * (P2 - Q);
    }
    followCurve.Setp0(C);
    followCurve.Setp1(clamp(P1));
    followCurve.Setp2(clamp(P2));
    followCurve.Setp3(E);
    // The closer the ball, the further along the curve the steering point: D of 15 gives 0.5, and
    // from 27 upward it stays at 0.1.
    followCurve.GetInterpolatedPoint(std::max(1.0f - D / 30.0f, 0.1f), curveStep);
    const float now = session ? session->currentTime : 0.0f;
    // The jump needs speed, a near ball, a goal within 180 and a heading within 60 degrees of it,
    // as the dot product must exceed 0.5. lastJumpTime is shared with the goal saver's path, so
    // the pause of 5 covers both.
    if (carVel.magnitude() > 30.0f && D < 11.0f && lastJumpTime < now - 5.0f && ballGoalVec.magnitude() < 180.0f &&
        Vector3::Dot(F, carGoalDir) > 0.5f) {
        lastJumpTime = now;
        Push(strongJump(3.0f));
    }
}

// With the ball more than 20 away, the car waits 10 out from the goal, toward where the ball will
// be in half a second. Nearer than that the curve ends on the ball and passes a point shifted
// along ballGoalDir by a fifth of D, which is 2 at a distance of 10.
void AICar::calculateGoalSaverPath(FootballGoal* goal) {
    if (!goal || !HasBall()) return;
    auto clamp = [this](Vector3 p) { return session ? session->Clamp(p) : p; };
    const Vector3 C = CarPosition(), B = BallPosition(), v = BallVelocity(), G = PositionOf(goal);
    const float D = carBallVec.magnitude();
    // The ball's height half a second ahead, leaving gravity out: height 2 rising at 6 gives 5,
    // which is over the 4 needed for a jump.
    const float a = B.y + 0.5f * v.y;
    if (D > 20.0f) {
        const Vector3 e = Dir(B + 0.5f * v - G);
        // Only x and z come from the goal and the ball; the car's own height is kept so the target
        // stays level with it.
        const Vector3 T = clamp(Vector3(G.x + 10.0f * e.x, C.y, G.z + 10.0f * e.z));
        followCurve.Setp1(T);
        followCurve.Setp2(T);
        followCurve.Setp3(T);
    } else {
        const Vector3 P = clamp(B + 0.2f * D * ballGoalDir);
        followCurve.Setp1(P);
        followCurve.Setp2(P);
        followCurve.Setp3(clamp(B));
    }
    followCurve.Setp0(C);
    followCurve.GetInterpolatedPoint(0.5f, curveStep);
    const float now = session ? session->currentTime : 0.0f;
    if (v.magnitude() > 10.0f && D < 15.0f && a > 4.0f && lastJumpTime < now - 5.0f) {
        lastJumpTime = now;
        Push(strongJump(3.0f));
    }
}

// Heads for the point halfway between the goal and the ball's contact point, which puts the car in
// the way of a shot. The contact point is found as in calculateAttackPath, and the steering point
// is taken early on the curve, at 0.1.
void AICar::calculateDefendPath(FootballGoal* goal) {
    if (!goal || !HasBall()) return;
    auto clamp = [this](Vector3 p) { return session ? session->Clamp(p) : p; };
    const Vector3 B = BallPosition(), v = BallVelocity(), g = ballGoalDir, pg = getPerpenducular(g);
    const Vector3 h = Dir(0.2f * Vector3::Dot(v, pg) * pg - g);
    const Vector3 M = (B + ballRadius * h + PositionOf(goal)) / 2.0f;
    followCurve.Setp0(CarPosition());
    followCurve.Setp1(clamp(M));
    followCurve.Setp2(clamp(M));
    followCurve.Setp3(M);
    followCurve.GetInterpolatedPoint(0.1f, curveStep);
}

// ---- the ball and teams

bool AICar::HasBall() const { return session && session->myBall; }

// Call only when HasBall() is true: session and myBall are used unchecked, here and in
// BallVelocity.
Vector3 AICar::BallPosition() const { return PositionOf(session->myBall.get()); }

Vector3 AICar::BallVelocity() const {
    const NetworkBall* ball = session->myBall.get();
    if (ball->rigidbody) return ball->rigidbody->velocity();
    auto* body = ball->gameObject()->GetComponent<engine::Rigidbody>();
    return body ? body->velocity() : Vector3::zero();
}

FootballTeam AICar::TeamOf(const NetworkRigidbody* car) {
    return car && car->owner ? car->owner->team : FootballTeam::None;
}

FootballTeam AICar::Team() const { return TeamOf(networkRigid.get()); }

namespace {
// A car without an owner belongs to no team.
bool SameTeam(const NetworkRigidbody* a, const NetworkRigidbody* b) {
    return a && b && a->owner && b->owner && a->owner->team == b->owner->team;
}
} // namespace

int AICar::getMyTeamCount() const {
    int n = 0;
    if (!session) return 0;
    for (const auto& r : session->cars) n += SameTeam(r.get(), networkRigid.get()) ? 1 : 0;
    return n;
}

// The search starts from this car and moves only to a strictly nearer one, so a tie keeps this
// car. The result is null without a goal, a session or a network component of its own.
NetworkRigidbody* AICar::getClosestToMyGoal() const {
    if (!myGoal || !session) return nullptr;
    const Vector3 goal = PositionOf(myGoal.get());
    NetworkRigidbody* best = networkRigid.get();
    float bestD = best ? Sqr(PositionOf(best), goal) : 0.0f;
    for (const auto& r : session->cars) {
        NetworkRigidbody* car = r.get();
        if (!SameTeam(car, networkRigid.get())) continue;
        const float d = Sqr(PositionOf(car), goal);
        if (d < bestD) { best = car; bestD = d; }
    }
    return best;
}

NetworkRigidbody* AICar::getClosestToMyBall() const {
    NetworkRigidbody* best = networkRigid.get();
    // Without a ball the answer is this car itself, which getBestEnemyToAttack takes as being the
    // leader.
    if (!session || !HasBall() || !best) return best;
    const Vector3 ball = BallPosition();
    float bestD = Sqr(PositionOf(best), ball);
    for (const auto& r : session->cars) {
        NetworkRigidbody* car = r.get();
        if (!SameTeam(car, networkRigid.get())) continue;
        const float d = Sqr(PositionOf(car), ball);
        if (d < bestD) { best = car; bestD = d; }
    }
    return best;
}

NetworkRigidbody* AICar::getClosestCar() const {
    if (!session) return nullptr;
    const Vector3 me = CarPosition();
    // The limit starts at the distance to the ball, so a car of either team counts only if it is
    // nearer than the ball; otherwise the result is null.
    float bestD = HasBall() ? Sqr(me, BallPosition()) : carBallVec.sqrMagnitude();
    NetworkRigidbody* best = nullptr;
    for (const auto& r : session->cars) {
        NetworkRigidbody* car = r.get();
        if (!car || car == networkRigid.get() || car->gameObject() == gameObject()) continue;
        const float d = Sqr(PositionOf(car), me);
        if (d < bestD) { best = car; bestD = d; }
    }
    return best;
}

NetworkRigidbody* AICar::getCarBySessionId(int id) const {
    if (id == 0 || !session) return nullptr;
    for (const auto& r : session->cars) {
        if (r && r->sessionId == id) return r.get();
    }
    return nullptr;
}

NetworkRigidbody* AICar::getEnemyWhichChasingMe(int id) const {
    if (id == 0 || !session) return nullptr;
    for (const auto& r : session->cars) {
        if (!r) continue;
        // Only an AICar has a chase target; the cast gives null for a missing driver or one of
        // another kind.
        if (auto* driver = dynamic_cast<AICar*>(r->ai.get()); driver && driver->chaseCar == id) return r.get();
    }
    return nullptr;
}

NetworkRigidbody* AICar::getNearestEnemy(int ignoreWhoCasheMe) const {
    if (!session || !networkRigid || !networkRigid->owner) return nullptr;
    const Vector3 me = CarPosition();
    NetworkRigidbody* pick = nullptr;
    float compare = 0.0f;
    for (const auto& r : session->cars) {
        NetworkRigidbody* car = r.get();
        if (!car || !car->owner || car->owner->team == networkRigid->owner->team) continue;
        // An opponent that a driver is already chasing is passed over, so that the drivers spread
        // out.
        if (getEnemyWhichChasingMe(car->sessionId)) continue;
        const float d = Sqr(PositionOf(car), me);
        if (!pick) {
            pick = car;
            compare = d;
            // d is a squared distance, so 14400 stands for 120.
            if (compare > 14400.0f) pick = nullptr;   // too far: the next candidate starts afresh
        } else if (d < compare) {
            pick = car;
        }
    }
    return pick;
}

// The car nearest the ball is the leader and stays so until leaderRemainingTime runs out after it
// loses that place. A car that is not leading and has the ball within 100 looks for an opponent
// afresh. A leader, or a car further off, gets one only while a chase is still running, and the
// leader is then held to the opponent it already has.
NetworkRigidbody* AICar::getBestEnemyToAttack() {
    bool leader = false;
    bool fresh = true;
    if (getClosestToMyBall() == networkRigid.get()) {
        leaderRemainingTime = 3.0f;
        leader = true;
    } else {
        leader = leaderRemainingTime > 0.0f;
    }
    if (!(carBallVec.magnitude() < 100.0f && !leader)) {
        if (chaseCarRemainingTime <= 0.0f) return nullptr;
        fresh = !leader;
    }
    NetworkRigidbody* pick = fresh ? getNearestEnemy(networkRigid ? networkRigid->sessionId : 0) : getCarBySessionId(chaseCar);
    if (!pick) return nullptr;
    // At 80 or more the opponent is returned without being claimed, so chaseCar and its timer stay
    // as they are.
    if (Vector3::Distance(PositionOf(pick), CarPosition()) >= 80.0f) return pick;
    if (chaseCar == 0) {
        ChaseCar(pick->sessionId);
        return pick;
    }
    // A running chase wins over a newly found opponent, and its time is not extended. The timer is
    // renewed only when a fresh search names the same car again.
    if (chaseCar != pick->sessionId) return getCarBySessionId(chaseCar);
    if (!fresh) return pick;
    chaseCarRemainingTime = 3.0f;
    return pick;
}

// ---- editor drawing

void AICar::DrawGizmos() const {
    using engine::Color;
    using engine::DebugDraw;
    const Vector3 car = CarPosition();
    // Marks a point with three crossed lines, one along each axis.
    auto sphere = [](Vector3 c, Color color) {
        const float r = 0.3f;
        DebugDraw::Line(c - Vector3(r, 0, 0), c + Vector3(r, 0, 0), color, 0.0f, true);
        DebugDraw::Line(c - Vector3(0, r, 0), c + Vector3(0, r, 0), color, 0.0f, true);
        DebugDraw::Line(c - Vector3(0, 0, r), c + Vector3(0, 0, r), color, 0.0f, true);
    };
    sphere(curveStep, Color::red());
    DebugDraw::Line(car, curveStep, Color::red(), 0.0f, true);
    for (int i = 0; i < followCurve.GetNumPoints(); ++i) {
        sphere(followCurve.GetPoint(i), Color::black());
        DebugDraw::Line(car, followCurve.GetPoint(i), Color::grey(), 0.0f, true);
    }
    // At least one segment, so the division below is never by zero; a count of zero or less draws
    // a single line.
    const int n = std::max(CurveSeqmentsCount, 1);
    Vector3 prev = followCurve.GetPoint(0);
    for (int i = 1; i <= n; ++i) {
        Vector3 next;
        followCurve.GetInterpolatedPoint(static_cast<float>(i) / static_cast<float>(n), next);
        DebugDraw::Line(prev, next, Color::white(), 0.0f, true);
        prev = next;
    }
    // The line to the chased car stops halfway and appears only after the leader time has run out.
    if (leaderRemainingTime < 0.0f) {
        if (NetworkRigidbody* chased = getCarBySessionId(chaseCar)) {
            DebugDraw::Line(car, (car + PositionOf(chased)) / 2.0f, Color::green(), 0.0f, true);
        }
    }
    if (enemyGoal) DebugDraw::Line(car, PositionOf(enemyGoal.get()), Color::blue(), 0.0f, true);
}
