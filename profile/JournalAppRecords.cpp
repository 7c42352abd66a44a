/*
 * Stores journal records in binary form, reads them back and describes them as a line of text. A
 * record with fields of its own calls ActionV0's Write or Read first and then handles its fields
 * in one fixed order. Nothing in the data marks where a field starts, so each Read must mirror its
 * Write step by step. The Read methods return nothing, so a caller learns of data that ran short
 * from the reader's state and not from the record.
 */
#include "profile/JournalAppRecords.h"

#include "profile/JournalFields.h"
#include "core/BinaryIO.h"

using JournalText::Int;

// Records without fields of their own override only the text. The labels are fixed strings that
// differ in spacing: most end in a blank after the time, SaveDecalV0 does not.
std::string VideoRecordedV0::DumpText() const { return "VideoRecorded , Time = " + TimeText() + " "; }
std::string VideoRecordedV1::DumpText() const { return "VideoRecordedV1 , Time = " + TimeText() + " "; }
std::string CreditVisitV0::DumpText() const { return "CreditVisitV0 , Time = " + TimeText() + " "; }
std::string SmokeUsedV0::DumpText() const { return "SmokeUsedV0 Used , Time = " + TimeText() + " "; }
std::string EffectUsedV0::DumpText() const { return "EffectUsedV0 Used , Time = " + TimeText() + " "; }
std::string SupplyUsedV0::DumpText() const { return "Supply Used , Time = " + TimeText() + " "; }
std::string ApplicationStartedV0::DumpText() const { return "ApplicationStartedV0 , Time = " + TimeText() + " "; }
std::string ProfilePageVisitedV0::DumpText() const { return "ProfilePageVisitedV0 , Time = " + TimeText() + " "; }
std::string SaveDecalV0::DumpText() const { return "SaveDecalV0, Time = " + TimeText(); }
std::string VideoAdWatchedV0::DumpText() const { return "VideoAdWatched , Time = " + TimeText() + " "; }

namespace {

// The mark must be written as exactly 1 to be true, since ReadMark compares with 1 and takes a
// byte of 2 as false.
void WriteMark(BinaryWriter& w, bool mark) { w.WriteByte(mark ? 1 : 0); }
bool ReadMark(BinaryReader& r) { return r.ReadByte() == 1; }

// The length goes first because ReadByteArray has no other way to find the end: three bytes of
// data take 4 + 3 = 7 bytes.
void WriteByteArray(BinaryWriter& w, const std::vector<std::uint8_t>& bytes) {
    w.WriteInt32(static_cast<std::int32_t>(bytes.size()));
    w.WriteBytes(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> ReadByteArray(BinaryReader& r) {
    const std::int32_t length = r.ReadInt32();
    // Checked before the cast below, which would turn a length of -1 into a huge size.
    if (length <= 0) return {};
    return r.ReadBytes(static_cast<std::size_t>(length));
}

} // namespace

void VideoAdWatchedV1::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(car);
    WriteMark(w, nosReward);
}

void VideoAdWatchedV1::Read(BinaryReader& r) {
    ActionV0::Read(r);
    car = r.ReadString();
    nosReward = ReadMark(r);
}

std::string VideoAdWatchedV1::DumpText() const { return "VideoAdWatched V1 , Time = " + TimeText() + " "; }

// The class derives from ActionV0 and not from VideoAdWatchedV1, so the older fields are repeated
// here. They keep the places they have in V1, and adNetwork is added at the end.
void VideoAdWatchedV2::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(car);
    WriteMark(w, nosReward);
    w.WriteString(adNetwork);
}

// The strings vary in length, so taking two fields in another order would shift everything read
// after them.
void VideoAdWatchedV2::Read(BinaryReader& r) {
    ActionV0::Read(r);
    car = r.ReadString();
    nosReward = ReadMark(r);
    adNetwork = r.ReadString();
}

std::string VideoAdWatchedV2::DumpText() const { return "VideoAdWatched V2 , Time = " + TimeText() + " "; }

