#pragma once
// Records of what a car does besides moving: nitro on and off (ids 9, 11), drift start and
// stop (12, 13) and jumps (17).
#include <memory>
#include <string>

#include "engine/Vector3.h"
#include "replay/GameAction.h"

// Base of the two nitro records; links each to the neighbouring nitro records of its car.
class NosAction : public GameAction {
public:
    std::int32_t CarId = 0;
    NosAction* Next = nullptr;   // set by the linking pass, never stored or copied
    NosAction* Prev = nullptr;

    const char* TypeName() const override { return "NosAction"; }
    int GetMemSize() const override { return 14; }
    std::string WriteDebug() const override;

protected:
    NosAction() = default;
    void WriteCarId(BinaryWriter& writer) const;
    void ReadCarId(BinaryReader& reader);
};

class NosOnAction : public NosAction {
public:
    NosOnAction() { TypeId = 9; }
    const char* TypeName() const override { return "NosOnAction"; }
    void Write(BinaryWriter& writer) const override { WriteCarId(writer); }
    void Read(BinaryReader& reader) override { ReadCarId(reader); }
    std::string WriteDebug() const override { return NosAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;
};

class NosOffAction : public NosAction {
public:
    NosOffAction() { TypeId = 11; }
    const char* TypeName() const override { return "NosOffAction"; }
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

    const char* TypeName() const override { return "JumpAction"; }
    int GetMemSize() const override { return 38; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::shared_ptr<GameAction> Copy() override;
};
