// State recording: a car and a ball sample every 0.2 s of physics time for what moved at
// least 0.1 since its last sample, taken from the session's record pools.
#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"

namespace {

constexpr float kMinMove = 0.1f;
constexpr float kSampleSpan = 0.2f;

// Moves the pool's last node (or a new record) to the end of the log; the record.
template <class T>
T* TakeRecord(ActionList& pool, ActionList& log) {
    if (pool.empty()) log.push_back(std::make_shared<T>());
    else log.splice(log.end(), pool, std::prev(pool.end()));
    return static_cast<T*>(log.back().get());
}

// True (and the mark moved) when the object is at least 0.1 from its last sample.
bool Moved(engine::Vector3& mark, const engine::Vector3& position) {
    if (engine::Vector3::Distance(position, mark) < kMinMove) return false;
    mark = position;
    return true;
}

} // namespace

bool GameSession::recordable() const {
    return logicStarted && !isGameOver && !isReplayPlaying && !GameManager::IsFullReplay;
}

void GameSession::recordCarState(NetworkRigidbody* car) {
    if (!car || !recordable()) return;
    if (!car->carControl) car->carControl = car->gameObject()->GetComponent<CarControl>();
    if (!Moved(car->lastrecordedPos, car->transform()->position())) return;
    auto* record = TakeRecord<CarStateAction>(freeCarActions, actions);
    record->TimeStart = currentTime;
    record->TimeEnd = currentTime + kSampleSpan;
    record->CarId = car->sessionId;
    if (engine::Rigidbody* body = car->rigidbody()) {
        record->Position = body->position();
        record->Rotation = body->rotation();
    } else {
        record->Position = car->transform()->position();
        record->Rotation = car->transform()->rotation();
    }
    if (const CarControl* control = car->carControl.get()) {
        record->MotorInput = control->motorInput;
        record->SteerInput = control->steerInput;
        record->BrakeInput = control->brakeInput;
        record->HandbrakeInput = control->handbrakeInput;
    }
    record->rigid = car;
    record->carControl = car->carControl;
}

void GameSession::recordBallState(NetworkBall* ball) {
    if (!ball || !recordable()) return;
    engine::Transform* transform = ball->transform();
    if (!Moved(ball->lastrecordedPos, transform->position())) return;
    // A second sample at one clock (a hit after the step's sample) replaces the first: a
    // replay can stand the ball at only one place per moment.
    BallStateAction* record = nullptr;
    for (auto it = actions.rbegin(); it != actions.rend() && (*it)->TimeStart == currentTime; ++it) {
        if ((*it)->TypeId == 2) {
            record = static_cast<BallStateAction*>(it->get());
            break;
        }
    }
    if (!record) record = TakeRecord<BallStateAction>(freeBallActions, actions);
    record->TimeStart = currentTime;
    record->TimeEnd = currentTime + kSampleSpan;
    record->Position = transform->position();
    record->Rotation = transform->rotation();
    record->WindActive = ball->Wind && ball->Wind->activeSelf();
}
