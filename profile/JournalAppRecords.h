/*
 * Declares record types that build on ActionV0, which supplies the time text and the leading part
 * of the stored form. Types with data of their own override Write and Read as a pair; the others
 * differ only by their type and their text. Several events exist in numbered versions, each a
 * class with its own layout. The stored fields carry no names or lengths to check against, so
 * changing the fields of an existing class makes data already written in its old layout
 * unreadable.
 */
#pragma once
// Journal records of the application, economy, videos, sharing and the social network.
#include <cstdint>
#include <string>
#include <vector>

#include "profile/ActionV0.h"

// Has no fields of its own, so its stored form is the one ActionV0 writes; the same holds for the
// classes below that override only DumpText.
class VideoRecordedV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class VideoRecordedV1 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class CreditVisitV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class SmokeUsedV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class EffectUsedV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class SupplyUsedV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class ApplicationStartedV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class ProfilePageVisitedV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

// Overrides nothing, so even its text comes from ActionV0.
class MogaInitializedV0 : public ActionV0 {};

class SaveDecalV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

class VideoAdWatchedV0 : public ActionV0 {
public:
    std::string DumpText() const override;
};

// The reward marks are bytes: 1 is true, any other value reads back as false.
class VideoAdWatchedV1 : public ActionV0 {
public:
    std::string car;
    bool nosReward = false;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

// Repeats the fields of V1 and adds adNetwork. It is not derived from V1, so code that handles a
// V1 record does not accept this one.
class VideoAdWatchedV2 : public ActionV0 {
public:
    std::string car;
    bool nosReward = false;
    std::string adNetwork;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

// Adds the fuel and coins marks to the V2 fields. The three marks are independent, so a record can
// have none or several of them set.
class VideoAdWatchedV3 : public ActionV0 {
public:
    std::string car;
    bool nosReward = false;
    std::string adNetwork;
    bool fuelReward = false;
    bool coinsReward = false;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

// Derives from V3 to share its fields and layout, so a change to V3's Write or Read changes V4 as
// well. A cast to VideoAdWatchedV3 also succeeds for a V4 object, so code that tells versions
// apart must test for V4 first.
class VideoAdWatchedV4 : public VideoAdWatchedV3 {
public:
    std::string DumpText() const override;
};

class LikeUsedV0 : public ActionV0 {
public:
    std::string id;
    std::string bundle;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string DumpText() const override;
};

// The sign of coinCount is kept and its range is not checked.
class AddCoinV0 : public ActionV0 {
public:
    std::int32_t coinCount = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
    std::string DumpText() const override;
};

class ShareV0 : public ActionV0 {
public:
    std::string guid;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
    std::string DumpText() const override;
};

class FacebookLoginV0 : public ActionV0 {
public:
    std::string fb_id;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
    std::string DumpText() const override;
};

class FacebookInviteV0 : public ActionV0 {
public:
    // Stored as a count followed by the strings, in list order; duplicates are kept.
    std::vector<std::string> friends;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
    std::string DumpText() const override;
};

class FacebookSetFriendsV0 : public ActionV0 {
public:
    // Has the same layout as FacebookInviteV0, so only the record's type tells the two lists
    // apart.
    std::vector<std::string> friends;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
    std::string DumpText() const override;
};

class BuyFromVMV0 : public ActionV0 {
public:
    std::string productId;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
    std::string DumpText() const override;
};

// Byte arrays are an int32 length and the bytes; empty is the length 0, and a length of
// 0 or less reads none.
class UploadReplayV0 : public ActionV0 {
public:
    // Filled in by whoever creates the record; Write and Read only carry it.
    std::int32_t crc = 0;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> thumbnail;
    std::string replayName;
    std::string arenaName;
    std::string mode;
    double date = 0;
    std::int32_t period = 0;
    // Separate from file.size(): the array has its own stored length, and nothing here compares
    // the two.
    std::int32_t fileSize = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    int GetBytesSize() const override { return 12; }
};

// Has the fields of LikeUsedV0 plus the crc, but is not derived from it. It does not override
// DumpText, so its text is the one ActionV0 gives.
class LikeReplayV0 : public ActionV0 {
public:
    std::string id;
    std::string bundle;
    std::int32_t crc = 0;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
};
