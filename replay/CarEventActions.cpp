/*
 * Serialises and duplicates the nitro, drift and jump records. The base head goes first in the
 * stream, then the car id, then any vectors, and the Read side must take them in that same order.
 * The base Write also stores the type id, which no Read here consumes, so those two bytes must be
 * taken off the stream before Read is called.
 */
#include "replay/CarEventActions.h"

#include "core/BinaryIO.h"
#include "replay/GameSessionUtil.h"

std::string NosAction::WriteDebug() const { return GameAction::WriteDebug() + "\n"; }

void NosAction::WriteCarId(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(CarId);
}

void NosAction::ReadCarId(BinaryReader& reader) {
    GameAction::Read(reader);
    CarId = reader.ReadInt32();
}

std::shared_ptr<GameAction> NosOnAction::Copy() {
    // Next, Prev and car stay at their defaults in the new record, as the pointers would lead into
    // the source's list. Copied nitro records need linking again before their neighbours can be
    // consulted.
    auto copy = std::make_shared<NosOnAction>();
    CopyHeadTo(*copy);
    copy->CarId = CarId;
    return copy;
}

std::shared_ptr<GameAction> NosOffAction::Copy() {
    auto copy = std::make_shared<NosOffAction>();
    CopyHeadTo(*copy);
    copy->CarId = CarId;
    return copy;
}

void DriftStartAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(CarId);
}

void DriftStartAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    CarId = reader.ReadInt32();
}

std::shared_ptr<GameAction> DriftStartAction::Copy() {
    auto copy = std::make_shared<DriftStartAction>();
    CopyHeadTo(*copy);
    copy->CarId = CarId;
    return copy;
}

void DriftStopAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(CarId);
}

void DriftStopAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    CarId = reader.ReadInt32();
}

std::shared_ptr<GameAction> DriftStopAction::Copy() {
    auto copy = std::make_shared<DriftStopAction>();
    CopyHeadTo(*copy);
    copy->CarId = CarId;
    return copy;
}

void JumpAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(CarId);
    GameSessionUtil::Write(writer, JumpVector);
    GameSessionUtil::Write(writer, TorqueVector);
}

void JumpAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    CarId = reader.ReadInt32();
    // Both vectors have the same type, so swapping these two reads would still compile but would
    // turn force into torque.
    JumpVector = GameSessionUtil::ReadVector(reader);
    TorqueVector = GameSessionUtil::ReadVector(reader);
}

std::shared_ptr<GameAction> JumpAction::Copy() {
    auto copy = std::make_shared<JumpAction>();
    CopyHeadTo(*copy);
    copy->CarId = CarId;
    copy->JumpVector = JumpVector;
    copy->TorqueVector = TorqueVector;
    return copy;
}
