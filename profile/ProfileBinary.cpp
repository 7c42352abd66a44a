/*
 * Turns plain values into little-endian bytes and back by copying their memory. The writer appends
 * to one growing vector. Every read goes through Take, which checks the bounds, moves the position
 * and latches a failure; for the fixed-size values Get then turns a null from Take into zero. A
 * caller can therefore do a run of reads and check ok() once after them.
 */
#include "profile/ProfileBinary.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "byte formats assume a little-endian host");

namespace {

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.insert(out.end(), raw, raw + sizeof(T));
}

} // namespace

void ProfileBinaryWriter::WriteByte(std::uint8_t value) { bytes_.push_back(value); }
void ProfileBinaryWriter::WriteBool(bool value) { bytes_.push_back(value ? 1 : 0); }
void ProfileBinaryWriter::WriteUInt16(std::uint16_t value) { Put(bytes_, value); }
void ProfileBinaryWriter::WriteInt16(std::int16_t value) { Put(bytes_, value); }
void ProfileBinaryWriter::WriteInt32(std::int32_t value) { Put(bytes_, value); }
void ProfileBinaryWriter::WriteFloat(float value) { Put(bytes_, value); }
void ProfileBinaryWriter::WriteDouble(double value) { Put(bytes_, value); }

// Seven bits go into each byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02. The unsigned copy makes the shift bring in zeros, so the loop ends for negative
// values too, after five bytes.
void ProfileBinaryWriter::Write7BitEncodedInt(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    while (v >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(v));
}

void ProfileBinaryWriter::WriteString(const std::string& text) {
    Write7BitEncodedInt(static_cast<std::int32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ProfileBinaryWriter::WriteBytes(const std::uint8_t* data, std::size_t size) {
    if (size > 0) bytes_.insert(bytes_.end(), data, data + size);
}

const std::uint8_t* ProfileBinaryReader::Take(std::size_t count) {
    // Comparing with what is left, rather than adding count to pos_, can't overflow; pos_ never
    // passes size_, so the subtraction can't wrap either.
    if (!ok_ || count > size_ - pos_) {
        ok_ = false;
        return nullptr;
    }
    const std::uint8_t* at = data_ + pos_;
    pos_ += count;
    return at;
}

namespace {

template <typename T>
T Get(const std::uint8_t* at) {
    T value{};
    // A memcpy rather than a pointer cast, because at may be unaligned for T.
    if (at) std::memcpy(&value, at, sizeof(T));
    return value;
}

} // namespace

std::uint8_t ProfileBinaryReader::ReadByte() { return Get<std::uint8_t>(Take(1)); }
bool ProfileBinaryReader::ReadBool() { return ReadByte() != 0; }
std::uint16_t ProfileBinaryReader::ReadUInt16() { return Get<std::uint16_t>(Take(2)); }
std::int16_t ProfileBinaryReader::ReadInt16() { return Get<std::int16_t>(Take(2)); }
std::int32_t ProfileBinaryReader::ReadInt32() { return Get<std::int32_t>(Take(4)); }
float ProfileBinaryReader::ReadFloat() { return Get<float>(Take(4)); }
double ProfileBinaryReader::ReadDouble() { return Get<double>(Take(8)); }

std::int32_t ProfileBinaryReader::Read7BitEncodedInt() {
    std::uint32_t value = 0;
    // Shifts 0 to 28 allow five bytes; 0xAC 0x02 gives 44 + (2 << 7) = 300.
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t* at = Take(1);
        if (!at) return 0;
        value |= static_cast<std::uint32_t>(*at & 0x7F) << shift;
        if ((*at & 0x80) == 0) return static_cast<std::int32_t>(value);
    }
    ok_ = false;   // more than five bytes
    return 0;
}

std::string ProfileBinaryReader::ReadString() {
    const std::int32_t length = Read7BitEncodedInt();
    if (!ok_) return {};
    // A five-byte length can decode to a negative number, which would become a huge size_t in the
    // cast below.
    if (length < 0) {
        ok_ = false;
        return {};
    }
    const std::uint8_t* at = Take(static_cast<std::size_t>(length));
    if (!at) return {};
    return std::string(reinterpret_cast<const char*>(at), static_cast<std::size_t>(length));
}

std::vector<std::uint8_t> ProfileBinaryReader::ReadBytes(std::size_t size) {
    const std::uint8_t* at = Take(size);
    if (!at) return {};
    return std::vector<std::uint8_t>(at, at + size);
}
