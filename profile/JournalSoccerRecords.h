/*
 * Declares one class for each kind and version of soccer record, used through the ActionV0
 * interface. Some carry data in public fields; others have none, and their type id with the
 * ActionV0 part is the whole entry. Layouts grow in two ways: GoalV1 restates GoalV0's position
 * and adds fields, while GoalV2 and SaveGoalV1 inherit from the version before. Numbers and flags
 * start at zero or false, so a record that is not filled in still has defined content.
 */
#pragma once
// Journal records of car soccer: goals, results, saves and special goals.
#include <cstdint>
#include <string>

#include "profile/ActionV0.h"

// Stays beside GoalV1 and GoalV2 so that entries saved with id 55 can still be read.
class GoalV0 : public ActionV0 {
public:
    float pos_x = 0, pos_y = 0, pos_z = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 20; }
    std::string DumpText() const override;
};

class FootballWinV0 : public ActionV0 {
public:
    std::string myId;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

class FootballLoseV0 : public ActionV0 {
public:
    std::string myId;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

class FootballDrawV0 : public ActionV0 {
public:
    std::string myId;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

// No fields, so the inherited Write and Read handle it. It needs a class of its own because ids
// are looked up by C++ type.
class CompleteGameV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class HighestScoreV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class HotTrickV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class SaveGoalV0 : public ActionV0 {
public:
    float ballPos_x = 0, ballPos_y = 0, ballPos_z = 0;
    float ballDir_x = 0, ballDir_y = 0, ballDir_z = 0;
    std::int32_t goal = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

class ShameGoalV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class PoolShotGoalV0 : public ActionV0 {
public:
    float carHitTime = 0;
    float ballHitTime = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

class OvertimeGoalV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class LongGoalV0 : public ActionV0 {
public:
    float hitPos_x = 0, hitPos_y = 0, hitPos_z = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

class ExtraTimeAddedV0 : public ActionV0 {
public:
    float period = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

// Not a GoalV0: a cast to that class does not match, although the position members have the same
// names.
class GoalV1 : public ActionV0 {
public:
    float pos_x = 0, pos_y = 0, pos_z = 0;
    std::string byPlayer;   // empty when absent
    std::int32_t team = 0;
    std::int32_t goal = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 20; }
    std::string DumpText() const override;
};

class SaveGoalV1 : public SaveGoalV0 {
public:
    bool grounded = false;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

// Its bytes begin like a GoalV1 entry; the separate id, 77 against 68, tells the reader whether
// the bool follows.
class GoalV2 : public GoalV1 {
public:
    bool grounded = false;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};
