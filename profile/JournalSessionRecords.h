/*
 * Declares the session records, one class for each stored layout. A record is filled through its
 * public fields, then saved with Write or loaded with Read through the ActionV0 interface. The
 * SessionStarted classes stand side by side under ActionV0, while the
 * MultiplayerSessionFinishedRewards ones build on each other. JournalTypes.cpp gives each class
 * its own id, which decides the class that reads an entry back.
 */
#pragma once
// Journal records of game sessions: starts, ends, fuel deduction and online rewards.
#include <cstdint>
#include <string>
#include <vector>

#include "profile/ActionV0.h"

// mode: GameSession::Mode (101 to 105); difficulty: SessionV0::GameDifficulty.
class SessionStartedV0 : public ActionV0 {
public:
    std::uint8_t mode = 0;
    std::uint8_t difficulty = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 10; }
    std::string DumpText() const override;
};

// Not derived from V0, so a cast to SessionStartedV0 does not match it. A new field calls for a
// new class and id, because entries already saved under id 22 do not contain it.
class SessionStartedV1 : public ActionV0 {
public:
    std::uint8_t mode = 0;
    std::uint8_t difficulty = 0;
    std::string car;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 10; }
    std::string DumpText() const override;
};

class SessionStartedV3 : public ActionV0 {
public:
    std::uint8_t mode = 0;
    std::uint8_t difficulty = 0;
    std::string car;
    std::string track;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 10; }
    std::string DumpText() const override;
};

// gameType: GameSession::GameType (None 0, Multiplayer 1, Single 2).
class SessionStartedV4 : public ActionV0 {
public:
    std::uint8_t mode = 0;
    std::uint8_t difficulty = 0;
    std::string car;
    std::string track;
    std::uint8_t gameType = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 10; }
    std::string DumpText() const override;
};

// Holds no fields of its own, so the type id tells it from SessionClosedByUserV0, which has none
// either.
class SessionFinishedV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class SessionClosedByUserV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class DeductFuelV0 : public ActionV0 {
public:
    int GetBytesSize() const override { return 10; }
    std::string DumpText() const override;
};

class MultiplayerSessionFinishedRewardsV0 : public ActionV0 {
public:
    std::uint8_t maxTeamCount = 0;
    // GetBytesSize counts these in UTF-16 units, not in chars of the std::string.
    std::vector<std::string> playersIds;
    std::uint8_t playerRank = 0;
    bool isWinner = false;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override;
    std::string DumpText() const override;
};

// A cast to V0 matches V1 and V2 too, but the type id lookup uses the exact class and keeps them
// apart.
class MultiplayerSessionFinishedRewardsV1 : public MultiplayerSessionFinishedRewardsV0 {
public:
    std::int32_t clubId = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override;
};

class MultiplayerSessionFinishedRewardsV2 : public MultiplayerSessionFinishedRewardsV1 {
public:
    bool withAI = false;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override;
};
