/*
 * Declares the records of timed challenges and world events, all built on ActionV0. Most carry no
 * data of their own and are told apart by type. The finish records that store a track derive from
 * ChallengeTrackRecord, which holds the layout once for all of them, and add only their text.
 */
#pragma once
// Journal records of the timed challenges and of the levels' world events
// (snowmen, hats, falcon, tiger hits, pick-ups).
#include <cstdint>
#include <string>
#include <vector>

#include "profile/ActionV0.h"

// One recorded point of a timed-challenge track.
struct JournalVector3 {
    // Starts at zero, which is also what gets written for a point that a track's list lacks.
    float x = 0, y = 0, z = 0;
};

class SnowManBurstedV0 : public ActionV0 {
public:
    std::uint16_t count = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

// These four override nothing, so their stored form and text are those of ActionV0.
class SnowManBurstedV01 : public ActionV0 {};
class SnowManBurstedV2 : public ActionV0 {};
class HatsOffV0 : public ActionV0 {};
class HatsOffV1 : public ActionV0 {};

class DuneStartV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class DuneFinishV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

// int16 recordCount, then recordCount positions, then recordCount velocities. Entries the
// arrays lack are written as zero; a count of 0 or less reads none.
class ChallengeTrackRecord : public ActionV0 {
public:
    // Not tied to the sizes of the two lists, so code that fills them must set it too. As an int16
    // it allows at most 32767 points.
    std::int16_t recordCount = 0;
    std::vector<JournalVector3> recordPos;
    std::vector<JournalVector3> recordVel;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;

protected:
    // Protected so that only derived records can be created, since the track alone does not say
    // which challenge it belongs to.
    ChallengeTrackRecord() = default;
};

// Unlike DuneFinishV0 it stores the track, so data of one version cannot be read as the other.
class DuneFinishV1 : public ChallengeTrackRecord {
public:
    std::string DumpText() const override;
};

class RaceStartV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class RaceFinishV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class RaceFinishV1 : public ChallengeTrackRecord {
public:
    std::string DumpText() const override;
};

class Race2StartV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class Race2FinishV1 : public ChallengeTrackRecord {
public:
    std::string DumpText() const override;
};

class FalconSitsOnCarHoodV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class FalconSitsOnCarHoodV1 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class RadedHitsV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class RadedHitsV1 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class ItemSpawnedV0 : public ActionV0 {
public:
    float pos_x = 0, pos_y = 0, pos_z = 0;
    std::int32_t item = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 20; }
    std::string DumpText() const override;
};

// Has the same fields and layout as ItemSpawnedV0; only the type tells a pick-up from a spawn.
class ItemCollectedV0 : public ActionV0 {
public:
    float pos_x = 0, pos_y = 0, pos_z = 0;
    std::int32_t item = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 20; }
    std::string DumpText() const override;
};
