/*
 * Declares the stunt records, one class per kind and version under ActionV0. Here a later version
 * does not always add a field: the V01 classes for donuts, tyres and bulbs drop the count, and
 * their V2 classes add nothing to V01. These empty classes matter all the same, because the tables
 * in JournalTypes.cpp map a C++ type to an id and back. Merging two of them would change which id
 * gets written.
 */
#pragma once
// Journal records of driving stunts: cones, drifts, donuts, wheelies, bursts, nitro, jumps.
#include <cstdint>
#include <string>

#include "profile/ActionV0.h"

class ConeSpawnedV0 : public ActionV0 {
public:
    float pos_x = 0, pos_y = 0, pos_z = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 20; }
    std::string DumpText() const override;
};

class ConeCollectedV0 : public ActionV0 {
public:
    float pos_x = 0, pos_y = 0, pos_z = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 20; }
    std::string DumpText() const override;
};

class FireDriftV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class DonutV0 : public ActionV0 {
public:
    // Range 0 to 65535; assigning 65536 would store 0.
    std::uint16_t count = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

class WheelieV0 : public ActionV0 {
public:
    float period = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
    std::string DumpText() const override;
};

class TyreBurstV0 : public ActionV0 {
public:
    std::uint16_t count = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
};

class BulbBurstV0 : public ActionV0 {
public:
    std::uint16_t count = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

class NosUsedV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

// An entry without a count. A DonutV0 entry read as this class would leave two bytes over, and the
// reader would take them for the next type id.
class DonutV01 : public ActionV0 {};
class TyreBurstV01 : public ActionV0 {};
class BulbBurstV01 : public ActionV0 {};

class WheelieFrontV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class WheelieRearV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class WheelieSideV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

// A real class, not an alias. With an alias typeid would be equal for both, and the id lookup
// would keep the lower one, 17 instead of 44.
class BulbBurstV2 : public BulbBurstV01 {};
class TyreBurstV2 : public TyreBurstV01 {};
class DonutV2 : public DonutV01 {};

// Same bytes after the id and same text as WheelieV0; the id, 48 against 7, is the difference.
class WheelieV1 : public WheelieV0 {};

class AirTimeV0 : public ActionV0 {
public:
    float period = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
    std::string DumpText() const override;
};

// With equal time and period its text matches WheelieV0's, so use the type to tell them apart.
class WallWalkV0 : public ActionV0 {
public:
    float period = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
    std::string DumpText() const override;
};

// The state is in the type: on and off are two classes, with no flag stored.
class NosOnV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class NosOffV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class JumpOnV0 : public ActionV0 {
public:
    float postion_x = 0, postion_y = 0, postion_z = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

class JumpOffV0 : public ActionV0 {
public:
    float postion_x = 0, postion_y = 0, postion_z = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};
