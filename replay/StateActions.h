#pragma once
// Motion records: a car striking the ball (id 1), ball pose samples (2) and car pose and
// input samples (3). Rotations and inputs travel packed into one integer each; a record
// read from an image keeps the integers it read and writes them back unchanged unless its
// values were changed, so re-saving a replay never drifts.
#include <memory>
#include <optional>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "replay/GameAction.h"

class CarControl;
class NetworkRigidbody;

class BallHitAction : public GameAction {
public:
    BallHitAction() { TypeId = 1; }
    std::int32_t CarId = 0;
    engine::Vector3 Vel{};   // the ball's velocity right after the strike

    const char* TypeName() const override { return "BallHitAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    // Within 2 s after the hit (forward) or before it (backward): velocity, label, colours,
    // counters and the owner's last hit.
    void Start(GameSession* session, bool forward) override;
    int GetMemSize() const override { return 26; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

class BallStateAction : public GameAction {
public:
    BallStateAction() { TypeId = 2; }
    engine::Vector3 Position{};
    engine::Quaternion Rotation{};
    bool WindActive = false;
    BallStateAction* Next = nullptr;   // neighbouring ball samples, set by the linking pass
    BallStateAction* Prev = nullptr;
    float rangeInv = 0.0f;

    const char* TypeName() const override { return "BallStateAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    void Interpolate(GameSession* session, bool forward, float t) override;
    int GetMemSize() const override { return 27; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;

    // The integer Write stores for Rotation.
    std::int32_t PackedRotation() const;

private:
    std::optional<std::int32_t> readRotation_;
};

class CarStateAction : public GameAction {
public:
    CarStateAction() { TypeId = 3; }
    std::int32_t CarId = 0;
    engine::Vector3 Position{};
    engine::Quaternion Rotation{};
    float MotorInput = 0.0f;       // 0..1
    float SteerInput = 0.0f;       // -1..1
    float BrakeInput = 0.0f;       // 0..1
    float HandbrakeInput = 0.0f;   // 0..1
    CarStateAction* Prev = nullptr;   // samples of the same car, set by the linking pass
    CarStateAction* Next = nullptr;
    // Run-time links, never written nor copied; looked up again once their car is gone.
    engine::Ref<NetworkRigidbody> rigid;
    engine::Ref<CarControl> carControl;

    const char* TypeName() const override { return "CarStateAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    void End(GameSession* session, bool forward) override;
    void Interpolate(GameSession* session, bool forward, float t) override;
    // Writes the four inputs into the cached control; nothing without one.
    void setInput(float motor, float steer, float brake, float handbrake);
    int GetMemSize() const override { return 34; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;

    // The integers Write stores for Rotation and the four inputs.
    std::int32_t PackedRotation() const;
    std::int32_t PackedInputs() const;

    // Motor, brake and handbrake saturate to 0..1 and steer to -1..1 before packing, so an
    // out-of-range input never wraps to the far end of its byte.
    static std::int32_t PackInputs(float motor, float steer, float brake, float handbrake);

private:
    std::optional<std::int32_t> readRotation_;
    std::optional<std::int32_t> readInputs_;
};
