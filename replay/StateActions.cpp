/*
 * Saves, loads and copies the motion records. Each Write puts the common head first and then its
 * own fields, and the matching Read takes them back in the same order, so the two must be changed
 * together. Car and ball samples also keep the packed integers they were read from. On writing, a
 * kept integer is used again if it still decodes to the current values; otherwise the values are
 * packed afresh. Copies carry the kept integers along, so a copy is written like its source.
 */
#include "replay/StateActions.h"

#include <algorithm>

#include "multiplayer/DataCompressor.h"
#include "core/BinaryIO.h"
#include "replay/GameSessionUtil.h"

namespace {

// Exact comparison on purpose: the smallest edit must count as a change. The negated quaternion,
// though the same orientation, counts as different, and a NaN never matches, so both are packed
// anew.
bool SameRotation(const engine::Quaternion& a, const engine::Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The integer kept from reading when it still decodes to the current rotation (or to the
// rotation a replay's start renormalised it to), else a new one.
std::int32_t PackRotation(const engine::Quaternion& rotation, const std::optional<std::int32_t>& kept) {
    // A record that was never read has no kept integer and goes straight to Compress.
    if (kept) {
        const engine::Quaternion read = DataCompressor::DecompressQuaternion(*kept);
        if (SameRotation(read, rotation) || SameRotation(engine::Quaternion::Normalize(read), rotation)) return *kept;
    }
    return DataCompressor::Compress(rotation);
}

} // namespace

void BallHitAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(CarId);
    GameSessionUtil::Write(writer, Vel);
}

void BallHitAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    CarId = reader.ReadInt32();
    Vel = GameSessionUtil::ReadVector(reader);
}

std::string BallHitAction::WriteDebug() const {
    return GameAction::WriteDebug() + "CarId " + std::to_string(CarId) + ", Vel " + GameSessionUtil::FormatVector(Vel) +
           "\n";
}

// Returns an independent record: the common head comes from CopyHeadTo, the rest is copied field
// by field, so a new field has to be added here as well as in Write and Read.
std::shared_ptr<GameAction> BallHitAction::Copy() {
    auto copy = std::make_shared<BallHitAction>();
    CopyHeadTo(*copy);
    copy->CarId = CarId;
    copy->Vel = Vel;
    return copy;
}

std::int32_t BallStateAction::PackedRotation() const { return PackRotation(Rotation, readRotation_); }

void BallStateAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    GameSessionUtil::Write(writer, Position);
    writer.WriteInt32(PackedRotation());
    writer.WriteBool(WindActive);
}

void BallStateAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    Position = GameSessionUtil::ReadVector(reader);
    const std::int32_t packed = reader.ReadInt32();
    // Kept beside the decoded value because packing is lossy: compressing the decoded rotation
    // again need not give the same integer.
    readRotation_ = packed;
    Rotation = DataCompressor::DecompressQuaternion(packed);
    WindActive = reader.ReadBool();
}

// Next, Prev and rangeInv are left at their defaults: they belong to the source's place in its
// chain, and the copy has to be linked anew.
std::shared_ptr<GameAction> BallStateAction::Copy() {
    auto copy = std::make_shared<BallStateAction>();
    CopyHeadTo(*copy);
    copy->Position = Position;
    copy->Rotation = Rotation;
    copy->WindActive = WindActive;
    copy->readRotation_ = readRotation_;
    return copy;
}

std::int32_t CarStateAction::PackInputs(float motor, float steer, float brake, float handbrake) {
    motor = std::clamp(motor, 0.0f, 1.0f);
    steer = std::clamp(steer, -1.0f, 1.0f);
    brake = std::clamp(brake, 0.0f, 1.0f);
    handbrake = std::clamp(handbrake, 0.0f, 1.0f);
    // The order motor, steer, brake, handbrake is the one DecodeFromInt is called with in
    // PackedInputs and Read. Steer alone goes through the signed variant, since it runs from -1 to
    // 1. A motor of 1.4 is packed as 1 and a steer of -3 as -1.
    return DataCompressor::MakeInt(DataCompressor::Compress(motor), DataCompressor::CompressS(steer),
                                   DataCompressor::Compress(brake), DataCompressor::Compress(handbrake));
}

std::int32_t CarStateAction::PackedRotation() const { return PackRotation(Rotation, readRotation_); }

// The four inputs share one integer, so they are kept or repacked together: changing only the
// brake packs all four again.
std::int32_t CarStateAction::PackedInputs() const {
    if (readInputs_) {
        std::uint8_t motor, steer, brake, handbrake;
        DataCompressor::DecodeFromInt(*readInputs_, motor, steer, brake, handbrake);
        if (DataCompressor::DecompressFloat(motor) == MotorInput && DataCompressor::DecompressSFloat(steer) == SteerInput &&
            DataCompressor::DecompressFloat(brake) == BrakeInput &&
            DataCompressor::DecompressFloat(handbrake) == HandbrakeInput) {
            return *readInputs_;
        }
    }
    return PackInputs(MotorInput, SteerInput, BrakeInput, HandbrakeInput);
}

void CarStateAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(CarId);
    GameSessionUtil::Write(writer, Position);
    writer.WriteInt32(PackedRotation());
    writer.WriteInt32(PackedInputs());
}

void CarStateAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    CarId = reader.ReadInt32();
    Position = GameSessionUtil::ReadVector(reader);
    const std::int32_t rotation = reader.ReadInt32();
    const std::int32_t inputs = reader.ReadInt32();
    readRotation_ = rotation;
    readInputs_ = inputs;
    Rotation = DataCompressor::DecompressQuaternion(rotation);
    std::uint8_t motor, steer, brake, handbrake;
    DataCompressor::DecodeFromInt(inputs, motor, steer, brake, handbrake);
    MotorInput = DataCompressor::DecompressFloat(motor);
    SteerInput = DataCompressor::DecompressSFloat(steer);
    BrakeInput = DataCompressor::DecompressFloat(brake);
    HandbrakeInput = DataCompressor::DecompressFloat(handbrake);
}

// Prev, Next and the links to the car stay empty in the copy; Start looks the car up again by
// CarId.
std::shared_ptr<GameAction> CarStateAction::Copy() {
    auto copy = std::make_shared<CarStateAction>();
    CopyHeadTo(*copy);
    copy->CarId = CarId;
    copy->Position = Position;
    copy->Rotation = Rotation;
    copy->MotorInput = MotorInput;
    copy->SteerInput = SteerInput;
    copy->BrakeInput = BrakeInput;
    copy->HandbrakeInput = HandbrakeInput;
    copy->readRotation_ = readRotation_;
    copy->readInputs_ = readInputs_;
    return copy;
}
