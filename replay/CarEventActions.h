#pragma once
// Records of what a car does besides moving: nitro on and off (ids 9, 11), drift start and
// stop (12, 13) and jumps (17).
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "replay/GameAction.h"

class NetworkRigidbody;

// Base of the two nitro records; links each to the neighbouring nitro records of its car.
class NosAction : public GameAction {
public:
    std::int32_t CarId = 0;
    NosAction* Next = nullptr;   // set by the linking pass, never stored or copied
    NosAction* Prev = nullptr;

    // The car, found by CarId on first need; never written nor copied.
    engine::Ref<NetworkRigidbody> car;

    const char* TypeName() const override { return "NosAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    int GetMemSize() const override { return 14; }
    std::string WriteDebug() const override;

protected:
    NosAction() = default;
    // Unless a neighbouring nitro record of the car decides the clock: the switch, on or
    // off, with the missing-car message.
    // The message for a missing car names the session when nameSession is set.
    void Switch(GameSession* session, bool forward, bool on, bool nameSession);
    void WriteCarId(BinaryWriter& writer) const;
    void ReadCarId(BinaryReader& reader);
};

class NosOnAction : public NosAction {
public:
    NosOnAction() { TypeId = 9; }
    const char* TypeName() const override { return "NosOnAction"; }
    void Start(GameSession* session, bool forward) override;
    void Write(BinaryWriter& writer) const override { WriteCarId(writer); }
    void Read(BinaryReader& reader) override { ReadCarId(reader); }
    std::string WriteDebug() const override { return NosAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;
};

class NosOffAction : public NosAction {
public:
    NosOffAction() { TypeId = 11; }
    const char* TypeName() const override { return "NosOffAction"; }
    void Start(GameSession* session, bool forward) override;
    void Write(BinaryWriter& writer) const override { WriteCarId(writer); }
    void Read(BinaryReader& reader) override { ReadCarId(reader); }
    std::string WriteDebug() const override { return NosAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;
};

class DriftStartAction : public GameAction {
public:
    DriftStartAction() { TypeId = 12; }
    std::int32_t CarId = 0;

    const char* TypeName() const override { return "DriftStartAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    int GetMemSize() const override { return 14; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;
};

class DriftStopAction : public GameAction {
public:
    DriftStopAction() { TypeId = 13; }
    std::int32_t CarId = 0;

    const char* TypeName() const override { return "DriftStopAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    int GetMemSize() const override { return 14; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::shared_ptr<GameAction> Copy() override;
};

class JumpAction : public GameAction {
public:
    JumpAction() { TypeId = 17; }
    std::int32_t CarId = 0;
    engine::Vector3 JumpVector{};     // impulse in the car's own axes
    engine::Vector3 TorqueVector{};   // angular impulse in the car's own axes

    // The flip impulses of a second jump before the landing, in the car's own axes.
    struct Flip {
        engine::Vector3 force{};
        engine::Vector3 torque{};
    };
    static Flip FlipFor(float steer, float motor, int gear);

    const char* TypeName() const override { return "JumpAction"; }
    using GameAction::Apply;
    // Jumps a grounded car, waits for the landing and resets the jump count.
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    int GetMemSize() const override { return 38; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::shared_ptr<GameAction> Copy() override;
};