// Extends the V2 layout by two marks at the end, fuel before coins. Both are single bytes, so
// swapping them on one side only would exchange the rewards without any read error.
void VideoAdWatchedV3::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(car);
    WriteMark(w, nosReward);
    w.WriteString(adNetwork);
    WriteMark(w, fuelReward);
    WriteMark(w, coinsReward);
}

void VideoAdWatchedV3::Read(BinaryReader& r) {
    ActionV0::Read(r);
    car = r.ReadString();
    nosReward = ReadMark(r);
    adNetwork = r.ReadString();
    fuelReward = ReadMark(r);
    coinsReward = ReadMark(r);
}

std::string VideoAdWatchedV3::DumpText() const { return "VideoAdWatched V3 , Time = " + TimeText() + " "; }
// Only the label differs from V3; Write and Read are inherited, so the two versions have the same
// field layout.
std::string VideoAdWatchedV4::DumpText() const { return "VideoAdWatched V4 , Time = " + TimeText() + " "; }

void LikeUsedV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(id);
    w.WriteString(bundle);
}

void LikeUsedV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    id = r.ReadString();
    bundle = r.ReadString();
}

std::string LikeUsedV0::DumpText() const {
    return "Like Used , Time = " + TimeText() + "  id == " + id + " bundle == " + bundle;
}

// The count is written as a signed int32, so a negative value survives the round trip.
void AddCoinV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteInt32(coinCount);
}

void AddCoinV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    coinCount = r.ReadInt32();
}

std::string AddCoinV0::DumpText() const { return "AddCoin , Time = " + TimeText() + " coinCount = " + Int(coinCount); }

void ShareV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(guid);
}

void ShareV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    guid = r.ReadString();
}

std::string ShareV0::DumpText() const { return "Share , Time = " + TimeText() + " guid " + guid; }

void FacebookLoginV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(fb_id);
}

void FacebookLoginV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    fb_id = r.ReadString();
}

std::string FacebookLoginV0::DumpText() const { return "Share , Time = " + TimeText() + " fb id " + fb_id; }

void FacebookInviteV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    JournalFields::WriteStringList(w, friends);
}

// The list read replaces the old one, so a record that is used again does not collect friends from
// earlier reads.
void FacebookInviteV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    friends = JournalFields::ReadStringList(r);
}

// The text leaves the friends out; they are found only in the binary form.
std::string FacebookInviteV0::DumpText() const { return "Share , Time = " + TimeText(); }

void FacebookSetFriendsV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    JournalFields::WriteStringList(w, friends);
}

void FacebookSetFriendsV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    friends = JournalFields::ReadStringList(r);
}

std::string FacebookSetFriendsV0::DumpText() const { return "FacebookSetFriendsV0 , Time = " + TimeText(); }

void BuyFromVMV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(productId);
}

void BuyFromVMV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    productId = r.ReadString();
}

std::string BuyFromVMV0::DumpText() const { return "BuyFromVMV0 , Time = " + TimeText() + " productId = " + productId; }

// The crc and fileSize are written as the caller set them and are not worked out from the file
// bytes here. Both byte arrays carry their own length, so an empty thumbnail still takes the four
// bytes of its length 0.
void UploadReplayV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteInt32(crc);
    WriteByteArray(w, file);
    WriteByteArray(w, thumbnail);
    w.WriteString(replayName);
    w.WriteString(arenaName);
    w.WriteString(mode);
    w.WriteDouble(date);
    w.WriteInt32(period);
    w.WriteInt32(fileSize);
}

void UploadReplayV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    crc = r.ReadInt32();
    // File and thumbnail have the same form, and only their order tells them apart.
    file = ReadByteArray(r);
    thumbnail = ReadByteArray(r);
    replayName = r.ReadString();
    arenaName = r.ReadString();
    mode = r.ReadString();
    date = r.ReadDouble();
    period = r.ReadInt32();
    fileSize = r.ReadInt32();
}

// Starts with id and bundle as LikeUsedV0 does, then adds the crc of the replay.
void LikeReplayV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(id);
    w.WriteString(bundle);
    w.WriteInt32(crc);
}

void LikeReplayV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    id = r.ReadString();
    bundle = r.ReadString();
    crc = r.ReadInt32();
}
