/*
 * Turns a SaveData record into a byte stream and back, and moves that stream to and from a file.
 * Save serialises the whole record in memory before it hands the bytes to AtomicFile, and Load
 * reads the whole file before Deserialize walks it front to back. Both directions depend on the
 * same field order, so a change to one needs the matching change in the other. The reader returns
 * a record only once the entire stream has been accepted; until then every problem ends in
 * Failed().
 */
#include "car/wheel_device/SaveLoad.h"

#include <array>
#include <limits>

#include "car/wheel_device/VersionDeserializationBinder.h"
#include "core/BinaryIO.h"
#include "core/Debug.h"
#include "engine/AtomicFile.h"

// Used only by the overloads that take no path; WheelInput passes a file name of its own for each
// device.
std::string SaveLoad::currentFilePath = "QuillmarSaveData.dta";

namespace {

// Record kinds, member kinds and primitive kinds of the format that the mapping file uses.
enum : std::uint8_t { kHeader = 0, kClassWithMembersAndTypes = 5, kMessageEnd = 11, kBinaryLibrary = 12 };
constexpr std::uint8_t kBinaryTypePrimitive = 0;
enum : std::uint8_t {
    kByte = 2, kInt16 = 7, kInt32 = 8, kInt64 = 9, kSByte = 10, kUInt16 = 14, kUInt32 = 15, kUInt64 = 16
};
constexpr std::int32_t kRootId = 1, kHeaderId = -1, kLibraryId = 2;
// Upper bound on the member count a file may declare, tested before the vectors are sized from it.
constexpr std::size_t kMaxMembers = 256;

// The map stays empty and errorMsg is not filled in, so callers have only the error flag to test.
SaveData Failed() {
    SaveData data;
    data.error = true;
    return data;
}

// One integer value of the primitive kind; false when the kind is not an integer or the
// value does not fit int32.
bool ReadInteger(BinaryReader& in, std::uint8_t kind, std::int32_t& out) {
    std::int64_t v = 0;
    switch (kind) {
    case kByte: v = in.ReadByte(); break;
    // The cast restores the sign: byte 255 becomes -1.
    case kSByte: v = static_cast<std::int8_t>(in.ReadByte()); break;
    case kInt16: v = in.ReadInt16(); break;
    case kUInt16: v = in.ReadUInt16(); break;
    case kInt32: v = in.ReadInt32(); break;
    // Going through uint32 keeps large values positive, so 4294967295 fails the range test below
    // instead of being read as -1.
    case kUInt32: v = static_cast<std::uint32_t>(in.ReadInt32()); break;
    case kInt64: v = in.ReadInt64(); break;
    case kUInt64: {
        const auto u = static_cast<std::uint64_t>(in.ReadInt64());
        // Tested before the conversion to signed, because 2^64 - 1 would turn into -1 and then
        // pass the int32 range test.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        v = static_cast<std::int64_t>(u);
        break;
    }
    default: return false;
    }
    if (!in.ok() || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

std::vector<std::uint8_t> SaveLoad::Serialize(const SaveData& data) {
    BinaryWriter out;
    out.WriteByte(kHeader);
    out.WriteInt32(kRootId);
    out.WriteInt32(kHeaderId);
    // Format version, major 1 then minor 0, the one pair Deserialize accepts.
    out.WriteInt32(1);
    out.WriteInt32(0);
    out.WriteByte(kBinaryLibrary);
    out.WriteInt32(kLibraryId);
    out.WriteString(kLibraryName);
    out.WriteByte(kClassWithMembersAndTypes);
    out.WriteInt32(kRootId);
    out.WriteString("SaveData");
    out.WriteInt32(GameOptions::kInputTypeCount);
    // Names, member kinds, primitive kinds and values go out as four separate runs over the slots,
    // not slot by slot; the reader takes them in the same runs.
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s)
        out.WriteString(GameOptions::NameOf(static_cast<GameOptions::InputType>(s)));
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s) out.WriteByte(kBinaryTypePrimitive);
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s) out.WriteByte(kInt32);
    out.WriteInt32(kLibraryId);
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s) {
        const auto it = data.inputMap.find(static_cast<GameOptions::InputType>(s));
        // A slot missing from the map is written as -1 (unmapped) rather than left out, since
        // Deserialize refuses a file that lacks any slot.
        out.WriteInt32(it != data.inputMap.end() ? it->second : -1);
    }
    out.WriteByte(kMessageEnd);
    return out.Take();
}

