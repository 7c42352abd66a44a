/*
 * Writes and reads numbers as little-endian bytes whatever the machine's own byte order, and
 * strings as a 7-bit encoded byte length followed by the bytes. The writer appends to one growing
 * buffer, while the reader moves a position through its data. Bad input is recorded as an error,
 * and the first one sticks: later reads return zero or empty without moving, so a caller can read
 * several fields and then check ok() once.
 */
#include "replay/BinaryIO.h"

#include <bit>
#include <cstring>

#include "replay/TextUtf8.h"

void BinaryWriter::WriteUInt16(std::uint16_t value) {
    buffer_.push_back(static_cast<std::uint8_t>(value));
    buffer_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void BinaryWriter::WriteInt32(std::int32_t value) {
    // 0x01020304 is stored as 04 03 02 01.
    const auto u = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    buffer_.insert(buffer_.end(), bytes, bytes + 4);
}

void BinaryWriter::WriteInt64(std::int64_t value) {
    const auto u = static_cast<std::uint64_t>(value);
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
    buffer_.insert(buffer_.end(), bytes, bytes + 8);
}

void BinaryWriter::WriteSingle(float value) {
    // The bit pattern is stored, not a converted number, so the value comes back exactly: 1.0f is
    // 0x3F800000, stored as 00 00 80 3F.
    WriteInt32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

void BinaryWriter::WriteDouble(double value) {
    WriteInt64(static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(value)));
}

void BinaryWriter::WriteBytes(const std::uint8_t* data, std::size_t size) {
    if (size > 0) buffer_.insert(buffer_.end(), data, data + size);
}

void BinaryWriter::Write7BitEncodedInt(std::uint32_t value) {
    // Seven bits go out per byte, lowest first, with the top bit meaning that more follow. 300
    // gives AC, then 300 >> 7 = 2 gives 02.
    while (value >= 0x80) {
        buffer_.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    buffer_.push_back(static_cast<std::uint8_t>(value));
}

void BinaryWriter::WriteString(std::string_view text) {
    // The length counts bytes, not characters. The text is written unchanged; cleaning it up is
    // left to ReadString.
    Write7BitEncodedInt(static_cast<std::uint32_t>(text.size()));
    WriteBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void BinaryReader::Fail(std::string message) {
    // Only the first message is kept, as later ones tend to follow from it. An empty message is
    // replaced because an empty error_ stands for no error.
    if (error_.empty()) error_ = message.empty() ? "read failed" : std::move(message);
}

bool BinaryReader::Need(std::size_t count) {
    if (!ok()) return false;
    // Comparing with what remains avoids adding count to pos_, a sum that could wrap for a huge
    // count.
    if (count > remaining()) {
        Fail("unexpected end of data at byte " + std::to_string(pos_));
        return false;
    }
    return true;
}

std::uint8_t BinaryReader::ReadByte() {
    if (!Need(1)) return 0;
    return data_[pos_++];
}

bool BinaryReader::ReadBool() { return ReadByte() != 0; }

std::uint16_t BinaryReader::ReadUInt16() {
    if (!Need(2)) return 0;
    const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::int32_t BinaryReader::ReadInt32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    // Starts at the highest byte, so 04 03 02 01 builds up to 0x01020304 again.
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return static_cast<std::int32_t>(v);
}

std::int64_t BinaryReader::ReadInt64() {
    if (!Need(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 8;
    return static_cast<std::int64_t>(v);
}

float BinaryReader::ReadSingle() { return std::bit_cast<float>(static_cast<std::uint32_t>(ReadInt32())); }

double BinaryReader::ReadDouble() { return std::bit_cast<double>(static_cast<std::uint64_t>(ReadInt64())); }

std::int32_t BinaryReader::Read7BitEncodedInt() {
    // Five groups of seven bits make 35, more than 32 can hold, so the sum is kept in 64 bits for
    // the range check to see it whole. FF FF FF FF 07 gives 0x7FFFFFFF and passes; with 08 as the
    // last byte it fails.
    std::uint64_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (!Need(1)) return 0;
        const std::uint8_t b = data_[pos_++];
        value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            if (value > 0x7FFFFFFFu) {
                Fail("7-bit encoded length out of range");
                return 0;
            }
            return static_cast<std::int32_t>(value);
        }
    }
    Fail("7-bit encoded length longer than five bytes");
    return 0;
}

std::string BinaryReader::ReadString() {
    const std::int32_t length = Read7BitEncodedInt();
    if (!ok()) return {};
    // The length cannot be negative here, since larger values were already refused, so the cast
    // does not wrap.
    const auto n = static_cast<std::size_t>(length);
    if (n > remaining()) {
        Fail("string length " + std::to_string(n) + " exceeds the " + std::to_string(remaining()) + " bytes left");
        return {};
    }
    std::string text = TextUtf8::Sanitize(std::string_view(reinterpret_cast<const char*>(data_ + pos_), n));
    // Moves by the stored length, because the sanitized text may differ in size from the bytes
    // read.
    pos_ += n;
    return text;
}

std::vector<std::uint8_t> BinaryReader::ReadBytes(std::size_t count) {
    if (!Need(count)) return {};
    std::vector<std::uint8_t> bytes(data_ + pos_, data_ + pos_ + count);
    pos_ += count;
    return bytes;
}

void BinaryReader::Skip(std::size_t count) {
    if (Need(count)) pos_ += count;
}

bool BinaryReader::CheckCount(std::int32_t count, std::size_t minItemSize, std::string_view what) {
    if (!ok()) return false;
    if (count < 0) {
        Fail("negative " + std::string(what) + " count " + std::to_string(count));
        return false;
    }
    // Dividing avoids the overflow that count * minItemSize could cause. With 10 bytes left and
    // items of at least 4, a count of 2 passes and 3 fails; a minItemSize of 0 leaves only the
    // sign check.
    if (minItemSize > 0 && static_cast<std::size_t>(count) > remaining() / minItemSize) {
        Fail(std::string(what) + " count " + std::to_string(count) + " exceeds the " + std::to_string(remaining()) +
             " bytes left");
        return false;
    }
    return true;
}