SaveData SaveLoad::Deserialize(const std::uint8_t* bytes, std::size_t size) {
    BinaryReader in(bytes, size);
    if (in.ReadByte() != kHeader) return Failed();
    const std::int32_t rootId = in.ReadInt32();
    in.ReadInt32();   // header id: not used by a single-object stream
    const std::int32_t major = in.ReadInt32(), minor = in.ReadInt32();
    if (!in.ok() || major != 1 || minor != 0) return Failed();

    if (in.ReadByte() != kBinaryLibrary) return Failed();
    const std::int32_t libraryId = in.ReadInt32();
    const std::string libraryName = in.ReadString();

    if (in.ReadByte() != kClassWithMembersAndTypes) return Failed();
    const std::int32_t objectId = in.ReadInt32();
    const std::string className = in.ReadString();
    const std::int32_t memberCount = in.ReadInt32();
    if (!in.ok() || objectId != rootId ||
        VersionDeserializationBinder::BindToType(libraryName, className) != VersionDeserializationBinder::Bound::SaveData)
        return Failed();
    // Each member takes at least a name byte, a kind byte and a primitive byte.
    if (static_cast<std::size_t>(memberCount) > kMaxMembers || !in.CheckCount(memberCount, 3, "members"))
        return Failed();
    // The cast in the test above also catches a negative count: -1 becomes a huge size_t and
    // exceeds kMaxMembers.
    const auto count = static_cast<std::size_t>(memberCount);
    std::vector<std::string> names(count);
    for (std::string& name : names) name = in.ReadString();
    for (std::size_t m = 0; m < count; ++m) {
        if (in.ReadByte() != kBinaryTypePrimitive) return Failed();
    }
    std::vector<std::uint8_t> kinds(count);
    for (std::uint8_t& kind : kinds) kind = in.ReadByte();
    // The class must refer to the library record read earlier, whatever id that record carried.
    if (in.ReadInt32() != libraryId || !in.ok()) return Failed();

    // For each slot, the position of its member in the file, or -1 while unseen. Members are
    // matched by name, so their order in the file is free.
    std::array<int, GameOptions::kInputTypeCount> found;
    found.fill(-1);
    std::vector<std::int32_t> values(count);
    for (std::size_t m = 0; m < count; ++m) {
        // The value is read before its name is looked up, so a member with an unknown name is
        // skipped without losing the place in the stream.
        if (!ReadInteger(in, kinds[m], values[m])) return Failed();
        for (int s = 0; s < GameOptions::kInputTypeCount; ++s) {
            if (names[m] != GameOptions::NameOf(static_cast<GameOptions::InputType>(s))) continue;
            if (found[static_cast<std::size_t>(s)] >= 0) return Failed();   // a slot named twice
            found[static_cast<std::size_t>(s)] = static_cast<int>(m);
        }
    }
    // Bytes after the end record also make the load fail.
    if (in.ReadByte() != kMessageEnd || !in.ok() || !in.AtEnd()) return Failed();

    SaveData data;
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s) {
        const int m = found[static_cast<std::size_t>(s)];
        // One missing slot rejects the whole file; no partly filled map is returned.
        if (m < 0) return Failed();
        data.inputMap[static_cast<GameOptions::InputType>(s)] = values[static_cast<std::size_t>(m)];
    }
    return data;
}

bool SaveLoad::Save(const std::string& filePath, const SaveData& data) {
    const std::vector<std::uint8_t> bytes = Serialize(data);
    if (engine::AtomicFile::Write(filePath, std::span<const std::uint8_t>(bytes))) return true;
    Debug::LogError("SaveLoad : cannot write " + filePath);
    return false;
}

// An unreadable file and a malformed one give the same result, and neither is logged here.
SaveData SaveLoad::Load(const std::string& filePath) {
    std::vector<std::uint8_t> bytes;
    if (!engine::AtomicFile::ReadAll(filePath, bytes)) return Failed();
    return Deserialize(bytes.data(), bytes.size());
}
